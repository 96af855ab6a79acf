/*
 * Pins down the arithmetic, comparison, conversion and text output of Vector2, Vector3 and
 * Vector4. Two kinds of equality run through the tests: Equals compares components exactly, while
 * == accepts a tiny distance. Results that pass through roots or trigonometry mostly go through
 * ExpectNear or EXPECT_NEAR, and simple arithmetic is held to Equals. Directions follow a basis
 * where right x up = forward, which also settles the signs of the angle tests.
 */
#include <gtest/gtest.h>

#include <cmath>

#include <stdexcept>

#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"

namespace {

using engine::Vector2;
using engine::Vector3;
using engine::Vector4;

// Compares per component, so a failure names the axis that is off. The message uses "G" because
// the default two decimals would print values that differ by 1e-4 alike. Failures are reported at
// the lines in here, not at the caller's.
void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance = 1e-5f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance) << actual.ToString("G");
    EXPECT_NEAR(actual.y, expected.y, tolerance) << actual.ToString("G");
    EXPECT_NEAR(actual.z, expected.z, tolerance) << actual.ToString("G");
}

TEST(Vector3, CrossFollowsTheLeftHandedBasis) {
    struct Case {
        Vector3 a, b, cross;
    };
    // The first three rows are the cyclic order of the basis, and the fourth swaps the operands,
    // which flips the sign. The last works out as (2*6 - 3*5, 3*4 - 1*6, 1*5 - 2*4).
    const Case cases[] = {
        {Vector3::right, Vector3::up, Vector3::forward},
        {Vector3::up, Vector3::forward, Vector3::right},
        {Vector3::forward, Vector3::right, Vector3::up},
        {Vector3::up, Vector3::right, Vector3::back},
        {Vector3(1, 2, 3), Vector3(4, 5, 6), Vector3(-3, 6, -3)},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(Vector3::Cross(c.a, c.b).Equals(c.cross)) << Vector3::Cross(c.a, c.b).ToString();
    }
}

TEST(Vectors, EqualityToleratesSquaredDistanceBelow1e10) {
    struct Case {
        float offset;
        bool equal;
    };
    // The limit on the distance itself is 1e-5: 9e-6 squared is 8.1e-11 and passes, 1.2e-5 squared
    // is 1.44e-10 and fails. The offsets keep clear of the limit because adding them to 4 rounds
    // to float steps of about 4.8e-7.
    const Case cases[] = {{0.0f, true}, {5e-6f, true}, {9e-6f, true}, {1.2e-5f, false}, {1e-3f, false}};
    for (const Case& c : cases) {
        EXPECT_EQ(Vector2(1, 2) == Vector2(1 + c.offset, 2), c.equal) << c.offset;
        EXPECT_EQ(Vector3(1, 2, 3) == Vector3(1, 2, 3 + c.offset), c.equal) << c.offset;
        EXPECT_EQ(Vector4(1, 2, 3, 4) == Vector4(1, 2, 3, 4 + c.offset), c.equal) << c.offset;
        EXPECT_EQ(Vector3(1, 2, 3) != Vector3(1, 2, 3 + c.offset), !c.equal) << c.offset;
    }
    // Equals is exact and agrees with the hash; 0 and -0 are one value.
    EXPECT_FALSE(Vector3(1, 2, 3).Equals(Vector3(1, 2, 3 + 5e-6f)));
    EXPECT_TRUE(Vector3(0, -0.0f, 1).Equals(Vector3(-0.0f, 0, 1)));
    // 0 and -0 have different bit patterns, so a hash of the raw bits would break the rule that
    // equal values hash alike.
    EXPECT_EQ(Vector3(0, -0.0f, 1).GetHashCode(), Vector3(-0.0f, 0, 1).GetHashCode());
    // The order of the components must count: a plain XOR or sum of them would give both vectors
    // the same hash.
    EXPECT_NE(Vector3(1, 2, 3).GetHashCode(), Vector3(3, 2, 1).GetHashCode());
    EXPECT_NE(Vector2(1, 2).GetHashCode(), Vector2(2, 1).GetHashCode());
}

