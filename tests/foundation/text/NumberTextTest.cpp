/*
 * Checks the conversion between numbers and text in both directions, mostly through tables of a
 * value and its exact text. The formatting tests cover the short general forms, the round-trip
 * forms and the fixed form with a chosen number of decimals. The parsing tests separate two kinds
 * of failure: text that is not a number throws FormatException, and a number outside the target
 * type throws OverflowException. The round-trip test joins the two directions by parsing what it
 * has just formatted.
 */
#include "engine/core/errors/Exceptions.h"
#include "foundation/text/NumberText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// The plain form holds while the digits before the point fit in seven: 1234567 stays plain, while
// 12345678 is rounded to 1.234568E+07. On the small side 0.0001 is still plain and 0.00001 turns
// to an exponent, written with at least two digits. Negative zero loses its sign.
TEST(NumberTextTest, FloatGeneralFormUsesSevenDigits)
{
    const std::pair<float, const char*> cases[] = {
        {0.1f, "0.1"},
        {1.0f / 3.0f, "0.3333333"},
        {1234567.0f, "1234567"},
        {12345678.0f, "1.234568E+07"},
        {0.0001f, "0.0001"},
        {0.00001f, "1E-05"},
        {-2.5f, "-2.5"},
        {0.0f, "0"},
        {-0.0f, "0"},
        {std::numeric_limits<float>::max(), "3.402823E+38"},
        {std::numeric_limits<float>::infinity(), "Infinity"},
        {-std::numeric_limits<float>::infinity(), "-Infinity"},
        {std::numeric_limits<float>::quiet_NaN(), "NaN"},
    };
    for (auto [value, text] : cases) EXPECT_EQ(NumberText::FormatFloat(value), text) << text;
}

// Fifteen digits hide the usual binary residue: 0.1 + 0.2 is stored slightly above 0.3 and still
// prints as "0.3". The switch to an exponent comes at the sixteenth digit before the point, so
// 1e14 is plain and 1e15 is not.
TEST(NumberTextTest, DoubleGeneralFormUsesFifteenDigits)
{
    const std::pair<double, const char*> cases[] = {
        {0.1, "0.1"},
        {1.0 / 3.0, "0.333333333333333"},
        {0.1 + 0.2, "0.3"},
        {1e21, "1E+21"},
        {123456789012345678.0, "1.23456789012346E+17"},
        {100000000000000.0, "100000000000000"},
        {1e15, "1E+15"},
        {-1.5e-7, "-1.5E-07"},
    };
    for (auto [value, text] : cases) EXPECT_EQ(NumberText::FormatDouble(value), text) << text;
}

TEST(NumberTextTest, RoundTripFormsWidenOnlyWhenNeededAndReadBackExactly)
{
    EXPECT_EQ(NumberText::FormatFloatRoundTrip(0.1f), "0.1");
    // This is the float next above 1. At seven digits it would print as "1" and read back as a
    // different value, so the form widens to nine digits.
    EXPECT_EQ(NumberText::FormatFloatRoundTrip(1.00000012f), "1.00000012");
    EXPECT_EQ(NumberText::FormatFloatRoundTrip(std::numeric_limits<float>::max()), "3.40282347E+38");
    EXPECT_EQ(NumberText::FormatDoubleRoundTrip(0.1), "0.1");
    // The double form widens from fifteen digits to seventeen for the same reason, so the residue
    // that FormatDouble hides shows here.
    EXPECT_EQ(NumberText::FormatDoubleRoundTrip(0.1 + 0.2), "0.30000000000000004");

    // A sweep of awkward values: every text must read back to the same bits.
    for (int i = 0; i < 2000; ++i) {
        // The fraction grows slowly from 1 to about 1.25 while the exponent cycles from -100 to
        // 99, which stays among the normal floats. The doubles below cycle from -600 to 599.
        const float f = std::ldexp(1.0f + static_cast<float>(i) * 0.000123f, i % 200 - 100);
        EXPECT_EQ(NumberText::ParseFloat(NumberText::FormatFloatRoundTrip(f)), f) << i;
        const double d = std::ldexp(1.0 + static_cast<double>(i) * 1.2345678901e-9, i % 1200 - 600);
        EXPECT_EQ(NumberText::ParseDouble(NumberText::FormatDoubleRoundTrip(d)), d) << i;
    }
    // The smallest positive float lies far below the sweep and has a single significant bit, so it
    // is checked by itself.
    const float denormal = std::numeric_limits<float>::denorm_min();
    EXPECT_EQ(NumberText::ParseFloat(NumberText::FormatFloatRoundTrip(denormal)), denormal);
}

