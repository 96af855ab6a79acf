/*
 * Checks rotations by what they do to vectors, so that a wrong sign, axis or order shows up as a
 * wrong direction. The first tests fix the conventions: which way a positive angle turns, and the
 * order in which Euler angles apply. Later ones rely on these when they use AngleAxis and Euler to
 * state their expected results. Rotations are mostly compared by the angle between them, because q
 * and -q turn vectors alike and differ only in their components.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/math/Quaternion.h"

namespace {

using engine::Quaternion;
using engine::Vector3;

void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance) << actual.ToString("G") << " vs " << expected.ToString("G");
    EXPECT_NEAR(actual.y, expected.y, tolerance) << actual.ToString("G") << " vs " << expected.ToString("G");
    EXPECT_NEAR(actual.z, expected.z, tolerance) << actual.ToString("G") << " vs " << expected.ToString("G");
}

// Two quaternions for the same rotation (q or -q).
void ExpectSameRotation(const Quaternion& actual, const Quaternion& expected, float degrees = 0.01f) {
    EXPECT_LT(Quaternion::Angle(actual, expected), degrees) << actual.ToString() << " vs " << expected.ToString();
}

TEST(Quaternion, RotatesTheBasisVectors) {
    struct Case {
        Vector3 axis;
        Vector3 in;
        Vector3 out;
    };
    // A positive turn about up takes forward to right, the left-handed convention; the other axes
    // follow the same pattern.
    const Case cases[] = {
        {Vector3::up, Vector3::forward, Vector3::right},
        {Vector3::up, Vector3::right, Vector3::back},
        {Vector3::right, Vector3::forward, Vector3::down},
        {Vector3::right, Vector3::up, Vector3::forward},
        {Vector3::forward, Vector3::right, Vector3::up},
        {Vector3::forward, Vector3::up, Vector3::left},
        {Vector3(0, 5, 0), Vector3::forward, Vector3::right},  // the axis need not be unit
    };
    for (const Case& c : cases) {
        ExpectNear(Quaternion::AngleAxis(90, c.axis) * c.in, c.out);
    }
    ExpectNear(Quaternion::identity * Vector3(1, 2, 3), Vector3(1, 2, 3));
    // A zero axis has no direction to turn about, so the result is no rotation.
    EXPECT_TRUE(Quaternion::AngleAxis(45, Vector3::zero).Equals(Quaternion::identity));
}

TEST(Quaternion, EulerAppliesZThenXThenY) {
    const Vector3 triples[] = {{30, 0, 0}, {0, 45, 0}, {0, 0, 60}, {10, 20, 30}, {-35, 170, 80}, {90, 90, 0}};
    // All three components are nonzero and different, so the probe lies on no axis and a mistake
    // about any of them moves it.
    const Vector3 probe(0.3f, -0.5f, 0.8f);
    for (const Vector3& e : triples) {
        const Quaternion q = Quaternion::Euler(e);
        // The rightmost factor acts first: z, then x, then y.
        const Quaternion composed = Quaternion::AngleAxis(e.y, Vector3::up) *
                                    Quaternion::AngleAxis(e.x, Vector3::right) *
                                    Quaternion::AngleAxis(e.z, Vector3::forward);
        ExpectSameRotation(q, composed);
        // The same order, but turning the vector one rotation at a time. This checks the product
        // of quaternions separately from the Euler formula.
        const Vector3 stepwise = Quaternion::AngleAxis(e.y, Vector3::up) *
                                 (Quaternion::AngleAxis(e.x, Vector3::right) *
                                  (Quaternion::AngleAxis(e.z, Vector3::forward) * probe));
        ExpectNear(q * probe, stepwise);
    }
    ExpectNear(Quaternion::Euler(90, 0, 0) * Vector3::forward, Vector3::down);
    ExpectNear(Quaternion::Euler(0, 0, 90) * Vector3::right, Vector3::up);
    ExpectNear(Quaternion::Euler(0, 90, 0) * Vector3::forward, Vector3::right);
}

TEST(Quaternion, EulerAnglesReadBackInZeroTo360) {
    struct Case {
        Vector3 in;
        Vector3 out;
    };
    // Input angles need not be reduced: 765 is two full turns and 45. A pitch of 100 goes past
    // vertical, so it reads back as 80 with yaw and roll both turned by 180, which is the same
    // rotation.
    const Case cases[] = {
        {{10, 20, 30}, {10, 20, 30}},
        {{-10, -20, -30}, {350, 340, 330}},
        {{0, 0, 0}, {0, 0, 0}},
        {{0, 360, 0}, {0, 0, 0}},
        {{0, 765, 0}, {0, 45, 0}},
        {{100, 0, 0}, {80, 180, 180}},  // x reads back within [-90, 90]
        {{45, 270, 5}, {45, 270, 5}},
    };
    for (const Case& c : cases) {
        const Vector3 e = Quaternion::Euler(c.in).eulerAngles();
        for (int i = 0; i < 3; ++i) {
            // 359.99 and 0 are the same angle; compare on the circle.
            float diff = std::fabs(e[i] - c.out[i]);
            // A reading of 359.99 against 0 differs by 359.99 directly, but by 0.01 the other way
            // round.
            diff = std::fmin(diff, 360.0f - diff);
            EXPECT_LT(diff, 1e-2f) << c.in.ToString() << " read " << e.ToString("G");
        }
    }
    // Whatever the angles, the readback lies in [0, 360) and rebuilds the rotation.
    for (float x = -170; x <= 170; x += 37) {
        // Yaw and roll go past a full and a half turn so that reduction is exercised. The pitch
        // steps come to 89 but never exactly to 90, which has its own check below.
        for (float y = -400; y <= 400; y += 71) {
            for (float z = -200; z <= 200; z += 53) {
                const Quaternion q = Quaternion::Euler(x, y, z);
                const Vector3 e = q.eulerAngles();
                for (int i = 0; i < 3; ++i) {
                    EXPECT_GE(e[i], 0.0f);
                    EXPECT_LT(e[i], 360.0f);
                }
                // Rotations are compared, not angles, because different triples can stand for the
                // same rotation.
                ExpectSameRotation(Quaternion::Euler(e), q, 0.05f);
            }
        }
    }
    // Pitch straight down: yaw and roll share an axis; the rotation still rebuilds.
    const Quaternion gimbal = Quaternion::Euler(90, 30, 20);
    // Yaw and roll can be traded for each other here, so only the pitch is compared as a number.
    EXPECT_NEAR(gimbal.eulerAngles().x, 90.0f, 0.05f);
    ExpectSameRotation(Quaternion::Euler(gimbal.eulerAngles()), gimbal, 0.1f);
}

TEST(Quaternion, LookRotationFacesTheDirectionWithUpUpward) {
    // None of these is vertical; with a vertical direction the up axis would be level and the
    // checks on it below would fail.
    const Vector3 directions[] = {Vector3::right, Vector3(1, 0, 1), Vector3(-2, 1, -3), Vector3::back};
    for (const Vector3& d : directions) {
        const Quaternion q = Quaternion::LookRotation(d);
        // The direction need not have unit length, but the rotated forward does, hence the
        // normalized comparison.
        ExpectNear(q * Vector3::forward, d.normalized());
        const Vector3 up = q * Vector3::up;
        EXPECT_NEAR(Vector3::Dot(up, d.normalized()), 0.0f, 1e-5f);
        EXPECT_GT(up.y, 0.0f);
        EXPECT_NEAR((q * Vector3::right).y, 0.0f, 1e-5f);  // no roll
    }
    ExpectSameRotation(Quaternion::LookRotation(Vector3::forward), Quaternion::identity);
    ExpectSameRotation(Quaternion::LookRotation(Vector3::right), Quaternion::AngleAxis(90, Vector3::up));
    // The second argument says where up should point. Turning by 90 about forward takes up to
    // left, so -90 takes it to right.
    ExpectSameRotation(Quaternion::LookRotation(Vector3::forward, Vector3::right),
                       Quaternion::AngleAxis(-90, Vector3::forward));
    EXPECT_TRUE(Quaternion::LookRotation(Vector3::zero).Equals(Quaternion::identity));
    // Looking along the default up leaves the roll undefined, as their cross product is zero; the
    // result must still face the right way.
    ExpectNear(Quaternion::LookRotation(Vector3::up) * Vector3::forward, Vector3::up);
    ExpectNear(Quaternion::LookRotation(Vector3::down) * Vector3::forward, Vector3::down);
}

TEST(Quaternion, FromToRotationTurnsOneDirectionIntoTheOther) {
    struct Case {
        Vector3 from, to;
    };
    // Opposite directions are the hard cases: any axis perpendicular to them would do, and their
    // cross product, the usual choice, is zero. Equal directions also have a zero cross product
    // but need no turn.
    const Case cases[] = {
        {Vector3::forward, Vector3::right}, {Vector3::up, Vector3(1, 1, 0)}, {Vector3(2, 0, 0), Vector3(0, 0, -3)},
        {Vector3::forward, Vector3::back},  {Vector3::right, Vector3::left}, {Vector3(1, 2, 3), Vector3(1, 2, 3)},
    };
    for (const Case& c : cases) {
        // A rotation keeps length, so only directions are compared.
        ExpectNear(Quaternion::FromToRotation(c.from, c.to) * c.from.normalized(), c.to.normalized());
    }
    // The angle must be the smallest one possible, without extra twist about the target direction:
    // (0, 1, 1) lies 45 degrees above forward.
    EXPECT_NEAR(Quaternion::Angle(Quaternion::identity,
                                  Quaternion::FromToRotation(Vector3::forward, Vector3(0, 1, 1))),
                45.0f, 1e-3f);
    EXPECT_TRUE(Quaternion::FromToRotation(Vector3::zero, Vector3::up).Equals(Quaternion::identity));
}

TEST(Quaternion, ComposesInverseAndAngle) {
    const Quaternion a = Quaternion::Euler(10, 50, -20);
    const Quaternion b = Quaternion::Euler(-70, 5, 33);
    const Vector3 v(1, 2, 3);
    // A product applies its right-hand factor first, as with matrices.
    ExpectNear((a * b) * v, a * (b * v));
    ExpectSameRotation(a * Quaternion::Inverse(a), Quaternion::identity);
    ExpectNear(Quaternion::Inverse(a) * (a * v), v);
    EXPECT_NEAR(Quaternion::Angle(Quaternion::AngleAxis(30, Vector3::up), Quaternion::AngleAxis(100, Vector3::up)),
                70.0f, 1e-2f);
    const Quaternion negated(-a.x, -a.y, -a.z, -a.w);
    // Negating all four components gives the same rotation, so the angle is exactly 0, although
    // the components differ.
    EXPECT_EQ(Quaternion::Angle(a, negated), 0.0f);
    EXPECT_TRUE(a == Quaternion::Euler(10, 50, -20));
    EXPECT_FALSE(a == b);
    float angle = 0;
    Vector3 axis;
    Quaternion::AngleAxis(72, Vector3(0, 0, -2)).ToAngleAxis(angle, axis);
    EXPECT_NEAR(angle, 72.0f, 1e-3f);
    // The axis was given with length 2 and comes back with unit length.
    ExpectNear(axis, Vector3::back);
}

TEST(Quaternion, InterpolatesAlongTheShorterArc) {
    const Quaternion start = Quaternion::identity;
    const Quaternion end = Quaternion::AngleAxis(90, Vector3::up);
    // The same rotation as end but with opposite signs. Blending the components as they stand
    // would take the long way round, so interpolation has to flip one side first.
    const Quaternion flipped(-end.x, -end.y, -end.z, -end.w);
    ExpectSameRotation(Quaternion::Slerp(start, end, 0.5f), Quaternion::AngleAxis(45, Vector3::up));
    ExpectSameRotation(Quaternion::Slerp(start, flipped, 0.5f), Quaternion::AngleAxis(45, Vector3::up));
    // Slerp clamps t to 1 and stops at the end; the unclamped form goes on to 2 * 90 = 180
    // degrees.
    ExpectSameRotation(Quaternion::Slerp(start, end, 3.0f), end);
    ExpectSameRotation(Quaternion::SlerpUnclamped(start, end, 2.0f), Quaternion::AngleAxis(180, Vector3::up));
    // Halfway, Lerp and Slerp agree by symmetry. Elsewhere they can differ slightly, so at 0.3
    // only the unit length is checked: a plain blend of components would come out shorter.
    ExpectSameRotation(Quaternion::Lerp(start, end, 0.5f), Quaternion::AngleAxis(45, Vector3::up));
    ExpectSameRotation(Quaternion::Lerp(start, flipped, 0.5f), Quaternion::AngleAxis(45, Vector3::up));
    const Quaternion lerped = Quaternion::Lerp(start, end, 0.3f);
    EXPECT_NEAR(Quaternion::Dot(lerped, lerped), 1.0f, 1e-5f);
    // The third argument is the largest step in degrees. With 200 it exceeds the 90 that remain,
    // and the result is the end itself, with no overshoot.
    ExpectSameRotation(Quaternion::RotateTowards(start, end, 30), Quaternion::AngleAxis(30, Vector3::up));
    EXPECT_TRUE(Quaternion::RotateTowards(start, end, 200).Equals(end));
}

TEST(Quaternion, TextForm) {
    // Without a format each component shows five decimals; a given format applies to all four.
    EXPECT_EQ(Quaternion::identity.ToString(), "(0.00000, 0.00000, 0.00000, 1.00000)");
    EXPECT_EQ(Quaternion(0.5f, 0, 0, 1).ToString("F1"), "(0.5, 0.0, 0.0, 1.0)");
}

}  // namespace