TEST(Vectors, NormalizeGivesZeroBelowTheThreshold) {
    ExpectNear(Vector3(3, 0, 4).normalized(), Vector3(0.6f, 0, 0.8f));
    // Dividing by so small a length is avoided, and the result is exactly zero rather than a unit
    // vector or NaN.
    EXPECT_TRUE(Vector3(1e-6f, 0, 0).normalized().Equals(Vector3::zero));
    EXPECT_TRUE(Vector2(0, 2e-6f).normalized().Equals(Vector2::zero));
    EXPECT_TRUE(Vector4(0, 0, 0, 1e-6f).normalized().Equals(Vector4::zero));
    // Normalize changes the vector in place, while normalized() returns the result.
    Vector2 v(0, -5);
    v.Normalize();
    EXPECT_TRUE(v.Equals(Vector2(0, -1)));
    EXPECT_FLOAT_EQ(Vector4(1, 1, 1, 1).magnitude(), 2.0f);
}

TEST(Vectors, AnglesAndSignedAngles) {
    struct Case3 {
        Vector3 from, to, axis;
        float signedAngle;
    };
    // The sign tells on which side of the axis the turn goes. Opposite vectors have a zero cross
    // product, which gives no side, so 180 has to come out positive. A zero vector has no
    // direction and yields 0.
    const Case3 cases3[] = {
        {Vector3::forward, Vector3::right, Vector3::up, 90.0f},  // clockwise seen from above
        {Vector3::forward, Vector3::left, Vector3::up, -90.0f},
        {Vector3::forward, Vector3::back, Vector3::up, 180.0f},
        {Vector3::up, Vector3(0, 1, 1), Vector3::right, 45.0f},
        {Vector3::zero, Vector3::right, Vector3::up, 0.0f},
    };
    for (const Case3& c : cases3) {
        EXPECT_NEAR(Vector3::SignedAngle(c.from, c.to, c.axis), c.signedAngle, 1e-3f) << c.to.ToString();
        EXPECT_NEAR(Vector3::Angle(c.from, c.to), std::fabs(c.signedAngle), 1e-3f) << c.to.ToString();
    }
    struct Case2 {
        Vector2 from, to;
        float signedAngle;
    };
    // In 2D a counterclockwise turn is positive, so right to up is +90. Lengths play no part: (1,
    // 0) to (2, 0) is 0.
    const Case2 cases2[] = {
        {Vector2::right, Vector2::up, 90.0f},
        {Vector2::up, Vector2::right, -90.0f},
        {Vector2(1, 1), Vector2(-1, 1), 90.0f},
        {Vector2(1, 0), Vector2(2, 0), 0.0f},
    };
    for (const Case2& c : cases2) {
        EXPECT_NEAR(Vector2::SignedAngle(c.from, c.to), c.signedAngle, 1e-3f) << c.to.ToString();
    }
}