// Half-way is judged on the binary value as stored, not on the decimal in the source. 0.125 is
// stored exactly, so it is a true tie and goes up to 0.13, while 9.995 is stored slightly low and
// gives 9.99.
TEST(NumberTextTest, TiesRoundAwayFromZeroOnTheExactValue)
{
    struct Case {
        double value;
        int decimals;
        const char* text;
    };
    // 2.5 and 0.5 tell this rule from rounding to even, which would give 2 and 0. A negative value
    // that rounds to zero prints without its sign, and 1e20 is too large for a 64-bit integer, so
    // the digits cannot come from a cast to one.
    const Case fixed[] = {
        {2.5, 0, "3"},     {-2.5, 0, "-3"},   {0.5, 0, "1"},       {1.5, 0, "2"},
        {0.125, 2, "0.13"}, {0.375, 2, "0.38"}, {1.005, 2, "1.00"},  // 1.005 is stored just below the half
        {59.94, 1, "59.9"}, {-0.001, 2, "0.00"}, {0.0005, 3, "0.001"}, {0.00049, 3, "0.000"},
        {9.995, 2, "9.99"}, {9.9951, 2, "10.00"}, {1e20, 1, "100000000000000000000.0"},
    };
    for (const Case& c : fixed) EXPECT_EQ(NumberText::FormatFixed(c.value, c.decimals), c.text) << c.value;
    // Very long forms: the exact digits, then zeros.
    const std::string tiny = NumberText::FormatFixed(std::numeric_limits<double>::denorm_min(), 1100);
    // Two characters for "0." and 1100 decimals.
    EXPECT_EQ(tiny.size(), 1102u);
    // The value is about 4.94e-324, so its first digit other than zero stands at decimal place
    // 324, after 323 zeros.
    EXPECT_EQ(tiny.substr(0, 2 + 323 + 4), "0." + std::string(323, '0') + "4940");
    // It is 2 to the power -1074, which has exactly 1074 decimals. The other 1100 - 1074 = 26 must
    // be zeros.
    EXPECT_EQ(tiny.substr(2 + 1074), std::string(26, '0'));
    EXPECT_EQ(NumberText::FormatFixed(1.5, 2000), "1.5" + std::string(1999, '0'));
    // The exact value of the stored 0.1 ends after 55 digits. The general form stops there and
    // does not pad to the 60 asked for.
    EXPECT_EQ(NumberText::FormatGeneral(0.1, 60), "0.1000000000000000055511151231257827021181583404541015625");
    EXPECT_EQ(NumberText::FormatGeneral(2.5, 1), "3");
    EXPECT_EQ(NumberText::FormatGeneral(0.125, 2), "0.13");
    // Rounding carries 9.5 up to 10, which has more digits before the point than the one allowed,
    // so the exponent form must be chosen after rounding.
    EXPECT_EQ(NumberText::FormatGeneral(9.5, 1), "1E+01");
}

