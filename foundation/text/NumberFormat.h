#pragma once
// NumberFormat — a number turned into text by a format string, in the
// invariant culture. It is the number half of the composite formatter.
//
// Standard formats are one letter and an optional precision (0..99):
//   D  integers only: at least `precision` digits, zero padded ("{0:D2}": 7 -> "07")
//   X  integers only: hexadecimal (x lower case), two's complement of the
//      type's width for negatives, at least `precision` digits
//   F  fixed point with `precision` decimals (default 2)
//   N  like F with ',' between groups of three integer digits
//   G  general: all digits of an integer, 7 significant digits of a float,
//      15 of a double, or `precision` significant digits
//   R  floats and doubles only: the round-trip form
// Anything else that looks like a standard format (a letter and digits) is a
// FormatException; any other text is a custom pattern:
//   0 and # digit placeholders ('0' always shows a digit, '#' only a
//   significant one), '.' the decimal point, ',' between placeholders turns
//   on grouping and right before the point divides by 1000, '%' multiplies
//   by 100, up to three ';' sections (positive; negative; zero), '\' escapes
//   the next character, '...' and "..." are literal texts, other characters
//   show as they are. Scientific patterns (an 'E' or 'e' before an exponent
//   placeholder, "0.0E+00") are not offered and are a FormatException.
//
// Rounding: halves go away from zero. F, N and G round the exact binary
// value; custom patterns first take 15 significant digits of a double (7 of
// a float) and round those, so 1.005 shows as "1.01" under "0.00".

#include "foundation/text/FormatArg.h"

#include <string>
#include <string_view>

class NumberFormat {
public:
    // Formats an integer or floating argument; other kinds are an ArgumentException.
    static std::string Apply(const FormatArg& number, std::string_view format);
};
