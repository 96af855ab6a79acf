/*
 * Converts between UTF-8 and UTF-16 and maps positions between UTF-8 bytes and UTF-16 units.
 * Everything that reads UTF-8 steps through NextCodePoint, so lengths, offsets and converted text
 * agree even on ill-formed input. Everything that writes UTF-8 goes through AppendCodePoint.
 */
#include "foundation/text/Utf16.h"

#include "engine/core/errors/Exceptions.h"

#include <unicode/uchar.h>

// Expects a checked high and low pair. D83D DE00 gives 0x10000 + 0xF400 + 0x200 = U+1F600.
char32_t Utf16::CombineSurrogates(char16_t high, char16_t low)
{
    return 0x10000 + ((static_cast<char32_t>(high) - 0xD800) << 10) + (static_cast<char32_t>(low) - 0xDC00);
}

/*
 * Well-formed UTF-8 per the Unicode standard's table of byte sequences: the
 * lead byte fixes the length and the allowed range of the second byte (which
 * excludes overlong forms, surrogates and values above U+10FFFF). When a
 * sequence breaks off, the lead byte and the continuation bytes that were
 * still acceptable form one ill-formed subsequence, replaced by one U+FFFD.
 */
char32_t Utf16::NextCodePoint(std::string_view text, std::size_t& byteOffset)
{
    const auto byteAt = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    // The offset must lie inside the text, as there is no check for the end here. Each path moves
    // it forward by at least one byte, so the callers' loops finish.
    const unsigned char lead = byteAt(byteOffset);
    if (lead < 0x80) {
        ++byteOffset;
        return lead;
    }
    int length = 0;
    unsigned char secondLow = 0x80;
    unsigned char secondHigh = 0xBF;
    char32_t value = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        value = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        value = lead & 0x0F;
        if (lead == 0xE0) secondLow = 0xA0;
        if (lead == 0xED) secondHigh = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        value = lead & 0x07;
        if (lead == 0xF0) secondLow = 0x90;
        if (lead == 0xF4) secondHigh = 0x8F;
    } else {
        // Stray continuation bytes and the leads C0, C1 and F5 to FF are consumed one at a time,
        // each giving its own replacement.
        ++byteOffset;
        return REPLACEMENT_CHAR;
    }
    std::size_t pos = byteOffset + 1;
    for (int i = 1; i < length; ++i, ++pos) {
        const unsigned char low = i == 1 ? secondLow : 0x80;
        const unsigned char high = i == 1 ? secondHigh : 0xBF;
        if (pos >= text.size() || byteAt(pos) < low || byteAt(pos) > high) {
            // The offending byte is left for the next call: E2 82 41 gives one U+FFFD and then
            // 'A'.
            byteOffset = pos;
            return REPLACEMENT_CHAR;
        }
        // Each continuation byte adds six bits: E2 82 AC goes 0x2, 0x82, 0x20AC.
        value = (value << 6) | (byteAt(pos) & 0x3F);
    }
    byteOffset = pos;
    return value;
}

void Utf16::AppendCodePoint(std::string& out, char32_t codePoint)
{
    // Replacing values that UTF-8 cannot carry keeps the appended bytes well formed; the
    // replacement itself takes the three-byte branch.
    if (IsSurrogate(codePoint) || codePoint > MAX_CODE_POINT) codePoint = REPLACEMENT_CHAR;
    if (codePoint < 0x80) {
        out.push_back(static_cast<char>(codePoint));
    } else if (codePoint < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (codePoint >> 6)));
        out.push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
    } else if (codePoint < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (codePoint >> 12)));
        out.push_back(static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (codePoint >> 18)));
        out.push_back(static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
    }
}

int32_t Utf16::UnitLength(std::string_view text)
{
    int32_t units = 0;
    std::size_t pos = 0;
    while (pos < text.size()) {
        // A shortcut for ASCII, where one byte is one unit; it counts the same as the general
        // path.
        if (static_cast<unsigned char>(text[pos]) < 0x80) {
            ++pos;
            ++units;
            continue;
        }
        units += UnitsOf(NextCodePoint(text, pos));
    }
    return units;
}

// For an 'a', U+1F600 and a 'b', units 1 and 2 both give byte 1, since an index inside a surrogate
// pair maps to the start of its character. Unit 3 gives byte 5, unit 4 the end of the text, and 5
// throws.
std::size_t Utf16::ByteOffsetOfUnit(std::string_view text, int32_t unitIndex)
{
    if (unitIndex < 0) throw ArgumentOutOfRangeException("unitIndex");
    int32_t units = 0;
    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::size_t start = pos;
        const int32_t next = units + UnitsOf(NextCodePoint(text, pos));
        if (unitIndex < next) return start;
        units = next;
    }
    if (unitIndex == units) return text.size();
    throw ArgumentOutOfRangeException("unitIndex");
}

int32_t Utf16::UnitIndexOfByte(std::string_view text, std::size_t byteOffset)
{
    if (byteOffset > text.size()) throw ArgumentOutOfRangeException("byteOffset");
    int32_t units = 0;
    std::size_t pos = 0;
    while (pos < text.size()) {
        const char32_t codePoint = NextCodePoint(text, pos);
        // True once the character containing the byte has been passed, so a byte inside a sequence
        // gives that character's first unit. In the same text, byte 3 gives unit 1 and byte 5
        // gives unit 3.
        if (byteOffset < pos) return units;
        units += UnitsOf(codePoint);
    }
    return units;
}

bool Utf16::IsWhiteSpace(char32_t codePoint)
{
    // Uses the Unicode White_Space property, which also covers characters such as the no-break
    // space, unlike NumberText::IsNumberWhite.
    return u_isUWhiteSpace(static_cast<UChar32>(codePoint)) != 0;
}

std::u16string Utf16::ToUtf16(std::string_view text)
{
    std::u16string out;
    // Enough for the whole result, since no sequence yields more units than it has bytes.
    out.reserve(text.size());
    std::size_t pos = 0;
    while (pos < text.size()) {
        const char32_t codePoint = NextCodePoint(text, pos);
        if (codePoint > 0xFFFF) {
            // U+1F600 leaves 0xF600; the upper ten bits 0x3D give D83D and the lower ten 0x200
            // give DE00.
            const char32_t v = codePoint - 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (v >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (v & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(codePoint));
        }
    }
    return out;
}

std::string Utf16::FromUtf16(std::u16string_view text)
{
    std::string out;
    // Only a starting size: a unit outside ASCII needs two or three bytes, so the string may still
    // grow.
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t unit = text[i];
        // The bounds test comes before the next unit is read, so a high surrogate at the end
        // counts as a lone one.
        if (IsHighSurrogate(unit) && i + 1 < text.size() && IsLowSurrogate(text[i + 1])) {
            AppendCodePoint(out, CombineSurrogates(unit, text[i + 1]));
            ++i;
        } else {
            AppendCodePoint(out, unit);  // a lone surrogate turns into U+FFFD here
        }
    }
    return out;
}
