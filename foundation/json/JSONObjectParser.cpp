#include "foundation/json/JSONObjectParser.h"

#include <array>
#include <bit>
#include <cstring>
#include <cstdint>
#include <iterator>
#include <new>
#include <typeinfo>

#include "engine/core/app/Log.h"
#include "engine/core/errors/Exceptions.h"
#include "foundation/json/JSONNodeArena.h"
#include "foundation/json/JSONNumberText.h"
#include "foundation/text/Utf16.h"
#include "foundation/text/Utf16Writer.h"

namespace {

// End of a bare token or a bare key.
constexpr char jsonTokenBreakChars[] = {' ', '\t', '\n', '\r', ':', ',', '}', ']'};

// Byte lookup built once from jsonTokenBreakChars: the reader tests every
// character of every bare token against it.
constexpr std::array<bool, 256> MakeBreakTable() {
    std::array<bool, 256> table{};
    for (char c : jsonTokenBreakChars) table[static_cast<unsigned char>(c)] = true;
    return table;
}
constexpr std::array<bool, 256> kBreakTable = MakeBreakTable();

inline bool IsBreak(char c) { return kBreakTable[static_cast<unsigned char>(c)]; }

inline bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Position of the first quote or backslash in s at or after i (at most
// s.size()), or s.size().
// Strings are most of a reply's bytes, so this looks at eight of them per
// step: a byte equal to the one searched for turns into a zero byte under
// XOR, and (x - 0x01..) & ~x marks the lowest zero byte exactly (marks above
// it can be false, which the lowest-bit pick ignores).
inline std::size_t FindQuoteOrBackslash(std::string_view s, std::size_t i, char quote) {
    const std::size_t len = s.size();
    const char* data = s.data();
    if constexpr (std::endian::native == std::endian::little) {
        constexpr std::uint64_t kOnes = 0x0101010101010101u;
        constexpr std::uint64_t kHighs = 0x8080808080808080u;
        const std::uint64_t quotes = kOnes * static_cast<unsigned char>(quote);
        const std::uint64_t backslashes = kOnes * static_cast<unsigned char>('\\');
        while (len - i >= 8) {
            std::uint64_t word;
            std::memcpy(&word, data + i, sizeof word);
            const std::uint64_t q = word ^ quotes;
            const std::uint64_t b = word ^ backslashes;
            const std::uint64_t hits = (((q - kOnes) & ~q) | ((b - kOnes) & ~b)) & kHighs;
            if (hits) return i + static_cast<std::size_t>(std::countr_zero(hits) >> 3);
            i += 8;
        }
    }
    while (i < len && data[i] != quote && data[i] != '\\') ++i;
    return i;
}

// Length of the leading part of text that is well-formed UTF-8 (the byte
// sequences of Unicode's table of well-formed forms: no overlong forms, no
// surrogates, nothing above U+10FFFF). ASCII runs go eight bytes at a time.
std::size_t WellFormedPrefix(std::string_view text) {
    const auto* data = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t len = text.size();
    std::size_t i = 0;
    while (i < len) {
        while (len - i >= 8) {
            std::uint64_t word;
            std::memcpy(&word, data + i, sizeof word);
            if (word & 0x8080808080808080u) break;
            i += 8;
        }
        if (i >= len) break;
        const unsigned char c = data[i];
        if (c < 0x80) {
            ++i;
            continue;
        }
        // The range of the second byte depends on the first; later bytes are 80..BF.
        std::size_t size;
        unsigned char low = 0x80, high = 0xBF;
        if (c >= 0xC2 && c <= 0xDF) {
            size = 2;
        } else if (c >= 0xE0 && c <= 0xEF) {
            size = 3;
            if (c == 0xE0) low = 0xA0;
            if (c == 0xED) high = 0x9F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            size = 4;
            if (c == 0xF0) low = 0x90;
            if (c == 0xF4) high = 0x8F;
        } else {
            return i;
        }
        if (len - i < size || data[i + 1] < low || data[i + 1] > high) return i;
        for (std::size_t k = 2; k < size; ++k) {
            if (data[i + k] < 0x80 || data[i + k] > 0xBF) return i;
        }
        i += size;
    }
    return len;
}

// Appends text, each maximal ill-formed part of it replaced by one U+FFFD
// (the rule of every UTF-8 reader of the game; see Utf16).
void AppendWellFormed(std::string& out, std::string_view text) {
    for (;;) {
        const std::size_t good = WellFormedPrefix(text);
        out.append(text.data(), good);
        if (good == text.size()) return;
        std::size_t next = good;
        Utf16::AppendCodePoint(out, Utf16::NextCodePoint(text, next));
        text.remove_prefix(next);
    }
}

bool EqualsIgnoreCase(std::string_view token, std::string_view lowerWord) {
    if (token.size() != lowerWord.size()) return false;
    for (std::size_t i = 0; i < token.size(); ++i) {
        char c = token[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != lowerWord[i]) return false;
    }
    return true;
}

// A new value placed in the parse's arena.
template <typename T, typename... Args>
JSONRef<T> Make(JSONObjectParser::ParseReuseStorage& st, Args&&... args) {
    JSONNodeArena* arena = st.Arena();
    T* value = new (arena->Allocate(sizeof(T), alignof(T))) T(std::forward<Args>(args)...);
    value->PlaceInArena(arena);
    return JSONRef<T>::Adopt(value);
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Position of the first byte at or after p that is neither white space nor
// inside a "//" comment.
std::size_t SkipBlanksAndComments(std::string_view s, std::size_t p) {
    const std::size_t len = s.size();
    while (p < len) {
        const char c = s[p];
        if (c == ' ' || c == '\t' || c == '\n' || c == '\r') {
            ++p;
        } else if (c == '/' && p + 1 < len && s[p + 1] == '/') {
            p += 2;
            while (p < len && s[p] != '\n' && s[p] != '\r') ++p;
            if (p < len) ++p;
        } else {
            break;
        }
    }
    return p;
}

}  // namespace

// ---- Reading -----------------------------------------------------------------

JSONObjectPtr JSONObjectParser::parseJSONObject(std::string_view str) {
    std::size_t endPos = 0;
    return parseJSONObject(str, 0, endPos);
}

JSONObjectPtr JSONObjectParser::parseJSONObject(std::string_view str, std::size_t startPos, std::size_t& endPos) {
    ParseReuseStorage storage;
    return ParseValue(str, startPos, endPos, storage);
}

std::string JSONObjectParser::parseQuotedEscapeString(std::string_view sourceStr, std::size_t startPos,
                                                      std::size_t& endPos) {
    ParseReuseStorage storage;
    return std::string(ReadString(sourceStr, startPos, endPos, storage));
}

int JSONObjectParser::parseHexNumber(std::string_view sourceStr, std::size_t startPos, int maxCharCount,
                                     std::size_t& endPos) {
    // Accumulated unsigned: more than 8 digits wrap around instead of overflowing.
    std::uint32_t value = 0;
    std::size_t i = startPos;
    for (int count = 0; count < maxCharCount && i < sourceStr.size(); ++count, ++i) {
        int digit = HexDigit(sourceStr[i]);
        if (digit < 0) break;
        value = value * 16 + static_cast<std::uint32_t>(digit);
    }
    endPos = i;
    return static_cast<int>(value);
}

inline std::size_t JSONObjectParser::SkipWhitespace(std::string_view s, std::size_t p) {
    // Every byte that can start a token is above the space and not '/': one
    // test settles the common case without a call.
    if (p < s.size()) {
        const unsigned char c = static_cast<unsigned char>(s[p]);
        if (c > ' ' && c != '/') return p;
    }
    return SkipBlanksAndComments(s, p);
}

void JSONObjectParser::EnterContainer(ParseReuseStorage& st) {
    // Each container is one more level of recursion; hostile input must not
    // be able to run the stack out.
    if (++st.m_depth > MAX_PARSE_DEPTH) throw FormatException("bad JSON, nested too deep");
}

JSONObjectPtr JSONObjectParser::ParseValue(std::string_view s, std::size_t p, std::size_t& endPos,
                                           ParseReuseStorage& st) {
    const std::size_t len = s.size();
    p = SkipWhitespace(s, p);
    if (p >= len) {
        endPos = p;
        return nullptr;
    }
    const char c = s[p];
    if (c == '{') return ParseObject(s, p, endPos, st);
    if (c == '[') return ParseArray(s, p, endPos, st);
    if (c == '"' || c == '\'') {
        std::string_view text = ReadString(s, p, endPos, st);
        auto string = Make<JSONObject::JSONString>(st);
        string->m_str.SetInArena(st.Arena()->CopyText(text.data(), text.size()), text.size());
        return string;
    }
    if (IsDigit(c) || c == '-' || c == '+') {
        // Most bare tokens are plain integers: read the digits while finding
        // the token's end. Anything else (a fraction, an exponent, more digits
        // than fit) goes the general way below.
        std::size_t i = p;
        const bool negative = c == '-';
        if (!IsDigit(c)) ++i;
        const std::size_t digits = i;
        std::uint64_t value = 0;
        while (i < len && i - digits < 10 && IsDigit(s[i])) {
            value = value * 10 + static_cast<std::uint64_t>(s[i] - '0');
            ++i;
        }
        const std::uint64_t limit = negative ? 2147483648u : 2147483647u;
        if (i > digits && (i == len || IsBreak(s[i])) && value <= limit) {
            endPos = i;
            auto number = Make<JSONObject::JSONNumber>(st);
            const auto integer = static_cast<std::int32_t>(negative ? -static_cast<std::int64_t>(value)
                                                                    : static_cast<std::int64_t>(value));
            number->m_ni = integer;
            number->m_num = integer;
            number->numberType = JSONObject::JSONNumber::Numbertype::INT32;
            return number;
        }
    }
    std::size_t end = p;
    while (end < len && !IsBreak(s[end])) ++end;
    endPos = end;
    return ReadToken(s.substr(p, end - p), st);
}

JSONObjectPtr JSONObjectParser::ReadToken(std::string_view token, ParseReuseStorage& st) {
    // A number starts with a sign, a digit or the decimal point; the words
    // start with none of these, so each token is tried one way only.
    const char first = token.empty() ? '\0' : token[0];
    if (!IsDigit(first) && first != '-' && first != '+' && first != '.') {
        if (EqualsIgnoreCase(token, "true")) return Make<JSONObject::JSONBool>(st, true);
        if (EqualsIgnoreCase(token, "false")) return Make<JSONObject::JSONBool>(st, false);
        if (EqualsIgnoreCase(token, "null")) return Make<JSONObject>(st, JSONObject::Type::NULL_);
        throw FormatException("bad JSON, unknown token");
    }
    std::int32_t integer = 0;
    if (JSONNumberText::TryParseInt32(token, integer)) {
        auto number = Make<JSONObject::JSONNumber>(st);
        number->ni(integer);
        return number;
    }
    float single = 0;
    if (JSONNumberText::TryParseSingle(token, single)) {
        auto number = Make<JSONObject::JSONNumber>(st);
        number->m_nf = single;
        number->m_num = single;
        number->numberType = JSONObject::JSONNumber::Numbertype::SINGLE;
        number->m_token.SetInArena(st.Arena()->CopyText(token.data(), token.size()), token.size());
        return number;
    }
    throw FormatException("bad JSON, unknown token");
}

JSONObjectPtr JSONObjectParser::ParseObject(std::string_view s, std::size_t p, std::size_t& endPos,
                                            ParseReuseStorage& st) {
    EnterContainer(st);
    const std::size_t len = s.size();
    // Fields collect on the shared stacks and move into the object in one go
    // when it closes, so each list is allocated once at its final size.
    const std::size_t keyBase = st.m_keys.size();
    const std::size_t valueBase = st.m_values.size();
    std::size_t i = p + 1;
    for (;;) {
        i = SkipWhitespace(s, i);
        if (i >= len) {
            endPos = len;
            break;
        }
        if (s[i] == '}') {
            endPos = i + 1;
            break;
        }
        // The key goes onto the stack at once and is taken back off when the
        // text ends before its value.
        std::size_t after = i;
        std::string_view key = ReadString(s, i, after, st);
        // A key built in the reuse buffer is kept in the arena until its object closes.
        if (key.data() == st.m_stringBuilder.data()) key = {st.Arena()->CopyText(key.data(), key.size()), key.size()};
        st.m_keys.push_back(key);
        i = SkipWhitespace(s, after);
        if (i >= len || s[i] != ':') throw FormatException("bad JSON, missing :");
        JSONObjectPtr value = ParseValue(s, i + 1, after, st);
        if (value) {
            st.m_values.push_back(std::move(value));
        } else {
            st.m_keys.pop_back();
        }
        i = SkipWhitespace(s, after);
        if (i >= len || (s[i] != ',' && s[i] != '}')) throw FormatException("bad JSON, missing ,");
        if (s[i] == '}') {
            endPos = i + 1;
            break;
        }
        ++i;
    }
    JSONKeyList keys(st.m_keys.begin() + static_cast<std::ptrdiff_t>(keyBase), st.m_keys.end());
    JSONList values(std::make_move_iterator(st.m_values.begin() + static_cast<std::ptrdiff_t>(valueBase)),
                    std::make_move_iterator(st.m_values.end()));
    st.m_keys.resize(keyBase);
    st.m_values.resize(valueBase);
    --st.m_depth;
    return Make<JSONObject::JSONStruct>(st, std::move(keys), std::move(values));
}

JSONObjectPtr JSONObjectParser::ParseArray(std::string_view s, std::size_t p, std::size_t& endPos,
                                           ParseReuseStorage& st) {
    EnterContainer(st);
    const std::size_t len = s.size();
    const std::size_t valueBase = st.m_values.size();
    std::size_t i = p + 1;
    for (;;) {
        i = SkipWhitespace(s, i);
        if (i >= len) {
            endPos = len;
            break;
        }
        if (s[i] == ']') {
            endPos = i + 1;
            break;
        }
        std::size_t after = i;
        JSONObjectPtr value = ParseValue(s, i, after, st);
        if (value) st.m_values.push_back(std::move(value));
        i = SkipWhitespace(s, after);
        if (i >= len || (s[i] != ',' && s[i] != ']')) throw FormatException("bad JSON, missing ,");
        if (s[i] == ']') {
            endPos = i + 1;
            break;
        }
        ++i;
    }
    JSONList values(std::make_move_iterator(st.m_values.begin() + static_cast<std::ptrdiff_t>(valueBase)),
                    std::make_move_iterator(st.m_values.end()));
    st.m_values.resize(valueBase);
    --st.m_depth;
    return Make<JSONObject::JSONArray>(st, std::move(values));
}

std::string_view JSONObjectParser::ReadString(std::string_view s, std::size_t p, std::size_t& endPos,
                                              ParseReuseStorage& st) {
    const std::size_t len = s.size();
    endPos = len;
    if (p >= len) return s.substr(len);
    const char quote = s[p];
    // Text is UTF-8 whatever the source held: a slice that is not
    // well-formed is copied into the reuse buffer with U+FFFD in place of
    // each broken sequence.
    auto wellFormed = [&st](std::string_view slice) -> std::string_view {
        if (WellFormedPrefix(slice) == slice.size()) return slice;
        std::string& fixed = st.GetStringBuilder();
        AppendWellFormed(fixed, slice);
        return fixed;
    };
    if (quote != '"' && quote != '\'') {
        // Bare: up to the first break character; a backslash is ordinary.
        std::size_t i = p;
        while (i < len && !IsBreak(s[i])) ++i;
        endPos = i;
        return wellFormed(s.substr(p, i - p));
    }
    const std::size_t start = p + 1;
    std::size_t i = FindQuoteOrBackslash(s, start, quote);
    // Most strings hold no escape: they are one slice of the source.
    if (i >= len || s[i] == quote) {
        if (i < len) endPos = i + 1;
        return wellFormed(s.substr(start, i - start));
    }
    // From the first escape on, the text is built in the reuse buffer. A \u
    // escape names one UTF-16 unit; the writer pairs surrogate halves into one
    // code point and turns a lone half into U+FFFD.
    std::string& buf = st.GetStringBuilder();
    AppendWellFormed(buf, s.substr(start, i - start));
    Utf16Writer writer(buf);
    while (i < len) {
        char c = s[i];
        if (c == quote) {
            endPos = i + 1;
            break;
        }
        if (c != '\\') {
            // Copy the run up to the next quote or backslash at once.
            std::size_t run = FindQuoteOrBackslash(s, i + 1, quote);
            writer.AppendUtf8({});  // ends a pending surrogate half
            AppendWellFormed(buf, s.substr(i, run - i));
            i = run;
            continue;
        }
        if (i + 1 >= len) break;  // a backslash at the very end is dropped
        char e = s[i + 1];
        std::size_t after = i + 2;
        switch (e) {
            case 'n': writer.AppendByte('\n'); break;
            case 'r': writer.AppendByte('\r'); break;
            case 't': writer.AppendByte('\t'); break;
            case 'u': writer.AppendUnit(static_cast<char16_t>(parseHexNumber(s, i + 2, 4, after))); break;
            case 'x': writer.AppendCodePoint(static_cast<char32_t>(parseHexNumber(s, i + 2, 2, after))); break;
            default:
                // Any other escaped character stands for itself; a non-ASCII
                // one is a whole UTF-8 sequence, which the next run copies.
                if (static_cast<unsigned char>(e) >= 0x80) {
                    after = i + 1;
                } else {
                    writer.AppendByte(e);
                }
                break;
        }
        i = after;
    }
    writer.Finish();
    return buf;
}

// ---- Writing -----------------------------------------------------------------

namespace {
// Bytes written as an escape: the quote, the backslash and every control
// character below U+0020.
constexpr std::array<bool, 256> MakeEscapeTable() {
    std::array<bool, 256> table{};
    for (int c = 0; c < 0x20; ++c) table[static_cast<std::size_t>(c)] = true;
    table['"'] = true;
    table['\\'] = true;
    return table;
}
constexpr std::array<bool, 256> kEscapeTable = MakeEscapeTable();

// Position of the first byte of text at or after i that is written as an
// escape, or text.size(). Eight bytes per step as in FindQuoteOrBackslash:
// (x - 0x20..) & ~x marks the lowest byte below 0x20 exactly, like the zero
// bytes of the quote and backslash tests.
inline std::size_t FindEscapedByte(std::string_view text, std::size_t i) {
    const std::size_t len = text.size();
    const char* data = text.data();
    if constexpr (std::endian::native == std::endian::little) {
        constexpr std::uint64_t kOnes = 0x0101010101010101u;
        constexpr std::uint64_t kHighs = 0x8080808080808080u;
        constexpr std::uint64_t kQuotes = kOnes * static_cast<unsigned char>('"');
        constexpr std::uint64_t kBackslashes = kOnes * static_cast<unsigned char>('\\');
        constexpr std::uint64_t kSpaces = kOnes * 0x20u;
        while (len - i >= 8) {
            std::uint64_t word;
            std::memcpy(&word, data + i, sizeof word);
            const std::uint64_t q = word ^ kQuotes;
            const std::uint64_t b = word ^ kBackslashes;
            const std::uint64_t hits =
                (((q - kOnes) & ~q) | ((b - kOnes) & ~b) | ((word - kSpaces) & ~word)) & kHighs;
            if (hits) return i + static_cast<std::size_t>(std::countr_zero(hits) >> 3);
            i += 8;
        }
    }
    while (i < len && !kEscapeTable[static_cast<unsigned char>(data[i])]) ++i;
    return i;
}
}  // namespace

void JSONObjectParser::AppendEscaped(std::string& out, std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::size_t runStart = 0;
    for (std::size_t i = FindEscapedByte(text, 0); i < text.size(); i = FindEscapedByte(text, runStart)) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        out.append(text.data() + runStart, i - runStart);
        runStart = i + 1;
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default:
                // Other control characters have no short escape the reader
                // knows (it reads \b and \f as letters): write \u00XX.
                out += "\\u00";
                out += kHex[c >> 4];
                out += kHex[c & 0xF];
                break;
        }
    }
    out.append(text.data() + runStart, text.size() - runStart);
}

