#pragma once
// SaveSerializerConstant — the constants of the save text, shared by its
// writer (SaveSerializer) and reader (SaveDeserializer).
//
// The save text is a flat run of comma-separated tokens without names or
// type tags: "nil" for null, "1"/"0" for booleans, bare decimal numbers,
// double-quoted strings with backslash escapes, records in braces, and
// arrays as their element count followed by the elements in brackets:
//     {5,"ab\"c",nil,1,[3,3,1,2],{7},[0]}
// Lengths and positions count UTF-16 units. Stored dates are whole seconds
// since 2000-01-01 00:00 local time.

#include "engine/core/time/DateTime.h"

#include <cstdint>
#include <string_view>

class SaveSerializerConstant {
public:
    static constexpr char16_t FIELD_SEP = u',';           // between two values of one level
    static constexpr char16_t CLASS_OBJECT_START = u'{';  // opens a record
    static constexpr char16_t CLASS_OBJECT_END = u'}';    // closes a record
    static constexpr char16_t ARRAY_START = u'[';         // opens an array or list
    static constexpr char16_t ARRAY_END = u']';           // closes an array or list
    static constexpr char16_t STRING_START = u'"';        // opens a string or character
    static constexpr char16_t STRING_END = u'"';          // closes a string or character
    static constexpr char16_t STRING_ESCAPE = u'\\';      // announces an escape letter inside a string
    static constexpr std::string_view NULL_MARK = "nil";  // a null string, record, array or list
    static constexpr std::string_view TRUE_MARK = "1";    // true
    static constexpr std::string_view FALSE_MARK = "0";   // false

    // The zero of every stored date, 2000-01-01 00:00:00 local time, and
    // its ticks (100 ns units since 0001-01-01 00:00).
    static constexpr int64_t SAVE_ZERO_DATE_TICKS = 630822816000000000LL;
    static inline const engine::DateTime SAVE_ZERO_DATE{SAVE_ZERO_DATE_TICKS, engine::DateTimeKind::Local};

    // The characters that end a bare token.
    static constexpr char16_t tokenEndCharsetA[7] = {u' ', u'\t', u'\n', u'\r', u',', u'}', u']'};
    static constexpr std::u16string_view tokenEndCharsetS{tokenEndCharsetA, 7};
    // The characters written escaped inside strings, and their escape letters by position.
    static constexpr char16_t charNeedEscapeCharsetA[6] = {u'\\', u'"', u'\0', u'\t', u'\n', u'\r'};
    static constexpr std::u16string_view charNeedEscapeCharsetS{charNeedEscapeCharsetA, 6};
    static constexpr std::u16string_view escapedNextCharsetS = u"\\\"0tnr";

    static constexpr bool IsTokenEnd(char32_t c)
    {
        return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u',' || c == u'}' || c == u']';
    }
    static constexpr bool IsWhitespace(char32_t c) { return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r'; }

protected:
    SaveSerializerConstant() = default;
};
