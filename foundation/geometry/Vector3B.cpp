/*
 * Ground-plane arithmetic on 3D vectors: the horizontal functions measure, compare, turn and scale
 * by x and z, while Abs and LE work on all three coordinates. Directions become headings in
 * degrees through Atan2, and EulerYVector and EulerYQuaternion lead back from a heading to a
 * direction or rotation. Nothing is stored between calls, so they can come in any order.
 */
#include "foundation/geometry/Vector3B.h"

#include <cmath>

namespace {

constexpr float kDegToRad = 0.017453292f;  // degrees -> radians, as the stored headings were made
constexpr float kRadToDeg = 57.29578f;     // radians -> degrees

// atan2 in double on float inputs, rounded to float: the library call the
// headings have always come from.
float Atan2(float y, float x) { return static_cast<float>(std::atan2(static_cast<double>(y), static_cast<double>(x))); }
float Sin(float r) { return static_cast<float>(std::sin(static_cast<double>(r))); }
float Cos(float r) { return static_cast<float>(std::cos(static_cast<double>(r))); }

}  // namespace

using engine::Quaternion;
using engine::Vector3;

float Vector3B::HSqrMagnitude(const Vector3& d) { return d.x * d.x + d.z * d.z; }

float Vector3B::HSqrDistance(const Vector3& a, const Vector3& b) {
    const float dx = b.x - a.x;
    const float dz = b.z - a.z;
    return dx * dx + dz * dz;
}

float Vector3B::HMagnitude(const Vector3& d) { return std::sqrt(HSqrMagnitude(d)); }
float Vector3B::HDistance(const Vector3& a, const Vector3& b) { return std::sqrt(HSqrDistance(a, b)); }

Vector3 Vector3B::HDifference(const Vector3& a, const Vector3& b) { return {a.x - b.x, 0.0f, a.z - b.z}; }

bool Vector3B::HEquals(const Vector3& a, const Vector3& b) { return a.x == b.x && a.z == b.z; }

// x goes first, so the angle is measured from +z: (1, 0, 0) gives 90 and (-1, 0, 0) gives -90.
// Results stay within about -180 to 180 and are not wrapped to 0..360.
float Vector3B::EulerY(const Vector3& d) { return Atan2(d.x, d.z) * kRadToDeg; }

float Vector3B::EulerY(const Vector3& a, const Vector3& b) { return Atan2(b.x - a.x, b.z - a.z) * kRadToDeg; }

float Vector3B::EulerY(const Vector3& d, float curEulerY, float minMagnitude) {
    // Comparing squares saves a root but drops the sign of minMagnitude. With 0, a zero vector
    // still keeps curEulerY.
    if (HSqrMagnitude(d) <= minMagnitude * minMagnitude) return curEulerY;
    return EulerY(d);
}

float Vector3B::EulerY(const Vector3& a, const Vector3& b, float curEulerY, float minMagnitude) {
    return EulerY(b - a, curEulerY, minMagnitude);
}

Vector3 Vector3B::EulerYVector(float eulerY) {
    const float r = eulerY * kDegToRad;
    return {Sin(r), 0.0f, Cos(r)};
}

Quaternion Vector3B::EulerYQuaternion(float eulerY) {
    // A quaternion holds half the rotation angle: heading 90 gives sine and cosine of 45 degrees,
    // about 0.7071 each.
    const float h = eulerY * 0.5f * kDegToRad;
    return {0.0f, Sin(h), 0.0f, Cos(h)};
}

Vector3 Vector3B::HNormalized(const Vector3& a) {
    const float sq = HSqrMagnitude(a);
    if (sq <= FLOAT_NORMALIZE_LIMIT_SQ) return a;
    const float length = std::sqrt(sq);
    return {a.x / length, 0.0f, a.z / length};
}

Vector3 Vector3B::HNormalizedKeepY(const Vector3& a) {
    const float sq = HSqrMagnitude(a);
    if (sq <= FLOAT_NORMALIZE_LIMIT_SQ) return a;
    const float length = std::sqrt(sq);
    return {a.x / length, a.y, a.z / length};
}

void Vector3B::HNormalize(Vector3& a) {
    // Cleared before the length test, so even a vector too short to scale ends up flat, unlike in
    // HNormalized.
    a.y = 0.0f;
    HNormalizeKeepY(a);
}

void Vector3B::HNormalizeKeepY(Vector3& a) {
    const float sq = HSqrMagnitude(a);
    if (sq > FLOAT_NORMALIZE_LIMIT_SQ) {
        const float length = std::sqrt(sq);
        a.x /= length;
        a.z /= length;
    }
}

float Vector3B::HDotProduct(const Vector3& a, const Vector3& b) { return a.x * b.x + a.z * b.z; }
// From +z (0, 0, 1) to +x (1, 0, 0) this gives 1; swapping the arguments gives -1.
float Vector3B::HCrossProduct(const Vector3& a, const Vector3& b) { return a.z * b.x - a.x * b.z; }

Vector3 Vector3B::Abs(const Vector3& a) { return {std::fabs(a.x), std::fabs(a.y), std::fabs(a.z)}; }

// Not a total order: for (0, 1, 0) and (1, 0, 0) it is false both ways.
bool Vector3B::LE(const Vector3& a, const Vector3& b) { return a.x <= b.x && a.y <= b.y && a.z <= b.z; }
