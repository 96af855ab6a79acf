/*
 * Reads save text back into values, one call per value, in the order they were written. The text
 * is held as UTF-16 and a single cursor, cPos, moves forward over it; texts are handed out as
 * UTF-8. A read first deals with the separator, notes errorStartPos for messages, consumes its
 * token with the whitespace after it, and sets needSep for the next read. Opening an object or
 * array clears needSep, because its first value has no comma before it. Every opened object or
 * array must be closed with the matching end call, while one stored as nil has no end to read.
 */
#include "foundation/savetext/SaveDeserializer.h"

#include "foundation/text/CompositeFormat.h"
#include "foundation/text/Utf16.h"
#include "foundation/text/Utf16Writer.h"

namespace {

// The message form of one UTF-16 unit (a lone surrogate shows as U+FFFD).
std::string UnitText(char16_t unit)
{
    std::string out;
    Utf16::AppendCodePoint(out, unit);
    return out;
}

constexpr int64_t kTicksPerSecond = engine::TimeSpan::TicksPerSecond;

}  // namespace

SaveDeserializer::SaveDeserializer(std::string_view srcStr) : SaveDeserializer(Utf16::ToUtf16(srcStr)) {}

SaveDeserializer::SaveDeserializer(std::u16string srcStr)
    : str(std::move(srcStr)), sLen(static_cast<int32_t>(str.size()))
{
}

void SaveDeserializer::throwEof() const { throw SerializationException("EOF"); }

void SaveDeserializer::throwFormatting(std::exception_ptr inner) const
{
    // Reports where the failing value began, not where the cursor stopped, and keeps the inner
    // exception as the cause.
    throw SerializationException(CompositeFormat::Format("formatting error at {0}", errorStartPos), inner);
}

void SaveDeserializer::skipWhitespace()
{
    while (cPos < sLen && IsWhitespace(str[static_cast<std::size_t>(cPos)])) ++cPos;
}

// Callers pass false for trailing whitespace after an opening quote, since blanks there belong to
// the text. On a mismatch the cursor stays on the unexpected unit, so the message gives its
// position.
void SaveDeserializer::skipChar(char16_t tokenChar, bool skipLeadingWs, bool skipTrailingWs)
{
    if (skipLeadingWs) skipWhitespace();
    if (isEnd()) throwEof();
    const char16_t found = str[static_cast<std::size_t>(cPos)];
    if (found != tokenChar) {
        throw SerializationException(CompositeFormat::Format("unexpected character '{2}' at {0}, expecting '{1}'", cPos,
                                                             UnitText(tokenChar), UnitText(found)));
    }
    ++cPos;
    if (skipTrailingWs) skipWhitespace();
}

// Tests for a whole word at the cursor and, with proceed, steps past it and the whitespace behind
// it. Without a match the cursor does not move, so callers can try one word after another. At the
// end of the text it throws instead of returning false.
bool SaveDeserializer::compareToken(std::u16string_view word, bool proceed)
{
    if (isEnd()) throwEof();
    const std::size_t pos = static_cast<std::size_t>(cPos);
    if (str.size() - pos < word.size() || std::u16string_view(str).substr(pos, word.size()) != word) return false;
    const std::size_t after = pos + word.size();
    // The word must end here too: "1" must not match the start of "10", nor "nil" the start of
    // "nilx".
    if (after < str.size() && !IsTokenEnd(str[after])) return false;
    if (proceed) {
        cPos = static_cast<int32_t>(after);
        skipWhitespace();
    }
    return true;
}

bool SaveDeserializer::readBool()
{
    separatorStep();
    if (isEnd()) throwEof();
    errorStartPos = cPos;
    bool value = false;
    if (compareToken(u"1", true)) {
        value = true;
    } else if (compareToken(u"0", true)) {
        value = false;
    } else {
        // Only 1 and 0 count as bool values; a spelled-out true ends here.
        throw SerializationException(CompositeFormat::Format("unexpected bool value at {0}", cPos));
    }
    needSep = true;
    return value;
}

