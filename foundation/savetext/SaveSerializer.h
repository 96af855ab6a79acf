#pragma once
// SaveSerializer — writes the save text (see SaveSerializerConstant.h).
//
// Every write follows one frame: a ',' when a value has already been written
// at this level, then the token or group, then "a value was written". Groups
// ('{', '[') clear that flag after their opening character so their first
// value has no separator. The writer raises no errors of its own (nulls are
// "nil"); an error thrown by a record's AppendSaveString passes through.
// The text is UTF-8; strings are copied byte for byte except for the six
// escaped characters (backslash, quote, NUL, TAB, LF, CR), so a whole text
// is always one line.

#include "foundation/text/CompositeFormat.h"
#include "foundation/savetext/ISaveSerializable.h"
#include "engine/core/reflect/Text.h"
#include "foundation/text/NumberText.h"
#include "foundation/savetext/SaveSerializerConstant.h"

#include <cmath>
#include <concepts>
#include <cstdint>
#include <iterator>
#include <memory>
#include <optional>
#include <ranges>
#include <string>
#include <string_view>
#include <type_traits>

class SaveSerializer : public SaveSerializerConstant {
public:
    std::string strBld;    // the text written so far (UTF-8)
    bool needSep = false;  // a value was written at this level: the next one needs ','

    SaveSerializer() { strBld.reserve(1024); }

    // The text written so far.
    std::string ToString() const { return strBld; }

    void writeBool(bool val);
    void writeChar(char16_t val);

    // A number in the invariant culture; with a format string, through the
    // composite formatter's number formats. A text holding a token-end
    // character (e.g. "1,234") is written as a quoted string instead.
    template <class T>
        requires(std::is_arithmetic_v<T> && !std::is_same_v<T, bool>)
    void writeNum(T val, std::string_view format = {});

    void writeSbyte(int8_t val) { writeInteger(val); }
    void writeShort(int16_t val) { writeInteger(val); }
    void writeInt(int32_t val) { writeInteger(val); }
    void writeLong(int64_t val) { writeInteger(val); }
    void writeByte(uint8_t val) { writeUnsigned(val); }
    void writeUShort(uint16_t val) { writeUnsigned(val); }
    void writeUInt(uint32_t val) { writeUnsigned(val); }
    void writeULong(uint64_t val) { writeUnsigned(val); }
    void writeFloat(float val, std::string_view format = {}) { writeNum(val, format); }
    void writeDouble(double val, std::string_view format = {}) { writeNum(val, format); }

    // A date as whole seconds from SAVE_ZERO_DATE, both taken as wall-clock
    // readings (the kind is ignored), truncated toward zero.
    void writeDateTimeSec(engine::DateTime val);

    void writeString(const engine::Text& valStr);
    void writeString(std::string_view valStr);
    void writeString(const std::string& valStr) { writeString(std::string_view(valStr)); }
    void writeString(const char* valStr);

    // A record in braces; "nil" for a null pointer.
    void writeClassObject(const ISaveSerializable* valClassObj);
    void writeClassObject(const ISaveSerializable& valClassObj) { writeClassObject(&valClassObj); }
    template <class T>
    void writeClassObject(const std::shared_ptr<T>& valClassObj) { writeClassObject(static_cast<const ISaveSerializable*>(valClassObj.get())); }
    template <class T>
    void writeClassObject(const std::optional<T>& valClassObj) { writeClassObject(valClassObj ? &*valClassObj : nullptr); }

    // Collections: '[', the count, each element, ']'. Each comes in three
    // forms: a collection, a pointer to one (null writes "nil"), and an
    // optional one (empty writes "nil").
    template <std::ranges::sized_range R>
    void writeNumArray(const R& valArray, std::string_view format = {});
    template <std::ranges::sized_range R>
    void writeNumArray(const R* valArray, std::string_view format = {});
    template <std::ranges::sized_range R>
    void writeNumArray(const std::optional<R>& valArray, std::string_view format = {});

