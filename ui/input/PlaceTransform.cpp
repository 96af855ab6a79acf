/*
 * Places a transform at a local or world point. A world point is first brought into the parent's
 * space; a rect transform then has its anchored position shifted by the remaining distance, and
 * the local position is written in either case.
 */
#include "ui/input/PlaceTransform.h"

#include "engine/ui/RectTransform.h"

namespace ui_input {

void SetLocalXY(engine::Transform* t, engine::Vector2 local) {
    if (engine::RectTransform* rt = engine::RectTransform::Cast(t)) {
        const engine::Vector3 now = rt->localPosition();
        // With local x at 10 and a target of 25, anchored x grows by 15, wherever the anchors lie.
        rt->SetAnchoredPosition(rt->anchoredPosition() + engine::Vector2(local.x - now.x, local.y - now.y));
    }
    t->SetLocalPosition(engine::Vector3(local.x, local.y, 0));
}

void SetWorldPosition(engine::Transform* t, engine::Vector3 world) {
    const engine::Transform* parent = t->parent();
    const engine::Vector3 local = parent ? parent->InverseTransformPoint(world) : world;
    if (engine::RectTransform* rt = engine::RectTransform::Cast(t)) {
        const engine::Vector3 now = rt->localPosition();
        rt->SetAnchoredPosition(rt->anchoredPosition() + engine::Vector2(local.x - now.x, local.y - now.y));
    }
    // This write also carries z, which the anchored shift leaves out.
    t->SetLocalPosition(local);
}

}  // namespace ui_input
