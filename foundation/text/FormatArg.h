#pragma once
// FormatArg — one argument of a composite format, as the formatter sees it.
//
// It records the argument's kind and, for integers, the width of the source
// type, because hexadecimal output of a negative number shows the two's
// complement of that width ((-1) as a 32-bit int is FFFFFFFF). Text is held
// by view: an argument lives only for the formatting call it is made for.
// An enumeration registered with reflection keeps its type, so that it
// prints by value name ("Rare", "Fire, Ice"); one without a registration
// prints as its number.

#include "engine/core/reflect/Reflection.h"

#include <concepts>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

class FormatArg {
public:
    enum class Kind { Null, Bool, Signed, Unsigned, Float, Double, Text, Char, Enum };

    Kind kind = Kind::Null;  // which of the fields below holds the value
    int64_t signedValue = 0;     // Signed
    uint64_t unsignedValue = 0;  // Unsigned
    double doubleValue = 0;      // Float (widened exactly) and Double
    bool boolValue = false;      // Bool
    char16_t charValue = 0;      // Char
    std::string_view text;       // Text
    int bits = 0;                // width of the integer type, for hexadecimal
    const engine::Type* enumType = nullptr;  // Enum: the registered enumeration (value in signed/unsignedValue)
    bool enumUnsigned = false;               // Enum: the underlying type is unsigned

    FormatArg() = default;
    FormatArg(std::nullptr_t) {}
    FormatArg(bool value) : kind(Kind::Bool), boolValue(value) {}
    template <std::integral T>
        requires(!std::same_as<T, bool> && !std::same_as<T, char> && !std::same_as<T, char16_t> &&
                 !std::same_as<T, char32_t> && !std::same_as<T, wchar_t> && !std::same_as<T, char8_t>)
    FormatArg(T value) : bits(static_cast<int>(sizeof(T) * 8))
    {
        if constexpr (std::signed_integral<T>) {
            kind = Kind::Signed;
            signedValue = value;
        } else {
            kind = Kind::Unsigned;
            unsignedValue = value;
        }
    }
    template <class E>
        requires std::is_enum_v<E>
    FormatArg(E value) : FormatArg(static_cast<std::underlying_type_t<E>>(value))
    {
        if constexpr (engine::detail::HasEnumReflect<E>) {
            enumUnsigned = kind == Kind::Unsigned;
            if (enumUnsigned) signedValue = static_cast<int64_t>(unsignedValue);
            kind = Kind::Enum;
            enumType = engine::TypeOf<E>();
        }
    }
    FormatArg(float value) : kind(Kind::Float), doubleValue(value) {}
    FormatArg(double value) : kind(Kind::Double), doubleValue(value) {}
    FormatArg(char16_t value) : kind(Kind::Char), charValue(value) {}
    FormatArg(char value) : kind(Kind::Char), charValue(static_cast<unsigned char>(value)) {}  // ASCII
    FormatArg(const char* value) : kind(value ? Kind::Text : Kind::Null), text(value ? value : "") {}
    FormatArg(std::string_view value) : kind(Kind::Text), text(value) {}
    FormatArg(const std::string& value) : kind(Kind::Text), text(value) {}
    FormatArg(const std::optional<std::string>& value)
        : kind(value ? Kind::Text : Kind::Null), text(value ? std::string_view(*value) : std::string_view()) {}

    bool IsInteger() const { return kind == Kind::Signed || kind == Kind::Unsigned; }
    bool IsFloating() const { return kind == Kind::Float || kind == Kind::Double; }
};
