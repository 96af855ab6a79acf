/*
 * Implements scalar maths for floats and ints, passing the elementary functions to the standard
 * library and writing out rounding, clamping and wrapping. The angle functions first reduce a
 * difference to the shortest turn with Repeat, then reuse the plain versions. No state is kept
 * here: the velocity of SmoothDamp belongs to the caller, who passes the same variable again on
 * the next step.
 */
#include "engine/math/Mathf.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// A float that is already integral (|f| >= 2^23), infinite or NaN needs no rounding.
constexpr float kIntegralFrom = 8388608.0f;

// The int a rounded float stands for; INT32_MIN where no int does.
int ToInt(float rounded) {
    // A double holds both int limits exactly, whereas 2147483647 as a float would become
    // 2147483648 and let an overflowing cast through. The negated test also catches NaN.
    const double d = rounded;
    if (!(d >= -2147483648.0 && d <= 2147483647.0)) return std::numeric_limits<int>::min();
    return static_cast<int>(d);
}

}  // namespace

float Mathf::Abs(float f) { return std::fabs(f); }
int Mathf::Abs(int value) { return value < 0 ? -value : value; }
// A comparison with NaN is false, so b is returned: Min(NaN, 1) is 1, but Min(1, NaN) is NaN.
float Mathf::Min(float a, float b) { return a < b ? a : b; }
int Mathf::Min(int a, int b) { return a < b ? a : b; }
float Mathf::Max(float a, float b) { return a > b ? a : b; }
int Mathf::Max(int a, int b) { return a > b ? a : b; }

float Mathf::Min(std::initializer_list<float> values) {
    if (values.size() == 0) return 0.0f;
    float m = *values.begin();
    for (float v : values) m = Min(m, v);
    return m;
}

int Mathf::Min(std::initializer_list<int> values) {
    return values.size() == 0 ? 0 : std::min(values);
}

float Mathf::Max(std::initializer_list<float> values) {
    if (values.size() == 0) return 0.0f;
    float m = *values.begin();
    for (float v : values) m = Max(m, v);
    return m;
}

int Mathf::Max(std::initializer_list<int> values) {
    return values.size() == 0 ? 0 : std::max(values);
}

float Mathf::Sqrt(float f) { return std::sqrt(f); }
float Mathf::Pow(float f, float p) { return std::pow(f, p); }
float Mathf::Exp(float power) { return std::exp(power); }
float Mathf::Log(float f) { return std::log(f); }
float Mathf::Log(float f, float base) { return std::log(f) / std::log(base); }
float Mathf::Log10(float f) { return std::log10(f); }
float Mathf::Sin(float radians) { return std::sin(radians); }
float Mathf::Cos(float radians) { return std::cos(radians); }
float Mathf::Tan(float radians) { return std::tan(radians); }
float Mathf::Asin(float f) { return std::asin(f); }
float Mathf::Acos(float f) { return std::acos(f); }
float Mathf::Atan(float f) { return std::atan(f); }
float Mathf::Atan2(float y, float x) { return std::atan2(y, x); }

float Mathf::Sign(float f) { return f >= 0.0f ? 1.0f : -1.0f; }

float Mathf::Floor(float f) { return std::floor(f); }
float Mathf::Ceil(float f) { return std::ceil(f); }

// Written out instead of relying on the floating-point environment's rounding
// mode, so a library that changes the mode cannot change game results.
float Mathf::Round(float f) {
    // Negated so that NaN, which fails the comparison, also returns here unchanged.
    if (!(std::fabs(f) < kIntegralFrom)) return f;
    const float lower = std::floor(f);
    const float fraction = f - lower;  // exact for |f| < 2^23
    float result;
    if (fraction > 0.5f) {
        result = lower + 1.0f;
    } else if (fraction < 0.5f) {
        result = lower;
    } else {
        // An exact half goes to the even neighbour: 2.5 has lower 2 and stays there, 3.5 has lower
        // 3 and goes up to 4.
        result = std::fmod(lower, 2.0f) == 0.0f ? lower : lower + 1.0f;
    }
    return std::copysign(result, f);  // -0.4 rounds to -0, as the hardware does
}

int Mathf::FloorToInt(float f) { return ToInt(std::floor(f)); }
int Mathf::CeilToInt(float f) { return ToInt(std::ceil(f)); }
int Mathf::RoundToInt(float f) { return ToInt(Round(f)); }

float Mathf::Clamp(float value, float min, float max) {
    if (value < min) return min;
    if (value > max) return max;
    return value;
}

