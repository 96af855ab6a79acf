#pragma once
// engine::LayoutGroup — the base of the groups that size and place their
// object's children: horizontal, vertical and grid.
//
// The children it drives (rectChildren) are the active RectTransform
// children, in sibling order, except those with an enabled ILayoutIgnorer
// that ignores layout. A driven child gets anchors and pivot-independent
// placement from the parent's upper left: anchorMin = anchorMax = (0, 1),
// its size along the axis in sizeDelta and its position in
// anchoredPosition (its pivot is kept). The group is itself a layout
// element (priority 0): its min, preferred and flexible sizes are what its
// children and padding add up to.
//
// When it rebuilds: layout is marked dirty by a change of a group value,
// of the group's own rect size, by a child's layout element, text or
// sprite change, and by a change of the children list (a child added,
// removed, reordered, activated or deactivated), which the canvas update
// notices by the transform's hierarchy stamp: while it is the one seen at
// the last layout (or the last check) the list is as laid out and nothing
// is compared; once it moved, the list is compared with the one last laid
// out. Only marked layouts rebuild (LayoutRebuilder).

#include <vector>

#include "engine/core/object/Ref.h"
#include "engine/math/Vector2.h"
#include "engine/ui/UIBehaviour.h"
#include "engine/ui/UIText.h"
#include "engine/ui/layout/ILayoutController.h"
#include "engine/ui/layout/ILayoutElement.h"
#include "engine/ui/layout/RectOffset.h"

namespace engine {

class Transform;

class LayoutGroup : public UIBehaviour, public ILayoutElement, public ILayoutGroup {
    BD_REFLECT_OBJECT(LayoutGroup)
public:
    const RectOffset& padding() const { return m_Padding; }
    void SetPadding(const RectOffset& padding);
    TextAnchor childAlignment() const { return m_ChildAlignment; }
    void SetChildAlignment(TextAnchor alignment);

    // Collects rectChildren; derived groups then compute their horizontal sizes.
    void CalculateLayoutInputHorizontal() override;
    void CalculateLayoutInputVertical() override = 0;
    float minWidth() const override { return m_TotalMinSize.x; }
    float preferredWidth() const override { return m_TotalPreferredSize.x; }
    float flexibleWidth() const override { return m_TotalFlexibleSize.x; }
    float minHeight() const override { return m_TotalMinSize.y; }
    float preferredHeight() const override { return m_TotalPreferredSize.y; }
    float flexibleHeight() const override { return m_TotalFlexibleSize.y; }
    int layoutPriority() const override { return 0; }

    // The children driven at the last layout pass.
    const std::vector<RectTransform*>& rectChildren() const { return m_RectChildren; }
    // Whether the children list differs from the one last laid out (the
    // canvas update asks, and marks the layout when it does).
    bool ChildrenChanged() const;

    void OnEnabled() override;
    void OnDisabled() override;
    void OnRectTransformDimensionsChange() override;

protected:
    float GetTotalMinSize(int axis) const { return axis == 0 ? m_TotalMinSize.x : m_TotalMinSize.y; }
    float GetTotalPreferredSize(int axis) const { return axis == 0 ? m_TotalPreferredSize.x : m_TotalPreferredSize.y; }
    float GetTotalFlexibleSize(int axis) const { return axis == 0 ? m_TotalFlexibleSize.x : m_TotalFlexibleSize.y; }
    void SetLayoutInputForAxis(float totalMin, float totalPreferred, float totalFlexible, int axis);
    // Where content of `requiredSpaceWithoutPadding` starts on an axis,
    // from the upper left inside the padding, by the child alignment.
    float GetStartOffset(int axis, float requiredSpaceWithoutPadding) const;
    // The same in a rect `availableSpace` long on the axis (the group's own, read once by the caller).
    float GetStartOffset(int axis, float requiredSpaceWithoutPadding, float availableSpace) const;
    // 0 start, 0.5 centre, 1 end of the axis for the child alignment.
    float GetAlignmentOnAxis(int axis) const;
    // Places a child on one axis: `pos` from the upper left, `size` long.
    void SetChildAlongAxis(RectTransform* child, int axis, float pos, float size);
    // Marks this group's layout for the next canvas update.
    void SetDirty();

    RectOffset m_Padding;                                // space kept inside the edges
    TextAnchor m_ChildAlignment = TextAnchor::UpperLeft;  // where children sit in spare space

    std::vector<RectTransform*> m_RectChildren;  // driven children, valid during a layout pass

private:
    void RecordChildren();

    Vector2 m_TotalMinSize{0, 0};        // the group's min size, per axis
    Vector2 m_TotalPreferredSize{0, 0};  // the group's preferred size, per axis
    Vector2 m_TotalFlexibleSize{0, 0};   // the group's flexible size, per axis
    struct ChildMark {
        Ref<Transform> child;  // a child at the last layout
        bool active = false;   // whether it was active then
    };
    std::vector<ChildMark> m_LaidOut;  // the children list at the last layout
    mutable uint64_t m_CheckedStamp = 0;  // hierarchy stamp at which the list last matched m_LaidOut
};

}  // namespace engine
