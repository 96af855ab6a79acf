/*
 * Packs textures into one square atlas that holds their colours and, in a region reserved at the
 * bottom left, a reduced grey picture of their alpha. The reserve side picks a table row, which
 * sets both the size of that region and the mapping from a colour rect to its alpha rect.
 * PackTextures reserves the region, then finds a slot for each usable texture, doubling the side
 * until they fit or the limit stops it, and draws once the slots are known. The atlas is written
 * last, so a failed call leaves it as it was.
 */
#include "ui/guikit/UITexturePackerAlphaInRect.h"

#include <algorithm>
#include <cmath>

#include "engine/content/assets/Texture2D.h"
#include "engine/core/app/Log.h"

using engine::Color32;
using engine::Rect;
using engine::Texture2D;

// Works in atlas pixels; the additions are fractions of the atlas, hence the multiplication by its
// size. Side 0 in an atlas 512 wide takes x = 256 to 256 * 0.5 - 85.35 = 42.65 and a width of 100
// to 50, with y unchanged.
Rect UITexturePackerAlphaInRect::ReserveSideInfo::ToAlphaRect(const Rect& rect, float texWidth,
                                                              float texHeight) const {
    return Rect(rect.x * texCoordXScale + texCoordXAdd * texWidth, rect.y * texCoordYScale + texCoordYAdd * texHeight,
                rect.width * texCoordXScale, rect.height * texCoordYScale);
}

const std::vector<UITexturePackerAlphaInRect::ReserveSideInfo>& UITexturePackerAlphaInRect::reserveSideInfoTable() {
    // The side is used directly as the index, so the rows must keep this order. Side 0 maps x from
    // 0.3334 up to 1 onto 0 up to 0.3333 (0.3334 * 0.5 - 0.1667 = 0), so the alpha of what lies
    // right of the reserved third falls inside it.
    static const std::vector<ReserveSideInfo> table = {
        {0, 0.3334f, 1.0f, 0.5f, -0.1667f, 1.0f, 0.0f},
        {1, 1.0f, 0.3334f, 1.0f, 0.0f, 0.5f, -0.1667f},
        {2, 0.5f, 0.5f, 0.5f, 0.0f, 0.5f, 0.0f},
    };
    return table;
}

namespace {

// A texture with no pixels takes no slot and gets the zero rectangle, as a
// missing one does (a 0-wide slot would never fit and fail the atlas).
bool Packable(const Texture2D* t) { return t && t->width() > 0 && t->height() > 0; }

bool ValidSide(int reserveSide) {
    if (reserveSide >= 0 && reserveSide <= 2) return true;
    engine::Log::Error("texture packer: reserve side " + std::to_string(reserveSide) + " is not 0, 1 or 2");
    return false;
}

// A width x height pixel buffer, rows from the bottom.
struct Pixels {
    int width = 0;
    int height = 0;
    std::vector<Color32> data;
    Color32& at(int x, int y) { return data[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)]; }
    bool inside(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
    void set(int x, int y, Color32 c) {
        // Writes outside the picture are dropped here; at itself has no check.
        if (inside(x, y)) at(x, y) = c;
    }
};

// The room the packer gave a texture, padding included; padX and padY tell on which axes the
// padding was granted.
struct Slot {
    PackRect rect;
    bool padX = false;
    bool padY = false;
};

// Copies a w x h block's edge rows and columns (and corners) one pixel out,
// where the slot [sx0, sx1) x [sy0, sy1) leaves room. `get` reads the block.
template <typename Get>
void CopyEdges(Pixels& atlas, int x, int y, int w, int h, bool rows, bool cols, float sx0, float sy0, float sx1,
               float sy1, bool strictFar, Get get) {
    // Room below/left when the slot starts at or before the outside line;
    // above/right when the slot's far edge lies beyond it (the colour copy)
    // or reaches one past it (the alpha copy).
    const bool below = rows && sy0 <= static_cast<float>(y - 1);
    // The two far tests agree on whole numbers and part on the alpha copy's fractional slot ends:
    // for a block ending at 20 and a slot ending at 20.4, the strict one passes and the other does
    // not.
    const bool above = rows && (strictFar ? sy1 > static_cast<float>(y + h) : sy1 >= static_cast<float>(y + h + 1));
    const bool left = cols && sx0 <= static_cast<float>(x - 1);
    const bool right = cols && (strictFar ? sx1 > static_cast<float>(x + w) : sx1 >= static_cast<float>(x + w + 1));
    if (below)
        for (int j = 0; j < w; ++j) atlas.set(x + j, y - 1, get(j, 0));
    if (above)
        for (int j = 0; j < w; ++j) atlas.set(x + j, y + h, get(j, h - 1));
    if (left)
        for (int k = 0; k < h; ++k) atlas.set(x - 1, y + k, get(0, k));
    if (right)
        for (int k = 0; k < h; ++k) atlas.set(x + w, y + k, get(w - 1, k));
    if (rows && cols) {
        if (left && below) atlas.set(x - 1, y - 1, get(0, 0));
        if (right && below) atlas.set(x + w, y - 1, get(w - 1, 0));
        if (left && above) atlas.set(x - 1, y + h, get(0, h - 1));
        if (right && above) atlas.set(x + w, y + h, get(w - 1, h - 1));
    }
}

}  // namespace

