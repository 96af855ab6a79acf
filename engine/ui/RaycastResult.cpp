/*
 * Orders hits front to back by comparing three keys in turn, then writes the final places into the
 * hits.
 */
#include "engine/ui/RaycastResult.h"

#include <algorithm>

namespace engine {

void SortRaycastResults(std::vector<RaycastResult>& results) {
    // Stable, so hits equal in all three keys keep their incoming order.
    std::stable_sort(results.begin(), results.end(), [](const RaycastResult& a, const RaycastResult& b) {
        if (a.sortingOrder != b.sortingOrder) return a.sortingOrder > b.sortingOrder;
        if (a.canvasOrder != b.canvasOrder) return a.canvasOrder > b.canvasOrder;
        return a.depth > b.depth;
    });
    for (size_t i = 0; i < results.size(); ++i) results[i].index = static_cast<int>(i);
}

}  // namespace engine
