/*
 * Checks the conversion of JSON number text to 32-bit integers and floats: which spellings are
 * accepted, what happens at the limits of each type, and whether floats are rounded correctly.
 * Accepted and refused forms come from tables, while rounding is compared with std::from_chars on
 * chosen and generated decimals.
 */
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

#include "foundation/json/JSONNumberText.h"

namespace {

// The whole text must be an optional sign and digits, so spaces, fractions and exponents are
// refused. One step past either limit, such as 2147483648, fails instead of wrapping round.
TEST(JSONNumberText, Int32AcceptsOnlySignedDigitsThatFit) {
    struct Case {
        const char* text;
        bool ok;
        std::int32_t value;
    };
    const Case cases[] = {
        {"0", true, 0},           {"-0", true, 0},
        {"+5", true, 5},          {"007", true, 7},
        {"2147483647", true, 2147483647},
        {"-2147483648", true, std::numeric_limits<std::int32_t>::min()},
        {"2147483648", false, 0}, {"-2147483649", false, 0},
        {"99999999999999999999", false, 0},
        {"", false, 0},           {"-", false, 0},
        {"1.0", false, 0},        {"1e3", false, 0},
        {" 1", false, 0},         {"1x", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // No case expects this value, so a parse that reports success without storing a result is
        // caught. After a refusal the value is not checked, and callers should not rely on it.
        std::int32_t value = -12345;
        EXPECT_EQ(JSONNumberText::TryParseInt32(c.text, value), c.ok);
        if (c.ok) {
            EXPECT_EQ(value, c.value);
        }
    }
}

// Size alone is no reason to refuse a float: 1e39 is beyond the largest float and succeeds as
// infinity, and 1e-60 succeeds as 0. The words inf and nan are refused all the same, because they
// are not decimal text.
TEST(JSONNumberText, SingleAcceptsDecimalAndExponentFormsOnly) {
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        const char* text;
        bool ok;
        float value;
    };
    const Case cases[] = {
        {"1.5", true, 1.5f},     {"-1.5", true, -1.5f},    {"+.5", true, 0.5f},
        {"5.", true, 5.0f},      {"1e3", true, 1000.0f},   {"1E+3", true, 1000.0f},
        {"25e-1", true, 2.5f},   {"2147483648", true, 2147483648.0f},
        {"1e39", true, inf},     {"-1e39", true, -inf},    {"1e-60", true, 0.0f},
        {"0.000000000000000000000000000000000000000000000000001", true, 0.0f},
        {"1000000000000000000000000000000000000000000000", true, inf},
        {"", false, 0},          {".", false, 0},          {"-", false, 0},
        {"e5", false, 0},        {"1e", false, 0},         {"1e+", false, 0},
        {"1.2.3", false, 0},     {"inf", false, 0},        {"nan", false, 0},
        {"Infinity", false, 0},  {"0x10", false, 0},       {"1,5", false, 0},
        {"1 ", false, 0},        {"--1", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        float value = -12345.0f;
        EXPECT_EQ(JSONNumberText::TryParseSingle(c.text, value), c.ok);
        if (c.ok) {
            EXPECT_EQ(value, c.value);
        }
    }
}

// 16777217 shows the rounding rule: it is 2^24 + 1, halfway between the floats 16777216 and
// 16777218, and the tie goes to the even one, 16777216.
TEST(JSONNumberText, SingleIsTheNearestFloatForEveryDecimalForm) {
    // Short and long mantissas, fractions and exponents near the edges of
    // exactness (2^24, 10^10) take different routes to the result; each must
    // be the float nearest to the decimal value, as the standard reader gives.
    const char* texts[] = {
        "16777216",   "16777217",     "16777219",     "1677721.7",   "0.16777217", "3.14159265", "0.1",
        "0.3",        "2.675",        "123.456e-7",   "9.999e-3",    "7e10",       "7e11",       "1e-10",
        "1e-11",      "8388608.5",    "8388609.5",    "4.9406564e-8", "1.17549435e-38", "3.4028234e38",
        "99999.99",   "0.000001",     "5.960464477539063e-8",       "-2.5e-1",     "+.0625",     "1.0000001",
    };
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        const std::string_view view(text);
        // std::from_chars does not accept a leading plus, so the sign is skipped for the reference
        // value and a minus is put back afterwards. The parser under test still gets the full
        // text.
        const std::size_t skip = (view[0] == '+' || view[0] == '-') ? 1 : 0;
        float expected = 0;
        std::from_chars(view.data() + skip, view.data() + view.size(), expected);
        if (view[0] == '-') expected = -expected;
        float value = 0;
        ASSERT_TRUE(JSONNumberText::TryParseSingle(view, value));
        EXPECT_EQ(value, expected);
    }
    // Generated decimals with up to eight digits and scales across the range.
    for (std::uint32_t mantissa = 1; mantissa < 100'000'000; mantissa = mantissa * 7 + 3) {
        // Mantissas run 1, 10, 73, 514 and so on, and the scales pass 10 in both directions. The
        // values stay between 1e-14 and 1e20, well inside the float range, so neither infinity nor
        // 0 can hide a rounding error.
        for (int scale = -14; scale <= 12; ++scale) {
            const std::string text = std::to_string(mantissa) + "e" + std::to_string(scale);
            SCOPED_TRACE(text);
            float expected = 0;
            std::from_chars(text.data(), text.data() + text.size(), expected);
            float value = 0;
            ASSERT_TRUE(JSONNumberText::TryParseSingle(text, value));
            EXPECT_EQ(value, expected);
        }
    }
}

}  // namespace
