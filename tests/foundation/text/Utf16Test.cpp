/*
 * Checks the bridge between UTF-8 strings and UTF-16 units: decoding, counting, converting, and
 * mapping positions between the two. Most of it runs on one mixed string whose characters take one
 * to four bytes and one or two units, so byte and unit positions drift apart along it. Broken
 * input in either encoding must turn into U+FFFD instead of failing, while positions outside the
 * text throw. The last tests cover the writer, which holds back a high surrogate until it knows
 * what follows, and the white space check.
 */
#include "engine/core/errors/Exceptions.h"
#include "foundation/text/Utf16.h"
#include "foundation/text/Utf16Writer.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// "aé中😀b": 1 + 2 + 3 + 4 + 1 bytes; 1 + 1 + 1 + 2 + 1 units.
const std::string kMixed = "a\xC3\xA9\xE4\xB8\xAD\xF0\x9F\x98\x80" "b";

// NextCodePoint moves pos forward itself, and the loop relies on it taking at least one byte even
// from broken input; otherwise it would not end.
std::vector<char32_t> Decode(std::string_view text)
{
    std::vector<char32_t> out;
    std::size_t pos = 0;
    while (pos < text.size()) out.push_back(Utf16::NextCodePoint(text, pos));
    return out;
}

TEST(Utf16Test, DecodesCodePointsAndCountsUnits)
{
    EXPECT_EQ(Decode(kMixed), (std::vector<char32_t>{U'a', U'é', U'中', U'😀', U'b'}));
    EXPECT_EQ(Utf16::UnitLength(kMixed), 6);
    EXPECT_EQ(Utf16::UnitLength(""), 0);
    EXPECT_EQ(Utf16::ToUtf16(kMixed), std::u16string(u"aé中😀b"));
    EXPECT_EQ(Utf16::FromUtf16(u"aé中😀b"), kMixed);
}

TEST(Utf16Test, IllFormedUtf8BecomesOneReplacementPerBrokenSequence)
{
    struct Case {
        std::string text;
        std::vector<char32_t> expected;
    };
    const Case cases[] = {
        {"\x80x", {0xFFFD, U'x'}},                        // stray continuation byte
        {"\xE4\xB8x", {0xFFFD, U'x'}},                    // 3-byte sequence cut after 2
        {"\xC0\xAF", {0xFFFD, 0xFFFD}},                   // overlong '/' is two bad bytes
        {"\xED\xA0\x80", {0xFFFD, 0xFFFD, 0xFFFD}},       // encoded surrogate
        {"\xF4\x90\x80\x80", {0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD}},  // above U+10FFFF
        {"\xF0\x9F\x98", {0xFFFD}},                       // astral cut at the end
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Decode(c.text), c.expected) << testing::PrintToString(c.text);
        // The number of units equals the number of code points here because the expected values,
        // U+FFFD and x, take one unit each. A case with a character above U+FFFF would need a
        // different count.
        EXPECT_EQ(Utf16::UnitLength(c.text), static_cast<int32_t>(c.expected.size()));
        EXPECT_EQ(Utf16::ToUtf16(c.text).size(), c.expected.size());
    }
}

TEST(Utf16Test, UnitIndexAndByteOffsetMapBothWays)
{
    // unit index -> byte offset of the character holding it
    const std::pair<int32_t, std::size_t> unitToByte[] = {{0, 0}, {1, 1}, {2, 3}, {3, 6}, {4, 6}, {5, 10}, {6, 11}};
    // Units 3 and 4 are the two halves of the emoji, and both give byte 6, where it starts. Unit 6
    // is the end of the text and is allowed.
    for (auto [unit, byte] : unitToByte) EXPECT_EQ(Utf16::ByteOffsetOfUnit(kMixed, unit), byte) << unit;

    // byte offset -> unit index of the character holding it
    const std::pair<std::size_t, int32_t> byteToUnit[] = {{0, 0}, {1, 1}, {2, 1}, {3, 2}, {5, 2}, {6, 3}, {9, 3}, {10, 5}, {11, 6}};
    // A byte inside a character gives that character's first unit, so bytes 6 and 9 both give 3.
    // Going from unit 4 to its byte and back therefore ends at 3, not 4.
    for (auto [byte, unit] : byteToUnit) EXPECT_EQ(Utf16::UnitIndexOfByte(kMixed, byte), unit) << byte;

    // The end itself is a valid position, unit 6 or byte 11; one step past it throws.
    EXPECT_THROW(Utf16::ByteOffsetOfUnit(kMixed, 7), ArgumentOutOfRangeException);
    EXPECT_THROW(Utf16::ByteOffsetOfUnit(kMixed, -1), ArgumentOutOfRangeException);
    EXPECT_THROW(Utf16::UnitIndexOfByte(kMixed, 12), ArgumentOutOfRangeException);
}