void JSONObjectParser::appendQuotedEscapeText(std::string& strbld, const JSONText& sourceStr) {
    if (!sourceStr) {
        strbld += "null";
        return;
    }
    strbld += '"';
    AppendEscaped(strbld, *sourceStr);
    strbld += '"';
}

void JSONObjectParser::appendQuotedEscapeString(std::string& strbld, const std::optional<std::string>& sourceStr) {
    if (!sourceStr) {
        strbld += "null";
        return;
    }
    strbld += '"';
    AppendEscaped(strbld, *sourceStr);
    strbld += '"';
}

std::string JSONObjectParser::print(const JSONObjectPtr& jsonObj) { return printJSONObject(jsonObj); }

std::string JSONObjectParser::printJSONObject(const JSONObjectPtr& jsonObj) {
    std::string out;
    printJSONObject(jsonObj.get(), out, MAX_DEPTH);
    return out;
}

void JSONObjectParser::printJSONObject(const JSONObjectPtr& jsonObj, std::string& strbld, int remainDepth) {
    printJSONObject(jsonObj.get(), strbld, remainDepth);
}

namespace {

// Writes the scalar kinds shared by both printers; false for containers.
bool PrintScalar(const JSONObject* obj, std::string& out) {
    using Type = JSONObject::Type;
    if (!obj) {
        out += "null";
        return true;
    }
    switch (obj->type) {
        case Type::NULL_: out += "null"; return true;
        case Type::STRING:
            // typeid is a pointer comparison; dynamic_cast would cost more
            // than writing a short value.
            if (typeid(*obj) == typeid(JSONObject::JSONString)) {
                JSONObjectParser::appendQuotedEscapeText(out, static_cast<const JSONObject::JSONString*>(obj)->m_str);
            } else {
                JSONObjectParser::appendQuotedEscapeString(out, obj->str());
            }
            return true;
        case Type::NUMBER: {
            // A number without a number text (NaN, an infinity, a token such
            // as "Infinity") is not JSON: any reader would refuse the whole
            // text, so it prints as null.
            bool written = false;
            if (typeid(*obj) == typeid(JSONObject::JSONNumber)) {
                written = static_cast<const JSONObject::JSONNumber*>(obj)->AppendJSONText(out);
            } else if (const std::optional<std::string> text = obj->str();
                       text && JSONNumberText::IsNumberToken(*text)) {
                out += *text;
                written = true;
            }
            if (!written) {
                engine::Log::Warning("A JSON number that is not finite or has no number text is printed as null");
                out += "null";
            }
            return true;
        }
        case Type::BOOL: out += obj->b() ? "true" : "false"; return true;
        case Type::OBJECT:
        case Type::ARRAY: return false;
    }
    out += obj->ToString();
    return true;
}

// Number of fields of an object (the shorter of its two lists).
std::size_t FieldCount(const JSONKeyList* keys, const JSONList* values) {
    if (!keys || !values) return 0;
    return keys->size() < values->size() ? keys->size() : values->size();
}

}  // namespace

