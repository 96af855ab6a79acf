/*
 * Pins down the text CompositeFormat produces and the formats it rejects with FormatException. Two
 * table-driven tests hand single values to FormatValue, so they cover number formatting alone. The
 * remaining tests go through Format, which also parses braces, argument indexes and alignment
 * before a value is formatted. The enumerations at the top give those tests a named type, a flags
 * type and a type without names.
 */
#include "foundation/text/CompositeFormat.h"
#include "engine/core/errors/Exceptions.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>

namespace format_test {

enum class Grade : int32_t { Common = 0, Rare = 1 };
// With these names Format prints Grade::Rare as "Rare"; a value outside the list, such as 7, falls
// back to its number.
void Reflect(engine::EnumBuilder<Grade>& e) { e.Value("Common", Grade::Common).Value("Rare", Grade::Rare); }

enum class Tags : uint8_t { None = 0, Fire = 1, Ice = 2 };
// Flags() lets a combined value print as a list: 3 is 1 | 2 and comes out as "Fire, Ice". The
// one-byte underlying type also sets the hex width, so X gives "03".
void Reflect(engine::EnumBuilder<Tags>& e) { e.Flags().Value("None", Tags::None).Value("Fire", Tags::Fire).Value("Ice", Tags::Ice); }

enum class Plain : int16_t { One = 1 };  // not registered

}  // namespace format_test

