/*
 * Measures and places children for both rows and columns, with one pair of methods that a flag
 * switches between the two. CalcAlongAxis caches each child's sizes per axis and stores the
 * group's totals; SetChildrenAlongAxis then divides the actual rect by those sizes and totals. The
 * cache is matched to the child list by index, so measuring has to follow a change to that list
 * and come before placing.
 */
#include "engine/ui/layout/HorizontalOrVerticalLayoutGroup.h"

#include <algorithm>

#include "engine/ui/RectTransform.h"
#include "engine/ui/layout/LayoutUtility.h"

BD_REGISTER_TYPE(engine::HorizontalOrVerticalLayoutGroup)

namespace engine {

void HorizontalOrVerticalLayoutGroup::Reflect(TypeBuilder<HorizontalOrVerticalLayoutGroup>& type) {
    type.Base<LayoutGroup>()
        .Field("m_Spacing", &HorizontalOrVerticalLayoutGroup::m_Spacing, Protected | SerializeField)
        .Field("m_ChildForceExpandWidth", &HorizontalOrVerticalLayoutGroup::m_ChildForceExpandWidth,
               Protected | SerializeField)
        .Field("m_ChildForceExpandHeight", &HorizontalOrVerticalLayoutGroup::m_ChildForceExpandHeight,
               Protected | SerializeField);
}

void HorizontalOrVerticalLayoutGroup::SetSpacing(float spacing) {
    if (m_Spacing == spacing) return;
    m_Spacing = spacing;
    SetDirty();
}

void HorizontalOrVerticalLayoutGroup::SetChildForceExpandWidth(bool v) {
    if (m_ChildForceExpandWidth == v) return;
    m_ChildForceExpandWidth = v;
    SetDirty();
}

void HorizontalOrVerticalLayoutGroup::SetChildForceExpandHeight(bool v) {
    if (m_ChildForceExpandHeight == v) return;
    m_ChildForceExpandHeight = v;
    SetDirty();
}

void HorizontalOrVerticalLayoutGroup::GetChildSizes(RectTransform* child, int axis, float& min, float& preferred,
                                                    float& flexible) const {
    LayoutUtility::GetSizes(child, axis, min, preferred, flexible);
    const bool forceExpand = axis == 0 ? m_ChildForceExpandWidth : m_ChildForceExpandHeight;
    // A floor, not an override: anything below 1 becomes 1, while 3 stays 3.
    if (forceExpand) flexible = std::max(flexible, 1.0f);
}

void HorizontalOrVerticalLayoutGroup::CalcAlongAxis(int axis, bool isVertical) {
    const float combinedPadding = static_cast<float>(axis == 0 ? m_Padding.horizontal() : m_Padding.vertical());
    float totalMin = combinedPadding, totalPreferred = combinedPadding, totalFlexible = 0;
    // True when the axis crosses the run: a row gives false for axis 0 and true for axis 1, a
    // column the reverse.
    const bool alongOtherAxis = isVertical != (axis == 1);
    std::vector<ChildSizes>& sizes = m_ChildSizes[axis];
    sizes.resize(m_RectChildren.size());
    for (size_t i = 0; i < m_RectChildren.size(); ++i) {
        ChildSizes& s = sizes[i];
        GetChildSizes(m_RectChildren[i], axis, s.min, s.preferred, s.flexible);
        if (alongOtherAxis) {
            totalMin = std::max(s.min + combinedPadding, totalMin);
            totalPreferred = std::max(s.preferred + combinedPadding, totalPreferred);
            totalFlexible = std::max(s.flexible, totalFlexible);
        } else {
            totalMin += s.min + m_Spacing;
            totalPreferred += s.preferred + m_Spacing;
            totalFlexible += s.flexible;
        }
    }
    // Each child added a gap, one more than lie between them: three minimums of 50, gaps of 10 and
    // padding of 20 make 200, then 190. An empty group added none, hence the check.
    if (!alongOtherAxis && !m_RectChildren.empty()) {
        totalMin -= m_Spacing;
        totalPreferred -= m_Spacing;
    }
    // Keeps preferred at or above minimum, so the interpolation in SetChildrenAlongAxis does not
    // divide by a negative range.
    totalPreferred = std::max(totalMin, totalPreferred);
    SetLayoutInputForAxis(totalMin, totalPreferred, totalFlexible, axis);
}

namespace {

// Clamps with the lower bound winning when the bounds cross (a child's min
// above the room it may take).
float ClampLowWins(float value, float lo, float hi) {
    if (value < lo) return lo;
    if (value > hi) return hi;
    return value;
}

}  // namespace

void HorizontalOrVerticalLayoutGroup::SetChildrenAlongAxis(int axis, bool isVertical) {
    std::vector<ChildSizes>& sizes = m_ChildSizes[axis];
    // The loops below index the cache by child, so its length has to match the list; a mismatch is
    // measured again here.
    if (sizes.size() != m_RectChildren.size()) CalcAlongAxis(axis, isVertical);
    const Rect r = rectTransform()->rect();
    const float size = axis == 0 ? r.width : r.height;
    const float combinedPadding = static_cast<float>(axis == 0 ? m_Padding.horizontal() : m_Padding.vertical());
    const bool alongOtherAxis = isVertical != (axis == 1);
    if (alongOtherAxis) {
        const float inner = size - combinedPadding;
        for (size_t i = 0; i < m_RectChildren.size(); ++i) {
            const ChildSizes& s = sizes[i];
            // With 180 inside the padding, a child of min 50 and preferred 100 gets 100, the same
            // child with a flexible size gets 180, and one with min 250 gets 250 and overflows.
            const float required = ClampLowWins(inner, s.min, s.flexible > 0 ? size : s.preferred);
            SetChildAlongAxis(m_RectChildren[i], axis, GetStartOffset(axis, required, size), required);
        }
        return;
    }
    const float totalMin = GetTotalMinSize(axis), totalPreferred = GetTotalPreferredSize(axis);
    const float totalFlexible = GetTotalFlexibleSize(axis);
    float pos = static_cast<float>(axis == 0 ? m_Padding.m_Left : m_Padding.m_Top);
    // The total already holds the padding and GetStartOffset adds it itself, so it is taken off
    // here.
    if (totalFlexible == 0 && totalPreferred < size) pos = GetStartOffset(axis, totalPreferred - combinedPadding, size);
    float minMaxLerp = 0;
    // 0 leaves children at their minimum, 1 at their preferred size: totals of 100 and 200 in a
    // rect of 150 give 0.5, so a child of 40 to 80 gets 60. Equal totals would divide by zero and
    // are skipped.
    if (totalMin != totalPreferred) minMaxLerp = std::clamp((size - totalMin) / (totalPreferred - totalMin), 0.0f, 1.0f);
    float perFlexible = 0;
    // A rect of 300 over a preferred total of 200 with 2 flexible units gives 50 per unit.
    if (size > totalPreferred && totalFlexible > 0) perFlexible = (size - totalPreferred) / totalFlexible;
    for (size_t i = 0; i < m_RectChildren.size(); ++i) {
        const ChildSizes& s = sizes[i];
        float childSize = s.min + (s.preferred - s.min) * minMaxLerp;
        childSize += s.flexible * perFlexible;
        SetChildAlongAxis(m_RectChildren[i], axis, pos, childSize);
        pos += childSize + m_Spacing;
    }
}

}  // namespace engine
