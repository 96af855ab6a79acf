#pragma once
// SaveDeserializer — reads the save text back (see SaveSerializerConstant.h).
//
// A cursor over one text: the caller makes typed reads in the order the
// writer wrote, and each read consumes one value together with the ','
// before it and the whitespace (space, TAB, LF, CR) around it. Records are
// read by callbacks; sized arrays are cut or padded to the size the caller
// asks for, so a newer reader can load an older, shorter or longer array.
//
// The text is held as UTF-16 units so that every position reported counts
// units. Every malformed input raises SerializationException with the
// position where reading failed ("EOF", "unexpected character 'x' at 3,
// expecting ','", "formatting error at 5", ...); the reader never repairs
// input, never reads past the text, and never reserves memory for a count
// before the elements are actually there.

#include "engine/core/errors/Exceptions.h"
#include "engine/core/reflect/Text.h"
#include "foundation/text/NumberText.h"
#include "foundation/savetext/SaveSerializerConstant.h"

#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

class SaveDeserializer : public SaveSerializerConstant {
public:
    // A callback that reads one record's values (without its braces) and returns the new record.
    template <class T>
    using LoadObjectDelegate = std::function<T(SaveDeserializer&)>;

    std::u16string str;        // the whole text being read
    int32_t sLen = 0;          // its length in UTF-16 units
    int32_t cPos = 0;          // index of the next unread unit
    int32_t errorStartPos = 0; // where the value being read began; reported by formatting errors
    bool needSep = false;      // a value was read at this level: a ',' comes before the next
    int32_t saveVersion = 0;   // set by the creator; no read depends on it

    explicit SaveDeserializer(std::string_view srcStr);
    explicit SaveDeserializer(std::u16string srcStr);

    bool isEnd() const { return cPos >= sLen; }
    void skipWhitespace();
    void skipChar(char16_t tokenChar, bool skipLeadingWs, bool skipTrailingWs);
    bool compareToken(std::u16string_view word, bool proceed);

    bool readBool();
    char16_t readChar();
    std::string readNumString();
    engine::Text readString();

    int8_t readSbyte() { return readNum<int8_t>(); }
    int16_t readShort() { return readNum<int16_t>(); }
    int32_t readInt() { return readNum<int32_t>(); }
    int64_t readLong() { return readNum<int64_t>(); }
    uint8_t readByte() { return readNum<uint8_t>(); }
    uint16_t readUShort() { return readNum<uint16_t>(); }
    uint32_t readUInt() { return readNum<uint32_t>(); }
    uint64_t readULong() { return readNum<uint64_t>(); }
    float readFloat() { return readNum<float>(); }
    double readDouble() { return readNum<double>(); }

    // The token converted to T in the invariant culture.
    template <class T>
    T readNum();

    // A stored date: SAVE_ZERO_DATE plus the seconds read, as local time.
    // Seconds beyond years 1 to 9999 raise ArgumentOutOfRangeException.
    engine::DateTime readDateTimeSec();

    bool readClassObjectStart();
    void readClassObjectEnd();

    // A record through the callback, or the callback result type's empty
    // value (null shared_ptr, empty optional) for "nil".
    template <class F>
    auto readClassObject(F&& loadObjCallback) -> std::invoke_result_t<F&, SaveDeserializer&>;

    // Opens an array: its stored count, or -1 for "nil".
    int32_t readArrayStart();
    void readArrayEnd();

    // Sized arrays: destArraySize < 0 takes the stored size; "nil" gives
    // null for a negative size, else an array of default elements.
    std::optional<std::vector<int32_t>> readIntArray(int32_t destArraySize);
    template <class T>
    std::optional<std::vector<T>> readNumArray(int32_t destArraySize);
    std::optional<std::vector<engine::Text>> readStringArray(int32_t destArraySize);
    template <class F>
    auto readClassObjectArray(F&& loadObjCallback, int32_t destArraySize)
        -> std::optional<std::vector<std::invoke_result_t<F&, SaveDeserializer&>>>;

    // Lists: exactly the stored elements; null for "nil".
    std::optional<std::vector<int32_t>> readIntList() { return readNumList<int32_t>(); }
    template <class T>
    std::optional<std::vector<T>> readNumList();
    std::optional<std::vector<engine::Text>> readStringList();
    template <class F>
    auto readClassObjectList(F&& loadObjCallback)
        -> std::optional<std::vector<std::invoke_result_t<F&, SaveDeserializer&>>>;

    // Skips one stored value of any kind without reading it: a record or
    // array up to its matching closing character (strings inside passed
    // over whole, escapes included), a string, or a bare token ("nil", a
    // number). Used for retired values whose layout no longer matters.
    void skipValue();

    // Reads one string; a string reader of the callback shape.
    static engine::Text LoadString(SaveDeserializer& deserializer) { return deserializer.readString(); }

private:
    void separatorStep()
    {
        if (needSep) skipChar(FIELD_SEP, true, true);
    }
    [[noreturn]] void throwEof() const;
    [[noreturn]] void throwFormatting(std::exception_ptr inner) const;
    void readQuotedInto(std::string& out);  // a string token at cPos, quotes included
    std::string readBareToken();            // up to the next token end
    // Count read from '[': a negative count is malformed.
    int32_t checkedCount(int32_t count) const;
    // Elements a text of this many remaining units could still hold.
    std::size_t plausibleCount(int32_t count) const;
    template <class T>
    static T parseNumber(const std::string& text);
};

