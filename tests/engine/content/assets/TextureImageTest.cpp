// Texture2D::LoadImage: PNG bodies of every colour type land as RGBA32 rows
// from the bottom; bodies it refuses leave the texture as it was.

#include <gtest/gtest.h>

#include <png.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/content/assets/Texture2D.h"
#include "engine/core/app/Application.h"
#include "tests/engine/content/assets/PngBytes.h"

namespace {

using engine::Color32;
using engine::Texture2D;

// A 3 x 2 picture, top row first as the PNG holds it.
const std::vector<Color32> kTopFirst = {
    {255, 0, 0, 255}, {0, 255, 0, 128}, {0, 0, 255, 0},     // top
    {1, 2, 3, 255},   {40, 50, 60, 70}, {200, 201, 202, 203},  // bottom
};

// The colour and alpha bits of format drive both the encoder and the expected pixels, so a new row
// in the table needs no other change.
struct Format {
    const char* name;
    png_uint_32 format;
};

TEST(TextureImage, EveryColourTypeLandsAsRgbaRowsFromTheBottom) {
    engine::Application app;
    const Format formats[] = {
        {"RGBA", PNG_FORMAT_RGBA}, {"RGB", PNG_FORMAT_RGB}, {"grey", PNG_FORMAT_GRAY}, {"grey and alpha", PNG_FORMAT_GA},
    };
    for (const Format& f : formats) {
        SCOPED_TRACE(f.name);
        const std::vector<uint8_t> png = png_test::Encode(3, 2, kTopFirst, f.format);
        // Encode returns an empty body when libpng fails, so this tells a broken fixture from a
        // broken LoadImage.
        ASSERT_FALSE(png.empty());
        Texture2D tex;
        ASSERT_TRUE(tex.LoadImage(png));
        ASSERT_EQ(tex.width(), 3);
        ASSERT_EQ(tex.height(), 2);
        const bool color = (f.format & PNG_FORMAT_FLAG_COLOR) != 0, alpha = (f.format & PNG_FORMAT_FLAG_ALPHA) != 0;
        for (int y = 0; y < 2; ++y) {
            for (int x = 0; x < 3; ++x) {
                // Texture rows count from the bottom and kTopFirst from the top, so 1 - y flips
                // them: x = 2, y = 0 reads index 5, {200, 201, 202, 203}.
                const Color32 in = kTopFirst[static_cast<size_t>((1 - y) * 3 + x)];
                // Encode stores just the green channel for grey formats, so grey comes back three
                // times: {40, 50, 60, 70} is expected as 50, 50, 50 with alpha 70, or 255 where
                // the format has no alpha.
                const Color32 want = color ? Color32(in.r, in.g, in.b, alpha ? in.a : 255)
                                           : Color32(in.g, in.g, in.g, alpha ? in.a : 255);
                EXPECT_EQ(tex.GetPixel(x, y), want) << x << "," << y;
            }
        }
    }
}

TEST(TextureImage, SidesUpTo4096PixelsAreTaken) {
    engine::Application app;
    // One side sits at the limit while the other is 1, which tests width and height apart with
    // 4096 pixels each time.
    for (const auto& [w, h] : {std::pair{4096, 1}, std::pair{1, 4096}}) {
        Texture2D tex;
        ASSERT_TRUE(tex.LoadImage(png_test::Plain(w, h))) << w << "x" << h;
        EXPECT_EQ(tex.width(), w);
        EXPECT_EQ(tex.height(), h);
        EXPECT_EQ(tex.GetPixel(w - 1, h - 1), Color32(10, 20, 30, 255));
    }
}

TEST(TextureImage, RefusedBodiesLeaveTheTextureAsItWas) {
    engine::Application app;
    const std::vector<uint8_t> good = png_test::Plain(8, 8);
    // The first half keeps the start of the file but loses the closing chunk.
    std::vector<uint8_t> cut(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(good.size() / 2));
    // One byte of the image data changed: the chunk's CRC no longer matches.
    std::vector<uint8_t> damaged = good;
    const std::string name = "IDAT";
    const auto idat = std::search(damaged.begin(), damaged.end(), name.begin(), name.end());
    ASSERT_NE(idat, damaged.end());
    // The match starts at the chunk type, so idat[4] is the first data byte and idat[6] the third.
    // XOR with a non-zero value is certain to change it, while the chunk's length and type stay
    // intact.
    idat[6] ^= 0x5a;
    // A whole PNG with bytes after its end: libpng would read it, the size cap refuses it.
    std::vector<uint8_t> oversized = good;
    oversized.resize(Texture2D::kMaxImageBytes + 1, 0);
    std::vector<uint8_t> atCap = good;
    // Same padding as above but one byte shorter, so its success shows that the size, not the
    // trailing zeros, gets the other refused.
    atCap.resize(Texture2D::kMaxImageBytes, 0);
    const std::string text = "<html>not found</html>";
    const std::vector<uint8_t> gif = {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0, 0, 0};
    struct Case {
        const char* name;
        std::vector<uint8_t> body;
    };
    const Case cases[] = {
        {"empty", {}},
        {"a page of text", {text.begin(), text.end()}},
        {"another picture format", gif},
        {"the PNG signature alone", {good.begin(), good.begin() + 8}},
        {"cut in the middle", cut},
        {"damaged image data", damaged},
        {"4,097 pixels wide", png_test::Plain(4097, 1)},
        {"4,097 pixels tall", png_test::Plain(1, 4097)},
        {"one byte over 4 MiB", oversized},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh texture for each body, with a size none of the bodies has and one marked pixel,
        // makes a partial overwrite visible.
        Texture2D tex(2, 3);
        tex.SetPixel(1, 2, Color32(7, 7, 7, 7));
        EXPECT_FALSE(tex.LoadImage(c.body));
        EXPECT_EQ(tex.width(), 2);
        EXPECT_EQ(tex.height(), 3);
        EXPECT_EQ(tex.GetPixel(1, 2), Color32(7, 7, 7, 7));
        EXPECT_EQ(tex.GetPixels().size(), 6u);
    }
    Texture2D tex;
    EXPECT_TRUE(tex.LoadImage(atCap)) << "a body of exactly 4 MiB is decoded";
    EXPECT_EQ(tex.width(), 8);
}

}  // namespace
