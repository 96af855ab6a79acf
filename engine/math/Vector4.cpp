/*
 * Implements length, interpolation, projection, comparison, hashing and text for a vector of four
 * floats. Lengths and the approximate comparison go through sqrMagnitude(), so the square root is
 * taken only where a true length is needed. The in-place forms compute a whole new value and then
 * assign it, which lets a vector be its own operand.
 */
#include "engine/math/Vector4.h"

#include <cmath>
#include <stdexcept>

#include "engine/math/FloatText.h"
#include "engine/math/HashCode.h"
#include "engine/math/Mathf.h"

namespace engine {

float Vector4::operator[](int index) const {
    switch (index) {
        case 0: return x;
        case 1: return y;
        case 2: return z;
        case 3: return w;
        default: throw std::out_of_range("Vector4 index out of range");
    }
}

float& Vector4::operator[](int index) {
    switch (index) {
        case 0: return x;
        case 1: return y;
        case 2: return z;
        case 3: return w;
        default: throw std::out_of_range("Vector4 index out of range");
    }
}

void Vector4::Set(float newX, float newY, float newZ, float newW) {
    x = newX;
    y = newY;
    z = newZ;
    w = newW;
}

float Vector4::magnitude() const { return std::sqrt(sqrMagnitude()); }
float Vector4::sqrMagnitude() const { return x * x + y * y + z * z + w * w; }

Vector4 Vector4::normalized() const {
    Vector4 v = *this;
    v.Normalize();
    return v;
}

void Vector4::Normalize() {
    const float length = magnitude();
    // A NaN length fails this test as well, so it gives zero instead of NaN components.
    if (length > kEpsilon) {
        *this /= length;
    } else {
        *this = zero;
    }
}

void Vector4::Scale(const Vector4& scale) { *this = Scale(*this, scale); }

float Vector4::Dot(const Vector4& a, const Vector4& b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
float Vector4::Distance(const Vector4& a, const Vector4& b) { return (a - b).magnitude(); }
float Vector4::SqrMagnitude(const Vector4& a) { return a.sqrMagnitude(); }

Vector4 Vector4::Lerp(const Vector4& a, const Vector4& b, float t) {
    return LerpUnclamped(a, b, Mathf::Clamp01(t));
}

Vector4 Vector4::LerpUnclamped(const Vector4& a, const Vector4& b, float t) {
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t};
}

Vector4 Vector4::MoveTowards(const Vector4& current, const Vector4& target, float maxDistanceDelta) {
    const Vector4 delta = target - current;
    const float sqrDistance = delta.sqrMagnitude();
    // Comparing squares puts off the root until a step is really taken. The zero test stands apart
    // because a negative step skips the second test and would then divide by zero. At distance 5,
    // a step of 2 moves 2 along the line, 6 returns the target, and -2 moves 2 away from it.
    if (sqrDistance == 0.0f || (maxDistanceDelta >= 0.0f && sqrDistance <= maxDistanceDelta * maxDistanceDelta)) {
        return target;
    }
    return current + delta / std::sqrt(sqrDistance) * maxDistanceDelta;
}

Vector4 Vector4::Project(const Vector4& a, const Vector4& b) {
    const float sqrLength = b.sqrMagnitude();
    // A b of almost no length has no usable direction and would divide by about zero. Otherwise a
    // = (3, 4, 0, 0) on b = (2, 0, 0, 0) gives b * (6 / 4) = (3, 0, 0, 0).
    if (sqrLength < Mathf::Epsilon) return zero;
    return b * (Dot(a, b) / sqrLength);
}

Vector4 Vector4::Scale(const Vector4& a, const Vector4& b) { return {a.x * b.x, a.y * b.y, a.z * b.z, a.w * b.w}; }

Vector4 Vector4::Min(const Vector4& a, const Vector4& b) {
    return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y), Mathf::Min(a.z, b.z), Mathf::Min(a.w, b.w)};
}

Vector4 Vector4::Max(const Vector4& a, const Vector4& b) {
    return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y), Mathf::Max(a.z, b.z), Mathf::Max(a.w, b.w)};
}

bool Vector4::Equals(const Vector4& other) const {
    return x == other.x && y == other.y && z == other.z && w == other.w;
}

int32_t Vector4::GetHashCode() const {
    // The components are shifted by different amounts before the XOR; without that, four equal
    // components would cancel to 0 whatever their value.
    return HashCode::OfFloat(x) ^ HashCode::ShiftLeft(HashCode::OfFloat(y), 2) ^ (HashCode::OfFloat(z) >> 2) ^
           (HashCode::OfFloat(w) >> 1);
}

std::string Vector4::ToString() const { return ToString("F2"); }

std::string Vector4::ToString(std::string_view format) const {
    return "(" + FloatText::Format(x, format) + ", " + FloatText::Format(y, format) + ", " +
           FloatText::Format(z, format) + ", " + FloatText::Format(w, format) + ")";
}

Vector4& Vector4::operator+=(const Vector4& b) { return *this = *this + b; }
Vector4& Vector4::operator-=(const Vector4& b) { return *this = *this - b; }
Vector4& Vector4::operator*=(float d) { return *this = *this * d; }
Vector4& Vector4::operator/=(float d) { return *this = *this / d; }

bool operator==(const Vector4& a, const Vector4& b) {
    // One component off by 5e-6 gives 2.5e-11, below 1e-10, so the vectors count as equal; off by
    // 2e-5 gives 4e-10 and they do not. A NaN component makes this false.
    return (a - b).sqrMagnitude() < Vector4::kEpsilon * Vector4::kEpsilon;
}

bool operator!=(const Vector4& a, const Vector4& b) { return !(a == b); }

}  // namespace engine
