/*
 * Turns a float into text from a format made of a letter and optional digits. Format takes the
 * letter, has Precision parse the digits, deals with NaN and infinities, and passes the rest to
 * std::to_chars, which ignores the locale. Unsupported throws, so it ends whichever path calls it.
 */
#include "engine/math/FloatText.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <stdexcept>

namespace engine {

namespace {

constexpr int kMaxDigits = 99;  // the largest precision a format may name

[[noreturn]] void Unsupported(std::string_view format) {
    throw std::invalid_argument("unsupported number format \"" + std::string(format) + "\"");
}

// The digits after the format letter; -1 when there are none.
int Precision(std::string_view format) {
    if (format.size() <= 1) return -1;
    int digits = 0;
    for (char c : format.substr(1)) {
        // The cast matters because isdigit is undefined for negative char values.
        if (!std::isdigit(static_cast<unsigned char>(c))) Unsupported(format);
        digits = digits * 10 + (c - '0');
        // Tested after each digit, so a long run of digits is refused before the int can overflow.
        if (digits > kMaxDigits) Unsupported(format);
    }
    return digits;
}

std::string Upper(std::string text) {
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

}  // namespace

std::string FloatText::Format(float value, std::string_view format) {
    const char letter = format.empty() ? 'G' : static_cast<char>(std::toupper(static_cast<unsigned char>(format[0])));
    const int precision = Precision(format);
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    // Large enough for the longest fixed text: a sign, 39 integer digits, the point and 99
    // decimals make 140 characters.
    char buffer[192];
    if (letter == 'F') {
        const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed,
                                          precision < 0 ? 2 : precision);
        return std::string(buffer, result.ptr);
    }
    if (letter == 'G') {
        // Without a precision, to_chars picks the shortest text that reads back the same; "G0"
        // takes this route too.
        const auto result =
            precision <= 0
                ? std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general)
                : std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, precision);
        // Only the exponent mark changes: 1234567 as "G3" goes from 1.23e+06 to 1.23E+06.
        return Upper(std::string(buffer, result.ptr));
    }
    Unsupported(format);
}

}  // namespace engine
