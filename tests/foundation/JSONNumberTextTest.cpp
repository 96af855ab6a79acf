/*
 * Runs two number parsers over tables of short texts, pairing each text with whether it must be
 * accepted and the value it must yield. The parsed value is compared only for accepted rows, so
 * what a rejected text leaves in the output is not pinned down. Whole numbers out of range are
 * refused, while floats out of range are accepted.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "foundation/JSONNumberText.h"

namespace {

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
        // No row expects -12345, so a parser that reports success without writing its output fails
        // the value check.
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
    // Range never causes a rejection here: 1e39 lies above the largest float, about 3.4e38, and
    // becomes infinity, while 1e-60 lies below the smallest and becomes zero. The long plain
    // decimals show the same without an exponent.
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