TEST(NumberTextTest, IntegersParseWithSignAndWhiteSpace)
{
    EXPECT_EQ(NumberText::ParseInteger<int32_t>(" 42 "), 42);
    EXPECT_EQ(NumberText::ParseInteger<int32_t>("\t+7\r\n"), 7);
    // The lowest value's magnitude is one more than the highest value, so the digits cannot be
    // gathered as a positive int32_t and negated at the end.
    EXPECT_EQ(NumberText::ParseInteger<int32_t>("-2147483648"), std::numeric_limits<int32_t>::min());
    EXPECT_EQ(NumberText::ParseInteger<int64_t>("9223372036854775807"), std::numeric_limits<int64_t>::max());
    EXPECT_EQ(NumberText::ParseInteger<int64_t>("-9223372036854775808"), std::numeric_limits<int64_t>::min());
    EXPECT_EQ(NumberText::ParseInteger<uint64_t>("18446744073709551615"), std::numeric_limits<uint64_t>::max());
    // A minus sign is allowed for unsigned types as long as the value is zero; "-1" below is well
    // formed but out of range.
    EXPECT_EQ(NumberText::ParseInteger<uint32_t>("-0"), 0u);
    EXPECT_EQ(NumberText::ParseInteger<int8_t>("-128"), -128);

    // The last but one is both too large and malformed, and must count as malformed: the whole
    // text has to be looked at before an overflow is reported. The final one shows that a no-break
    // space is not trimmed, though Utf16::IsWhiteSpace accepts it.
    const char* malformed[] = {"", " ", "+", "-", "12a", "1 2", "1.0", "0x10", "--1", "99999999999999999999x",
                               "\u00A01"};  // a no-break space before the digit
    for (const char* text : malformed) {
        EXPECT_THROW(NumberText::ParseInteger<int32_t>(text), FormatException) << text;
        // A value no failed parse would write, to show that a failure leaves the caller's variable
        // alone.
        int32_t value = 5;
        EXPECT_FALSE(NumberText::TryParseInteger(text, value));
        EXPECT_EQ(value, 5);
    }
    EXPECT_THROW(NumberText::ParseInteger<int32_t>("2147483648"), OverflowException);
    EXPECT_THROW(NumberText::ParseInteger<int32_t>("-2147483649"), OverflowException);
    EXPECT_THROW(NumberText::ParseInteger<uint32_t>("4294967296"), OverflowException);
    EXPECT_THROW(NumberText::ParseInteger<uint32_t>("-1"), OverflowException);
    EXPECT_THROW(NumberText::ParseInteger<int64_t>("99999999999999999999"), OverflowException);
    EXPECT_THROW(NumberText::ParseInteger<uint8_t>("256"), OverflowException);
}

TEST(NumberTextTest, FloatsParseInvariantForms)
{
    // A value too small for a double, such as 1e-400, quietly becomes zero, whereas one too large
    // throws.
    const std::pair<const char*, double> cases[] = {
        {"1.5", 1.5}, {"-.5", -0.5}, {"5.", 5.0}, {"1e3", 1000.0}, {"1E-2", 0.01},
        {" 2.5 ", 2.5}, {"+3", 3.0}, {"1e-400", 0.0}, {"0.30000000000000004", 0.30000000000000004},
    };
    for (auto [text, value] : cases) EXPECT_EQ(NumberText::ParseDouble(text), value) << text;
    // The second argument admits commas as group separators; without it the same text is
    // malformed.
    EXPECT_EQ(NumberText::ParseDouble("1,234.5", true), 1234.5);
    EXPECT_THROW(NumberText::ParseDouble("1,234.5"), FormatException);
    EXPECT_EQ(NumberText::ParseDouble("Infinity"), std::numeric_limits<double>::infinity());
    EXPECT_EQ(NumberText::ParseDouble("-infinity"), -std::numeric_limits<double>::infinity());
    // NaN is unequal to itself, so EXPECT_EQ could not check this.
    EXPECT_TRUE(std::isnan(NumberText::ParseDouble("NaN")));

    for (const char* text : {"", ".", "e5", "1e", "1e+", "0x10", "inf", "1.2.3", "1 .5", "abc", ",5", "1,5"}) {
        EXPECT_THROW(NumberText::ParseDouble(text), FormatException) << text;
        double value = 7;
        EXPECT_FALSE(NumberText::TryParseDouble(text, value)) << text;
        EXPECT_EQ(value, 7);
    }
    EXPECT_THROW(NumberText::ParseDouble("1e400"), OverflowException);
    // This fits a double easily but lies above the largest float, about 3.4028e38, so ParseFloat
    // has to apply the float's own range.
    EXPECT_THROW(NumberText::ParseFloat("3.5e38"), OverflowException);
    // Slightly above the exact largest float, yet nearer to it than to the next step, so it rounds
    // down to it and is no overflow.
    EXPECT_EQ(NumberText::ParseFloat("3.4028235e38"), std::numeric_limits<float>::max());
    EXPECT_EQ(NumberText::ParseFloat("0.1"), 0.1f);
}

}  // namespace