// Takes one UTF-16 unit between quotes, or one escape pair, so a longer text fails at the check
// for the closing quote.
char16_t SaveDeserializer::readChar()
{
    separatorStep();
    errorStartPos = cPos;
    skipChar(STRING_START, false, false);
    if (isEnd()) throwEof();
    char16_t value = str[static_cast<std::size_t>(cPos++)];
    if (value == STRING_ESCAPE) {
        if (isEnd()) throwEof();
        value = str[static_cast<std::size_t>(cPos++)];
        const std::size_t letter = escapedNextCharsetS.find(value);
        // The two tables are parallel: the index of the escape letter is the index of the
        // character it stands for. An escaped unit missing from the first table stands for itself.
        if (letter != std::u16string_view::npos) value = charNeedEscapeCharsetS[letter];
    }
    skipChar(STRING_END, false, true);
    needSep = true;
    return value;
}

void SaveDeserializer::readQuotedInto(std::string& out)
{
    skipChar(STRING_START, false, false);
    Utf16Writer writer(out);
    for (;;) {
        if (isEnd()) throwEof();
        char16_t unit = str[static_cast<std::size_t>(cPos++)];
        // Only unescaped quotes arrive here; an escaped one is consumed together with its escape
        // sign below, so it does not end the text.
        if (unit == STRING_END) break;
        if (unit == STRING_ESCAPE) {
            if (isEnd()) throwEof();
            unit = str[static_cast<std::size_t>(cPos++)];
            const std::size_t letter = escapedNextCharsetS.find(unit);
            if (letter != std::u16string_view::npos) unit = charNeedEscapeCharsetS[letter];
        }
        // Units below 0x80 are the same single byte in UTF-8. Others need several bytes, and a
        // surrogate pair needs two units to make one character, so they go through the writer as
        // units.
        if (unit < 0x80)
            writer.AppendByte(static_cast<char>(unit));
        else
            writer.AppendUnit(unit);
    }
    writer.Finish();
    skipWhitespace();
}

// Copies units up to the next token end, with no escape handling. The result is empty when the
// cursor already stands on a token end, which is left to the caller to judge.
std::string SaveDeserializer::readBareToken()
{
    std::string out;
    Utf16Writer writer(out);
    while (cPos < sLen && !IsTokenEnd(str[static_cast<std::size_t>(cPos)])) {
        const char16_t unit = str[static_cast<std::size_t>(cPos++)];
        if (unit < 0x80)
            writer.AppendByte(static_cast<char>(unit));
        else
            writer.AppendUnit(unit);
    }
    writer.Finish();
    skipWhitespace();
    return out;
}

// Accepts a number bare or in quotes and returns its text unconverted, so 12 gives the same text
// either way.
std::string SaveDeserializer::readNumString()
{
    separatorStep();
    if (isEnd()) throwEof();
    errorStartPos = cPos;
    std::string text;
    if (str[static_cast<std::size_t>(cPos)] == STRING_START)
        readQuotedInto(text);
    else
        text = readBareToken();
    needSep = true;
    return text;
}

engine::Text SaveDeserializer::readString()
{
    separatorStep();
    errorStartPos = cPos;
    // Only a bare nil means an absent text; the same three letters in quotes are read as an
    // ordinary text.
    if (compareToken(u"nil", true)) {
        needSep = true;
        return std::nullopt;
    }
    std::string text;
    readQuotedInto(text);
    needSep = true;
    return text;
}

