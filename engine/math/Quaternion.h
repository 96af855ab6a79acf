#pragma once
// engine::Quaternion — a rotation, components (x, y, z, w) in that order.
//
// Conventions of the world: left-handed, Y up. A positive angle about an axis
// turns clockwise when seen looking along the axis (AngleAxis(90, up) turns
// forward into right). Euler angles are degrees applied Z first, then X, then
// Y, so Euler(x, y, z) == AngleAxis(y, up) * AngleAxis(x, right) *
// AngleAxis(z, forward); eulerAngles() reads them back, each in [0, 360).
//
// a * b is the rotation b followed by a; q * v rotates the vector v.
// Equality (== and !=) is approximate: Dot(a, b) > 1 - 1e-6. Note that q and
// -q, the same rotation, are not ==; Angle(q, -q) is 0.

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/math/Vector3.h"

namespace engine {

class Quaternion {
public:
    float x = 0.0f;  // vector part, x
    float y = 0.0f;  // vector part, y
    float z = 0.0f;  // vector part, z
    float w = 0.0f;  // scalar part (cosine of half the angle)

    static constexpr float kEpsilon = 1e-6f;  // tolerance of == on the dot product

    static const Quaternion identity;

    constexpr Quaternion() = default;
    constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

    // Component by index 0..3 (x, y, z, w); any other index throws std::out_of_range.
    float operator[](int index) const;
    float& operator[](int index);

    void Set(float newX, float newY, float newZ, float newW);
    // The Euler angles in degrees, each in [0, 360).
    Vector3 eulerAngles() const;
    // This rotation scaled to unit length; identity when its length is (nearly) zero.
    Quaternion normalized() const;
    void Normalize();
    // The angle in degrees and the unit axis of this rotation.
    void ToAngleAxis(float& angle, Vector3& axis) const;

    // The rotation by z degrees about forward, then x about right, then y about up.
    static Quaternion Euler(float x, float y, float z);
    static Quaternion Euler(const Vector3& euler);
    // angle degrees about axis (any length); identity for a zero axis.
    static Quaternion AngleAxis(float angle, const Vector3& axis);
    // The rotation that turns forward into `forward` and up as close to `up`
    // as possible. Identity for a zero forward; when forward is parallel to
    // up, the shortest rotation from forward.
    static Quaternion LookRotation(const Vector3& forward, const Vector3& up = Vector3::up);
    // The shortest rotation turning the direction `from` into `to`.
    static Quaternion FromToRotation(const Vector3& from, const Vector3& to);
    static Quaternion Inverse(const Quaternion& rotation);
    // Spherical interpolation along the shorter arc, t clamped to [0, 1].
    static Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t);
    static Quaternion SlerpUnclamped(const Quaternion& a, const Quaternion& b, float t);
    // Normalised linear interpolation along the shorter arc, t clamped to [0, 1].
    static Quaternion Lerp(const Quaternion& a, const Quaternion& b, float t);
    static Quaternion LerpUnclamped(const Quaternion& a, const Quaternion& b, float t);
    // from turned towards to by at most maxDegreesDelta.
    static Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegreesDelta);
    // The angle in degrees between two rotations.
    static float Angle(const Quaternion& a, const Quaternion& b);
    static float Dot(const Quaternion& a, const Quaternion& b);
    static Quaternion Normalize(const Quaternion& q);

    // Exact comparison, consistent with GetHashCode().
    bool Equals(const Quaternion& other) const;
    int32_t GetHashCode() const;
    // "(x, y, z, w)" with five decimals.
    std::string ToString() const;
    // "(x, y, z, w)" with each component in the given number format (see FloatText).
    std::string ToString(std::string_view format) const;
};

inline constexpr Quaternion Quaternion::identity{0.0f, 0.0f, 0.0f, 1.0f};

// The rotation b followed by a.
Quaternion operator*(const Quaternion& a, const Quaternion& b);
// point rotated by rotation: p + 2 (w (q x p) + q x (q x p)), with q the
// vector part. Inline, since every transform level applies it; the order of
// the operations is that of the math library the rest of this class uses,
// so the result is the same to the bit.
inline Vector3 operator*(const Quaternion& q, const Vector3& p) {
    const float uvx = q.y * p.z - p.y * q.z, uvy = q.z * p.x - p.z * q.x, uvz = q.x * p.y - p.x * q.y;
    const float uuvx = q.y * uvz - uvy * q.z, uuvy = q.z * uvx - uvz * q.x, uuvz = q.x * uvy - uvx * q.y;
    return {p.x + ((uvx * q.w) + uuvx) * 2.0f, p.y + ((uvy * q.w) + uuvy) * 2.0f, p.z + ((uvz * q.w) + uuvz) * 2.0f};
}
bool operator==(const Quaternion& a, const Quaternion& b);
bool operator!=(const Quaternion& a, const Quaternion& b);

}  // namespace engine
