/*
 * Does the 2D vector arithmetic that is not inline: measuring, interpolating, stepping, angles,
 * hashing and text. Most functions are pure and return new values, while the setters, Normalize()
 * and the compound operators change the vector in place. Lengths are compared as squares where
 * possible, so a square root is taken only once a real length is needed.
 */
#include "engine/math/Vector2.h"

#include <cmath>
#include <stdexcept>

#include "engine/math/FloatText.h"
#include "engine/math/HashCode.h"
#include "engine/math/Mathf.h"

namespace engine {

float Vector2::operator[](int index) const {
    switch (index) {
        case 0: return x;
        case 1: return y;
        default: throw std::out_of_range("Vector2 index out of range");
    }
}

float& Vector2::operator[](int index) {
    switch (index) {
        case 0: return x;
        case 1: return y;
        default: throw std::out_of_range("Vector2 index out of range");
    }
}

void Vector2::Set(float newX, float newY) {
    x = newX;
    y = newY;
}

float Vector2::magnitude() const { return std::sqrt(x * x + y * y); }
float Vector2::sqrMagnitude() const { return x * x + y * y; }

Vector2 Vector2::normalized() const {
    Vector2 v = *this;
    v.Normalize();
    return v;
}

void Vector2::Normalize() {
    const float length = magnitude();
    // Very short vectors become zero instead of having their rounding noise blown up to unit
    // length. A NaN length fails the comparison too and also gives zero.
    if (length > kEpsilon) {
        *this /= length;
    } else {
        *this = zero;
    }
}

void Vector2::Scale(const Vector2& scale) {
    x *= scale.x;
    y *= scale.y;
}

float Vector2::Dot(const Vector2& a, const Vector2& b) { return a.x * b.x + a.y * b.y; }
float Vector2::Distance(const Vector2& a, const Vector2& b) { return (a - b).magnitude(); }
float Vector2::SqrMagnitude(const Vector2& a) { return a.sqrMagnitude(); }

Vector2 Vector2::Lerp(const Vector2& a, const Vector2& b, float t) {
    return LerpUnclamped(a, b, Mathf::Clamp01(t));
}

Vector2 Vector2::LerpUnclamped(const Vector2& a, const Vector2& b, float t) {
    // Values of t outside 0 to 1 extrapolate: from 2 to 6, t 1.5 gives 8.
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
}

Vector2 Vector2::MoveTowards(const Vector2& current, const Vector2& target, float maxDistanceDelta) {
    const Vector2 delta = target - current;
    const float sqrDistance = delta.sqrMagnitude();
    // The zero test also guards the division below. The sign test is needed because squaring would
    // hide a negative delta, which skips arrival and moves away from the target. From (0, 0) to
    // (3, 4) with delta 2, 25 exceeds 4, so the result is (1.2, 1.6).
    if (sqrDistance == 0.0f || (maxDistanceDelta >= 0.0f && sqrDistance <= maxDistanceDelta * maxDistanceDelta)) {
        return target;
    }
    return current + delta / std::sqrt(sqrDistance) * maxDistanceDelta;
}

float Vector2::Angle(const Vector2& from, const Vector2& to) {
    const float denominator = std::sqrt(from.sqrMagnitude() * to.sqrMagnitude());
    if (denominator < kEpsilonNormalSqrt) return 0.0f;
    // Rounding can push the quotient slightly past 1 in size, where acos would return NaN.
    const float cosine = Mathf::Clamp(Dot(from, to) / denominator, -1.0f, 1.0f);
    return std::acos(cosine) * Mathf::Rad2Deg;
}

float Vector2::SignedAngle(const Vector2& from, const Vector2& to) {
    // The sign comes from the z part of the cross product: from (1, 0) to (0, 1) it is 1, giving
    // +90.
    return Angle(from, to) * Mathf::Sign(from.x * to.y - from.y * to.x);
}

Vector2 Vector2::Reflect(const Vector2& inDirection, const Vector2& inNormal) {
    // The normal must have unit length for a true mirror image. (1, -1) against (0, 1) has dot -1
    // and becomes (1, 1).
    return inDirection - 2.0f * Dot(inNormal, inDirection) * inNormal;
}

Vector2 Vector2::Perpendicular(const Vector2& inDirection) { return {-inDirection.y, inDirection.x}; }

Vector2 Vector2::ClampMagnitude(const Vector2& vector, float maxLength) {
    const float sqrLength = vector.sqrMagnitude();
    // Passing this strict test means the squared length is above zero, so the division is well
    // defined.
    if (sqrLength > maxLength * maxLength) {
        return vector / std::sqrt(sqrLength) * maxLength;
    }
    return vector;
}

Vector2 Vector2::Min(const Vector2& a, const Vector2& b) { return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y)}; }
Vector2 Vector2::Max(const Vector2& a, const Vector2& b) { return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y)}; }

// A vector holding NaN does not equal even itself here.
bool Vector2::Equals(const Vector2& other) const { return x == other.x && y == other.y; }

int32_t Vector2::GetHashCode() const {
    // Shifting y makes the hash depend on component order, so swapped components do not simply
    // cancel out to the same value.
    return HashCode::OfFloat(x) ^ HashCode::ShiftLeft(HashCode::OfFloat(y), 2);
}

std::string Vector2::ToString() const { return ToString("F2"); }

std::string Vector2::ToString(std::string_view format) const {
    return "(" + FloatText::Format(x, format) + ", " + FloatText::Format(y, format) + ")";
}

// The free operator finishes its result before the assignment, so v -= v works although b refers
// to the vector being changed.
Vector2& Vector2::operator+=(const Vector2& b) { return *this = *this + b; }
Vector2& Vector2::operator-=(const Vector2& b) { return *this = *this - b; }
Vector2& Vector2::operator*=(float d) { return *this = *this * d; }
Vector2& Vector2::operator/=(float d) { return *this = *this / d; }

}  // namespace engine
