#pragma once
// engine::Color — a linear RGBA colour of floats, each channel nominally in [0, 1].
//
// Equality (== and !=) is approximate, as for Vector4 (the square of the
// distance below 1e-10); Equals() is exact. Converts to and from Vector4
// (r, g, b, a as x, y, z, w) and to and from Color32 (see Color32.h).

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/math/Vector4.h"

namespace engine {

class Color {
public:
    float r = 0.0f;  // red channel
    float g = 0.0f;  // green channel
    float b = 0.0f;  // blue channel
    float a = 0.0f;  // alpha (opacity) channel

    static const Color red;
    static const Color green;
    static const Color blue;
    static const Color white;
    static const Color black;
    static const Color yellow;   // (1, 0.92, 0.016, 1)
    static const Color cyan;
    static const Color magenta;
    static const Color gray;     // (0.5, 0.5, 0.5, 1)
    static const Color grey;     // the same as gray
    static const Color clear;    // transparent black

    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_) : r(r_), g(g_), b(b_), a(a_) {}
    // An opaque colour.
    constexpr Color(float r_, float g_, float b_) : r(r_), g(g_), b(b_), a(1.0f) {}
    constexpr Color(const Vector4& v) : r(v.x), g(v.y), b(v.z), a(v.w) {}
    constexpr operator Vector4() const { return {r, g, b, a}; }

    // Channel by index 0..3 (r, g, b, a); any other index throws std::out_of_range.
    float operator[](int index) const;
    float& operator[](int index);

    // Perceived brightness: 0.299 r + 0.587 g + 0.114 b.
    float grayscale() const;
    // The largest of r, g and b.
    float maxColorComponent() const;

    // a + (b - a) * t per channel, t clamped to [0, 1].
    static Color Lerp(const Color& from, const Color& to, float t);
    static Color LerpUnclamped(const Color& from, const Color& to, float t);

    // Exact comparison, consistent with GetHashCode().
    bool Equals(const Color& other) const;
    int32_t GetHashCode() const;
    // "RGBA(r, g, b, a)" with three decimals.
    std::string ToString() const;
    // "RGBA(r, g, b, a)" with each channel in the given number format (see FloatText).
    std::string ToString(std::string_view format) const;
};

inline constexpr Color Color::red{1.0f, 0.0f, 0.0f, 1.0f};
inline constexpr Color Color::green{0.0f, 1.0f, 0.0f, 1.0f};
inline constexpr Color Color::blue{0.0f, 0.0f, 1.0f, 1.0f};
inline constexpr Color Color::white{1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr Color Color::black{0.0f, 0.0f, 0.0f, 1.0f};
inline constexpr Color Color::yellow{1.0f, 0.921568632f, 0.0156862754f, 1.0f};
inline constexpr Color Color::cyan{0.0f, 1.0f, 1.0f, 1.0f};
inline constexpr Color Color::magenta{1.0f, 0.0f, 1.0f, 1.0f};
inline constexpr Color Color::gray{0.5f, 0.5f, 0.5f, 1.0f};
inline constexpr Color Color::grey{0.5f, 0.5f, 0.5f, 1.0f};
inline constexpr Color Color::clear{0.0f, 0.0f, 0.0f, 0.0f};

constexpr Color operator+(const Color& x, const Color& y) { return {x.r + y.r, x.g + y.g, x.b + y.b, x.a + y.a}; }
constexpr Color operator-(const Color& x, const Color& y) { return {x.r - y.r, x.g - y.g, x.b - y.b, x.a - y.a}; }
constexpr Color operator*(const Color& x, const Color& y) { return {x.r * y.r, x.g * y.g, x.b * y.b, x.a * y.a}; }
constexpr Color operator*(const Color& x, float d) { return {x.r * d, x.g * d, x.b * d, x.a * d}; }
constexpr Color operator*(float d, const Color& x) { return {x.r * d, x.g * d, x.b * d, x.a * d}; }
constexpr Color operator/(const Color& x, float d) { return {x.r / d, x.g / d, x.b / d, x.a / d}; }
bool operator==(const Color& x, const Color& y);
bool operator!=(const Color& x, const Color& y);

}  // namespace engine
