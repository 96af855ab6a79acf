/*
 * Packs rectangles by searching a list of free rectangles that may overlap one another, and fills
 * the colour of transparent pixels from their neighbours. Insert asks FindPosition for the best
 * spot, which changes nothing, and then PlaceRect commits it by rebuilding the free list. The
 * search looks at one free rectangle at a time, so it relies on that list holding the largest free
 * areas. Init has to come first, as a default-built bin has no free space. BleedColors shares no
 * state with the packing.
 */
#include "ui/guikit/MaxRectsBinPack.h"

#include <algorithm>
#include <climits>
#include <cmath>


namespace {

// Shared edges count as inside, so two equal rectangles contain each other; PlaceRect has to break
// that tie.
bool Contains(const PackRect& outer, const PackRect& inner) {
    return inner.x >= outer.x && inner.y >= outer.y && inner.right() <= outer.right() && inner.top() <= outer.top();
}

}  // namespace

void MaxRectsBinPack::Init(int width, int height, bool rotations) {
    m_Width = width;
    m_Height = height;
    m_Rotations = rotations;
    m_Used.clear();
    m_Free.clear();
    // A bin without area gets no free rectangle, so each later Insert returns height 0.
    if (width > 0 && height > 0) m_Free.push_back({0, 0, width, height});
}

PackRect MaxRectsBinPack::Insert(int width, int height, FreeRectChoiceHeuristic method) {
    if (width <= 0 || height <= 0) return {};
    PackRect node = FindPosition(width, height, method);
    // Height 0 is the sign that no free rectangle was large enough; the lists then stay untouched.
    if (node.height == 0) return node;
    PlaceRect(node);
    return node;
}

PackRect MaxRectsBinPack::FindPosition(int width, int height, FreeRectChoiceHeuristic method) const {
    PackRect best;
    long long bestA = LLONG_MAX;
    long long bestB = LLONG_MAX;
    auto consider = [&](const PackRect& fr, int w, int h) {
        if (fr.width < w || fr.height < h) return;
        long long a = 0;
        long long b = 0;
        if (method == FreeRectChoiceHeuristic::RectBestAreaFit) {
            // Widened before multiplying, since the area of a large bin can overflow int. An 8 x 6
            // piece in a 10 x 10 space scores 52, with min(2, 4) = 2 as the tie-breaker.
            a = static_cast<long long>(fr.width) * fr.height - static_cast<long long>(w) * h;
            b = std::min(fr.width - w, fr.height - h);
        } else {
            a = fr.y + h;
            b = fr.x;
        }
        // The strict comparison keeps the earliest candidate on a full tie, so the unturned form
        // wins over the turned one in the same free rectangle.
        if (a < bestA || (a == bestA && b < bestB)) {
            best = {fr.x, fr.y, w, h};
            bestA = a;
            bestB = b;
        }
    };
    for (const PackRect& fr : m_Free) {
        consider(fr, width, height);
        if (m_Rotations && width != height) consider(fr, height, width);
    }
    return best;
}