void JSONObjectParser::printJSONObject(const JSONObject* jsonObj, std::string& strbld, int remainDepth) {
    if (PrintScalar(jsonObj, strbld)) return;
    // The lists of the plain container classes are read directly; anything
    // else through the virtual views.
    const bool isStruct = typeid(*jsonObj) == typeid(JSONObject::JSONStruct);
    const JSONList* values = isStruct ? &static_cast<const JSONObject::JSONStruct*>(jsonObj)->m_list
                             : typeid(*jsonObj) == typeid(JSONObject::JSONArray)
                                 ? &static_cast<const JSONObject::JSONArray*>(jsonObj)->m_list
                                 : jsonObj->list();
    if (jsonObj->type == JSONObject::Type::OBJECT) {
        const JSONKeyList* keys =
            isStruct ? &static_cast<const JSONObject::JSONStruct*>(jsonObj)->m_keys : jsonObj->keys();
        std::size_t count = FieldCount(keys, values);
        if (count == 0) {
            strbld += "{}";
            return;
        }
        if (remainDepth <= 0) {
            engine::Log::Warning("reached max depth!");
            strbld += "{...}";
            return;
        }
        strbld += '{';
        for (std::size_t i = 0; i < count; ++i) {
            if (i > 0) strbld += ',';
            strbld += '"';
            AppendEscaped(strbld, (*keys)[i]);
            strbld += "\":";
            printJSONObject((*values)[i].get(), strbld, remainDepth - 1);
        }
        strbld += '}';
        return;
    }
    std::size_t count = values ? values->size() : 0;
    if (count == 0) {
        strbld += "[]";
        return;
    }
    if (remainDepth <= 0) {
        engine::Log::Warning("reached max depth!");
        strbld += "[...]";
        return;
    }
    strbld += '[';
    for (std::size_t i = 0; i < count; ++i) {
        if (i > 0) strbld += ',';
        printJSONObject((*values)[i].get(), strbld, remainDepth - 1);
    }
    strbld += ']';
}