    template <std::ranges::sized_range R>
    void writeStringArray(const R& valArray);
    template <std::ranges::sized_range R>
    void writeStringArray(const R* valArray);
    template <std::ranges::sized_range R>
    void writeStringArray(const std::optional<R>& valArray);

    template <std::ranges::sized_range R>
    void writeClassObjectArray(const R& valArray);
    template <std::ranges::sized_range R>
    void writeClassObjectArray(const R* valArray);
    template <std::ranges::sized_range R>
    void writeClassObjectArray(const std::optional<R>& valArray);

private:
    void beginValue()
    {
        if (needSep) strBld.push_back(',');
    }
    void writeNull();
    void writeInteger(int64_t val);
    void writeUnsigned(uint64_t val);
    void writeNumText(const std::string& text);  // after the separator
    void appendQuoted(std::string_view valStr);  // the quoted, escaped string
    void openArray(std::size_t count);
    void closeArray();
};

template <class T>
    requires(std::is_arithmetic_v<T> && !std::is_same_v<T, bool>)
void SaveSerializer::writeNum(T val, std::string_view format)
{
    if (format.empty()) {
        if constexpr (std::is_integral_v<T> && std::is_signed_v<T>) {
            writeInteger(val);
        } else if constexpr (std::is_integral_v<T>) {
            writeUnsigned(val);
        } else {
            beginValue();
            // Without a format, floats take their round-trip form so no digit is
            // lost; -0 keeps its sign, which the display forms drop.
            if (val == 0 && std::signbit(val))
                writeNumText("-0");
            else if constexpr (std::is_same_v<T, float>)
                writeNumText(NumberText::FormatFloatRoundTrip(val));
            else
                writeNumText(NumberText::FormatDoubleRoundTrip(static_cast<double>(val)));
        }
        return;
    }
    beginValue();
    if constexpr (std::is_same_v<T, char> || std::is_same_v<T, char16_t> || std::is_same_v<T, char32_t> || std::is_same_v<T, wchar_t>)
        writeNumText(CompositeFormat::FormatValue(FormatArg(static_cast<int64_t>(val)), format));
    else
        writeNumText(CompositeFormat::FormatValue(FormatArg(val), format));
}

template <std::ranges::sized_range R>
void SaveSerializer::writeNumArray(const R& valArray, std::string_view format)
{
    openArray(std::ranges::size(valArray));
    for (const auto& element : valArray) writeNum(element, format);
    closeArray();
}

template <std::ranges::sized_range R>
void SaveSerializer::writeNumArray(const R* valArray, std::string_view format)
{
    if (valArray == nullptr) return writeNull();
    writeNumArray(*valArray, format);
}

template <std::ranges::sized_range R>
void SaveSerializer::writeNumArray(const std::optional<R>& valArray, std::string_view format)
{
    if (!valArray) return writeNull();
    writeNumArray(*valArray, format);
}

template <std::ranges::sized_range R>
void SaveSerializer::writeStringArray(const R& valArray)
{
    openArray(std::ranges::size(valArray));
    for (const auto& element : valArray) writeString(element);
    closeArray();
}

template <std::ranges::sized_range R>
void SaveSerializer::writeStringArray(const R* valArray)
{
    if (valArray == nullptr) return writeNull();
    writeStringArray(*valArray);
}

template <std::ranges::sized_range R>
void SaveSerializer::writeStringArray(const std::optional<R>& valArray)
{
    if (!valArray) return writeNull();
    writeStringArray(*valArray);
}

template <std::ranges::sized_range R>
void SaveSerializer::writeClassObjectArray(const R& valArray)
{
    openArray(std::ranges::size(valArray));
    for (const auto& element : valArray) writeClassObject(element);
    closeArray();
}

template <std::ranges::sized_range R>
void SaveSerializer::writeClassObjectArray(const R* valArray)
{
    if (valArray == nullptr) return writeNull();
    writeClassObjectArray(*valArray);
}

template <std::ranges::sized_range R>
void SaveSerializer::writeClassObjectArray(const std::optional<R>& valArray)
{
    if (!valArray) return writeNull();
    writeClassObjectArray(*valArray);
}
