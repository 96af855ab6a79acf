/*
 * Answers size queries for a rect by walking the layout elements that LayoutParts keeps for its
 * object and offering each enabled one's values to a Pick per property. The single-size getters go
 * through GetSizes, so they share its floor on the preferred size; GetLayoutProperty returns the
 * picked value as it is.
 */
#include "engine/ui/layout/LayoutUtility.h"

#include <algorithm>

#include "engine/ui/RectTransform.h"
#include "engine/core/object/Component.h"
#include "engine/ui/layout/LayoutParts.h"

namespace engine {

namespace {

// The winner of one property so far: highest priority with an opinion,
// then the largest value.
struct Pick {
    float value;
    // Low enough that a first opinion at an ordinary priority replaces the starting value, even
    // with a smaller one.
    int priority = -(1 << 30);
    void Offer(float v, int p) {
        if (v < 0) return;  // no opinion
        // Priority beats size: 10 at priority 0 loses to 4 at priority 1, and a later 6 at
        // priority 1 then wins.
        if (p > priority) {
            priority = p;
            value = v;
        } else if (p == priority && v > value) {
            value = v;
        }
    }
};

}  // namespace

float LayoutUtility::GetLayoutProperty(const RectTransform* rect, float (*property)(const ILayoutElement&),
                                       float fallback) {
    if (!rect) return 0;
    Pick pick{fallback};
    for (const auto& p : LayoutParts::Of(rect).elements)
        if (p.usable()) pick.Offer(property(*p.part), p.part->layoutPriority());
    return pick.value;
}

void LayoutUtility::GetSizes(const RectTransform* rect, int axis, float& min, float& preferred, float& flexible) {
    // Each property is picked separately, so min and preferred may come from different elements.
    Pick mn{0}, pr{0}, fl{0};
    if (rect)
        for (const auto& part : LayoutParts::Of(rect).elements) {
            if (!part.usable()) continue;
            const ILayoutElement& e = *part.part;
            const int p = e.layoutPriority();
            if (axis == 0) {
                mn.Offer(e.minWidth(), p);
                pr.Offer(e.preferredWidth(), p);
                fl.Offer(e.flexibleWidth(), p);
            } else {
                mn.Offer(e.minHeight(), p);
                pr.Offer(e.preferredHeight(), p);
                fl.Offer(e.flexibleHeight(), p);
            }
        }
    min = mn.value;
    // With min 50 and preferred 30 the result is 50.
    preferred = std::max(mn.value, pr.value);
    flexible = fl.value;
}

float LayoutUtility::GetMinSize(const RectTransform* rect, int axis) {
    float mn, pr, fl;
    GetSizes(rect, axis, mn, pr, fl);
    return mn;
}

float LayoutUtility::GetPreferredSize(const RectTransform* rect, int axis) {
    float mn, pr, fl;
    GetSizes(rect, axis, mn, pr, fl);
    return pr;
}

float LayoutUtility::GetFlexibleSize(const RectTransform* rect, int axis) {
    float mn, pr, fl;
    GetSizes(rect, axis, mn, pr, fl);
    return fl;
}

}  // namespace engine
