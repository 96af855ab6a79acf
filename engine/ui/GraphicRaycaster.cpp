#include "engine/ui/GraphicRaycaster.h"

#include <algorithm>
#include <cmath>

#include "engine/core/object/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Mask.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIModule.h"

BD_REGISTER_TYPE(engine::GraphicRaycaster)

namespace engine {

void GraphicRaycaster::Reflect(TypeBuilder<GraphicRaycaster>& type) { type.Base<UIBehaviour>(); }

Canvas* GraphicRaycaster::canvas() const {
    Canvas* c = gameObject()->GetComponent<Canvas>();
    return c && c->enabled() ? c : nullptr;
}

Camera* GraphicRaycaster::eventCamera() const {
    const Canvas* c = canvas();
    return c ? c->rootCanvas()->eventCamera() : nullptr;
}

int GraphicRaycaster::sortOrderPriority() const {
    const Canvas* c = canvas();
    return c ? c->sortingOrder() : 0;
}

void GraphicRaycaster::Raycast(const PointerEventData& data, std::vector<RaycastResult>& results) {
    Raycast(data.position, results);
}

namespace {

struct Walk {
    const GraphicRaycaster* self;
    Vector3 point;
    int depth = 0;
    int sortingOrder = 0;
    uint64_t canvasOrder = 0;
    Vector2 screen;
    std::vector<RaycastResult>* out;

    // `owned`: the nearest raycaster above is this one; `blocks`: the
    // counted groups above let raycasts through.
    void Visit(const Transform* t, bool owned, bool blocks) {
        const GameObject* go = t->gameObject();
        if (!go->IsAlive() || !go->activeInHierarchy()) return;
        for (const Component* c : go->GetComponents<GraphicRaycaster>())
            if (c->enabled()) owned = c == self;
        bool ignoreParents = false, groupBlocks = true;
        bool hasGroup = false;
        for (const CanvasGroup* g : go->GetComponents<CanvasGroup>()) {
            if (!g->enabled()) continue;
            hasGroup = true;
            groupBlocks = groupBlocks && g->m_BlocksRaycasts;
            ignoreParents = ignoreParents || g->m_IgnoreParentGroups;
        }
        if (hasGroup) blocks = ignoreParents ? groupBlocks : blocks && groupBlocks;
        for (const Mask* m : go->GetComponents<Mask>())
            if (m->enabled() && !m->Passes(point)) return;  // nothing below can be hit
        for (Graphic* g : go->GetComponents<Graphic>()) {
            const int at = depth++;
            if (!owned || !blocks || !g->enabled() || !g->raycastTarget()) continue;
            if (!g->Raycast(point)) continue;
            RaycastResult r;
            r.gameObject = Ref<GameObject>(const_cast<GameObject*>(go));
            r.module = const_cast<GraphicRaycaster*>(self);
            r.depth = at;
            r.sortingOrder = sortingOrder;
            r.canvasOrder = canvasOrder;
            r.screenPosition = screen;
            r.worldPosition = point;
            out->push_back(r);
        }
        for (size_t i = 0; i < t->childCount(); ++i) Visit(t->GetChild(i), owned, blocks);
    }
};

}  // namespace

void GraphicRaycaster::Raycast(const Vector2& screenPoint, std::vector<RaycastResult>& results) {
    Canvas* own = canvas();
    if (!own || !isActiveAndEnabled()) return;
    Canvas* root = own->rootCanvas();
    const size_t first = results.size();
    Vector3 point(screenPoint.x, screenPoint.y, root->transform()->position().z);
    float distance = 0.0f;
    if (const Camera* cam = root->eventCamera()) {
        // Through the camera onto the canvas plane; a plane behind the
        // camera or seen edge-on is not hit.
        const Ray ray = cam->ScreenPointToRay(Vector3(screenPoint.x, screenPoint.y, 0));
        const Vector3 normal = root->transform()->forward();
        const float facing = Vector3::Dot(ray.direction, normal);
        if (std::fabs(facing) < 1e-6f) return;
        distance = Vector3::Dot(root->transform()->position() - ray.origin, normal) / facing;
        if (distance < 0) return;
        point = ray.GetPoint(distance);
    }
    Walk walk{this, point, 0, root->sortingOrder(), root->creationOrder(), screenPoint, &results};
    // The groups above the root canvas count too.
    const Transform* above = root->transform()->parent();
    const bool blocks = above ? CanvasGroup::EffectiveBlocksRaycasts(above->gameObject()) : true;
    walk.Visit(root->transform(), false, blocks);
    for (size_t i = first; i < results.size(); ++i) results[i].distance = distance;
    std::stable_sort(results.begin() + static_cast<std::ptrdiff_t>(first), results.end(),
                     [](const RaycastResult& a, const RaycastResult& b) { return a.depth > b.depth; });
}

void GraphicRaycaster::OnEnabled() {
    if (UIModule* ui = UIModule::Current()) ui->RegisterRaycaster(this);
}

void GraphicRaycaster::OnDisabled() {
    if (UIModule* ui = UIModule::Current()) ui->UnregisterRaycaster(this);
}

}  // namespace engine
