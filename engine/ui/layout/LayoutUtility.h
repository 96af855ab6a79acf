#pragma once
// engine::LayoutUtility — the min, preferred and flexible sizes of a rect,
// combined from the enabled ILayoutElement components on its object.
//
// For each property the elements with an opinion (a value of 0 or more)
// and the highest layoutPriority decide; among those the largest value
// wins. Without any opinion: min 0, preferred 0, flexible 0. The preferred
// size is never below the min size. Axis 0 is horizontal, 1 vertical.
// The values are those of the last CalculateLayoutInput pass.

#include "engine/ui/layout/ILayoutElement.h"

namespace engine {

class RectTransform;

class LayoutUtility {
public:
    static float GetMinSize(const RectTransform* rect, int axis);
    static float GetPreferredSize(const RectTransform* rect, int axis);
    static float GetFlexibleSize(const RectTransform* rect, int axis);
    static float GetMinWidth(const RectTransform* rect) { return GetMinSize(rect, 0); }
    static float GetPreferredWidth(const RectTransform* rect) { return GetPreferredSize(rect, 0); }
    static float GetFlexibleWidth(const RectTransform* rect) { return GetFlexibleSize(rect, 0); }
    static float GetMinHeight(const RectTransform* rect) { return GetMinSize(rect, 1); }
    static float GetPreferredHeight(const RectTransform* rect) { return GetPreferredSize(rect, 1); }
    static float GetFlexibleHeight(const RectTransform* rect) { return GetFlexibleSize(rect, 1); }
    // The three sizes on one axis in one walk over the object's elements.
    static void GetSizes(const RectTransform* rect, int axis, float& min, float& preferred, float& flexible);
    // One property over the object's elements, `fallback` when none has an opinion.
    static float GetLayoutProperty(const RectTransform* rect, float (*property)(const ILayoutElement&),
                                   float fallback);
};

}  // namespace engine
