#pragma once
// engine::FloatText — the text forms of the math types' components.
//
// The vectors, quaternions and colours print through here, so they all agree
// on one format. Supported formats (case-insensitive letter, optional digits):
//   ""  or "G"   shortest text that reads back as the same float
//   "G<n>"       n significant digits
//   "F<n>"       n digits after the point (n defaults to 2)
// Exponents print as "E+07". Ties in the last digit round to even (the
// decimal expansion of a float is exact, so a tie is a true tie). The text
// never depends on the C locale.
// Any other format throws std::invalid_argument naming it.

#include <string>
#include <string_view>

namespace engine {

class FloatText {
public:
    FloatText() = delete;

    static std::string Format(float value, std::string_view format);
};

}  // namespace engine