TEST(Utf16Test, AppendCodePointEncodesAndReplacesInvalidValues)
{
    std::string out;
    for (char32_t c : {U'A', U'é', U'中', U'😀'}) Utf16::AppendCodePoint(out, c);
    EXPECT_EQ(out, "A\xC3\xA9\xE4\xB8\xAD\xF0\x9F\x98\x80");
    out.clear();
    // A surrogate is not a character on its own, and 0x110000 is one past the last code point.
    // Each becomes the three bytes of U+FFFD.
    Utf16::AppendCodePoint(out, 0xD800);
    Utf16::AppendCodePoint(out, 0x110000);
    EXPECT_EQ(out, "\xEF\xBF\xBD\xEF\xBF\xBD");
}

TEST(Utf16Test, LoneSurrogatesInUtf16BecomeReplacement)
{
    // The literal is split before the b because b is a hex digit and would be read as part of
    // \xBD.
    EXPECT_EQ(Utf16::FromUtf16(std::u16string{u'a', char16_t(0xD83D), u'b'}), "a\xEF\xBF\xBD" "b");
    // Two surrogates in the wrong order are no pair, so each is replaced separately.
    EXPECT_EQ(Utf16::FromUtf16(std::u16string{char16_t(0xDE00), char16_t(0xD83D)}), "\xEF\xBF\xBD\xEF\xBF\xBD");
}

TEST(Utf16Test, WriterPairsEscapedSurrogatesAndReplacesLoneOnes)
{
    struct Case {
        std::vector<char16_t> units;
        std::string expected;
    };
    const Case cases[] = {
        {{0xD83D, 0xDE00}, "\xF0\x9F\x98\x80"},                  // pair -> 😀
        {{0x0041, 0x00E9, 0x4E2D}, "A\xC3\xA9\xE4\xB8\xAD"},     // BMP units
        {{0xD83D, 0x0041}, "\xEF\xBF\xBD" "A"},                 // high then letter
        {{0xDE00, 0xD83D, 0xDE00}, "\xEF\xBF\xBD\xF0\x9F\x98\x80"},  // stray low, then a pair
        {{0xD83D, 0xD83D, 0xDE00}, "\xEF\xBF\xBD\xF0\x9F\x98\x80"},  // two highs, second pairs
        {{0xD83D}, "\xEF\xBF\xBD"},                              // high at the end
    };
    for (const Case& c : cases) {
        std::string out;
        {
            // The inner block ends the writer's life before out is compared. The case that ends on
            // a high surrogate depends on this, as its replacement is written only when the writer
            // finishes.
            Utf16Writer writer(out);
            for (char16_t u : c.units) writer.AppendUnit(u);
        }
        EXPECT_EQ(out, c.expected);
    }

    // Plain text after a pending high surrogate flushes it first.
    std::string out = "x";
    // The writer adds to what is already in the string, so the x stays in front.
    Utf16Writer writer(out);
    writer.AppendUnit(0xD83D);
    writer.AppendUtf8("\xE4\xB8\xAD");
    writer.AppendUnit(0xD83D);
    writer.AppendByte('z');
    // The writer is still alive at the comparison, so it is finished by hand.
    writer.Finish();
    EXPECT_EQ(out, "x\xEF\xBF\xBD\xE4\xB8\xAD\xEF\xBF\xBDz");
}

TEST(Utf16Test, WhiteSpaceIsTheUnicodeProperty)
{
    for (char32_t c : {U' ', U'\t', U'\n', U'\r', char32_t(0x0B), char32_t(0x0C), char32_t(0x85), char32_t(0xA0),
                       char32_t(0x1680), char32_t(0x2000), char32_t(0x200A), char32_t(0x2028), char32_t(0x2029),
                       char32_t(0x202F), char32_t(0x205F), char32_t(0x3000)})
        EXPECT_TRUE(Utf16::IsWhiteSpace(c)) << std::hex << static_cast<uint32_t>(c);
    // U+200B, U+FEFF and U+180E are invisible or look like spaces, but Unicode does not give them
    // the white space property.
    for (char32_t c : {U'a', U'0', U'_', char32_t(0x200B), char32_t(0xFEFF), U'中', char32_t(0x180E)})
        EXPECT_FALSE(Utf16::IsWhiteSpace(c)) << std::hex << static_cast<uint32_t>(c);
}

}  // namespace
