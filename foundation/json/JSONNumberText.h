#pragma once
// JSONNumberText — the number tokens of JSON text.
//
// A bare token of the reader is a 32-bit integer when it is an optional sign
// and decimal digits whose value fits, else a 32-bit float when it is an
// optional sign, digits with an optional decimal point and an optional
// exponent; '.' is the decimal point whatever the machine's locale. Nothing
// else is a number: no white space, no "NaN" or "Infinity", no groups. (The
// general number readers of NumberText are more forgiving, which would widen
// what the JSON reader accepts.) Writing goes through NumberText.

#include <cstdint>
#include <string_view>

class JSONNumberText {
public:
    // An optional sign and one or more decimal digits whose value fits 32
    // bits; leading zeros are allowed. Nothing else is accepted.
    static bool TryParseInt32(std::string_view text, std::int32_t& value);

    // An optional sign, digits with an optional decimal point (at least one
    // digit in all), and an optional exponent ('e' or 'E', optional sign,
    // digits). The result is the nearest float; a value beyond the float
    // range becomes an infinity of its sign and one below it a zero.
    static bool TryParseSingle(std::string_view text, float& value);

    // Whether the text is a number token of the reader: the form
    // TryParseSingle accepts (which holds every TryParseInt32 form). The
    // printers write a number's token only when it is one.
    static bool IsNumberToken(std::string_view text);

    // Truncates toward zero into 32 bits; values beyond the range saturate
    // at its ends and NaN gives 0 (a plain cast would be undefined there).
    static std::int32_t TruncateToInt32(double value);
};