engine::DateTime SaveDeserializer::readDateTimeSec()
{
    const int64_t seconds = readLong();
    // Dates run from year 1 to 9999: check before multiplying so nothing overflows.
    const int64_t lowest = -SAVE_ZERO_DATE_TICKS / kTicksPerSecond;
    // Integer division rounds toward zero, so neither limit overshoots: 2.7 seconds of room become
    // 2, and -2.7 become -2.
    const int64_t highest = (engine::DateTime::MaxTicks - SAVE_ZERO_DATE_TICKS) / kTicksPerSecond;
    if (seconds < lowest || seconds > highest)
        throw ArgumentOutOfRangeException(CompositeFormat::Format(
            "date out of range at {0}: {1} seconds from the zero date lie outside years 1 to 9999", errorStartPos,
            seconds));
    return engine::DateTime(SAVE_ZERO_DATE_TICKS + seconds * kTicksPerSecond, engine::DateTimeKind::Local);
}

// Returns false for nil. The caller must then read no members and not call readClassObjectEnd, as
// there is no closing brace.
bool SaveDeserializer::readClassObjectStart()
{
    separatorStep();
    if (isEnd()) throwEof();
    errorStartPos = cPos;
    if (str[static_cast<std::size_t>(cPos)] == CLASS_OBJECT_START) {
        ++cPos;
        skipWhitespace();
        needSep = false;
        return true;
    }
    if (compareToken(u"nil", true)) {
        needSep = true;
        return false;
    }
    throw SerializationException(CompositeFormat::Format("unexpected class object at {0}", cPos));
}

void SaveDeserializer::readClassObjectEnd()
{
    // All members must have been read or skipped by now: a leftover one puts a comma here, which
    // is reported as an unexpected character.
    skipChar(CLASS_OBJECT_END, true, true);
    needSep = true;
}

// The element count is stored as the first value inside the brackets, so 7 and 9 are saved as
// [2,7,9] and this returns 2 with the cursor before ",7". An empty array gives 0, while nil gives
// -1 and has no closing bracket to read.
int32_t SaveDeserializer::readArrayStart()
{
    separatorStep();
    if (isEnd()) throwEof();
    errorStartPos = cPos;
    if (str[static_cast<std::size_t>(cPos)] == ARRAY_START) {
        ++cPos;
        skipWhitespace();
        needSep = false;
        return checkedCount(readInt());
    }
    if (compareToken(u"nil", true)) {
        needSep = true;
        return -1;
    }
    throw SerializationException(CompositeFormat::Format("unexpected array object at {0}", cPos));
}

// Steps over one value of any kind without converting it, leaving the cursor and needSep as a
// normal read would.
void SaveDeserializer::skipValue()
{
    separatorStep();
    if (isEnd()) throwEof();
    errorStartPos = cPos;
    const auto at = [this] { return str[static_cast<std::size_t>(cPos)]; };
    const auto skipString = [&] {
        ++cPos;  // the opening quote
        for (;;) {
            if (isEnd()) throwEof();
            const char16_t unit = str[static_cast<std::size_t>(cPos++)];
            if (unit == STRING_END) return;
            if (unit == STRING_ESCAPE) {
                if (isEnd()) throwEof();
                // The escaped unit is passed unseen, so an escaped quote does not end the string.
                ++cPos;
            }
        }
    };
    const char16_t first = at();
    if (first == CLASS_OBJECT_START || first == ARRAY_START) {
        // Counts open braces and brackets together: in {1,[2,7,9]} depth goes 1, 2, 1, 0, and the
        // value ends at 0. Strings inside are skipped whole, because a brace in their text must
        // not be counted.
        int32_t depth = 0;
        for (;;) {
            if (isEnd()) throwEof();
            const char16_t unit = at();
            if (unit == STRING_START) {
                skipString();
                continue;
            }
            ++cPos;
            if (unit == CLASS_OBJECT_START || unit == ARRAY_START) {
                ++depth;
            } else if (unit == CLASS_OBJECT_END || unit == ARRAY_END) {
                if (--depth == 0) break;
            }
        }
    } else if (first == STRING_START) {
        skipString();
    } else {
        const int32_t start = cPos;
        while (cPos < sLen && !IsTokenEnd(at())) ++cPos;
        // No value at all (",," or ",]") is malformed, as for every other read.
        if (cPos == start) throw SerializationException(CompositeFormat::Format("formatting error at {0}", start));
    }
    skipWhitespace();
    needSep = true;
}

