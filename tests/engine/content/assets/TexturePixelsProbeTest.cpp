// Pixel blocks placed anywhere an int reaches: the part inside the texture is
// read or written, the rest is outside (read as transparent black), with no
// arithmetic overflow on the way (the sanitizers check).

#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "engine/content/assets/Texture2D.h"
#include "engine/core/app/Application.h"

namespace {

using engine::Color32;
using engine::Texture2D;

struct Block {
    const char* name;
    int x, y, w, h;
    int inside;  // pixels of the block that fall on the 4 x 3 texture
};

const Block kBlocks[] = {
    {"at the far right end of the ints", INT_MAX - 1, 0, 4, 1, 0},
    {"at the far top end of the ints", 0, INT_MAX - 1, 1, 4, 0},
    {"at the far left end of the ints", INT_MIN, 0, 2, 1, 0},
    {"from below the texture over it", 1, -2, 2, 4, 2 * 2},
    {"covering the texture", -1, -1, 6, 5, 12},
    {"empty", 1, 1, 0, 3, 0},
    {"negative size", 1, 1, -2, 3, 0},
};

TEST(TexturePixelsProbe, BlocksAnywhereTouchOnlyThePixelsInside) {
    engine::Application app;
    for (const Block& b : kBlocks) {
        SCOPED_TRACE(b.name);
        Texture2D tex(4, 3);
        const Color32 ink(9, 8, 7, 255);
        const size_t count = static_cast<size_t>(b.w > 0 ? b.w : 0) * static_cast<size_t>(b.h > 0 ? b.h : 0);
        tex.SetPixels(b.x, b.y, b.w, b.h, std::vector<Color32>(count, ink));
        int painted = 0;
        for (const Color32& c : tex.GetPixels()) painted += c == ink ? 1 : 0;
        EXPECT_EQ(painted, b.inside);
        const std::vector<Color32> back = tex.GetPixels(b.x, b.y, b.w, b.h);
        ASSERT_EQ(back.size(), count);
        int inked = 0;
        for (const Color32& c : back) inked += c == ink ? 1 : 0;
        EXPECT_EQ(inked, b.inside);
        EXPECT_EQ(tex.GetPixel(b.x, b.y), b.inside > 0 && b.x >= 0 && b.y >= 0 ? ink : Color32());
    }
}

TEST(TexturePixelsProbe, ReadsAndWritesAtTheIntLimitsAreOutside) {
    engine::Application app;
    Texture2D tex(2, 2);
    for (const int v : {INT_MIN, -1, 2, INT_MAX}) {
        tex.SetPixel(v, 0, Color32(1, 2, 3, 4));
        tex.SetPixel(0, v, Color32(1, 2, 3, 4));
        EXPECT_EQ(tex.GetPixel(v, 0), Color32());
        EXPECT_EQ(tex.GetPixel(0, v), Color32());
    }
    for (const Color32& c : tex.GetPixels()) EXPECT_EQ(c, Color32());
    // A block that runs past the end of the ints reads outside as transparent.
    const std::vector<Color32> far = tex.GetPixels(INT_MAX - 1, INT_MAX - 1, 3, 3);
    ASSERT_EQ(far.size(), 9u);
    for (const Color32& c : far) EXPECT_EQ(c, Color32());
}

}  // namespace
