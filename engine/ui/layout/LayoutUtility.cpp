#include "engine/ui/layout/LayoutUtility.h"

#include <algorithm>

#include "engine/ui/RectTransform.h"
#include "engine/ui/layout/LayoutComponents.h"

namespace engine {

namespace {

// The winner of one property so far: highest priority with an opinion,
// then the largest value.
struct Pick {
    float value;
    int priority = -(1 << 30);
    void Offer(float v, int p) {
        if (v < 0) return;  // no opinion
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
    layout_detail::ForEachEnabled<ILayoutElement>(
        rect->gameObject(), [&](ILayoutElement& e) { pick.Offer(property(e), e.layoutPriority()); });
    return pick.value;
}

void LayoutUtility::GetSizes(const RectTransform* rect, int axis, float& min, float& preferred, float& flexible) {
    Pick mn{0}, pr{0}, fl{0};
    if (rect)
        layout_detail::ForEachEnabled<ILayoutElement>(rect->gameObject(), [&](ILayoutElement& e) {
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
        });
    min = mn.value;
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
