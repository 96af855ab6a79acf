#pragma once
// NumberText — culture-invariant number texts: '.' as the decimal point, a
// leading '-' for negatives, no digit grouping unless a format asks for it.
//
// Writing: integers in plain decimal; floats in the general format with 7
// significant digits ("G7"), doubles with 15 ("G15"); the round-trip forms
// use 7 (float) or 15 (double) digits when that text reads back as the same
// value, else 9 or 17, which always do. The general format is fixed notation
// unless the decimal exponent is -5 or lower, or not below the digit count;
// then scientific with 'E', a sign and at least two exponent digits
// (0.0001, 1E-05, 1.234568E+07). Trailing zeros after the point are dropped.
// Ties round away from zero on the exact binary value. A value that rounds
// to zero prints "0" without a sign. Non-finite values print "NaN",
// "Infinity" and "-Infinity".
//
// Reading: integers take optional white space (space, TAB, LF, VT, FF, CR)
// around an optional sign and decimal digits; floats also take a decimal
// point, an exponent, and (where asked) ',' group separators in the integer
// part, plus "NaN" and "Infinity" in any letter case. Malformed text is a
// FormatException; a value outside the type's range an OverflowException.

#include "engine/core/errors/Exceptions.h"

#include <charconv>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <type_traits>

class NumberText {
public:
    static std::string FormatInteger(int64_t value);
    static std::string FormatUnsigned(uint64_t value);
    static void AppendInteger(std::string& out, int64_t value);
    static void AppendUnsigned(std::string& out, uint64_t value);

    static std::string FormatFloat(float value);             // "G7"
    static std::string FormatFloatRoundTrip(float value);    // 7 digits when exact on reading back, else 9
    static std::string FormatDouble(double value);           // "G15"
    static std::string FormatDoubleRoundTrip(double value);  // 15 digits when exact on reading back, else 17

    // The general format with `significantDigits` (1 or more) digits.
    static std::string FormatGeneral(double value, int significantDigits);
    // Fixed-point with exactly `decimals` digits after the point.
    static std::string FormatFixed(double value, int decimals);

    // Integer parsing. Try-forms give false on malformed text or overflow.
    template <class T>
    static bool TryParseInteger(std::string_view text, T& result);
    template <class T>
    static T ParseInteger(std::string_view text);

    // Floating-point parsing; allowThousands admits ',' group separators.
    static bool TryParseDouble(std::string_view text, double& result, bool allowThousands = false);
    static bool TryParseFloat(std::string_view text, float& result, bool allowThousands = false);
    static double ParseDouble(std::string_view text, bool allowThousands = false);
    static float ParseFloat(std::string_view text, bool allowThousands = false);

    // The white space number texts may carry around them.
    static bool IsNumberWhite(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

private:
    enum class ParseStatus { Ok, Malformed, Overflow };

    // Validates sign and digits; on success gives the magnitude (saturating).
    static ParseStatus ParseIntegerParts(std::string_view text, bool& negative, uint64_t& magnitude);
    static ParseStatus ParseFloating(std::string_view text, bool allowThousands, double& result, bool isFloat);
    [[noreturn]] static void ThrowFor(ParseStatus status);
};

template <class T>
bool NumberText::TryParseInteger(std::string_view text, T& result)
{
    static_assert(std::is_integral_v<T> && !std::is_same_v<T, bool>);
    bool negative = false;
    uint64_t magnitude = 0;
    if (ParseIntegerParts(text, negative, magnitude) != ParseStatus::Ok) return false;
    if constexpr (std::is_signed_v<T>) {
        const uint64_t limit = negative ? uint64_t(std::numeric_limits<T>::max()) + 1 : uint64_t(std::numeric_limits<T>::max());
        if (magnitude > limit) return false;
        result = negative ? static_cast<T>(0 - magnitude) : static_cast<T>(magnitude);
    } else {
        if (negative && magnitude != 0) return false;
        if (magnitude > uint64_t(std::numeric_limits<T>::max())) return false;
        result = static_cast<T>(magnitude);
    }
    return true;
}

template <class T>
T NumberText::ParseInteger(std::string_view text)
{
    bool negative = false;
    uint64_t magnitude = 0;
    const ParseStatus status = ParseIntegerParts(text, negative, magnitude);
    if (status != ParseStatus::Ok) ThrowFor(status);
    T result{};
    if (!TryParseInteger(text, result)) ThrowFor(ParseStatus::Overflow);
    return result;
}
