/*
 * Checks vector helpers that work in the horizontal x-z plane and mostly disregard y. Headings are
 * in degrees, with 0 along +z and 90 along +x, and the conversions between heading, direction and
 * rotation are checked against one another. The rest covers horizontal normalisation, products,
 * distances and comparisons, with large heights in the inputs so that a y that slips into a result
 * shows up.
 */
#include <gtest/gtest.h>

#include "foundation/geometry/Vector3B.h"

namespace {

using engine::Quaternion;
using engine::Vector3;

// Compares by component with a tolerance, because sine and cosine leave small remainders: heading
// 90 gives a z close to 0, not exactly 0.
void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance = 1e-5f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance) << actual.ToString("G");
    EXPECT_NEAR(actual.y, expected.y, tolerance) << actual.ToString("G");
    EXPECT_NEAR(actual.z, expected.z, tolerance) << actual.ToString("G");
}

TEST(Vector3B, HeadingOfADirection) {
    struct Case {
        Vector3 d;
        float heading;
    };
    const Case cases[] = {
        {{1, 0, 0}, 90.0f},    {{0, 0, -1}, 180.0f}, {{0, 0, 0}, 0.0f},     {{0, 0, 1}, 0.0f},
        {{-1, 0, 0}, -90.0f},  {{1, 0, 1}, 45.0f},   {{-1, 5, -1}, -135.0f}, {{0, 9, 0}, 0.0f},
    };
    for (const Case& c : cases) EXPECT_FLOAT_EQ(Vector3B::EulerY(c.d), c.heading) << c.d.ToString();
    // The two-point form measures from the first point to the second. Here the move is (1, -7, 0),
    // which is +x once height is dropped, so 90.
    EXPECT_FLOAT_EQ(Vector3B::EulerY(Vector3(1, 3, 1), Vector3(2, -4, 1)), 90.0f);
    EXPECT_FLOAT_EQ(Vector3B::EulerY(Vector3(2, 0, 2), Vector3(2, 0, 1)), 180.0f);
}

// A move no longer than the minimum returns the heading passed in, 33 here, so that something
// nearly at rest does not turn towards noise.
TEST(Vector3B, HeadingKeptForShortMoves) {
    struct Case {
        Vector3 d;
        float heading;
    };
    const Case cases[] = {
        {{0.0005f, 0, 0}, 33.0f},
        {{0, 0, -0.001f}, 33.0f},  // exactly the minimum still keeps it
        {{0.002f, 0, 0}, 90.0f},
        {{0, 50, 0}, 33.0f},       // height does not count
    };
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(Vector3B::EulerY(c.d, 33.0f, 0.001f), c.heading) << c.d.ToString("G");
        // A start away from the origin makes the two-point form work from a rounded difference; it
        // must still decide as the direct form does.
        const Vector3 from(5, 1, -2);
        EXPECT_FLOAT_EQ(Vector3B::EulerY(from, from + c.d, 33.0f, 0.001f), c.heading) << c.d.ToString("G");
    }
}

TEST(Vector3B, HeadingVectorAndRotationAgreeWithTheHeading) {
    ExpectNear(Vector3B::EulerYVector(90), Vector3(1, 0, 0));
    ExpectNear(Vector3B::EulerYVector(180), Vector3(0, 0, -1));
    ExpectNear(Vector3B::EulerYVector(0), Vector3(0, 0, 1));
    // Stops at 170 on both sides, because 180 and -180 are the same direction and a round trip
    // could return either sign.
    for (float heading = -170; heading <= 170; heading += 17) {
        const Vector3 direction = Vector3B::EulerYVector(heading);
        EXPECT_NEAR(Vector3B::EulerY(direction), heading, 1e-3f);
        EXPECT_NEAR(direction.magnitude(), 1.0f, 1e-6f);
        const Quaternion q = Vector3B::EulerYQuaternion(heading);
        // Exactly zero, not merely close: a turn about the vertical axis has no x or z part.
        EXPECT_EQ(q.x, 0.0f);
        EXPECT_EQ(q.z, 0.0f);
        ExpectNear(q * Vector3::forward, direction);
        EXPECT_LT(Quaternion::Angle(q, Quaternion::AngleAxis(heading, Vector3::up)), 0.01f);
    }
}

