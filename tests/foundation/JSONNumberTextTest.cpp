#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "foundation/JSONNumberText.h"

namespace {

TEST(JSONNumberText, GeneralLayoutSwitchesToScientificAtTheLimits) {
    struct Case {
        double value;
        int digits;
        const char* text;
    };
    const double inf = std::numeric_limits<double>::infinity();
    const Case cases[] = {
        {0.0001, 15, "0.0001"},
        {0.00001, 15, "1E-05"},
        {0.00012345, 15, "0.00012345"},
        {-0.000012345, 15, "-1.2345E-05"},
        {1e14, 15, "100000000000000"},
        {1e15, 15, "1E+15"},
        {123456789012345.0, 15, "123456789012345"},
        {999999999999999.9, 15, "1E+15"},  // rounding carries into a new digit
        {1e100, 15, "1E+100"},
        {1.5, 7, "1.5"},
        {-2.5, 15, "-2.5"},
        {0.5, 15, "0.5"},
        {static_cast<double>(0.1f), 15, "0.100000001490116"},
        {static_cast<double>(0.1f), 7, "0.1"},
        {1234567.0, 7, "1234567"},
        {12345678.0, 7, "1.234568E+07"},
        {123.456, 2, "1.2E+02"},
        {100.0, 3, "100"},
        {-0.0, 15, "0"},
        {std::nan(""), 15, "NaN"},
        {inf, 15, "Infinity"},
        {-inf, 15, "-Infinity"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(JSONNumberText::FormatGeneral(c.value, c.digits), c.text);
    }
}

TEST(JSONNumberText, SingleRoundTripUsesNineDigitsOnlyWhenSevenLoseTheValue) {
    struct Case {
        float value;
        const char* text;
    };
    const Case cases[] = {
        {0.1f, "0.1"},
        {0.3f, "0.3"},
        {2.75f, "2.75"},
        {std::nextafter(1.0f, 2.0f), "1.00000012"},
        {16777216.0f, "16777216"},
        {3.4028235e38f, "3.40282347E+38"},
        {-1e-7f, "-1E-07"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::string text = JSONNumberText::FormatSingleRoundTrip(c.value);
        EXPECT_EQ(text, c.text);
        float back = 0;
        ASSERT_TRUE(JSONNumberText::TryParseSingle(text, back));
        EXPECT_EQ(back, c.value);
    }
}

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
        std::int32_t value = -12345;
        EXPECT_EQ(JSONNumberText::TryParseInt32(c.text, value), c.ok);
        if (c.ok) {
            EXPECT_EQ(value, c.value);
        }
    }
}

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

}  // namespace
