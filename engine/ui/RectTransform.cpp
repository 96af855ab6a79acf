#include "engine/ui/RectTransform.h"

#include "engine/core/object/GameObject.h"

BD_REGISTER_TYPE(engine::RectTransform)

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
    ApplySelf();  // the size is unchanged: children keep their local positions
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
    SetSizeDelta(size - span);
}

Rect RectTransform::ParentRect() const {
    const auto* p = dynamic_cast<const RectTransform*>(parent());
    return p ? p->rect() : Rect();
}

Rect RectTransform::rect() const {
    const Rect parent = ParentRect();
    const Vector2 size = Vector2::Scale(m_AnchorMax - m_AnchorMin, parent.size()) + m_SizeDelta;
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

void RectTransform::ApplySelf() {
    const Rect parent = ParentRect();
    const Vector2 lo = parent.min() + Vector2::Scale(m_AnchorMin, parent.size());
    const Vector2 hi = parent.min() + Vector2::Scale(m_AnchorMax, parent.size());
    const Vector2 at = lo + Vector2::Scale(hi - lo, m_Pivot) + m_AnchoredPosition;
    SetLocalPosition(Vector3(at.x, at.y, localPosition().z));
}

void RectTransform::Apply() {
    ApplySelf();
    for (size_t i = 0; i < childCount(); ++i)
        if (auto* child = dynamic_cast<RectTransform*>(GetChild(i))) child->Apply();
}

}  // namespace engine