int UITexturePackerAlphaInRect::StartSize(const std::vector<Texture2D*>& textures, int maxSize, int reserveSide) {
    if (reserveSide < 0 || reserveSide > 2) return 0;
    const ReserveSideInfo& info = reserveSideInfoTable()[static_cast<size_t>(reserveSide)];
    long long area = 0;
    int largest = 4;
    for (const Texture2D* t : textures) {
        if (!Packable(t)) continue;
        area += static_cast<long long>(t->width()) * t->height();
        largest = std::max({largest, t->width(), t->height()});
    }
    // Textures go outside the reserved region, so the area is scaled up: 50000 pixels on side 2
    // need 50000 / 0.75 = 66666, which takes a side of 512, though 256 * 256 would hold 50000.
    const long long needed = static_cast<long long>(
        static_cast<double>(area) /
        (1.0 - static_cast<double>(info.reserveXScale) * static_cast<double>(info.reserveYScale)));
    long long size = 1;
    while (size < largest) size *= 2;
    size = std::min<long long>(size, maxSize);
    while (size < maxSize && size * size < needed) size *= 2;
    return static_cast<int>(size);
}

std::optional<std::vector<Rect>> UITexturePackerAlphaInRect::PackTextures(Texture2D& atlas,
                                                                         const std::vector<Texture2D*>& textures,
                                                                         int padding, int maxSize, int reserveSide) {
    if (!ValidSide(reserveSide)) return std::nullopt;
    const int size = StartSize(textures, maxSize, reserveSide);
    // Doubling can step over a limit that is no power of two: from 512 with a maxSize of 1000 it
    // gives 1024.
    if (size > maxSize) return std::nullopt;
    return PackTextures(atlas, textures, size, size, padding, maxSize, reserveSide);
}

