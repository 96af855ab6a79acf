/*
 * Turns anchored values into a local position and a local rect, and pushes the result down the
 * tree. Setters store their value and then apply: ApplyTree places this rect through ApplySelf and
 * hands the resulting rect to its RectTransform children. A change of anchoredPosition places this
 * object alone, because its rect stays the same. m_AppliedRect remembers the last result, so a
 * repeated apply neither raises the change stamp nor notifies components.
 */
#include "engine/ui/RectTransform.h"

#include <typeinfo>

#include "engine/content/ContentLoader.h"
#include "engine/core/internal/World.h"
#include "engine/core/object/GameObject.h"
#include "engine/ui/UIBehaviour.h"

BD_REGISTER_TYPE(engine::RectTransform)

namespace {
// Content names the kind by "rect" from start-up on, wherever this file is
// linked (every UI component reaches it), before any UI module exists.
[[maybe_unused]] const bool s_RectKey = [] {
    engine::ContentLoader::RegisterTransformKey("rect", *engine::TypeOf<engine::RectTransform>());
    return true;
}();
}  // namespace

namespace engine {

void RectTransform::Reflect(TypeBuilder<RectTransform>& type) {
    type.Base<Transform>()
        .Field("anchorMin", &RectTransform::m_AnchorMin)
        .Field("anchorMax", &RectTransform::m_AnchorMax)
        .Field("anchoredPosition", &RectTransform::m_AnchoredPosition)
        .Field("sizeDelta", &RectTransform::m_SizeDelta)
        .Field("pivot", &RectTransform::m_Pivot);
}

void RectTransform::SetAnchorMin(const Vector2& v) {
    m_AnchorMin = v;
    Apply();
}
void RectTransform::SetAnchorMax(const Vector2& v) {
    m_AnchorMax = v;
    Apply();
}
void RectTransform::SetAnchoredPosition(const Vector2& v) {
    m_AnchoredPosition = v;
    ApplySelf(ParentRect());  // the size is unchanged: children keep their local positions
}
void RectTransform::SetSizeDelta(const Vector2& v) {
    m_SizeDelta = v;
    Apply();
}
void RectTransform::SetPivot(const Vector2& v) {
    m_Pivot = v;
    Apply();
}

void RectTransform::SetPlacement(const Vector2& anchorMin, const Vector2& anchorMax, const Vector2& pivot,
                                 const Vector2& anchoredPosition, const Vector2& sizeDelta) {
    // The fields are written directly because five setter calls would walk the subtree five times,
    // with half-set values in between.
    m_AnchorMin = anchorMin;
    m_AnchorMax = anchorMax;
    m_Pivot = pivot;
    m_AnchoredPosition = anchoredPosition;
    m_SizeDelta = sizeDelta;
    Apply();
}

void RectTransform::SetSizeWithCurrentAnchors(const Vector2& size) {
    const Rect parent = ParentRect();
    const Vector2 span = Vector2::Scale(m_AnchorMax - m_AnchorMin, parent.size());
    // The anchors already give part of the size: with anchors 0 to 1 in a parent 200 wide, a
    // wanted width of 180 needs a sizeDelta of -20.
    SetSizeDelta(size - span);
}

RectTransform* RectTransform::Cast(Transform* t) {
    if (!t) return nullptr;
    // Exact type comparisons settle the two common kinds; the dynamic cast is left for classes
    // derived from either.
    const std::type_info& type = typeid(*t);
    if (type == typeid(RectTransform)) return static_cast<RectTransform*>(t);
    if (type == typeid(Transform)) return nullptr;
    return dynamic_cast<RectTransform*>(t);
}

Rect RectTransform::ParentRect() const {
    const RectTransform* p = Cast(parent());
    return p ? p->rect() : Rect();
}

Rect RectTransform::RectWithin(const Rect& parent) const {
    const Vector2 size = Vector2::Scale(m_AnchorMax - m_AnchorMin, parent.size()) + m_SizeDelta;
    // The origin is the pivot, so the minimum corner lies at minus pivot times size: width 180
    // with pivot 0.5 runs from -90 to 90.
    return Rect(-Vector2::Scale(m_Pivot, size), size);
}

std::array<Vector3, 4> RectTransform::GetLocalCorners() const {
    const Rect r = rect();
    return {Vector3(r.xMin(), r.yMin(), 0), Vector3(r.xMin(), r.yMax(), 0), Vector3(r.xMax(), r.yMax(), 0),
            Vector3(r.xMax(), r.yMin(), 0)};
}

std::array<Vector3, 4> RectTransform::GetWorldCorners() const {
    std::array<Vector3, 4> corners = GetLocalCorners();
    for (Vector3& c : corners) c = TransformPoint(c);
    return corners;
}

bool RectTransform::ContainsWorldPoint(const Vector3& world) const {
    const Vector3 local = InverseTransformPoint(world);
    return rect().Contains(local);
}

void RectTransform::SetSizeWithCurrentAnchors(int axis, float size) {
    const Rect parent = ParentRect();
    Vector2 delta = m_SizeDelta;
    if (axis == 0)
        delta.x = size - (m_AnchorMax.x - m_AnchorMin.x) * parent.width;
    else
        delta.y = size - (m_AnchorMax.y - m_AnchorMin.y) * parent.height;
    // An unchanged size returns before Apply, which would walk the whole subtree.
    if (delta.x == m_SizeDelta.x && delta.y == m_SizeDelta.y) return;
    SetSizeDelta(delta);
}

Rect RectTransform::ApplySelf(const Rect& parent) {
    // Example on x: a parent from -100 to 100 with anchors 0 and 1 gives lo -100 and hi 100. Pivot
    // 0.5 and anchored position 10 place the object at 10; sizeDelta -20 makes it 180 wide.
    const Vector2 lo = parent.min() + Vector2::Scale(m_AnchorMin, parent.size());
    const Vector2 hi = parent.min() + Vector2::Scale(m_AnchorMax, parent.size());
    const Vector2 at = lo + Vector2::Scale(hi - lo, m_Pivot) + m_AnchoredPosition;
    const Vector3& local = localPosition();
    if (local.x != at.x || local.y != at.y) SetLocalPosition(Vector3(at.x, at.y, local.z));
    const Vector2 size = (hi - lo) + m_SizeDelta;
    const Rect own(-Vector2::Scale(m_Pivot, size), size);
    if (own == m_AppliedRect) return own;
    // The starting m_AppliedRect has size -1, so a first apply with an ordinary size, even zero,
    // counts as a resize.
    const bool resized = own.width != m_AppliedRect.width || own.height != m_AppliedRect.height;
    // Stored before the notices go out, so a component that applies this rect again from its
    // handler finds it unchanged and does not start another round.
    m_AppliedRect = own;
    MarkChanged();
    // A new pivot can shift the local rect without resizing it; that raises the stamp but sends no
    // dimension notice.
    if (!resized) return own;
    GameObject* go = gameObject();
    if (!go || !go->IsAlive()) return own;
    // Components may change the object's component list; walk by index. A
    // notice that throws is logged with its path; the tree is still placed.
    for (size_t i = 0; i < go->ComponentCount(); ++i)
        if (auto* ui = dynamic_cast<UIBehaviour*>(go->GetComponentAt(i)); ui && ui->IsAlive() && ui->enabled())
            detail::World::Guarded(ui, "OnRectTransformDimensionsChange", [ui] { ui->OnRectTransformDimensionsChange(); });
    return own;
}

void RectTransform::Apply() { ApplyTree(ParentRect()); }

void RectTransform::ApplyTree(const Rect& parent) {
    // Each level hands its rect down instead of every child asking up the chain.
    const Rect own = ApplySelf(parent);
    // The child count is read again on each pass, since notices sent further down may change the
    // children.
    for (size_t i = 0; i < childCount(); ++i)
        if (RectTransform* child = Cast(GetChild(i))) child->ApplyTree(own);
}

}  // namespace engine