void SaveDeserializer::readArrayEnd()
{
    skipChar(ARRAY_END, true, true);
    needSep = true;
}

int32_t SaveDeserializer::checkedCount(int32_t count) const
{
    // A stored count is never negative; "[-1]" must not pass for "nil".
    if (count < 0) {
        throw SerializationException(CompositeFormat::Format("formatting error at {0}", errorStartPos),
                                     std::make_exception_ptr(ArgumentOutOfRangeException("count")));
    }
    return count;
}

std::size_t SaveDeserializer::plausibleCount(int32_t count) const
{
    // Every further element takes at least two units (',' and one character),
    // so a larger count can only fail later; reserve no more than could fit.
    const std::size_t remaining = static_cast<std::size_t>(sLen - cPos) / 2;
    // With [3,1,2,3] seven units follow the count, giving 7 / 2 = 3, enough for all elements. A
    // count of 1000000 with 20 units left reserves only 10.
    return static_cast<std::size_t>(count) < remaining ? static_cast<std::size_t>(count) : remaining;
}

// A negative destArraySize takes the stored length and keeps nil as absent. Otherwise the result
// has exactly that size, and nil gives all zeros: for [2,7,9], size 3 gives 7, 9, 0 and size 1
// gives 7.
std::optional<std::vector<int32_t>> SaveDeserializer::readIntArray(int32_t destArraySize)
{
    const int32_t stored = readArrayStart();
    if (stored < 0) {
        if (destArraySize < 0) return std::nullopt;
        return std::vector<int32_t>(static_cast<std::size_t>(destArraySize));
    }
    std::vector<int32_t> result;
    if (destArraySize < 0) {
        result.reserve(plausibleCount(stored));
        for (int32_t i = 0; i < stored; ++i) result.push_back(readInt());
    } else {
        result.resize(static_cast<std::size_t>(destArraySize));
        const int32_t kept = stored < destArraySize ? stored : destArraySize;
        for (int32_t i = 0; i < kept; ++i) result[static_cast<std::size_t>(i)] = readInt();
        for (int32_t i = kept; i < stored; ++i) readInt();  // surplus: parsed and dropped
    }
    readArrayEnd();
    return result;
}

// Follows the size rules of readIntArray, with absent texts in the places the save does not fill.
std::optional<std::vector<engine::Text>> SaveDeserializer::readStringArray(int32_t destArraySize)
{
    const int32_t stored = readArrayStart();
    if (stored < 0) {
        if (destArraySize < 0) return std::nullopt;
        return std::vector<engine::Text>(static_cast<std::size_t>(destArraySize));
    }
    std::vector<engine::Text> result;
    if (destArraySize < 0) {
        result.reserve(plausibleCount(stored));
        for (int32_t i = 0; i < stored; ++i) result.push_back(readString());
    } else {
        result.resize(static_cast<std::size_t>(destArraySize));
        const int32_t kept = stored < destArraySize ? stored : destArraySize;
        for (int32_t i = 0; i < kept; ++i) result[static_cast<std::size_t>(i)] = readString();
        // Surplus elements must still be read, or readArrayEnd would meet a comma instead of the
        // closing bracket.
        for (int32_t i = kept; i < stored; ++i) readString();
    }
    readArrayEnd();
    return result;
}

std::optional<std::vector<engine::Text>> SaveDeserializer::readStringList()
{
    const int32_t stored = readArrayStart();
    // Keeps nil apart from an empty list: nil returns no list, [0] returns one without elements.
    if (stored < 0) return std::nullopt;
    std::vector<engine::Text> result;
    result.reserve(plausibleCount(stored));
    for (int32_t i = 0; i < stored; ++i) result.push_back(readString());
    readArrayEnd();
    return result;
}
