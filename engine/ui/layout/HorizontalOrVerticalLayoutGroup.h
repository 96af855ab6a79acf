#pragma once
// engine::HorizontalOrVerticalLayoutGroup — children in one row or column,
// in sibling order, `spacing` apart.
//
// Along the axis each child gets its min size, grown towards its
// preferred size by the share of the space between the total min and
// total preferred sizes, then the space beyond the total preferred size
// split by flexible sizes. Force-expand counts every child as at least 1
// flexible on that axis. When nothing is flexible and the children need
// less than the rect, the run sits by the child alignment. Across the
// axis each child gets the inner size clamped between its min and (for a
// child with no flexible size) its preferred size, placed by the alignment.

#include "engine/ui/layout/LayoutGroup.h"

namespace engine {

class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
    BD_REFLECT_OBJECT(HorizontalOrVerticalLayoutGroup)
public:
    float spacing() const { return m_Spacing; }
    void SetSpacing(float spacing);
    bool childForceExpandWidth() const { return m_ChildForceExpandWidth; }
    void SetChildForceExpandWidth(bool v);
    bool childForceExpandHeight() const { return m_ChildForceExpandHeight; }
    void SetChildForceExpandHeight(bool v);

protected:
    // The group's sizes on `axis`, for a column when `isVertical`.
    void CalcAlongAxis(int axis, bool isVertical);
    // Sizes and places the children on `axis`.
    void SetChildrenAlongAxis(int axis, bool isVertical);
    // A child's min, preferred and flexible sizes on an axis (force-expand applied).
    void GetChildSizes(RectTransform* child, int axis, float& min, float& preferred, float& flexible) const;

    struct ChildSizes {
        float min, preferred, flexible;
    };
    std::vector<ChildSizes> m_ChildSizes[2];  // per axis, from the last CalcAlongAxis of a pass

    float m_Spacing = 0;                   // gap between neighbours along the axis
    bool m_ChildForceExpandWidth = true;   // children share spare width
    bool m_ChildForceExpandHeight = true;  // children share spare height
};

}  // namespace engine
