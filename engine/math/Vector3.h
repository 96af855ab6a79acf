#pragma once
// engine::Vector3 — a 3D vector or point of single-precision floats.
//
// The world is left-handed with Y up: right is +x, up is +y, forward is +z,
// and Cross(right, up) == forward. Equality (== and !=) is approximate: the
// square of the distance below 1e-10, as for Vector2. Equals() is exact.
// A Vector2 converts to a Vector3 with z = 0 and back by dropping z.

#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/math/Vector2.h"

namespace engine {

class Vector3 {
public:
    float x = 0.0f;  // right component
    float y = 0.0f;  // up component
    float z = 0.0f;  // forward component

    static constexpr float kEpsilon = 1e-5f;             // length below which a vector does not normalise
    static constexpr float kEpsilonNormalSqrt = 1e-15f;  // squared length product below which angles are 0

    static const Vector3 zero;
    static const Vector3 one;
    static const Vector3 up;
    static const Vector3 down;
    static const Vector3 left;
    static const Vector3 right;
    static const Vector3 forward;
    static const Vector3 back;
    static const Vector3 positiveInfinity;
    static const Vector3 negativeInfinity;

    constexpr Vector3() = default;
    constexpr Vector3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
    constexpr Vector3(float x_, float y_) : x(x_), y(y_), z(0.0f) {}
    constexpr Vector3(const Vector2& v) : x(v.x), y(v.y), z(0.0f) {}
    constexpr operator Vector2() const { return {x, y}; }

    // Component by index 0..2; any other index throws std::out_of_range.
    float operator[](int index) const;
    float& operator[](int index);

    void Set(float newX, float newY, float newZ);
    float magnitude() const;
    float sqrMagnitude() const;
    // This vector scaled to length 1, or zero when its length is kEpsilon or less.
    Vector3 normalized() const;
    void Normalize();
    void Scale(const Vector3& scale);

