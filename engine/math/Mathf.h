#pragma once
// engine::Mathf — the scalar helpers every game system uses: clamping,
// interpolation, angle arithmetic, damping and rounding.
//
// Rounding: every "nearest integer" operation (Round, RoundToInt and the
// colour conversions built on them) rounds halves to the even neighbour, so
// 0.5 -> 0, 1.5 -> 2, 2.5 -> 2, -0.5 -> -0.
//
// Float-to-int conversions (RoundToInt, FloorToInt, CeilToInt) return
// INT32_MIN for NaN and for results outside the int range: the value the
// game's original platform produced for such casts, without undefined
// behaviour here.

#include <cstdint>
#include <initializer_list>
#include <limits>

namespace engine {

class Mathf {
public:
    Mathf() = delete;

    static constexpr float PI = 3.14159265358979f;         // half a turn in radians
    static constexpr float Deg2Rad = PI * 2.0f / 360.0f;    // degrees -> radians factor
    static constexpr float Rad2Deg = 1.0f / Deg2Rad;        // radians -> degrees factor
    // The smallest positive float (a denormal): the engine's "next to zero".
    static constexpr float Epsilon = std::numeric_limits<float>::denorm_min();
    static constexpr float Infinity = std::numeric_limits<float>::infinity();
    static constexpr float NegativeInfinity = -std::numeric_limits<float>::infinity();

    static float Abs(float f);
    static int Abs(int value);
    static float Min(float a, float b);
    static float Min(std::initializer_list<float> values);  // 0 for an empty list
    static int Min(int a, int b);
    static int Min(std::initializer_list<int> values);      // 0 for an empty list
    static float Max(float a, float b);
    static float Max(std::initializer_list<float> values);  // 0 for an empty list
    static int Max(int a, int b);
    static int Max(std::initializer_list<int> values);      // 0 for an empty list

    static float Sqrt(float f);
    static float Pow(float f, float p);
    static float Exp(float power);
    static float Log(float f);
    static float Log(float f, float base);
    static float Log10(float f);
    static float Sin(float radians);
    static float Cos(float radians);
    static float Tan(float radians);
    static float Asin(float f);
    static float Acos(float f);
    static float Atan(float f);
    static float Atan2(float y, float x);

    // 1 for zero and positive values, -1 for negative ones.
    static float Sign(float f);

    static float Floor(float f);
    static float Ceil(float f);
    // Nearest integer, halves to even.
    static float Round(float f);
    static int FloorToInt(float f);
    static int CeilToInt(float f);
    // Nearest integer, halves to even.
    static int RoundToInt(float f);

    static float Clamp(float value, float min, float max);
    static int Clamp(int value, int min, int max);
    static float Clamp01(float value);

    // a + (b - a) * t with t clamped to [0, 1].
    static float Lerp(float a, float b, float t);
    static float LerpUnclamped(float a, float b, float t);
    // Where value lies between a and b, clamped to [0, 1]; 0 when a == b.
    static float InverseLerp(float a, float b, float value);
    // Like Lerp, but a and b are angles in degrees and the shortest way round is taken.
    static float LerpAngle(float a, float b, float t);

    // Moves current towards target by at most maxDelta (a negative maxDelta moves away).
    static float MoveTowards(float current, float target, float maxDelta);
    // MoveTowards for angles in degrees, the shortest way round.
    static float MoveTowardsAngle(float current, float target, float maxDelta);
    // The shortest difference target - current between two angles, in [-180, 180].
    static float DeltaAngle(float current, float target);

    // Hermite smoothing between from and to, t clamped to [0, 1].
    static float SmoothStep(float from, float to, float t);
    // A critically damped spring towards target. currentVelocity carries the
    // spring's state between calls; smoothTime is roughly the time to arrive.
    // The step length is explicit: math sits below the engine's Time.
    static float SmoothDamp(float current, float target, float& currentVelocity, float smoothTime,
                            float maxSpeed, float deltaTime);
    static float SmoothDampAngle(float current, float target, float& currentVelocity,
                                 float smoothTime, float maxSpeed, float deltaTime);

    // t wrapped into [0, length): t - floor(t / length) * length.
    static float Repeat(float t, float length);
    // t bounced back and forth between 0 and length.
    static float PingPong(float t, float length);

    // Equality within a relative tolerance of 1e-6 (at least 8 x Epsilon).
    static bool Approximately(float a, float b);
};

}  // namespace engine