int Mathf::Clamp(int value, int min, int max) {
    if (value < min) return min;
    if (value > max) return max;
    return value;
}

float Mathf::Clamp01(float value) { return Clamp(value, 0.0f, 1.0f); }

float Mathf::Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
float Mathf::LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }

float Mathf::InverseLerp(float a, float b, float value) {
    // Equal ends would divide by zero below.
    if (a == b) return 0.0f;
    return Clamp01((value - a) / (b - a));
}

float Mathf::LerpAngle(float a, float b, float t) {
    // From 10 to 350 the difference 340 becomes -20, so the turn goes backwards through 0. The
    // result is not wrapped and may lie outside 0 to 360.
    float delta = Repeat(b - a, 360.0f);
    if (delta > 180.0f) delta -= 360.0f;
    return a + delta * Clamp01(t);
}

float Mathf::MoveTowards(float current, float target, float maxDelta) {
    // Landing exactly on the target avoids stepping past it. A negative maxDelta cannot pass this
    // test, so the step below leads away.
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + Sign(target - current) * maxDelta;
}

float Mathf::MoveTowardsAngle(float current, float target, float maxDelta) {
    const float delta = DeltaAngle(current, target);
    // Returns target as given, not current + delta: from 350 to 10 with maxDelta 30 the result is
    // 10, while with maxDelta 5 it is 355.
    if (-maxDelta < delta && delta < maxDelta) return target;
    return MoveTowards(current, current + delta, maxDelta);
}

float Mathf::DeltaAngle(float current, float target) {
    float delta = Repeat(target - current, 360.0f);
    if (delta > 180.0f) delta -= 360.0f;
    return delta;
}

float Mathf::SmoothStep(float from, float to, float t) {
    t = Clamp01(t);
    // The cubic 3t^2 - 2t^3 has zero slope at both ends; t = 0.25 becomes 0.15625.
    t = -2.0f * t * t * t + 3.0f * t * t;
    return to * t + from * (1.0f - t);
}

// The closed form of a critically damped spring, approximated by a Taylor
// polynomial of exp(-omega dt). The speed is capped at maxSpeed, and the
// result never passes the target: when a step would overshoot, it lands on
// the target and the velocity becomes zero (also for a step of no length).
float Mathf::SmoothDamp(float current, float target, float& currentVelocity, float smoothTime,
                        float maxSpeed, float deltaTime) {
    // Keeps omega finite when smoothTime is zero or negative.
    smoothTime = Max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * deltaTime;
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float originalTarget = target;
    const float maxChange = maxSpeed * smoothTime;
    const float change = Clamp(current - target, -maxChange, maxChange);
    // The spring pulls towards this nearer point when the distance was capped; originalTarget
    // stays as the limit for the overshoot test.
    target = current - change;
    const float temp = (currentVelocity + omega * change) * deltaTime;
    currentVelocity = (currentVelocity - omega * temp) * decay;
    float output = target + (change + temp) * decay;
    // True when the output has passed the target in the direction of travel. From 0 to 10 an
    // output of 11 lands on 10; from 10 to 0 an output of 3 stands, but -1 lands on 0.
    if ((originalTarget - current > 0.0f) == (output > originalTarget)) {
        output = originalTarget;
        currentVelocity = 0.0f;
    }
    return output;
}

float Mathf::SmoothDampAngle(float current, float target, float& currentVelocity, float smoothTime,
                             float maxSpeed, float deltaTime) {
    // Replaces target by the equivalent angle nearest to current: from 350 to 10 the spring heads
    // for 370.
    target = current + DeltaAngle(current, target);
    return SmoothDamp(current, target, currentVelocity, smoothTime, maxSpeed, deltaTime);
}

float Mathf::Repeat(float t, float length) {
    // Floor, unlike truncation, wraps negative input upwards: -30 with length 360 gives 330. The
    // clamp removes rounding error beyond either end.
    return Clamp(t - std::floor(t / length) * length, 0.0f, length);
}

float Mathf::PingPong(float t, float length) {
    t = Repeat(t, length * 2.0f);
    // With length 3, t = 4 is one past the turning point and gives 3 - 1 = 2.
    return length - std::fabs(t - length);
}

bool Mathf::Approximately(float a, float b) {
    // The comparison is strict, so without the Epsilon term two zeros would not count as equal.
    return std::fabs(b - a) < Max(1e-6f * Max(std::fabs(a), std::fabs(b)), Epsilon * 8.0f);
}

}  // namespace engine