void MaxRectsBinPack::PlaceRect(const PackRect& node) {
    // Split every free rectangle the node overlaps into the parts beside it.
    std::vector<PackRect> kept;
    std::vector<PackRect> added;
    kept.reserve(m_Free.size());
    for (const PackRect& fr : m_Free) {
        // Rectangles that merely touch the node do not overlap it and stay whole.
        if (node.x >= fr.right() || node.right() <= fr.x || node.y >= fr.top() || node.top() <= fr.y) {
            kept.push_back(fr);
            continue;
        }
        // Each part spans the full height or width of the free rectangle, so parts overlap on
        // purpose. A 4 x 3 node at the origin of a 10 x 10 bin leaves (4, 0, 6, 10) and (0, 3, 10,
        // 7).
        if (node.x > fr.x) added.push_back({fr.x, fr.y, node.x - fr.x, fr.height});
        if (node.right() < fr.right()) added.push_back({node.right(), fr.y, fr.right() - node.right(), fr.height});
        if (node.y > fr.y) added.push_back({fr.x, fr.y, fr.width, node.y - fr.y});
        if (node.top() < fr.top()) added.push_back({fr.x, node.top(), fr.width, fr.top() - node.top()});
    }
    // The kept ones contain no other kept one; only the new parts can be
    // inside another rectangle, or hold a kept one.
    std::vector<char> addedGone(added.size(), 0);
    for (size_t i = 0; i < added.size(); ++i) {
        // Of two equal parts only the later is dropped, through j < i; without that test both
        // would go and the space would be lost.
        for (size_t j = 0; j < added.size() && !addedGone[i]; ++j)
            if (i != j && !addedGone[j] && Contains(added[j], added[i]) &&
                (!Contains(added[i], added[j]) || j < i))
                addedGone[i] = 1;
        // A part equal to a kept rectangle is dropped here, so the pass below cannot remove the
        // kept one as well.
        for (size_t k = 0; k < kept.size() && !addedGone[i]; ++k)
            if (Contains(kept[k], added[i])) addedGone[i] = 1;
    }
    m_Free.clear();
    for (const PackRect& fr : kept) {
        bool inside = false;
        for (size_t i = 0; i < added.size() && !inside; ++i)
            if (!addedGone[i] && Contains(added[i], fr)) inside = true;
        if (!inside) m_Free.push_back(fr);
    }
    for (size_t i = 0; i < added.size(); ++i)
        if (!addedGone[i]) m_Free.push_back(added[i]);
    m_Used.push_back(node);
}

float MaxRectsBinPack::Occupancy() const {
    long long used = 0;
    // Sums placed areas in 64 bits; a bin without area reports 0 instead of dividing by zero.
    for (const PackRect& r : m_Used) used += static_cast<long long>(r.width) * r.height;
    const long long bin = static_cast<long long>(m_Width) * m_Height;
    return bin > 0 ? static_cast<float>(static_cast<double>(used) / static_cast<double>(bin)) : 0.0f;
}

void MaxRectsBinPack::BleedColors(std::vector<engine::Color32>& pixels, int width, int height, int range) {
    // A buffer smaller than width x height is left unchanged, as is an empty image.
    if (width <= 0 || height <= 0 || pixels.size() < static_cast<size_t>(width) * static_cast<size_t>(height)) return;
    auto at = [&](int x, int y) -> engine::Color32& {
        return pixels[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)];
    };
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            if (at(x, y).a > 0) continue;
            // Pixels changed here keep alpha 0, so they never feed a later one.
            int r = 0, g = 0, b = 0, n = 0;
            // The window is cut at the borders, so edge pixels average fewer neighbours. With
            // range 0 it holds just the transparent pixel itself, which leads to the n == 0 case.
            const int y0 = std::max(0, y - range), y1 = std::min(height - 1, y + range);
            const int x0 = std::max(0, x - range), x1 = std::min(width - 1, x + range);
            for (int k = y0; k <= y1; ++k)
                for (int j = x0; j <= x1; ++j) {
                    const engine::Color32& c = at(j, k);
                    if (c.a == 0) continue;
                    r += c.r;
                    g += c.g;
                    b += c.b;
                    ++n;
                }
            if (n == 0) {
                at(x, y) = engine::Color32();
                continue;
            }
            // Nearest byte, halves to even (the default rounding mode).
            auto mean = [n](int sum) {
                // A sum of 5 over 2 pixels gives 2.5 and becomes 2, while 7 over 2 gives 3.5 and
                // becomes 4.
                return static_cast<uint8_t>(std::nearbyint(static_cast<double>(sum) / static_cast<double>(n)));
            };
            at(x, y) = engine::Color32(mean(r), mean(g), mean(b), 0);
        }
    }
}
