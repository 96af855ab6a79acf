/*
 * Checks axis-aligned boxes: containment, overlap, growth and distance to a point. Boxes are built
 * from a centre and a full size, while most expectations are stated as min and max corners. The
 * growth test changes one box step by step, so each expectation there builds on the call before
 * it.
 */
#include <gtest/gtest.h>

#include "engine/math/Bounds.h"

namespace {

using engine::Bounds;
using engine::Vector3;

TEST(Bounds, ContainsAndIntersectsCountFacesInside) {
    // Half of the size on each side of the centre puts the corners at (0, 0, 0) and (2, 4, 6).
    const Bounds b(Vector3(1, 2, 3), Vector3(2, 4, 6));
    EXPECT_TRUE(b.min().Equals(Vector3(0, 0, 0)));
    EXPECT_TRUE(b.max().Equals(Vector3(2, 4, 6)));
    struct PointCase {
        Vector3 point;
        bool inside;
    };
    const PointCase points[] = {
        {{1, 2, 3}, true}, {{0, 0, 0}, true}, {{2, 4, 6}, true}, {{2.01f, 1, 1}, false}, {{1, -0.01f, 1}, false},
    };
    for (const PointCase& c : points) EXPECT_EQ(b.Contains(c.point), c.inside) << c.point.ToString();

    struct BoxCase {
        Bounds other;
        bool intersects;
    };
    // The first box spans x from 2 to 4 and meets b exactly at x = 2; the second starts at 2.1 and
    // misses.
    const BoxCase boxes[] = {
        {Bounds(Vector3(3, 2, 3), Vector3(2, 2, 2)), true},   // touches the x face
        {Bounds(Vector3(3.1f, 2, 3), Vector3(2, 2, 2)), false},
        {Bounds(Vector3(1, 2, 3), Vector3(0.5f, 0.5f, 0.5f)), true},
        {Bounds(Vector3(1, 2, 10), Vector3(1, 1, 1)), false},
    };
    for (const BoxCase& c : boxes) {
        // Overlap must not depend on which box is asked.
        EXPECT_EQ(b.Intersects(c.other), c.intersects) << c.other.ToString();
        EXPECT_EQ(c.other.Intersects(b), c.intersects) << c.other.ToString();
    }
}

TEST(Bounds, EncapsulateExpandAndDistance) {
    Bounds b(Vector3(1, 2, 3), Vector3(2, 4, 6));
    b.Encapsulate(Vector3(-1, 5, 3));
    EXPECT_TRUE(b.min() == Vector3(-1, 0, 0));
    EXPECT_TRUE(b.max() == Vector3(2, 5, 6));
    // The added box spans 9 to 11 in x and -1 to 1 in y and z.
    b.Encapsulate(Bounds(Vector3(10, 0, 0), Vector3(2, 2, 2)));
    EXPECT_TRUE(b.min() == Vector3(-1, -1, -1));
    EXPECT_TRUE(b.max() == Vector3(11, 5, 6));
    // The amount is added once to each full size, not to each side: (12, 6, 7) becomes (14, 8, 9).
    b.Expand(2);
    EXPECT_TRUE(b.size() == Vector3(14, 8, 9));

    const Bounds box(Vector3::zero, Vector3(2, 2, 2));
    EXPECT_TRUE(box.ClosestPoint(Vector3(5, 0.5f, -3)) == Vector3(1, 0.5f, -1));
    EXPECT_TRUE(box.ClosestPoint(Vector3(0.2f, 0.3f, 0.4f)) == Vector3(0.2f, 0.3f, 0.4f));
    // The nearest point is (1, 0.5, -1), leaving offsets of 4, 0 and 2. Inside the box the
    // distance is 0.
    EXPECT_FLOAT_EQ(box.SqrDistance(Vector3(5, 0.5f, -3)), 16.0f + 4.0f);
    EXPECT_EQ(box.SqrDistance(Vector3(0.5f, 0, 0)), 0.0f);
    // Equality allows for tiny rounding differences, but not for 0.1 in size.
    EXPECT_TRUE(box == Bounds(Vector3(0, 0, 1e-6f), Vector3(2, 2, 2)));
    EXPECT_TRUE(box != Bounds(Vector3::zero, Vector3(2, 2, 2.1f)));
}

}  // namespace
