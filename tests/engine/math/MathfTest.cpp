/*
 * Checks scalar helpers where naive versions go wrong: ties in rounding, values too large for an
 * int, negative input to repeating functions, angles across 360 degrees and empty ranges. Most
 * tests are tables of input and expected output. The smoothing test is a simulation instead: it
 * feeds each result and velocity back into the next call, so its checks hold for the whole run and
 * not just for one step.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>

#include "engine/math/Mathf.h"

namespace {

using engine::Mathf;

TEST(Mathf, RoundsHalvesToEven) {
    struct Case {
        float in;
        float rounded;
    };
    // 0.49999997 catches rounding done by adding 0.5 and taking the floor, since that sum already
    // rounds up to 1. Beyond 2^23, as with 8388609, floats have no fraction bits and must come
    // back unchanged.
    const Case cases[] = {
        {0.5f, 0.0f},   {1.5f, 2.0f},   {2.5f, 2.0f},    {3.5f, 4.0f},   {-0.5f, -0.0f},
        {-1.5f, -2.0f}, {-2.5f, -2.0f}, {2.4999998f, 2.0f}, {2.5000002f, 3.0f}, {-2.6f, -3.0f},
        {0.49999997f, 0.0f}, {0.0f, 0.0f}, {7.0f, 7.0f},   {8388609.0f, 8388609.0f}, {1e20f, 1e20f},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Mathf::Round(c.in), c.rounded) << c.in;
        // 1e20 does not fit an int, so INT_MIN is expected for it. The conditional has type float,
        // which holds INT_MIN exactly because it is a power of two in size.
        EXPECT_EQ(Mathf::RoundToInt(c.in), static_cast<int>(c.rounded == 1e20f ? INT_MIN : c.rounded)) << c.in;
    }
    // -0.0 equals 0.0 in a comparison, so the table cannot see a lost sign; signbit can.
    EXPECT_TRUE(std::signbit(Mathf::Round(-0.4f)));
}

TEST(Mathf, IntegerConversionsOfUnrepresentableValuesGiveIntMin) {
    // A plain cast of these values to int is undefined in C++, so the functions need a fixed
    // answer of their own.
    const float cases[] = {std::numeric_limits<float>::quiet_NaN(), 3e9f, -3e9f, Mathf::Infinity};
    for (float f : cases) {
        EXPECT_EQ(Mathf::RoundToInt(f), INT_MIN) << f;
        EXPECT_EQ(Mathf::FloorToInt(f), INT_MIN) << f;
        EXPECT_EQ(Mathf::CeilToInt(f), INT_MIN) << f;
    }
    EXPECT_EQ(Mathf::FloorToInt(-1.5f), -2);
    EXPECT_EQ(Mathf::CeilToInt(-1.5f), -1);
    EXPECT_EQ(Mathf::FloorToInt(2.9f), 2);
    EXPECT_EQ(Mathf::CeilToInt(2.1f), 3);
    // This one does fit: INT_MIN is the true result here, not the marker for failure.
    EXPECT_EQ(Mathf::RoundToInt(-2147483648.0f), INT_MIN);
}

TEST(Mathf, SignOfZeroIsPositive) {
    EXPECT_EQ(Mathf::Sign(0.0f), 1.0f);
    // -0.0 is not less than zero, so it counts as positive.
    EXPECT_EQ(Mathf::Sign(-0.0f), 1.0f);
    EXPECT_EQ(Mathf::Sign(-1e-30f), -1.0f);
    EXPECT_EQ(Mathf::Sign(3.0f), 1.0f);
}

TEST(Mathf, RepeatAndPingPong) {
    struct Case {
        float t, length, repeat, pingPong;
    };
    // Repeat stays in [0, length) for negative input too: -1 with length 3 gives 2, where fmod
    // would give -1. PingPong has a period of twice the length: -4 is the same as 2 in a period of
    // 6, so it gives 2. At exactly 3 Repeat is back at 0 while PingPong is at its peak.
    const Case cases[] = {
        {0.0f, 3.0f, 0.0f, 0.0f}, {1.0f, 3.0f, 1.0f, 1.0f},   {3.0f, 3.0f, 0.0f, 3.0f},
        {4.0f, 3.0f, 1.0f, 2.0f}, {-1.0f, 3.0f, 2.0f, 1.0f},  {7.5f, 3.0f, 1.5f, 1.5f},
        {5.0f, 3.0f, 2.0f, 1.0f}, {-4.0f, 3.0f, 2.0f, 2.0f},
    };
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(Mathf::Repeat(c.t, c.length), c.repeat) << c.t;
        EXPECT_FLOAT_EQ(Mathf::PingPong(c.t, c.length), c.pingPong) << c.t;
    }
}

TEST(Mathf, AnglesTakeTheShortestWayRound) {
    struct Case {
        float current, target, delta;
    };
    // The difference lies above -180 and up to 180 inclusive, so a half turn counts as positive:
    // 540 is 180 after one full turn.
    const Case cases[] = {
        {10.0f, 350.0f, -20.0f}, {350.0f, 10.0f, 20.0f}, {0.0f, 180.0f, 180.0f},
        {0.0f, 540.0f, 180.0f},  {-170.0f, 170.0f, -20.0f}, {720.0f, 45.0f, 45.0f},
    };
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(Mathf::DeltaAngle(c.current, c.target), c.delta) << c.current << " -> " << c.target;
    }
    // The result is not wrapped back below 360: half of the 20 degrees is added to 350.
    EXPECT_FLOAT_EQ(Mathf::LerpAngle(350.0f, 10.0f, 0.5f), 360.0f);
    EXPECT_FLOAT_EQ(Mathf::LerpAngle(350.0f, 10.0f, 2.0f), 370.0f);  // t clamped to 1
    EXPECT_FLOAT_EQ(Mathf::MoveTowardsAngle(350.0f, 10.0f, 5.0f), 355.0f);
    // When the step covers the whole gap the target comes back as it was given, 10 and not 370.
    EXPECT_FLOAT_EQ(Mathf::MoveTowardsAngle(350.0f, 10.0f, 30.0f), 10.0f);
    EXPECT_FLOAT_EQ(Mathf::MoveTowardsAngle(10.0f, 350.0f, 5.0f), 5.0f);
}

TEST(Mathf, InterpolationClampsWhereItShould) {
    EXPECT_FLOAT_EQ(Mathf::Lerp(2.0f, 4.0f, 1.5f), 4.0f);
    EXPECT_FLOAT_EQ(Mathf::Lerp(2.0f, 4.0f, -1.0f), 2.0f);
    EXPECT_FLOAT_EQ(Mathf::LerpUnclamped(2.0f, 4.0f, 1.5f), 5.0f);
    EXPECT_FLOAT_EQ(Mathf::InverseLerp(2.0f, 4.0f, 3.0f), 0.5f);
    // A range may run downwards: (3.5 - 4) / (2 - 4) = 0.25.
    EXPECT_FLOAT_EQ(Mathf::InverseLerp(4.0f, 2.0f, 3.5f), 0.25f);
    EXPECT_FLOAT_EQ(Mathf::InverseLerp(2.0f, 4.0f, 9.0f), 1.0f);
    EXPECT_EQ(Mathf::InverseLerp(3.0f, 3.0f, 3.0f), 0.0f);  // no division by zero
    EXPECT_FLOAT_EQ(Mathf::SmoothStep(0.0f, 10.0f, 0.5f), 5.0f);
    // The weight is 3 * 0.25^2 - 2 * 0.25^3 = 0.15625, times 10.
    EXPECT_FLOAT_EQ(Mathf::SmoothStep(0.0f, 10.0f, 0.25f), 1.5625f);
    EXPECT_FLOAT_EQ(Mathf::SmoothStep(0.0f, 10.0f, 3.0f), 10.0f);
    EXPECT_FLOAT_EQ(Mathf::MoveTowards(1.0f, 5.0f, 1.5f), 2.5f);
    EXPECT_FLOAT_EQ(Mathf::MoveTowards(1.0f, 5.0f, 10.0f), 5.0f);
    EXPECT_FLOAT_EQ(Mathf::MoveTowards(1.0f, -5.0f, 2.0f), -1.0f);
    EXPECT_EQ(Mathf::Clamp(5, 0, 3), 3);
    EXPECT_EQ(Mathf::Clamp(-5, 0, 3), 0);
    EXPECT_FLOAT_EQ(Mathf::Clamp(0.5f, 1.0f, 2.0f), 1.0f);
}

TEST(Mathf, SmoothDampArrivesWithoutOvershooting) {
    float current = 0.0f;
    float velocity = 0.0f;
    float previous = current;
    for (int step = 0; step < 200; ++step) {
        // The velocity is passed by reference and carries the motion from one call to the next; it
        // must be kept with the value it belongs to.
        current = Mathf::SmoothDamp(current, 10.0f, velocity, 0.3f, Mathf::Infinity, 0.02f);
        ASSERT_LE(current, 10.0f) << "step " << step;
        ASSERT_GE(current, previous) << "step " << step;
        previous = current;
    }
    EXPECT_NEAR(current, 10.0f, 1e-3f);

    // A speed cap keeps each step short.
    float capped = 0.0f;
    float cappedVelocity = 0.0f;
    for (int step = 0; step < 10; ++step) {
        const float before = capped;
        capped = Mathf::SmoothDamp(capped, 100.0f, cappedVelocity, 1.0f, 2.0f, 0.1f);
        // At speed 2 a step of 0.1 may move at most 0.2; the small extra allows for rounding.
        EXPECT_LE(capped - before, 2.0f * 0.1f + 1e-5f);
    }

    // A step of no length at the target leaves a usable velocity.
    float v = 3.0f;
    // Working out the velocity as distance over time would be 0 / 0 here.
    EXPECT_EQ(Mathf::SmoothDamp(5.0f, 5.0f, v, 0.3f, Mathf::Infinity, 0.0f), 5.0f);
    EXPECT_EQ(v, 0.0f);

    float angleVelocity = 0.0f;
    float angle = 350.0f;
    for (int step = 0; step < 300; ++step) angle = Mathf::SmoothDampAngle(angle, 10.0f, angleVelocity, 0.2f, Mathf::Infinity, 0.02f);
    EXPECT_NEAR(angle, 370.0f, 1e-2f);  // went up through 360, not down through 180
}

TEST(Mathf, ApproximatelyIsRelative) {
    EXPECT_TRUE(Mathf::Approximately(1.0f, 1.0f + 1e-7f));
    EXPECT_FALSE(Mathf::Approximately(1.0f, 1.00001f));
    // The allowance grows with the values: at a million 0.5 passes and 2 does not. Around zero it
    // shrinks to almost nothing, so even 1e-30 counts as different.
    EXPECT_TRUE(Mathf::Approximately(1e6f, 1e6f + 0.5f));
    EXPECT_FALSE(Mathf::Approximately(1e6f, 1e6f + 2.0f));
    EXPECT_TRUE(Mathf::Approximately(0.0f, Mathf::Epsilon));
    EXPECT_FALSE(Mathf::Approximately(0.0f, 1e-30f));
}

TEST(Mathf, MinAndMaxOfLists) {
    EXPECT_EQ(Mathf::Min({3.0f, -1.0f, 2.0f}), -1.0f);
    EXPECT_EQ(Mathf::Max({3, 7, 2}), 7);
    // An empty list gives 0. The element type is written out because empty braces would not say
    // which one is meant.
    EXPECT_EQ(Mathf::Max(std::initializer_list<float>{}), 0.0f);
    EXPECT_FLOAT_EQ(Mathf::Log(8.0f, 2.0f), 3.0f);
    EXPECT_FLOAT_EQ(Mathf::Deg2Rad * 180.0f, Mathf::PI);
    EXPECT_FLOAT_EQ(Mathf::Rad2Deg * Mathf::PI, 180.0f);
}

}  // namespace