namespace {

TEST(CompositeFormatTest, StandardNumberFormats)
{
    struct Case {
        // The argument's C++ type is part of the case: -1 in hex has 8 digits as int and 16 as
        // int64_t, and an int16_t has 4.
        FormatArg value;
        const char* format;
        const char* text;
    };
    // D counts digits without the sign, so -7 with D3 is "-007", and longer numbers are not cut.
    // Exact halves round away from zero: 2.5 gives "3" and 0.125 gives "0.13". The smallest
    // int64_t is written as a subtraction because its magnitude does not fit a signed 64-bit
    // literal.
    const Case cases[] = {
        {7, "D2", "07"},
        {-7, "D3", "-007"},
        {123, "D2", "123"},
        {int64_t(-9223372036854775807LL - 1), "D", "-9223372036854775808"},
        {-1, "X", "FFFFFFFF"},
        {int64_t(-1), "X", "FFFFFFFFFFFFFFFF"},
        {int16_t(-2), "x", "fffe"},
        {255u, "X4", "00FF"},
        {255, "x", "ff"},
        {1234567, "N0", "1,234,567"},
        {1234.5, "N", "1,234.50"},
        {-1234567.891, "N2", "-1,234,567.89"},
        {59.94, "F1", "59.9"},
        {2.5, "F0", "3"},
        {0.125, "F2", "0.13"},
        {7, "F", "7.00"},
        {0.1f, "F2", "0.10"},
        {0.1f, "G", "0.1"},
        {0.1f, "", "0.1"},
        {1.0 / 3.0, "G", "0.333333333333333"},
        {12345, "G2", "1.2E+04"},
        {12345, "G", "12345"},
        {1234.5678, "G6", "1234.57"},
        {0.00001, "g", "1e-05"},
        {0.1 + 0.2, "R", "0.30000000000000004"},
        {1.00000012f, "R", "1.00000012"},
        {std::numeric_limits<double>::infinity(), "F2", "Infinity"},
    };
    for (const Case& c : cases) EXPECT_EQ(CompositeFormat::FormatValue(c.value, c.format), c.text) << c.format;
}

TEST(CompositeFormatTest, CustomPatterns)
{
    struct Case {
        FormatArg value;
        const char* format;
        const char* text;
    };
    // Each trailing comma divides by 1000: 1234567 under "#,##0," becomes 1234.567 and prints
    // "1,235". Digits fill placeholders from the right across literals, so 65 under "00:00" is
    // "00:65". The section is settled after rounding, which sends -0.001 to the zero section, and
    // an empty negative section falls back to the first one with a minus sign.
    const Case cases[] = {
        {5, "00", "05"},
        {123, "00", "123"},
        {7, "000000", "000007"},
        {1234.5, "#,##0", "1,235"},
        {1234567, "#,##0", "1,234,567"},
        {0, "#,##0", "0"},
        {0, "#", ""},
        {0.5, "#", "1"},
        {-1.5, "0", "-2"},
        {3.14159, "0.00", "3.14"},
        {1.005, "0.00", "1.01"},  // taken to 15 digits first, then rounded
        {1.5, "0.0#", "1.5"},
        {1.25, "0.0#", "1.25"},
        {2, "0.##", "2"},
        {0.25, "#.00", ".25"},
        {0.256, "0%", "26%"},
        {1234567, "0,,", "1"},
        {1234567, "#,##0,", "1,235"},
        {-5, "0;(0)", "(5)"},
        {5, "0;(0)", "5"},
        {0, "0;(0);'zero'", "zero"},
        {-0.001, "0.0;(0.0);nil", "nil"},
        {-0.04, "0.0;(0.0)", "0.0"},  // rounds to zero: the first section, no sign
        {0.04, "0.0;(0.0);z", "z"},
        {-5, "0;;z", "-5"},
        {5, "'#'0", "#5"},
        {5, "\\#0", "#5"},
        {65, "00:00", "00:65"},
        {3.5f, "0.0", "3.5"},
    };
    for (const Case& c : cases) EXPECT_EQ(CompositeFormat::FormatValue(c.value, c.format), c.text) << c.format;
}

TEST(CompositeFormatTest, ItemsAlignmentAndEscapes)
{
    EXPECT_EQ(CompositeFormat::Format("TEXT_{0}_{1}", "Item", 12), "TEXT_Item_12");
    EXPECT_EQ(CompositeFormat::Format("{0:D2}/{1:D2}", 7, 30), "07/30");
    EXPECT_EQ(CompositeFormat::Format("{0:00}:{1:00}", 3, 5), "03:05");
    EXPECT_EQ(CompositeFormat::Format("{0:F1} fps", 59.94f), "59.9 fps");
    EXPECT_EQ(CompositeFormat::Format("{1}{0}{1}", "a", "b"), "bab");
    // A positive width pads on the left and a negative one on the right.
    EXPECT_EQ(CompositeFormat::Format("{0,5}|{0,-5}|", 42), "   42|42   |");
    EXPECT_EQ(CompositeFormat::Format("{0, 4 :D2}", 3), "  03");
    // Width counts UTF-16 units, not bytes: this character takes three UTF-8 bytes but still gets
    // two spaces of padding.
    EXPECT_EQ(CompositeFormat::Format("[{0,3}]", "\xE4\xB8\xAD"), "[  \xE4\xB8\xAD]");          // 中 is one unit
    EXPECT_EQ(CompositeFormat::Format("[{0,3}]", "\xF0\x9F\x98\x80"), "[ \xF0\x9F\x98\x80]");  // 😀 is two
    // Doubled braces are literals, so the first two and the last two print one brace each around
    // the item.
    EXPECT_EQ(CompositeFormat::Format("{{{0}}}", 5), "{5}");
    EXPECT_EQ(CompositeFormat::Format("}}{{"), "}{");
    EXPECT_EQ(CompositeFormat::Format("{0}|{1}|{2}", std::optional<std::string>(), true, false), "|True|False");
    // A string ignores its format, even one that is meant for numbers.
    EXPECT_EQ(CompositeFormat::Format("{0:D5}", "text"), "text");
    EXPECT_EQ(CompositeFormat::Format("{0}", u'\u00E9'), "\xC3\xA9");
    // Null prints as empty text, but the alignment still applies.
    EXPECT_EQ(CompositeFormat::Format("{0,3}", nullptr), "   ");
}

TEST(CompositeFormatTest, EnumerationsPrintByName)
{
    using format_test::Grade;
    using format_test::Tags;
    // X pads to the size of the underlying type, eight digits for int32_t.
    EXPECT_EQ(CompositeFormat::Format("{0}|{0:G}|{0:D}|{0:X}|{0:x}", Grade::Rare), "Rare|Rare|1|00000001|00000001");
    EXPECT_EQ(CompositeFormat::Format("{0}|{0:D}|{0:X}", static_cast<Tags>(3)), "Fire, Ice|3|03");
    EXPECT_EQ(CompositeFormat::Format("{0}", static_cast<Grade>(7)), "7") << "a value without a name is its number";
    EXPECT_EQ(CompositeFormat::Format("{0,6}", Grade::Common), "Common");
    EXPECT_EQ(CompositeFormat::Format("{0}|{0:D3}", format_test::Plain::One), "1|001") << "unregistered: a number";
    // A registered enumeration takes G, D and X but not a numeric format such as N.
    EXPECT_THROW(CompositeFormat::Format("{0:N}", Grade::Rare), FormatException);
}

TEST(CompositeFormatTest, MalformedFormatsAreFormatErrors)
{
    // Each entry is run with the single argument 5, so "{1}" fails for its index while the others
    // fail in syntax, format letter, precision or width.
    const char* broken[] = {"{", "}", "{0", "{a}", "{ 0}", "{-1}", "{1}", "{0,}", "{0,x}", "{0:D2", "a}b",
                            "{0:{}}", "{0:Q}", "{0:D100}", "{0,1000000}", "{0 x}"};
    for (const char* format : broken) EXPECT_THROW(CompositeFormat::Format(format, 5), FormatException) << format;
    // D and X accept integers only, and R accepts floating-point values only.
    EXPECT_THROW(CompositeFormat::Format("{0:D2}", 1.5), FormatException);
    EXPECT_THROW(CompositeFormat::Format("{0:X}", 1.5f), FormatException);
    EXPECT_THROW(CompositeFormat::Format("{0:R}", 5), FormatException);
    // E followed by a sign and zeros is exponent notation, which custom patterns reject.
    EXPECT_THROW(CompositeFormat::Format("{0:0.0E+00}", 1234.5), FormatException);
    EXPECT_EQ(CompositeFormat::Format("{0:0 'E0' e}", 5), "5 E0 e") << "quoted or alone, E is a literal";
    EXPECT_THROW(CompositeFormat::Format("{0}"), FormatException);
}

}  // namespace