template <class T>
T SaveDeserializer::parseNumber(const std::string& text)
{
    if constexpr (std::is_floating_point_v<T>) {
        if constexpr (std::is_same_v<T, float>)
            return NumberText::ParseFloat(text, true);
        else
            return static_cast<T>(NumberText::ParseDouble(text, true));
    } else {
        return NumberText::ParseInteger<T>(text);
    }
}

template <class T>
T SaveDeserializer::readNum()
{
    if constexpr (std::is_integral_v<T>) {
        // Most stored numbers are short bare decimal integers: read those
        // straight from the units; anything else takes the general path.
        const int32_t start = cPos;
        const bool sep = needSep;
        separatorStep();
        const std::size_t begin = static_cast<std::size_t>(cPos);
        std::size_t i = begin;
        const bool negative = i < str.size() && str[i] == u'-';
        if (negative) ++i;
        uint64_t magnitude = 0;
        const std::size_t digitsStart = i;
        while (i < str.size() && i - digitsStart < 18 && str[i] >= u'0' && str[i] <= u'9') magnitude = magnitude * 10 + (str[i++] - u'0');
        if (i > digitsStart && (i >= str.size() || IsTokenEnd(str[i]))) {
            const bool fits = std::is_signed_v<T>
                                  ? magnitude <= static_cast<uint64_t>(std::numeric_limits<T>::max()) + (negative ? 1u : 0u)
                                  : (!negative || magnitude == 0) && magnitude <= static_cast<uint64_t>(std::numeric_limits<T>::max());
            if (fits) {
                errorStartPos = static_cast<int32_t>(begin);
                cPos = static_cast<int32_t>(i);
                skipWhitespace();
                needSep = true;
                return negative ? static_cast<T>(0 - magnitude) : static_cast<T>(magnitude);
            }
        }
        cPos = start;
        needSep = sep;
    }
    const std::string text = readNumString();
    try {
        return parseNumber<T>(text);
    } catch (const SerializationException&) {
        throw;
    } catch (...) {
        throwFormatting(std::current_exception());
    }
}

template <class F>
auto SaveDeserializer::readClassObject(F&& loadObjCallback) -> std::invoke_result_t<F&, SaveDeserializer&>
{
    using R = std::invoke_result_t<F&, SaveDeserializer&>;
    if (!readClassObjectStart()) return R{};
    R record = loadObjCallback(*this);
    readClassObjectEnd();
    return record;
}

template <class T>
std::optional<std::vector<T>> SaveDeserializer::readNumArray(int32_t destArraySize)
{
    const int32_t stored = readArrayStart();
    if (stored < 0) {
        if (destArraySize < 0) return std::nullopt;
        return std::vector<T>(static_cast<std::size_t>(destArraySize));
    }
    std::vector<T> result;
    if (destArraySize < 0) {
        result.reserve(plausibleCount(stored));
        for (int32_t i = 0; i < stored; ++i) result.push_back(readNum<T>());
    } else {
        result.resize(static_cast<std::size_t>(destArraySize));
        const int32_t kept = stored < destArraySize ? stored : destArraySize;
        for (int32_t i = 0; i < kept; ++i) result[static_cast<std::size_t>(i)] = readNum<T>();
        for (int32_t i = kept; i < stored; ++i) readNumString();  // surplus: consumed, not parsed
    }
    readArrayEnd();
    return result;
}

template <class T>
std::optional<std::vector<T>> SaveDeserializer::readNumList()
{
    const int32_t stored = readArrayStart();
    if (stored < 0) return std::nullopt;
    std::vector<T> result;
    result.reserve(plausibleCount(stored));
    for (int32_t i = 0; i < stored; ++i) result.push_back(readNum<T>());
    readArrayEnd();
    return result;
}

template <class F>
auto SaveDeserializer::readClassObjectArray(F&& loadObjCallback, int32_t destArraySize)
    -> std::optional<std::vector<std::invoke_result_t<F&, SaveDeserializer&>>>
{
    using R = std::invoke_result_t<F&, SaveDeserializer&>;
    const int32_t stored = readArrayStart();
    if (stored < 0) {
        if (destArraySize < 0) return std::nullopt;
        return std::vector<R>(static_cast<std::size_t>(destArraySize));
    }
    std::vector<R> result;
    if (destArraySize < 0) {
        result.reserve(plausibleCount(stored));
        for (int32_t i = 0; i < stored; ++i) result.push_back(readClassObject(loadObjCallback));
    } else {
        result.resize(static_cast<std::size_t>(destArraySize));
        const int32_t kept = stored < destArraySize ? stored : destArraySize;
        for (int32_t i = 0; i < kept; ++i) result[static_cast<std::size_t>(i)] = readClassObject(loadObjCallback);
        for (int32_t i = kept; i < stored; ++i) readClassObject(loadObjCallback);  // surplus: read and dropped
    }
    readArrayEnd();
    return result;
}

template <class F>
auto SaveDeserializer::readClassObjectList(F&& loadObjCallback)
    -> std::optional<std::vector<std::invoke_result_t<F&, SaveDeserializer&>>>
{
    using R = std::invoke_result_t<F&, SaveDeserializer&>;
    const int32_t stored = readArrayStart();
    if (stored < 0) return std::nullopt;
    std::vector<R> result;
    result.reserve(plausibleCount(stored));
    for (int32_t i = 0; i < stored; ++i) result.push_back(readClassObject(loadObjCallback));
    readArrayEnd();
    return result;
}
