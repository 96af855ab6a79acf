// The atlas packer: start sizes, slot placement, colour and alpha images,
// edge copies, colour bleeding and the bad inputs.

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <random>

#include "engine/content/assets/Texture2D.h"
#include "engine/core/app/Application.h"
#include "engine/core/app/Log.h"
#include "ui/guikit/UITexturePackerAlphaInRect.h"

namespace {

using engine::Color32;
using engine::Rect;
using engine::Texture2D;
using Packer = UITexturePackerAlphaInRect;

class PackerTest : public ::testing::Test {
protected:
    Texture2D* Make(int w, int h, Color32 fill = Color32(200, 100, 50, 255)) {
        m_Textures.push_back(std::make_unique<Texture2D>(w, h));
        Texture2D* t = m_Textures.back().get();
        t->SetPixels(0, 0, w, h, std::vector<Color32>(static_cast<size_t>(w) * static_cast<size_t>(h), fill));
        return t;
    }
    engine::Application m_App;
    std::vector<std::unique_ptr<Texture2D>> m_Textures;
};

TEST_F(PackerTest, BinPlacementsStayInsideTheBinAndNeverOverlap) {
    MaxRectsBinPack bin(256, 256);
    EXPECT_EQ(bin.Insert(100, 40, MaxRectsBinPack::FreeRectChoiceHeuristic::RectBottomLeftRule).y, 0);
    std::mt19937 rng(7);
    std::uniform_int_distribution<int> side(4, 40);
    for (int i = 0; i < 60; ++i)
        bin.Insert(side(rng), side(rng), MaxRectsBinPack::FreeRectChoiceHeuristic::RectBestAreaFit);
    const auto& used = bin.usedRectangles();
    ASSERT_GT(used.size(), 20u);
    for (size_t i = 0; i < used.size(); ++i) {
        EXPECT_GE(used[i].x, 0);
        EXPECT_GE(used[i].y, 0);
        EXPECT_LE(used[i].right(), 256);
        EXPECT_LE(used[i].top(), 256);
        for (size_t j = i + 1; j < used.size(); ++j) {
            const bool apart = used[i].right() <= used[j].x || used[j].right() <= used[i].x ||
                               used[i].top() <= used[j].y || used[j].top() <= used[i].y;
            EXPECT_TRUE(apart) << i << " and " << j;
        }
    }
    // A rectangle larger than any free one is refused.
    EXPECT_EQ(bin.Insert(300, 10, MaxRectsBinPack::FreeRectChoiceHeuristic::RectBestAreaFit).height, 0);
}

TEST_F(PackerTest, BleedingGivesTransparentPixelsTheMeanOfTheirOpaqueNeighbours) {
    // 4 x 1 row: opaque 10, opaque 21, clear, clear; range 1.
    std::vector<Color32> row = {{10, 0, 0, 255}, {21, 2, 0, 255}, {99, 99, 99, 0}, {5, 5, 5, 0}};
    MaxRectsBinPack::BleedColors(row, 4, 1, 1);
    EXPECT_EQ(row[0], Color32(10, 0, 0, 255));         // opaque pixels stay
    EXPECT_EQ(row[2], Color32(21, 2, 0, 0));           // only pixel 1 is near
    EXPECT_EQ(row[3], Color32(0, 0, 0, 0));            // a bled pixel never feeds another
    // Halves to even: means 1.5 -> 2 and 2.5 -> 2.
    std::vector<Color32> halves = {{1, 2, 0, 255}, {0, 0, 0, 0}, {2, 3, 0, 255}};
    MaxRectsBinPack::BleedColors(halves, 3, 1, 1);
    EXPECT_EQ(halves[1], Color32(2, 2, 0, 0));
}

TEST_F(PackerTest, StartSizeCoversTheAreaAndTheReserve) {
    std::vector<Texture2D*> ten;
    for (int i = 0; i < 10; ++i) ten.push_back(Make(64, 64));
    // 40960 / 0.6666 needs more than 128 x 128.
    EXPECT_EQ(Packer::StartSize(ten, 2048, 0), 256);
    EXPECT_EQ(Packer::StartSize(ten, 128, 0), 128);  // capped
    EXPECT_EQ(Packer::StartSize({Make(3, 2)}, 2048, 2), 4);  // the largest side is at least 4
    Texture2D atlas(1, 1);
    const auto rects = Packer::PackTextures(atlas, ten, 0, 2048, 0);
    ASSERT_TRUE(rects.has_value());
    EXPECT_GE(atlas.width(), 256);  // two thirds of 256 hold only eight: the side may grow
    EXPECT_EQ(atlas.width(), atlas.height());
    EXPECT_EQ(atlas.applyCount(), 1);
}

TEST_F(PackerTest, AlphaRectanglesFollowTheReserveSide) {
    const auto& table = Packer::reserveSideInfoTable();
    struct Case {
        int side;
        Rect colour;
        Rect alpha;
    };
    const Case cases[] = {
        {2, Rect(128, 64, 32, 32), Rect(64, 32, 16, 16)},
        {0, Rect(100, 10, 20, 30), Rect(50 - 0.1667f * 256, 10, 10, 30)},
        {1, Rect(10, 100, 20, 30), Rect(10, 50 - 0.1667f * 256, 20, 15)},
    };
    for (const Case& c : cases) {
        const Rect a = table[static_cast<size_t>(c.side)].ToAlphaRect(c.colour, 256, 256);
        EXPECT_FLOAT_EQ(a.x, c.alpha.x) << c.side;
        EXPECT_FLOAT_EQ(a.y, c.alpha.y) << c.side;
        EXPECT_FLOAT_EQ(a.width, c.alpha.width) << c.side;
        EXPECT_FLOAT_EQ(a.height, c.alpha.height) << c.side;
    }
}

TEST_F(PackerTest, EveryAlphaImageLiesInTheReservedRegion) {
    for (int side = 0; side <= 2; ++side) {
        std::vector<Texture2D*> textures;
        for (int i = 0; i < 7; ++i) textures.push_back(Make(16 + 4 * i, 12 + 2 * i));
        Texture2D atlas(1, 1);
        const auto rects = Packer::PackTextures(atlas, textures, 2, 1024, side);
        ASSERT_TRUE(rects.has_value()) << side;
        const auto& info = Packer::reserveSideInfoTable()[static_cast<size_t>(side)];
        const float w = static_cast<float>(atlas.width());
        const float rw = std::ceil(info.reserveXScale * w), rh = std::ceil(info.reserveYScale * w);
        for (const Rect& r : *rects) {
            const Rect px(r.x * w, r.y * w, r.width * w, r.height * w);
            const Rect a = info.ToAlphaRect(px, w, w);
            EXPECT_GE(a.x, 0.0f);
            EXPECT_GE(a.y, 0.0f);
            EXPECT_LE(a.x + a.width, rw + 1e-3f) << side;
            EXPECT_LE(a.y + a.height, rh + 1e-3f) << side;
            // The colour rectangle is outside the reserved region.
            EXPECT_TRUE(px.x >= rw || px.y >= rh) << side;
            // The packed colours and their alpha grey are in place.
            EXPECT_EQ(atlas.GetPixel(static_cast<int>(px.x), static_cast<int>(px.y)), Color32(200, 100, 50, 255));
            EXPECT_EQ(atlas.GetPixel(static_cast<int>(a.x), static_cast<int>(a.y)), Color32(255, 255, 255, 255));
        }
    }
}

TEST_F(PackerTest, ASlotAtAnOddColumnMovesTheTextureOneColumnRight) {
    // Reserve side 1 in 8 x 8: rows 0-2 reserved. A 1 x 5 strip takes column
    // 0; the 2 x 2 texture's padded 3 x 3 slot starts at (1, 3), odd in both.
    Texture2D* strip = Make(1, 5);
    Texture2D* square = Make(2, 2);
    Texture2D atlas(1, 1);
    const auto rects = Packer::PackTextures(atlas, {strip, square}, 1, 64, 1);
    ASSERT_TRUE(rects.has_value());
    ASSERT_EQ(atlas.width(), 8);
    EXPECT_FLOAT_EQ((*rects)[0].x, 0.0f);
    EXPECT_FLOAT_EQ((*rects)[0].y, 3.0f / 8);
    EXPECT_FLOAT_EQ((*rects)[1].x, 2.0f / 8);
    EXPECT_FLOAT_EQ((*rects)[1].y, 4.0f / 8);
    EXPECT_FLOAT_EQ((*rects)[1].width, 2.0f / 8);
}

TEST_F(PackerTest, PaddedTexturesCopyTheirEdgesAndBleedTheirClearPixels) {
    // Reserve side 2 in 8 x 8: the padded 4 x 4 slot is (4, 0); the 2 x 2
    // texture lands at (6, 2) after the odd shifts.
    Texture2D* t = Make(2, 2);
    t->SetPixel(0, 0, Color32(255, 0, 0, 255));
    t->SetPixel(1, 0, Color32(0, 255, 0, 255));
    t->SetPixel(0, 1, Color32(9, 9, 9, 0));
    t->SetPixel(1, 1, Color32(0, 0, 255, 51));
    Texture2D atlas(1, 1);
    const auto rects = Packer::PackTextures(atlas, {t}, 8, 8, 2, 64, 2);
    ASSERT_TRUE(rects.has_value());
    ASSERT_EQ(atlas.width(), 8);
    EXPECT_FLOAT_EQ((*rects)[0].x, 6.0f / 8);
    EXPECT_FLOAT_EQ((*rects)[0].y, 2.0f / 8);
    const Color32 bled(85, 85, 85, 0);  // the mean of the three others
    struct Case {
        int x, y;
        Color32 expected;
    };
    const Case cases[] = {
        {6, 2, Color32(255, 0, 0, 255)}, {7, 2, Color32(0, 255, 0, 255)},  // the texture
        {6, 3, bled}, {7, 3, Color32(0, 0, 255, 51)},
        {6, 1, Color32(255, 0, 0, 255)}, {7, 1, Color32(0, 255, 0, 255)},  // first row copied below
        {5, 2, Color32(255, 0, 0, 255)}, {5, 3, bled},                     // first column copied left
        {5, 1, Color32(255, 0, 0, 255)},                                   // corner
        {4, 0, Color32()},                                                 // outside the copies
        {3, 1, Color32(140, 140, 140, 255)},  // alpha image: (1 + 1 + 0 + 0.2) / 4 = 0.55
        {2, 1, Color32()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(atlas.GetPixel(c.x, c.y), c.expected) << c.x << "," << c.y;
}

TEST_F(PackerTest, BadInputsGiveZeroRectsOrNoAtlas) {
    Texture2D atlas(1, 1);
    {
        const auto rects = Packer::PackTextures(atlas, {Make(8, 8), nullptr, Make(8, 8)}, 0, 256, 2);
        ASSERT_TRUE(rects.has_value());
        ASSERT_EQ(rects->size(), 3u);
        EXPECT_EQ((*rects)[1], Rect(0, 0, 0, 0));
        EXPECT_GT((*rects)[2].width, 0.0f);
    }
    // An empty texture is skipped as a missing one is, padded or not, and
    // even when maxSize leaves the size doubling no headroom.
    struct EmptyCase {
        int w, h, padding, maxSize;
    };
    const EmptyCase empties[] = {{0, 0, 0, 256}, {0, 0, 2, 256}, {8, 0, 0, 256}, {0, 8, 1, 256},
                                 {0, 0, 0, std::numeric_limits<int>::max()}};
    for (const EmptyCase& c : empties) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " padding " << c.padding << " max " << c.maxSize);
        Texture2D* a = Make(8, 8);
        Texture2D* b = Make(8, 8);
        Texture2D withMissing(1, 1);
        const auto missing = Packer::PackTextures(withMissing, {a, nullptr, b}, c.padding, c.maxSize, 2);
        const auto rects = Packer::PackTextures(atlas, {a, Make(c.w, c.h), b}, c.padding, c.maxSize, 2);
        ASSERT_TRUE(missing.has_value());
        ASSERT_TRUE(rects.has_value());
        EXPECT_EQ(*rects, *missing);
        EXPECT_EQ((*rects)[1], Rect(0, 0, 0, 0));
        EXPECT_EQ(atlas.width(), withMissing.width());
        EXPECT_EQ(atlas.GetPixels(), withMissing.GetPixels());
    }
    {
        engine::LogCapture log;
        EXPECT_FALSE(Packer::PackTextures(atlas, {Make(300, 8)}, 0, 256, 0).has_value());  // wider than maxSize
        EXPECT_TRUE(log.Entries().empty());
    }
    for (int side : {-1, 3}) {
        engine::LogCapture log;
        EXPECT_FALSE(Packer::PackTextures(atlas, {Make(8, 8)}, 0, 256, side).has_value());
        EXPECT_FALSE(Packer::PackTextures(atlas, {Make(8, 8)}, 16, 16, 0, 256, side).has_value());
        EXPECT_EQ(log.Count(engine::LogLevel::Error, "reserve side"), 2) << side;
    }
}

// A reserved region the bin does not hold at its origin (an empty bin, from
// a start size below 1) is reported once and the packing goes on with the
// sizes it grows to.
TEST_F(PackerTest, AReserveNotAtTheOriginIsReportedAndThePackingGoesOn) {
    for (const int start : {0, -4}) {
        for (const int side : {0, 1, 2}) {
            SCOPED_TRACE(testing::Message() << "start " << start << " side " << side);
            Texture2D atlas(1, 1);
            {
                engine::LogCapture log;
                const auto rects = Packer::PackTextures(atlas, {nullptr}, start, start, 0, 256, side);
                ASSERT_TRUE(rects.has_value());
                EXPECT_EQ(*rects, std::vector<Rect>{Rect(0, 0, 0, 0)});
                EXPECT_EQ(log.Count(engine::LogLevel::Error, "cannot allocate texture bottom left"), 1);
            }
            engine::LogCapture log;
            const auto rects = Packer::PackTextures(atlas, {Make(8, 8)}, start, start, 0, 256, side);
            ASSERT_TRUE(rects.has_value());
            EXPECT_EQ(log.Count(engine::LogLevel::Error, "cannot allocate texture bottom left"), 1);
            EXPECT_EQ(atlas.width(), 16);
            EXPECT_EQ((*rects)[0].width, 0.5f);
        }
    }
}

}  // namespace