    static float Dot(const Vector3& a, const Vector3& b);
    static Vector3 Cross(const Vector3& a, const Vector3& b);
    static float Distance(const Vector3& a, const Vector3& b);
    static float Magnitude(const Vector3& a);
    static float SqrMagnitude(const Vector3& a);
    static Vector3 Normalize(const Vector3& a);
    static Vector3 Lerp(const Vector3& a, const Vector3& b, float t);  // t clamped to [0, 1]
    static Vector3 LerpUnclamped(const Vector3& a, const Vector3& b, float t);
    // Spherical interpolation of two vectors taken as directions with
    // lengths: the direction turns from a towards b by the fraction t of the
    // angle between them (about Cross(a, b); about some axis perpendicular
    // to a when they are opposite), and the length moves linearly between
    // theirs. Linear interpolation when either is (nearly) zero or they point
    // the same way. Slerp clamps t to [0, 1].
    static Vector3 Slerp(const Vector3& a, const Vector3& b, float t);
    static Vector3 SlerpUnclamped(const Vector3& a, const Vector3& b, float t);
    // current moved towards target by at most maxDistanceDelta.
    static Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxDistanceDelta);
    // The unsigned angle in degrees between two directions; 0 when either is (nearly) zero.
    static float Angle(const Vector3& from, const Vector3& to);
    // Angle(), negative when the turn from -> to is clockwise about axis
    // (the sign of Dot(axis, Cross(from, to)), 0 counting as positive).
    static float SignedAngle(const Vector3& from, const Vector3& to, const Vector3& axis);
    // vector projected onto the line along onNormal; zero when onNormal is zero.
    static Vector3 Project(const Vector3& vector, const Vector3& onNormal);
    // vector with its part along planeNormal removed.
    static Vector3 ProjectOnPlane(const Vector3& vector, const Vector3& planeNormal);
    static Vector3 Reflect(const Vector3& inDirection, const Vector3& inNormal);
    static constexpr Vector3 Scale(const Vector3& a, const Vector3& b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    // vector shortened to maxLength when it is longer.
    static Vector3 ClampMagnitude(const Vector3& vector, float maxLength);
    static Vector3 Min(const Vector3& a, const Vector3& b);
    static Vector3 Max(const Vector3& a, const Vector3& b);

    // Exact comparison, consistent with GetHashCode().
    bool Equals(const Vector3& other) const;
    int32_t GetHashCode() const;
    // "(x, y, z)" with two decimals.
    std::string ToString() const;
    // "(x, y, z)" with each component in the given number format (see FloatText).
    std::string ToString(std::string_view format) const;

    Vector3& operator+=(const Vector3& b);
    Vector3& operator-=(const Vector3& b);
    Vector3& operator*=(float d);
    Vector3& operator/=(float d);
};

inline constexpr Vector3 Vector3::zero{0.0f, 0.0f, 0.0f};
inline constexpr Vector3 Vector3::one{1.0f, 1.0f, 1.0f};
inline constexpr Vector3 Vector3::up{0.0f, 1.0f, 0.0f};
inline constexpr Vector3 Vector3::down{0.0f, -1.0f, 0.0f};
inline constexpr Vector3 Vector3::left{-1.0f, 0.0f, 0.0f};
inline constexpr Vector3 Vector3::right{1.0f, 0.0f, 0.0f};
inline constexpr Vector3 Vector3::forward{0.0f, 0.0f, 1.0f};
inline constexpr Vector3 Vector3::back{0.0f, 0.0f, -1.0f};
inline constexpr Vector3 Vector3::positiveInfinity{__builtin_huge_valf(), __builtin_huge_valf(),
                                                   __builtin_huge_valf()};
inline constexpr Vector3 Vector3::negativeInfinity{-__builtin_huge_valf(), -__builtin_huge_valf(),
                                                   -__builtin_huge_valf()};

constexpr Vector3 operator+(const Vector3& a, const Vector3& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
constexpr Vector3 operator-(const Vector3& a, const Vector3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
constexpr Vector3 operator-(const Vector3& a) { return {-a.x, -a.y, -a.z}; }
constexpr Vector3 operator*(const Vector3& a, float d) { return {a.x * d, a.y * d, a.z * d}; }
constexpr Vector3 operator*(float d, const Vector3& a) { return {a.x * d, a.y * d, a.z * d}; }
constexpr Vector3 operator/(const Vector3& a, float d) { return {a.x / d, a.y / d, a.z / d}; }
// The small arithmetic members are defined here, inline: they sit on every
// transform, physics and effect path.
inline bool operator==(const Vector3& a, const Vector3& b) {
    const float dx = a.x - b.x;
    const float dy = a.y - b.y;
    const float dz = a.z - b.z;
    return dx * dx + dy * dy + dz * dz < Vector3::kEpsilon * Vector3::kEpsilon;
}
inline bool operator!=(const Vector3& a, const Vector3& b) { return !(a == b); }

inline void Vector3::Set(float newX, float newY, float newZ) {
    x = newX;
    y = newY;
    z = newZ;
}
inline float Vector3::magnitude() const { return std::sqrt(x * x + y * y + z * z); }
inline float Vector3::sqrMagnitude() const { return x * x + y * y + z * z; }
inline Vector3 Vector3::Normalize(const Vector3& a) {
    const float length = a.magnitude();
    if (length > kEpsilon) return a / length;
    return zero;
}
inline Vector3 Vector3::normalized() const { return Normalize(*this); }
inline void Vector3::Normalize() { *this = Normalize(*this); }
inline float Vector3::Dot(const Vector3& a, const Vector3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline Vector3 Vector3::Cross(const Vector3& a, const Vector3& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
inline float Vector3::Distance(const Vector3& a, const Vector3& b) { return (a - b).magnitude(); }
inline float Vector3::Magnitude(const Vector3& a) { return a.magnitude(); }
inline float Vector3::SqrMagnitude(const Vector3& a) { return a.sqrMagnitude(); }
inline Vector3& Vector3::operator+=(const Vector3& b) { return *this = *this + b; }
inline Vector3& Vector3::operator-=(const Vector3& b) { return *this = *this - b; }
inline Vector3& Vector3::operator*=(float d) { return *this = *this * d; }
inline Vector3& Vector3::operator/=(float d) { return *this = *this / d; }

}  // namespace engine
