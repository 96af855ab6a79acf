/*
 * Implements channel access, blending, comparison and printing for float colours. Hashing and
 * approximate equality are handed to Vector4 by conversion, and number formatting to FloatText.
 * Blending does not limit the channels themselves; Lerp limits only t before calling
 * LerpUnclamped.
 */
#include "engine/math/Color.h"

#include <stdexcept>

#include "engine/math/FloatText.h"
#include "engine/math/Mathf.h"

namespace engine {

float Color::operator[](int index) const {
    switch (index) {
        case 0: return r;
        case 1: return g;
        case 2: return b;
        case 3: return a;
        default: throw std::out_of_range("Color index out of range");
    }
}

float& Color::operator[](int index) {
    switch (index) {
        case 0: return r;
        case 1: return g;
        case 2: return b;
        case 3: return a;
        default: throw std::out_of_range("Color index out of range");
    }
}

// The weights add up to 1, so a colour with three equal channels keeps its value; alpha plays no
// part.
float Color::grayscale() const { return 0.299f * r + 0.587f * g + 0.114f * b; }
float Color::maxColorComponent() const { return Mathf::Max({r, g, b}); }

Color Color::Lerp(const Color& from, const Color& to, float t) { return LerpUnclamped(from, to, Mathf::Clamp01(t)); }

Color Color::LerpUnclamped(const Color& from, const Color& to, float t) {
    // A t outside [0, 1] extrapolates: from 0.2 to 0.6 with t = 1.5 gives 0.2 + 0.4 * 1.5 = 0.8.
    return {from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t, from.b + (to.b - from.b) * t,
            from.a + (to.a - from.a) * t};
}

bool Color::Equals(const Color& other) const {
    return r == other.r && g == other.g && b == other.b && a == other.a;
}

// Pair this hash with Equals, not with ==, which also accepts colours whose bits differ slightly.
int32_t Color::GetHashCode() const { return static_cast<Vector4>(*this).GetHashCode(); }

std::string Color::ToString() const { return ToString("F3"); }

std::string Color::ToString(std::string_view format) const {
    return "RGBA(" + FloatText::Format(r, format) + ", " + FloatText::Format(g, format) + ", " +
           FloatText::Format(b, format) + ", " + FloatText::Format(a, format) + ")";
}

// Channels 0.000005 apart in one place have a squared distance of 2.5e-11, so they match here but
// not in Equals.
bool operator==(const Color& x, const Color& y) { return static_cast<Vector4>(x) == static_cast<Vector4>(y); }
bool operator!=(const Color& x, const Color& y) { return !(x == y); }

}  // namespace engine
