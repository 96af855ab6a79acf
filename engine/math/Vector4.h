#pragma once
// engine::Vector4 — a four-component vector of single-precision floats
// (homogeneous points, matrix rows and columns, packed parameters).
//
// Equality (== and !=) is approximate: the square of the distance below
// 1e-10, as for the other vectors. Equals() is exact. Vector2 and Vector3
// convert to a Vector4 with the missing components 0, and back by dropping
// the extra ones.

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {

class Vector4 {
public:
    float x = 0.0f;  // first component
    float y = 0.0f;  // second component
    float z = 0.0f;  // third component
    float w = 0.0f;  // fourth component (1 for a point, 0 for a direction)

    static constexpr float kEpsilon = 1e-5f;  // length below which a vector does not normalise

    static const Vector4 zero;
    static const Vector4 one;
    static const Vector4 positiveInfinity;
    static const Vector4 negativeInfinity;

    constexpr Vector4() = default;
    constexpr Vector4(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
    constexpr Vector4(float x_, float y_, float z_) : x(x_), y(y_), z(z_), w(0.0f) {}
    constexpr Vector4(float x_, float y_) : x(x_), y(y_), z(0.0f), w(0.0f) {}
    constexpr Vector4(const Vector3& v) : x(v.x), y(v.y), z(v.z), w(0.0f) {}
    constexpr Vector4(const Vector2& v) : x(v.x), y(v.y), z(0.0f), w(0.0f) {}
    constexpr operator Vector3() const { return {x, y, z}; }
    constexpr operator Vector2() const { return {x, y}; }

    // Component by index 0..3; any other index throws std::out_of_range.
    float operator[](int index) const;
    float& operator[](int index);

    void Set(float newX, float newY, float newZ, float newW);
    float magnitude() const;
    float sqrMagnitude() const;
    // This vector scaled to length 1, or zero when its length is kEpsilon or less.
    Vector4 normalized() const;
    void Normalize();
    void Scale(const Vector4& scale);

    static float Dot(const Vector4& a, const Vector4& b);
    static float Distance(const Vector4& a, const Vector4& b);
    static float SqrMagnitude(const Vector4& a);
    static Vector4 Lerp(const Vector4& a, const Vector4& b, float t);  // t clamped to [0, 1]
    static Vector4 LerpUnclamped(const Vector4& a, const Vector4& b, float t);
    static Vector4 MoveTowards(const Vector4& current, const Vector4& target, float maxDistanceDelta);
    static Vector4 Project(const Vector4& a, const Vector4& b);
    static Vector4 Scale(const Vector4& a, const Vector4& b);
    static Vector4 Min(const Vector4& a, const Vector4& b);
    static Vector4 Max(const Vector4& a, const Vector4& b);

    // Exact comparison, consistent with GetHashCode().
    bool Equals(const Vector4& other) const;
    int32_t GetHashCode() const;
    // "(x, y, z, w)" with two decimals.
    std::string ToString() const;
    // "(x, y, z, w)" with each component in the given number format (see FloatText).
    std::string ToString(std::string_view format) const;

    Vector4& operator+=(const Vector4& b);
    Vector4& operator-=(const Vector4& b);
    Vector4& operator*=(float d);
    Vector4& operator/=(float d);
};

inline constexpr Vector4 Vector4::zero{0.0f, 0.0f, 0.0f, 0.0f};
inline constexpr Vector4 Vector4::one{1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr Vector4 Vector4::positiveInfinity{__builtin_huge_valf(), __builtin_huge_valf(),
                                                   __builtin_huge_valf(), __builtin_huge_valf()};
inline constexpr Vector4 Vector4::negativeInfinity{-__builtin_huge_valf(), -__builtin_huge_valf(),
                                                   -__builtin_huge_valf(), -__builtin_huge_valf()};

constexpr Vector4 operator+(const Vector4& a, const Vector4& b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w};
}
constexpr Vector4 operator-(const Vector4& a, const Vector4& b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w};
}
constexpr Vector4 operator-(const Vector4& a) { return {-a.x, -a.y, -a.z, -a.w}; }
constexpr Vector4 operator*(const Vector4& a, float d) { return {a.x * d, a.y * d, a.z * d, a.w * d}; }
constexpr Vector4 operator*(float d, const Vector4& a) { return {a.x * d, a.y * d, a.z * d, a.w * d}; }
constexpr Vector4 operator/(const Vector4& a, float d) { return {a.x / d, a.y / d, a.z / d, a.w / d}; }
bool operator==(const Vector4& a, const Vector4& b);
bool operator!=(const Vector4& a, const Vector4& b);

}  // namespace engine
