/*
 * Checks float colours, byte colours and the conversions between them. The two directions differ:
 * going to bytes clamps, scales by 255 and rounds, while going to floats only divides by 255.
 * Interpolating byte colours truncates instead of rounding, so a halfway value can be one lower
 * than the same value converted from floats.
 */
#include <gtest/gtest.h>

#include "engine/math/Color.h"
#include "engine/math/Color32.h"

namespace {

using engine::Color;
using engine::Color32;

TEST(Color32, FromColorClampsScalesAndRoundsHalvesToEven) {
    struct Case {
        float channel;
        uint8_t byte;
    };
    // Rounding halves upwards would turn 2.5 into 3, and truncating would turn 63.75 into 63; the
    // table tells both apart from rounding to even.
    const Case cases[] = {
        {0.0f, 0},   {1.0f, 255}, {-1.0f, 0}, {2.0f, 255}, {0.25f, 64},  // 63.75
        {0.5f, 128},                 // 127.5 -> 128 (even)
        {2.5f / 255.0f, 2},          // 2.5 -> 2 (even)
        {3.5f / 255.0f, 4},          // 3.5 -> 4 (even)
        {0.2f, 51},
    };
    for (const Case& c : cases) {
        const Color32 converted = Color(c.channel, c.channel, c.channel, c.channel);
        EXPECT_EQ(converted, Color32(c.byte, c.byte, c.byte, c.byte)) << c.channel << " -> " << converted.ToString();
    }
    const Color32 mixed = Color(1, 0, 0.5f, 0.25f);
    EXPECT_EQ(mixed, Color32(255, 0, 128, 64));
}

TEST(Color32, ToColorDividesBy255) {
    const Color c = Color32(255, 51, 0, 102);
    EXPECT_FLOAT_EQ(c.r, 1.0f);
    EXPECT_FLOAT_EQ(c.g, 0.2f);
    EXPECT_FLOAT_EQ(c.b, 0.0f);
    EXPECT_FLOAT_EQ(c.a, 0.4f);
    // Every byte survives the round trip through Color.
    for (int v = 0; v < 256; ++v) {
        // The loop counts in int because a uint8_t counter would wrap from 255 to 0 and never end.
        const auto b = static_cast<uint8_t>(v);
        const Color32 back = static_cast<Color>(Color32(b, b, b, b));
        EXPECT_EQ(back, Color32(b, b, b, b)) << v;
    }
}

TEST(Color32, LerpTruncatesAndClamps) {
    const Color32 from(0, 255, 100, 10);
    const Color32 to(255, 0, 100, 20);
    // Red and green both come to 127.5 and drop to 127.
    EXPECT_EQ(Color32::Lerp(from, to, 0.5f), Color32(127, 127, 100, 15));
    EXPECT_EQ(Color32::Lerp(from, to, 2.0f), to);
    // Here t is not clamped but the channels are: red reaches 510 and is held at 255, green
    // reaches -255 and is held at 0, and alpha runs on to 30.
    EXPECT_EQ(Color32::LerpUnclamped(from, to, 2.0f), Color32(255, 0, 100, 30));
    EXPECT_EQ(Color32::LerpUnclamped(from, to, -1.0f), Color32(0, 255, 100, 0));
    EXPECT_EQ(Color32(1, 2, 3, 4).ToString(), "RGBA(1, 2, 3, 4)");
}

TEST(Color, LerpOperatorsAndEquality) {
    const Color mid = Color::Lerp(Color::black, Color::white, 0.5f);
    EXPECT_TRUE(mid.Equals(Color(0.5f, 0.5f, 0.5f, 1)));
    EXPECT_TRUE(Color::Lerp(Color::red, Color::blue, 4.0f).Equals(Color::blue));
    EXPECT_TRUE(Color::LerpUnclamped(Color::clear, Color(0.1f, 0.2f, 0.3f, 0.4f), 2.0f) ==
                Color(0.2f, 0.4f, 0.6f, 0.8f));
    // Scaling by a number scales alpha too.
    EXPECT_TRUE((Color::red * 0.5f).Equals(Color(0.5f, 0, 0, 0.5f)));
    EXPECT_TRUE((Color(0.5f, 1, 1, 1) * Color(0.5f, 0.5f, 0, 1)).Equals(Color(0.25f, 0.5f, 0, 1)));
    // Equality has a tolerance: 5e-6 in one channel passes, 0.001 does not.
    EXPECT_TRUE(Color(1, 1, 1, 1) == Color(1, 1, 1, 1 + 5e-6f));
    EXPECT_FALSE(Color(1, 1, 1, 1) == Color(1, 1, 1, 0.999f));
    EXPECT_FLOAT_EQ(Color(1, 0, 0).a, 1.0f);
    // White gives 1, so the channel weights add up to 1.
    EXPECT_FLOAT_EQ(Color::white.grayscale(), 1.0f);
    EXPECT_FLOAT_EQ(Color(0.2f, 0.7f, 0.1f).maxColorComponent(), 0.7f);
    EXPECT_EQ(Color::red.ToString(), "RGBA(1.000, 0.000, 0.000, 1.000)");
    // Conversion to a vector is implicit and keeps the order r, g, b, a.
    const engine::Vector4 v = Color(0.1f, 0.2f, 0.3f, 0.4f);
    EXPECT_TRUE(v.Equals(engine::Vector4(0.1f, 0.2f, 0.3f, 0.4f)));
}

}  // namespace