std::string JSONObjectParser::formatJSONObject(const JSONObjectPtr& jsonObj) {
    std::string out;
    formatJSONObject(jsonObj.get(), out, 0, true);
    return out;
}

void JSONObjectParser::formatJSONObject(const JSONObjectPtr& jsonObj, std::string& strbld, int depth,
                                        bool startOfLine) {
    formatJSONObject(jsonObj.get(), strbld, depth, startOfLine);
}

void JSONObjectParser::formatJSONObject(const JSONObject* jsonObj, std::string& strbld, int depth, bool startOfLine) {
    if (PrintScalar(jsonObj, strbld)) return;
    const bool isObject = jsonObj->type == JSONObject::Type::OBJECT;
    const JSONList* values = jsonObj->list();
    const JSONKeyList* keys = isObject ? jsonObj->keys() : nullptr;
    std::size_t count = isObject ? FieldCount(keys, values) : (values ? values->size() : 0);
    if (count == 0) {
        strbld += isObject ? "{}" : "[]";
        return;
    }
    if (depth >= MAX_DEPTH) {
        engine::Log::Warning("reached max depth!");
        strbld += isObject ? "{...}" : "[...]";
        return;
    }
    const std::size_t tabs = depth < 0 ? 0 : static_cast<std::size_t>(depth);
    if (!startOfLine) {
        strbld += '\n';
        strbld.append(tabs, '\t');
    }
    strbld += isObject ? '{' : '[';
    strbld += '\n';
    for (std::size_t i = 0; i < count; ++i) {
        strbld.append(tabs + 1, '\t');
        if (isObject) {
            strbld += '"';
            AppendEscaped(strbld, (*keys)[i]);
            strbld += "\":";
            formatJSONObject((*values)[i].get(), strbld, depth + 1, false);
        } else {
            formatJSONObject((*values)[i].get(), strbld, depth + 1, true);
        }
        if (i + 1 < count) strbld += ',';
        strbld += '\n';
    }
    strbld.append(tabs, '\t');
    strbld += isObject ? '}' : ']';
}

// ---- Small helpers -------------------------------------------------------------

int JSONObjectParser::getInt(const JSONObjectPtr& jsonObj) {
    if (!jsonObj) throw ArgumentException("jsonObj");
    return jsonObj->ni();
}

float JSONObjectParser::getFloat(const JSONObjectPtr& jsonObj) {
    if (!jsonObj) throw ArgumentException("jsonObj");
    return jsonObj->nf();
}

void JSONObjectParser::ForEach(const JSONObjectPtr& arrayjson, const std::function<void(const JSONObjectPtr&)>& action) {
    const JSONList* values = arrayjson ? arrayjson->list() : nullptr;
    if (!values) throw InvalidOperationException("");
    // By position, re-reading the size: an action that changes the list must
    // not leave this loop on a stale iterator.
    for (std::size_t i = 0; i < values->size(); ++i) {
        JSONObjectPtr element = (*values)[i];
        action(element);
    }
}
