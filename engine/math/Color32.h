#pragma once
// engine::Color32 — an RGBA colour of bytes (0..255 per channel).
//
// From Color: each channel clamped to [0, 1], scaled by 255 and rounded to
// the nearest integer, halves to even. To Color: each channel divided by 255.
// Lerp truncates towards zero, as byte colour blending does.

#include <cstdint>
#include <string>

#include "engine/math/Color.h"

namespace engine {

class Color32 {
public:
    uint8_t r = 0;  // red channel
    uint8_t g = 0;  // green channel
    uint8_t b = 0;  // blue channel
    uint8_t a = 0;  // alpha (opacity) channel

    constexpr Color32() = default;
    constexpr Color32(uint8_t r_, uint8_t g_, uint8_t b_, uint8_t a_) : r(r_), g(g_), b(b_), a(a_) {}
    Color32(const Color& c);
    operator Color() const;

    // Channel by index 0..3 (r, g, b, a); any other index throws std::out_of_range.
    uint8_t operator[](int index) const;
    uint8_t& operator[](int index);

    // Per channel, t clamped to [0, 1], the result truncated.
    static Color32 Lerp(const Color32& from, const Color32& to, float t);
    static Color32 LerpUnclamped(const Color32& from, const Color32& to, float t);

    // "RGBA(r, g, b, a)" in decimal.
    std::string ToString() const;
};

constexpr bool operator==(const Color32& x, const Color32& y) {
    return x.r == y.r && x.g == y.g && x.b == y.b && x.a == y.a;
}
constexpr bool operator!=(const Color32& x, const Color32& y) { return !(x == y); }

}  // namespace engine