std::optional<std::vector<Rect>> UITexturePackerAlphaInRect::PackTextures(Texture2D& atlas,
                                                                         const std::vector<Texture2D*>& textures,
                                                                         int width, int height, int padding,
                                                                         int maxSize, int reserveSide) {
    if (!ValidSide(reserveSide)) return std::nullopt;
    const ReserveSideInfo& info = reserveSideInfoTable()[static_cast<size_t>(reserveSide)];
    for (;;) {
        width = height = std::max({width, height, 0});  // a negative side is an empty bin
        if (width > maxSize) return std::nullopt;

        UITexturePackerAlphaInRect packer(width, height, false);
        // Rounded up so that the mapped alpha has room: 0.3334 of 512 is 170.7, which reserves 171
        // pixels.
        const int reserveW = static_cast<int>(std::ceil(info.reserveXScale * static_cast<float>(width)));
        const int reserveH = static_cast<int>(std::ceil(info.reserveYScale * static_cast<float>(height)));
        // Goes into the empty bin before the textures, because ToAlphaRect counts on the region
        // starting at (0, 0).
        const PackRect reserved = packer.Insert(reserveW, reserveH, FreeRectChoiceHeuristic::RectBottomLeftRule);
        // The packing goes on with the region where it landed (or none, in
        // an empty bin, whose first growth makes room).
        if (reserved.height == 0 || reserved.x != 0 || reserved.y != 0)
            engine::Log::Error("texture packer: cannot allocate texture bottom left");

        std::vector<Slot> slots(textures.size());
        bool fitted = true;
        for (size_t i = 0; i < textures.size() && fitted; ++i) {
            const Texture2D* t = textures[i];
            if (!Packable(t)) continue;
            const int w = t->width(), h = t->height();
            // Padding is given up before the atlas grows: both axes are tried first, then x alone,
            // y alone, and none.
            const int tries[4][2] = {{w + padding, h + padding}, {w + padding, h}, {w, h + padding}, {w, h}};
            PackRect placed;
            for (const auto& size : tries) {
                placed = packer.Insert(size[0], size[1], FreeRectChoiceHeuristic::RectBestAreaFit);
                if (placed.height != 0) break;
            }
            if (placed.height == 0) {
                fitted = false;
                break;
            }
            slots[i] = {placed, padding > 0 && placed.width == w + padding, padding > 0 && placed.height == h + padding};
        }
        if (!fitted) {
            // Tested before doubling, so a maxSize near the int maximum cannot wrap the side.
            if (width > maxSize / 2) return std::nullopt;
            width = height = width == 0 ? 1 : width * 2;  // an empty bin grows to one pixel first
            continue;
        }

        Pixels out{width, height, std::vector<Color32>(static_cast<size_t>(width) * static_cast<size_t>(height))};
        // Kept in step with the input: a texture that takes no slot leaves its zero rect at its
        // own index.
        std::vector<Rect> results(textures.size(), Rect(0, 0, 0, 0));
        const float fw = static_cast<float>(width), fh = static_cast<float>(height);
        for (size_t i = 0; i < textures.size(); ++i) {
            const Texture2D* t = textures[i];
            if (!Packable(t)) continue;
            const Slot& slot = slots[i];
            const PackRect& s = slot.rect;
            const int xPad = slot.padX ? padding : 0;
            const int yPad = slot.padY ? padding : 0;
            const int cw = t->width(), ch = t->height();
            std::vector<Color32> p = t->GetPixels();
            BleedColors(p, cw, ch, 3);
            auto px = [&](int j, int k) {
                return p[static_cast<size_t>(k) * static_cast<size_t>(cw) + static_cast<size_t>(j)];
            };

            int x = s.x + xPad / 2;
            // Moves to an even position when the slot has a pixel to spare, so that halving it on
            // side 2 gives a whole alpha position. With s.x = 4 and a padding of 2, x goes from 5
            // to 6; the block then ends where the slot does, and CopyEdges fills the left edge but
            // not the right.
            if (x % 2 != 0 && s.width >= cw + 1) x += 1;
            int y = s.y + yPad / 2;
            if (y % 2 != 0 && s.height >= ch + 1) y += 1;
            for (int k = 0; k < ch; ++k)
                for (int j = 0; j < cw; ++j) out.set(x + j, y + k, px(j, k));
            // Half the padding lies on each side, so a padding below 2 leaves no pixel for an edge
            // copy.
            CopyEdges(out, x, y, cw, ch, yPad >= 2, xPad >= 2, static_cast<float>(s.x), static_cast<float>(s.y),
                      static_cast<float>(s.right()), static_cast<float>(s.top()), true, px);

            // The alpha image: each cell the mean alpha of the pixels it covers.
            const Rect a = info.ToAlphaRect(Rect(static_cast<float>(x), static_cast<float>(y), static_cast<float>(cw),
                                                 static_cast<float>(ch)),
                                            fw, fh);
            // Grown outward to whole cells: from 42.65 with a width of 50, the block runs from 42
            // up to 93, which is 51 cells.
            const int ax0 = static_cast<int>(a.x), ay0 = static_cast<int>(a.y);
            const int ax1 = static_cast<int>(std::ceil(a.x + a.width)), ay1 = static_cast<int>(std::ceil(a.y + a.height));
            const int bw = ax1 - ax0, bh = ay1 - ay0;
            if (bw > 0 && bh > 0) {
                std::vector<float> sum(static_cast<size_t>(bw) * static_cast<size_t>(bh), 0.0f);
                std::vector<int> count(sum.size(), 0);
                for (int k = 0; k < ch; ++k) {
                    // On side 2, with a.y = 3, a height of 4 and 8 source rows, rows 0 to 7 land
                    // in cells 0, 0, 1, 1, 2, 2, 3, 3, so a cell averages two rows and, likewise,
                    // two columns.
                    const int row = static_cast<int>(a.y + a.height * static_cast<float>(k) / static_cast<float>(ch) -
                                                     static_cast<float>(ay0));
                    for (int j = 0; j < cw; ++j) {
                        const int col = static_cast<int>(a.x + a.width * static_cast<float>(j) / static_cast<float>(cw) -
                                                         static_cast<float>(ax0));
                        if (col < 0 || row < 0 || col >= bw || row >= bh) continue;
                        const size_t c = static_cast<size_t>(row) * static_cast<size_t>(bw) + static_cast<size_t>(col);
                        sum[c] += static_cast<float>(px(j, k).a) / 255.0f;
                        count[c] += 1;
                    }
                }
                std::vector<Color32> block(sum.size());
                for (size_t c = 0; c < block.size(); ++c) {
                    if (count[c] == 0) continue;
                    // Alphas of 255, 255, 0 and 0 give 0.5, stored in red, green and blue with the
                    // cell itself opaque.
                    const float grey = sum[c] / static_cast<float>(count[c]);
                    block[c] = Color32(engine::Color(grey, grey, grey, 1.0f));
                }
                for (int k = 0; k < bh; ++k)
                    for (int j = 0; j < bw; ++j)
                        out.set(ax0 + j, ay0 + k, block[static_cast<size_t>(k) * static_cast<size_t>(bw) + static_cast<size_t>(j)]);
                const Rect as = info.ToAlphaRect(Rect(static_cast<float>(s.x), static_cast<float>(s.y),
                                                      static_cast<float>(s.width), static_cast<float>(s.height)),
                                                 fw, fh);
                // The padding shrinks with the reserve scale: on side 2 a padding of 4 counts as 2
                // and allows edge copies, while 3 counts as 1.5 and does not.
                CopyEdges(out, ax0, ay0, bw, bh, info.reserveYScale * static_cast<float>(yPad) >= 2.0f,
                          info.reserveXScale * static_cast<float>(xPad) >= 2.0f, as.x, as.y, as.x + as.width,
                          as.y + as.height, false, [&](int j, int k) {
                              return block[static_cast<size_t>(k) * static_cast<size_t>(bw) + static_cast<size_t>(j)];
                          });
            }
            // The colour rect without padding, as fractions of the atlas. ToAlphaRect with a
            // texture size of 1 by 1 turns it into the matching alpha rect.
            results[i] = Rect(static_cast<float>(x) / fw, static_cast<float>(y) / fh, static_cast<float>(cw) / fw,
                              static_cast<float>(ch) / fh);
        }
        atlas.Resize(width, height);
        atlas.SetPixels(0, 0, width, height, out.data);
        atlas.Apply();
        return results;
    }
}
