#pragma once
// Utf16 — the game's one set of UTF-16 helpers over UTF-8 text.
//
// Game text is UTF-8 in std::string, but several formats and screens count
// 16-bit code units (lengths, positions, alignment widths). These helpers
// answer those questions on UTF-8 text without converting it, and convert
// to and from std::u16string where a part of the game works on units
// throughout.
//
// Malformed UTF-8 is never an error here: every maximal ill-formed
// subsequence decodes as one U+FFFD, the same way in every helper, so unit
// lengths, positions and conversions always agree with one another.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

class Utf16 {
public:
    static constexpr char32_t REPLACEMENT_CHAR = 0xFFFD;  // stands for undecodable input
    static constexpr char32_t MAX_CODE_POINT = 0x10FFFF;  // largest Unicode scalar

    static bool IsHighSurrogate(char32_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
    static bool IsLowSurrogate(char32_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }
    static bool IsSurrogate(char32_t unit) { return unit >= 0xD800 && unit <= 0xDFFF; }

    // Combines a high and a low surrogate into the code point they encode.
    static char32_t CombineSurrogates(char16_t high, char16_t low);

    // Decodes the code point starting at byteOffset and moves byteOffset past
    // it. Ill-formed input gives U+FFFD and moves past the ill-formed part.
    // byteOffset must be below text.size().
    static char32_t NextCodePoint(std::string_view text, std::size_t& byteOffset);

    // Appends the UTF-8 form of a code point; a surrogate or a value above
    // U+10FFFF is appended as U+FFFD.
    static void AppendCodePoint(std::string& out, char32_t codePoint);

    // Number of UTF-16 units the text holds (astral characters count two).
    static int32_t UnitLength(std::string_view text);

    // Units taken by one code point: 2 for astral characters, else 1.
    static int32_t UnitsOf(char32_t codePoint) { return codePoint > 0xFFFF ? 2 : 1; }

    // Byte offset of the character holding UTF-16 unit `unitIndex`. An index
    // between the two halves of a surrogate pair gives the pair's start.
    // unitIndex == UnitLength(text) gives text.size(). Throws
    // ArgumentOutOfRangeException outside 0..UnitLength(text).
    static std::size_t ByteOffsetOfUnit(std::string_view text, int32_t unitIndex);

    // UTF-16 unit index of the character holding byte `byteOffset`. A byte
    // inside a multi-byte character gives that character's index.
    // byteOffset == text.size() gives UnitLength(text). Throws
    // ArgumentOutOfRangeException beyond text.size().
    static int32_t UnitIndexOfByte(std::string_view text, std::size_t byteOffset);

    // The Unicode White_Space property (includes U+00A0, U+2028, U+3000).
    static bool IsWhiteSpace(char32_t codePoint);

    // Conversions. A lone surrogate in UTF-16 input becomes U+FFFD.
    static std::u16string ToUtf16(std::string_view text);
    static std::string FromUtf16(std::u16string_view text);
};
