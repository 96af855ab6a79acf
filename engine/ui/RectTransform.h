#pragma once
// engine::RectTransform — the transform of a UI object: a rectangle placed
// relative to its parent's rectangle.
//
// Rules it keeps:
//   - The anchors (anchorMin, anchorMax) are fractions of the parent's rect;
//     sizeDelta is what the rect adds to the distance between the anchors;
//     pivot is the fraction of the own rect that sits at the anchored
//     position, which is measured from the pivot's place between the anchors.
//   - The anchored values are the truth. Whenever they change, or the
//     parent's rect changes, the local position (x, y; z is kept) is written
//     at once and every RectTransform child follows, keeping its own anchored
//     values. A parent that is a plain Transform counts as a zero-size rect
//     at its origin.
//   - Setting localPosition directly does not change the anchored values; the
//     next change of this rect or its parent's writes the position again.
//   - A canvas update (UIModule) applies every canvas tree once more, which
//     covers objects moved under a new parent.
//   - Applying writes the local position only when it differs, and raises
//     the change stamp when the position or the local rect changed, so an
//     apply that changes nothing hands out no stamp (the raycast cache and
//     the physics world read stamps). When the rect's size changed, the
//     enabled UI components on the object hear OnRectTransformDimensionsChange
//     (graphics rebuild their meshes, layouts mark themselves).
// Authored in content with the object key "rect" (docs/CONTENT_FORMAT.md).

#include <array>

#include "engine/core/object/Transform.h"
#include "engine/core/reflect/Reflection.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/ui/layout/LayoutParts.h"

namespace engine {

class RectTransform : public Transform {
    BD_REFLECT_OBJECT(RectTransform)
public:
    const Vector2& anchorMin() const { return m_AnchorMin; }
    const Vector2& anchorMax() const { return m_AnchorMax; }
    const Vector2& anchoredPosition() const { return m_AnchoredPosition; }
    const Vector2& sizeDelta() const { return m_SizeDelta; }
    const Vector2& pivot() const { return m_Pivot; }
    void SetAnchorMin(const Vector2& v);
    void SetAnchorMax(const Vector2& v);
    void SetAnchoredPosition(const Vector2& v);
    void SetSizeDelta(const Vector2& v);
    void SetPivot(const Vector2& v);
    // Sets every anchored value, then applies once.
    void SetPlacement(const Vector2& anchorMin, const Vector2& anchorMax, const Vector2& pivot,
                      const Vector2& anchoredPosition, const Vector2& sizeDelta);
    // Sets sizeDelta so the rect has `size` with the current anchors.
    void SetSizeWithCurrentAnchors(const Vector2& size);
    // The same on one axis (0 horizontal, 1 vertical); the other keeps its size.
    void SetSizeWithCurrentAnchors(int axis, float size);

    // The rect in this object's own space: its pivot at the origin.
    Rect rect() const { return RectWithin(ParentRect()); }
    // The rect it has under a parent whose rect is `parentRect` (rect() is
    // this with the parent's own): a caller placing many children of one
    // parent measures the parent once.
    Rect RectWithin(const Rect& parentRect) const;
    // The parent's rect in the parent's space (zero for a plain parent).
    Rect ParentRect() const;
    // Corners in world space: bottom left, top left, top right, bottom right.
    std::array<Vector3, 4> GetWorldCorners() const;
    // The same in this object's own space.
    std::array<Vector3, 4> GetLocalCorners() const;
    // Whether a world point, brought into this object's space, lies in its rect.
    bool ContainsWorldPoint(const Vector3& world) const;

    // `t` as a RectTransform, or null (a type check cheaper than a dynamic cast
    // for the two kinds a UI tree holds).
    static RectTransform* Cast(Transform* t);
    static const RectTransform* Cast(const Transform* t) { return Cast(const_cast<Transform*>(t)); }

    // Writes the local position from the anchored values, then the same for
    // every RectTransform below (each keeps its anchored values).
    void Apply();

private:
    friend struct LayoutParts;
    // Places this rect in `parent` (the parent's rect) and returns its own rect.
    Rect ApplySelf(const Rect& parent);
    void ApplyTree(const Rect& parent);

    Vector2 m_AnchorMin{0.5f, 0.5f};        // lower-left anchor, fraction of the parent's rect
    Vector2 m_AnchorMax{0.5f, 0.5f};        // upper-right anchor, fraction of the parent's rect
    Vector2 m_AnchoredPosition{0.0f, 0.0f};  // pivot relative to its place between the anchors
    Vector2 m_SizeDelta{100.0f, 100.0f};    // size added to the distance between the anchors
    Vector2 m_Pivot{0.5f, 0.5f};            // fraction of the own rect at the anchored position
    Rect m_AppliedRect{0, 0, -1, -1};        // the local rect at the last apply (none yet: negative size)
    mutable LayoutParts m_LayoutParts;       // layout's view of the object's components (LayoutParts.h)
};

}  // namespace engine
