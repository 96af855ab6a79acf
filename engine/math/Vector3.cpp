/*
 * Does the heavier 3D vector work, building on the small inline operations of the class. Spherical
 * interpolation hands its turning to Quaternion, while projection onto a plane and signed angles
 * are built from the simpler projection and unsigned angle. Clamped interpolations limit t and
 * then call their unclamped versions.
 */
#include "engine/math/Vector3.h"

#include <cmath>
#include <stdexcept>

#include "engine/math/FloatText.h"
#include "engine/math/HashCode.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"

namespace engine {

float Vector3::operator[](int index) const {
    switch (index) {
        case 0: return x;
        case 1: return y;
        case 2: return z;
        default: throw std::out_of_range("Vector3 index out of range");
    }
}

float& Vector3::operator[](int index) {
    switch (index) {
        case 0: return x;
        case 1: return y;
        case 2: return z;
        default: throw std::out_of_range("Vector3 index out of range");
    }
}


void Vector3::Scale(const Vector3& scale) {
    x *= scale.x;
    y *= scale.y;
    z *= scale.z;
}


Vector3 Vector3::Lerp(const Vector3& a, const Vector3& b, float t) {
    return LerpUnclamped(a, b, Mathf::Clamp01(t));
}

Vector3 Vector3::LerpUnclamped(const Vector3& a, const Vector3& b, float t) {
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
}

Vector3 Vector3::Slerp(const Vector3& a, const Vector3& b, float t) {
    return SlerpUnclamped(a, b, Mathf::Clamp01(t));
}

Vector3 Vector3::SlerpUnclamped(const Vector3& a, const Vector3& b, float t) {
    const float lengthA = a.magnitude();
    const float lengthB = b.magnitude();
    // A vector this short has no dependable direction to turn, and the divisions below need
    // nonzero lengths.
    if (lengthA < kEpsilon || lengthB < kEpsilon) return LerpUnclamped(a, b, t);
    const float cosine = Dot(a, b) / (lengthA * lengthB);
    // Within about a quarter of a degree the cross product is too short to give a reliable axis,
    // and a straight line is nearly the same path. Cosines rounded above 1 leave here as well,
    // before acos.
    if (cosine > 1.0f - kEpsilon) return LerpUnclamped(a, b, t);
    const Vector3 direction = a / lengthA;
    Vector3 axis;
    float angle;
    if (cosine < -1.0f + kEpsilon) {
        // Opposite vectors have a vanishing cross product, so any perpendicular axis serves for
        // the half turn. Crossing with right fails when the direction itself lies along right; up
        // then gives a usable axis.
        axis = Cross(direction, right);
        if (axis.sqrMagnitude() < 1e-6f) axis = Cross(direction, up);
        angle = 180.0f * t;
    } else {
        // The axis may keep its length, since AngleAxis accepts any.
        axis = Cross(a, b);
        angle = std::acos(cosine) * Mathf::Rad2Deg * t;
    }
    // Turning the unit direction keeps angle and length independent. From (2, 0, 0) to (0, 0, 4)
    // at t 0.5, the turn is 45 degrees and the length 3, giving about (2.12, 0, 2.12).
    return (Quaternion::AngleAxis(angle, axis) * direction) * Mathf::LerpUnclamped(lengthA, lengthB, t);
}

Vector3 Vector3::MoveTowards(const Vector3& current, const Vector3& target, float maxDistanceDelta) {
    const Vector3 delta = target - current;
    const float sqrDistance = delta.sqrMagnitude();
    // Returning the target itself on the last step makes arrival exact, with no overshoot or
    // rounding remainder.
    if (sqrDistance == 0.0f || (maxDistanceDelta >= 0.0f && sqrDistance <= maxDistanceDelta * maxDistanceDelta)) {
        return target;
    }
    return current + delta / std::sqrt(sqrDistance) * maxDistanceDelta;
}

float Vector3::Angle(const Vector3& from, const Vector3& to) {
    const float denominator = std::sqrt(from.sqrMagnitude() * to.sqrMagnitude());
    if (denominator < kEpsilonNormalSqrt) return 0.0f;
    // Without the clamp, rounding on parallel vectors could hand acos a value outside its domain.
    const float cosine = Mathf::Clamp(Dot(from, to) / denominator, -1.0f, 1.0f);
    return std::acos(cosine) * Mathf::Rad2Deg;
}

float Vector3::SignedAngle(const Vector3& from, const Vector3& to, const Vector3& axis) {
    // Reversing the axis flips the sign, but its length has no effect on the angle. From forward
    // to right about up, the cross product is up, so the result is +90.
    return Angle(from, to) * Mathf::Sign(Dot(axis, Cross(from, to)));
}

Vector3 Vector3::Project(const Vector3& vector, const Vector3& onNormal) {
    const float sqrLength = onNormal.sqrMagnitude();
    if (sqrLength < Mathf::Epsilon) return zero;
    // Dividing by the squared length lets onNormal have any usable length: (3, 4, 0) onto (2, 0,
    // 0) scales it by 6 / 4 and gives (3, 0, 0).
    return onNormal * (Dot(vector, onNormal) / sqrLength);
}

Vector3 Vector3::ProjectOnPlane(const Vector3& vector, const Vector3& planeNormal) {
    // A zero normal projects to zero, so the vector comes back unchanged.
    return vector - Project(vector, planeNormal);
}

Vector3 Vector3::Reflect(const Vector3& inDirection, const Vector3& inNormal) {
    // This relies on a unit normal; a longer one would overshoot the mirrored direction.
    return inDirection - 2.0f * Dot(inNormal, inDirection) * inNormal;
}


Vector3 Vector3::ClampMagnitude(const Vector3& vector, float maxLength) {
    const float sqrLength = vector.sqrMagnitude();
    // Comparing squares spares the square root for vectors already within the limit.
    if (sqrLength > maxLength * maxLength) {
        return vector / std::sqrt(sqrLength) * maxLength;
    }
    return vector;
}

Vector3 Vector3::Min(const Vector3& a, const Vector3& b) {
    return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y), Mathf::Min(a.z, b.z)};
}

Vector3 Vector3::Max(const Vector3& a, const Vector3& b) {
    return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y), Mathf::Max(a.z, b.z)};
}

bool Vector3::Equals(const Vector3& other) const { return x == other.x && y == other.y && z == other.z; }

int32_t Vector3::GetHashCode() const {
    // The differing shifts give each component its own bit alignment, so the same values in
    // another order tend to hash differently.
    return HashCode::OfFloat(x) ^ HashCode::ShiftLeft(HashCode::OfFloat(y), 2) ^ (HashCode::OfFloat(z) >> 2);
}

std::string Vector3::ToString() const { return ToString("F2"); }

std::string Vector3::ToString(std::string_view format) const {
    return "(" + FloatText::Format(x, format) + ", " + FloatText::Format(y, format) + ", " +
           FloatText::Format(z, format) + ")";
}

}  // namespace engine