TEST(Vectors, ProjectionReflectionAndClamping) {
    // The target's length cancels out: dot 8 over squared length 4 gives 2 * (0, 2, 0). The zero
    // target in the next check would divide by zero, and gives zero instead.
    ExpectNear(Vector3::Project(Vector3(3, 4, 5), Vector3(0, 2, 0)), Vector3(0, 4, 0));
    EXPECT_TRUE(Vector3::Project(Vector3(3, 4, 5), Vector3::zero).Equals(Vector3::zero));
    ExpectNear(Vector3::ProjectOnPlane(Vector3(3, 4, 5), Vector3::up), Vector3(3, 0, 5));
    ExpectNear(Vector3::Reflect(Vector3(1, -1, 0), Vector3::up), Vector3(1, 1, 0));
    EXPECT_TRUE(Vector2::Reflect(Vector2(2, -3), Vector2::up).Equals(Vector2(2, 3)));
    // Length 50 is cut to 5, so the vector shrinks by ten; one already short enough comes back
    // unchanged.
    ExpectNear(Vector3::ClampMagnitude(Vector3(0, 30, 40), 5), Vector3(0, 3, 4));
    EXPECT_TRUE(Vector3::ClampMagnitude(Vector3(0, 3, 4), 10).Equals(Vector3(0, 3, 4)));
    EXPECT_TRUE(Vector2::ClampMagnitude(Vector2(6, 8), 5) == Vector2(3, 4));
    EXPECT_TRUE(Vector3::Scale(Vector3(1, 2, 3), Vector3(4, 5, 6)).Equals(Vector3(4, 10, 18)));
    EXPECT_TRUE(Vector3::Min(Vector3(1, 5, 3), Vector3(4, 2, 6)).Equals(Vector3(1, 2, 3)));
    EXPECT_TRUE(Vector3::Max(Vector3(1, 5, 3), Vector3(4, 2, 6)).Equals(Vector3(4, 5, 6)));
    // A quarter turn counterclockwise: (x, y) becomes (-y, x).
    EXPECT_TRUE(Vector2::Perpendicular(Vector2(2, 1)).Equals(Vector2(-1, 2)));
}

TEST(Vectors, InterpolationAndMovement) {
    EXPECT_TRUE(Vector3::Lerp(Vector3::zero, Vector3(2, 4, 6), 0.5f).Equals(Vector3(1, 2, 3)));
    EXPECT_TRUE(Vector3::Lerp(Vector3::zero, Vector3(2, 4, 6), 2.0f).Equals(Vector3(2, 4, 6)));
    EXPECT_TRUE(Vector3::LerpUnclamped(Vector3::zero, Vector3(2, 4, 6), 2.0f).Equals(Vector3(4, 8, 12)));
    EXPECT_TRUE(Vector2::Lerp(Vector2::zero, Vector2(2, 4), -1.0f).Equals(Vector2::zero));
    ExpectNear(Vector3::MoveTowards(Vector3::zero, Vector3(0, 0, 10), 3), Vector3(0, 0, 3));
    // A step longer than the way left lands exactly on the target and does not overshoot.
    EXPECT_TRUE(Vector3::MoveTowards(Vector3::zero, Vector3(0, 0, 10), 30).Equals(Vector3(0, 0, 10)));
    // The points are 5 apart, so a step of 2.5 goes half way.
    EXPECT_TRUE(Vector2::MoveTowards(Vector2(1, 1), Vector2(4, 5), 2.5f) == Vector2(2.5f, 3));
    EXPECT_FLOAT_EQ(Vector3::Distance(Vector3(1, 1, 1), Vector3(1, 4, 5)), 5.0f);
    EXPECT_FLOAT_EQ(Vector2::Distance(Vector2(1, 1), Vector2(4, 5)), 5.0f);
    EXPECT_FLOAT_EQ(Vector3::Dot(Vector3(1, 2, 3), Vector3(4, 5, 6)), 32.0f);
}