// The HNormalized forms return a new vector and the HNormalize forms change their argument; the
// two differ when the horizontal part is too short. The test is on the squared length: 1e-20
// squares to 1e-40, below the 1e-38 bound, and stays as it is, while -2e-10 squares to 4e-38 and
// is scaled to -1.
TEST(Vector3B, HorizontalNormalisation) {
    struct Case {
        Vector3 in;
        Vector3 normalized, normalizedKeepY, normalize, normalizeKeepY;
    };
    const Case cases[] = {
        {{3, 7, 4}, {0.6f, 0, 0.8f}, {0.6f, 7, 0.8f}, {0.6f, 0, 0.8f}, {0.6f, 7, 0.8f}},
        {{0, 5, 0}, {0, 5, 0}, {0, 5, 0}, {0, 0, 0}, {0, 5, 0}},  // too short: HNormalize still clears y
        {{1e-20f, 7, 0}, {1e-20f, 7, 0}, {1e-20f, 7, 0}, {1e-20f, 0, 0}, {1e-20f, 7, 0}},
        {{-2e-10f, 1, 0}, {-1, 0, 0}, {-1, 1, 0}, {-1, 0, 0}, {-1, 1, 0}},  // above the 1e-38 bound
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(Vector3B::HNormalized(c.in) == c.normalized)
            << c.in.ToString("G") << " -> " << Vector3B::HNormalized(c.in).ToString("G");
        EXPECT_TRUE(Vector3B::HNormalizedKeepY(c.in) == c.normalizedKeepY) << c.in.ToString("G");
        Vector3 a = c.in;
        Vector3B::HNormalize(a);
        EXPECT_TRUE(a == c.normalize) << c.in.ToString("G") << " -> " << a.ToString("G");
        Vector3 b = c.in;
        Vector3B::HNormalizeKeepY(b);
        EXPECT_TRUE(b == c.normalizeKeepY) << c.in.ToString("G") << " -> " << b.ToString("G");
    }
    // The unchanged results are the input itself, to the last bit.
    EXPECT_TRUE(Vector3B::HNormalized(Vector3(1e-20f, 7, 0)).Equals(Vector3(1e-20f, 7, 0)));
}

// The sign tells which way to turn from the first direction to the second: positive towards larger
// headings. 181 is the same direction as -179, hence the negative sign just past the half turn.
TEST(Vector3B, CrossProductSignFollowsHeadings) {
    struct Case {
        float headingB;
        float sign;  // of HCrossProduct(forward, direction of headingB)
    };
    const Case cases[] = {{90, 1}, {-90, -1}, {10, 1}, {179, 1}, {181, -1}, {-10, -1}};
    for (const Case& c : cases) {
        const float cross = Vector3B::HCrossProduct(Vector3B::EulerYVector(0), Vector3B::EulerYVector(c.headingB));
        // A cross product of 0 would count as negative here, so the table leaves out headings 0
        // and 180.
        EXPECT_EQ(cross > 0 ? 1.0f : -1.0f, c.sign) << c.headingB;
    }
    EXPECT_FLOAT_EQ(Vector3B::HCrossProduct(Vector3(1, 9, 2), Vector3(3, -9, 4)), 2 * 3 - 1 * 4);
    EXPECT_FLOAT_EQ(Vector3B::HDotProduct(Vector3(1, 9, 2), Vector3(3, -9, 4)), 1 * 3 + 2 * 4);
}

TEST(Vector3B, HorizontalMeasuresIgnoreHeight) {
    const Vector3 a(1, 100, 2);
    const Vector3 b(4, -50, 6);
    EXPECT_FLOAT_EQ(Vector3B::HSqrMagnitude(Vector3(3, 99, 4)), 25.0f);
    EXPECT_FLOAT_EQ(Vector3B::HMagnitude(Vector3(3, 99, 4)), 5.0f);
    EXPECT_FLOAT_EQ(Vector3B::HSqrDistance(a, b), 25.0f);
    EXPECT_FLOAT_EQ(Vector3B::HDistance(a, b), 5.0f);
    EXPECT_TRUE(Vector3B::HDifference(a, b).Equals(Vector3(-3, 0, -4)));
    EXPECT_TRUE(Vector3B::HEquals(Vector3(1, 5, 2), Vector3(1, -5, 2)));
    EXPECT_FALSE(Vector3B::HEquals(Vector3(1, 0, 2), Vector3(1.0000001f, 0, 2)));  // exact, unlike ==
    EXPECT_TRUE(Vector3B::Abs(Vector3(-1, 2, -3)).Equals(Vector3(1, 2, 3)));
    struct LeCase {
        Vector3 a, b;
        bool le;
    };
    const LeCase les[] = {
        {{1, 2, 3}, {1, 2, 3}, true}, {{0, 0, 0}, {1, 1, 1}, true}, {{0, 2, 0}, {1, 1, 1}, false},
        {{0, 0, 1.5f}, {1, 1, 1}, false},
    };
    // LE needs x, y and z all to be no greater. Unlike the horizontal measures it counts height:
    // (0, 2, 0) fails against (1, 1, 1) on y alone.
    for (const LeCase& c : les) EXPECT_EQ(Vector3B::LE(c.a, c.b), c.le) << c.a.ToString() << c.b.ToString();
}

}  // namespace
