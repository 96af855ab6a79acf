#pragma once
// engine::Vector2 — a 2D vector or point of single-precision floats.
//
// Equality (== and !=) is approximate, as in game engines: two vectors are
// equal when the square of their distance is below 1e-10 (1e-5 squared), so
// values that went through a little arithmetic still compare equal. Equals()
// compares exactly and goes with GetHashCode().

#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

class Vector2 {
public:
    float x = 0.0f;  // horizontal component
    float y = 0.0f;  // vertical component

    static constexpr float kEpsilon = 1e-5f;             // length below which a vector does not normalise
    static constexpr float kEpsilonNormalSqrt = 1e-15f;  // squared length product below which angles are 0

    static const Vector2 zero;
    static const Vector2 one;
    static const Vector2 up;
    static const Vector2 down;
    static const Vector2 left;
    static const Vector2 right;
    static const Vector2 positiveInfinity;
    static const Vector2 negativeInfinity;

    constexpr Vector2() = default;
    constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}

    // Component by index: 0 is x, 1 is y; any other index throws std::out_of_range.
    float operator[](int index) const;
    float& operator[](int index);

    void Set(float newX, float newY);
    float magnitude() const;
    float sqrMagnitude() const;
    // This vector scaled to length 1, or zero when its length is kEpsilon or less.
    Vector2 normalized() const;
    void Normalize();
    void Scale(const Vector2& scale);

    static float Dot(const Vector2& a, const Vector2& b);
    static float Distance(const Vector2& a, const Vector2& b);
    static float SqrMagnitude(const Vector2& a);
    static Vector2 Lerp(const Vector2& a, const Vector2& b, float t);  // t clamped to [0, 1]
    static Vector2 LerpUnclamped(const Vector2& a, const Vector2& b, float t);
    // current moved towards target by at most maxDistanceDelta.
    static Vector2 MoveTowards(const Vector2& current, const Vector2& target, float maxDistanceDelta);
    // The unsigned angle in degrees between two directions; 0 when either is (nearly) zero.
    static float Angle(const Vector2& from, const Vector2& to);
    // Angle(), positive when to lies counter-clockwise of from.
    static float SignedAngle(const Vector2& from, const Vector2& to);
    static Vector2 Reflect(const Vector2& inDirection, const Vector2& inNormal);
    // The direction turned a quarter counter-clockwise: (-y, x).
    static Vector2 Perpendicular(const Vector2& inDirection);
    static constexpr Vector2 Scale(const Vector2& a, const Vector2& b) { return {a.x * b.x, a.y * b.y}; }
    // vector shortened to maxLength when it is longer.
    static Vector2 ClampMagnitude(const Vector2& vector, float maxLength);
    static Vector2 Min(const Vector2& a, const Vector2& b);
    static Vector2 Max(const Vector2& a, const Vector2& b);

    // Exact comparison, consistent with GetHashCode().
    bool Equals(const Vector2& other) const;
    int32_t GetHashCode() const;
    // "(x, y)" with two decimals.
    std::string ToString() const;
    // "(x, y)" with each component in the given number format (see FloatText).
    std::string ToString(std::string_view format) const;

    Vector2& operator+=(const Vector2& b);
    Vector2& operator-=(const Vector2& b);
    Vector2& operator*=(float d);
    Vector2& operator/=(float d);
};

inline constexpr Vector2 Vector2::zero{0.0f, 0.0f};
inline constexpr Vector2 Vector2::one{1.0f, 1.0f};
inline constexpr Vector2 Vector2::up{0.0f, 1.0f};
inline constexpr Vector2 Vector2::down{0.0f, -1.0f};
inline constexpr Vector2 Vector2::left{-1.0f, 0.0f};
inline constexpr Vector2 Vector2::right{1.0f, 0.0f};
inline constexpr Vector2 Vector2::positiveInfinity{__builtin_huge_valf(), __builtin_huge_valf()};
inline constexpr Vector2 Vector2::negativeInfinity{-__builtin_huge_valf(), -__builtin_huge_valf()};

constexpr Vector2 operator+(const Vector2& a, const Vector2& b) { return {a.x + b.x, a.y + b.y}; }
constexpr Vector2 operator-(const Vector2& a, const Vector2& b) { return {a.x - b.x, a.y - b.y}; }
constexpr Vector2 operator-(const Vector2& a) { return {-a.x, -a.y}; }
constexpr Vector2 operator*(const Vector2& a, float d) { return {a.x * d, a.y * d}; }
constexpr Vector2 operator*(float d, const Vector2& a) { return {a.x * d, a.y * d}; }
constexpr Vector2 operator*(const Vector2& a, const Vector2& b) { return {a.x * b.x, a.y * b.y}; }
constexpr Vector2 operator/(const Vector2& a, float d) { return {a.x / d, a.y / d}; }
constexpr Vector2 operator/(const Vector2& a, const Vector2& b) { return {a.x / b.x, a.y / b.y}; }
inline bool operator==(const Vector2& a, const Vector2& b) {
    const float dx = a.x - b.x;
    const float dy = a.y - b.y;
    return dx * dx + dy * dy < Vector2::kEpsilon * Vector2::kEpsilon;
}
inline bool operator!=(const Vector2& a, const Vector2& b) { return !(a == b); }

}  // namespace engine
