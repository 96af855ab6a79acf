#pragma once
// JSONNumberText — the culture-invariant number texts of the JSON tree.
//
// JSON numbers are read and written with '.' as the decimal point, a leading
// '-' for negatives and no digit grouping, whatever the machine's locale.
// Floating-point values print in the "general" layout: fixed notation, or
// scientific notation ("1E-05", "1.5E+20") when the decimal exponent is -5 or
// lower or not below the number of significant digits; trailing zeros after
// the point are dropped. Digits come from std::to_chars, so the text is the
// correctly rounded value and never depends on the C locale.

#include <cstdint>
#include <string>
#include <string_view>

class JSONNumberText {
public:
    // Appends the general layout of value with at most `digits` significant
    // digits (1 to 17). NaN and the infinities append "NaN", "Infinity" and
    // "-Infinity"; negative zero appends "0".
    static void AppendGeneral(std::string& out, double value, int digits);

    // The general layout with `digits` significant digits.
    static std::string FormatGeneral(double value, int digits);

    // A 32-bit float with 7 significant digits when that text reads back as
    // the same float, otherwise with 9 (which always reads back).
    static std::string FormatSingleRoundTrip(float value);

    // The plain decimal digits of a 32-bit integer.
    static std::string FormatInt32(std::int32_t value);

    // An optional sign and one or more decimal digits whose value fits 32
    // bits; leading zeros are allowed. Nothing else is accepted.
    static bool TryParseInt32(std::string_view text, std::int32_t& value);

    // An optional sign, digits with an optional decimal point (at least one
    // digit in all), and an optional exponent ('e' or 'E', optional sign,
    // digits). The result is the nearest float; a value beyond the float
    // range becomes an infinity of its sign and one below it a zero.
    static bool TryParseSingle(std::string_view text, float& value);

    // Truncates toward zero into 32 bits; values beyond the range saturate
    // at its ends and NaN gives 0 (a plain cast would be undefined there).
    static std::int32_t TruncateToInt32(double value);
};