TEST(Vector3, SlerpTurnsTheDirectionAndBlendsTheLength) {
    struct Case {
        Vector3 a, b;
        float t;
        Vector3 expected;
    };
    const float h = std::sqrt(0.5f);
    const Case cases[] = {
        {Vector3::forward, Vector3::right, 0.5f, Vector3(h, 0, h)},
        {Vector3(0, 0, 2), Vector3(4, 0, 0), 0.5f, Vector3(h, 0, h) * 3.0f},  // length 2 -> 4
        {Vector3(0, 0, 2), Vector3(4, 0, 0), 0.0f, Vector3(0, 0, 2)},
        {Vector3(0, 0, 2), Vector3(4, 0, 0), 1.0f, Vector3(4, 0, 0)},
        {Vector3(0, 0, 2), Vector3(4, 0, 0), 3.0f, Vector3(4, 0, 0)},          // t clamped
        {Vector3::zero, Vector3(4, 0, 0), 0.25f, Vector3(1, 0, 0)},            // linear from zero
        {Vector3(1, 0, 0), Vector3(3, 0, 0), 0.5f, Vector3(2, 0, 0)},          // same direction
    };
    for (const Case& c : cases) ExpectNear(Vector3::Slerp(c.a, c.b, c.t), c.expected);
    // Twice the quarter turn from forward to right ends at back.
    ExpectNear(Vector3::SlerpUnclamped(Vector3::forward, Vector3::right, 2.0f), Vector3::back);
    // Opposite directions still turn (by half a turn at t = 1), keeping the length.
    const Vector3 halfway = Vector3::Slerp(Vector3::forward, Vector3::back, 0.5f);
    // Any direction at right angles to forward is a valid halfway point, so only the length and
    // the angle are checked.
    EXPECT_NEAR(halfway.magnitude(), 1.0f, 1e-5f);
    EXPECT_NEAR(Vector3::Dot(halfway, Vector3::forward), 0.0f, 1e-5f);
    ExpectNear(Vector3::Slerp(Vector3::forward, Vector3::back, 1.0f), Vector3::back);
}

TEST(Vectors, ConversionsKeepOrDropComponents) {
    // Initialising with = needs implicit conversions; explicit ones would not compile here. Added
    // components are 0, including w, and going from four to three drops w without dividing by it.
    const Vector3 fromTwo = Vector2(1, 2);
    EXPECT_TRUE(fromTwo.Equals(Vector3(1, 2, 0)));
    const Vector2 fromThree = Vector3(1, 2, 3);
    EXPECT_TRUE(fromThree.Equals(Vector2(1, 2)));
    const Vector4 fromThreeToFour = Vector3(1, 2, 3);
    EXPECT_TRUE(fromThreeToFour.Equals(Vector4(1, 2, 3, 0)));
    const Vector3 fromFour = Vector4(1, 2, 3, 4);
    EXPECT_TRUE(fromFour.Equals(Vector3(1, 2, 3)));
}

TEST(Vectors, IndexerReadsWritesAndRejectsOtherPositions) {
    Vector3 v(1, 2, 3);
    // Writing through the index must reach the vector itself, which v.z confirms below.
    v[2] = 9;
    EXPECT_EQ(v[0], 1.0f);
    EXPECT_EQ(v.z, 9.0f);
    EXPECT_THROW(v[3], std::out_of_range);
    EXPECT_THROW(v[-1], std::out_of_range);
    Vector2 w(1, 2);
    EXPECT_EQ(w[1], 2.0f);
    EXPECT_THROW(w[2], std::out_of_range);
    EXPECT_THROW(Vector4()[4], std::out_of_range);
}

TEST(Vectors, TextForms) {
    EXPECT_EQ(Vector3(1, 2.5f, -3).ToString(), "(1.00, 2.50, -3.00)");
    EXPECT_EQ(Vector2(0.125f, 1).ToString(), "(0.12, 1.00)");  // a true tie rounds to even
    // -0.25 is exact in binary as well, so this tie also goes to the even digit, giving -0.2 and
    // not -0.3.
    EXPECT_EQ(Vector2(1.5f, -0.25f).ToString("F1"), "(1.5, -0.2)");
    EXPECT_EQ(Vector3(1, 2.5f, 0.1f).ToString("G"), "(1, 2.5, 0.1)");
    EXPECT_EQ(Vector4(1e7f, 0, 0, 1).ToString("G3"), "(1E+07, 0, 0, 1)");
    EXPECT_EQ(Vector3(1, 2, 3).ToString("F0"), "(1, 2, 3)");
    // Both an unknown letter and trailing characters after a valid format are refused.
    EXPECT_THROW(Vector3::zero.ToString("Q2"), std::invalid_argument);
    EXPECT_THROW(Vector3::zero.ToString("F2x"), std::invalid_argument);
}

}  // namespace
