/*
 * Checks the 2D Rect and the 3D Bounds, whose borders behave differently. A Rect counts its
 * minimum edges as inside and its maximum edges as outside, and rectangles that merely touch do
 * not overlap. Bounds counts the faces at both ends as inside, so touching boxes do intersect.
 * Rect takes a corner and a size, while Bounds takes a centre and a full size.
 */
#include <gtest/gtest.h>

#include "engine/math/Bounds.h"
#include "engine/math/Rect.h"

namespace {

using engine::Bounds;
using engine::Rect;
using engine::Vector2;
using engine::Vector3;

TEST(Rect, ContainsIncludesMinimumEdgesOnly) {
    const Rect r(0, 0, 2, 2);
    struct Case {
        Vector2 point;
        bool inside;
    };
    const Case cases[] = {
        {{0, 0}, true}, {{1, 1}, true}, {{1.999f, 1}, true}, {{2, 1}, false},
        {{1, 2}, false}, {{-0.001f, 1}, false}, {{1, -0.5f}, false},
    };
    for (const Case& c : cases) EXPECT_EQ(r.Contains(c.point), c.inside) << c.point.ToString();
    // The Vector3 form ignores z, so 99 makes no difference.
    EXPECT_TRUE(r.Contains(Vector3(1, 1, 99)));

    const Rect inverted(2, 2, -2, -2);
    EXPECT_FALSE(inverted.Contains(Vector2(1, 1)));
    EXPECT_TRUE(inverted.Contains(Vector3(1, 1, 0), true));
}

TEST(Rect, OverlapsNeedsSharedArea) {
    const Rect r(0, 0, 2, 2);
    struct Case {
        Rect other;
        bool overlaps;
    };
    // Rect(2, 0, 1, 1) starts at x = 2, just where r ends: the shared strip has no width, so it is
    // no overlap.
    const Case cases[] = {
        {Rect(1, 1, 2, 2), true}, {Rect(2, 0, 1, 1), false}, {Rect(0, -1, 1, 1), false},
        {Rect(0.5f, 0.5f, 0.5f, 0.5f), true}, {Rect(-5, -5, 20, 20), true}, {Rect(3, 3, 1, 1), false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(r.Overlaps(c.other), c.overlaps) << c.other.ToString();
        EXPECT_EQ(c.other.Overlaps(r), c.overlaps) << c.other.ToString();
    }
    const Rect inverted(3, 3, -2, -2);  // covers 1..3
    EXPECT_FALSE(r.Overlaps(inverted));
    EXPECT_TRUE(r.Overlaps(inverted, true));
}

TEST(Rect, CornersCentreAndEdgeSetters) {
    Rect r = Rect::MinMaxRect(1, 2, 5, 8);
    EXPECT_EQ(r, Rect(1, 2, 4, 6));
    EXPECT_TRUE(r.center().Equals(Vector2(3, 5)));
    EXPECT_TRUE(r.min().Equals(Vector2(1, 2)));
    EXPECT_TRUE(r.max().Equals(Vector2(5, 8)));
    // Moving one edge changes the size, not the opposite edge: x 1..5 becomes 0..5, so the width
    // grows from 4 to 5.
    r.SetXMin(0);  // keeps xMax
    EXPECT_EQ(r, Rect(0, 2, 5, 6));
    r.SetYMax(10);
    EXPECT_EQ(r, Rect(0, 2, 5, 8));
    r.SetCenter(Vector2(0, 0));
    EXPECT_EQ(r, Rect(-2.5f, -4, 5, 8));
    EXPECT_EQ(Rect(1, 2, 3, 4).ToString(), "(x:1.00, y:2.00, width:3.00, height:4.00)");
    EXPECT_NE(Rect(1, 2, 3, 4), Rect(1, 2, 3, 4.5f));
}

TEST(Bounds, ContainsAndIntersectsCountFacesInside) {
    // Half the size goes to each side of the centre: 1 ± 1, 2 ± 2 and 3 ± 3 give the corners (0,
    // 0, 0) and (2, 4, 6).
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
    const BoxCase boxes[] = {
        {Bounds(Vector3(3, 2, 3), Vector3(2, 2, 2)), true},   // touches the x face
        {Bounds(Vector3(3.1f, 2, 3), Vector3(2, 2, 2)), false},
        {Bounds(Vector3(1, 2, 3), Vector3(0.5f, 0.5f, 0.5f)), true},
        {Bounds(Vector3(1, 2, 10), Vector3(1, 1, 1)), false},
    };
    for (const BoxCase& c : boxes) {
        EXPECT_EQ(b.Intersects(c.other), c.intersects) << c.other.ToString();
        EXPECT_EQ(c.other.Intersects(b), c.intersects) << c.other.ToString();
    }
}

TEST(Bounds, EncapsulateExpandAndDistance) {
    Bounds b(Vector3(1, 2, 3), Vector3(2, 4, 6));
    b.Encapsulate(Vector3(-1, 5, 3));
    EXPECT_TRUE(b.min() == Vector3(-1, 0, 0));
    EXPECT_TRUE(b.max() == Vector3(2, 5, 6));
    // This box spans 9..11 in x and -1..1 in y and z, so it pushes out the minimum in y and z but
    // the maximum only in x.
    b.Encapsulate(Bounds(Vector3(10, 0, 0), Vector3(2, 2, 2)));
    EXPECT_TRUE(b.min() == Vector3(-1, -1, -1));
    EXPECT_TRUE(b.max() == Vector3(11, 5, 6));
    // The amount is added once to the full size, not once per side: 12, 6, 7 becomes 14, 8, 9.
    b.Expand(2);
    EXPECT_TRUE(b.size() == Vector3(14, 8, 9));

    const Bounds box(Vector3::zero, Vector3(2, 2, 2));
    // Clamps per axis: 5 comes down to 1, 0.5 is already in range, and -3 comes up to -1.
    EXPECT_TRUE(box.ClosestPoint(Vector3(5, 0.5f, -3)) == Vector3(1, 0.5f, -1));
    EXPECT_TRUE(box.ClosestPoint(Vector3(0.2f, 0.3f, 0.4f)) == Vector3(0.2f, 0.3f, 0.4f));
    // The gaps to that closest point are 4 in x and 2 in z, squared and summed.
    EXPECT_FLOAT_EQ(box.SqrDistance(Vector3(5, 0.5f, -3)), 16.0f + 4.0f);
    EXPECT_EQ(box.SqrDistance(Vector3(0.5f, 0, 0)), 0.0f);
    // Equality is approximate: a centre off by 1e-6 still matches, a size off by 0.1 does not.
    EXPECT_TRUE(box == Bounds(Vector3(0, 0, 1e-6f), Vector3(2, 2, 2)));
    EXPECT_TRUE(box != Bounds(Vector3::zero, Vector3(2, 2, 2.1f)));
}

}  // namespace
