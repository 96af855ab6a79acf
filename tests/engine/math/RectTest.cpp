/*
 * Pins down Rect, which is built from a corner plus a width and height. Tables feed points and
 * rectangles through the queries and print the failing one, so a broken row can be told apart.
 * Negative sizes are tried with and without the flag that accepts them.
 */
#include <gtest/gtest.h>

#include "engine/math/Rect.h"

namespace {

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
    EXPECT_TRUE(r.Contains(Vector3(1, 1, 99)));

    // Spans 0..2 on both axes but starts at the far corner, so its minimum 2 lies above its
    // maximum 0. Without the flag no point can pass both tests.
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
    const Case cases[] = {
        {Rect(1, 1, 2, 2), true}, {Rect(2, 0, 1, 1), false}, {Rect(0, -1, 1, 1), false},
        {Rect(0.5f, 0.5f, 0.5f, 0.5f), true}, {Rect(-5, -5, 20, 20), true}, {Rect(3, 3, 1, 1), false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(r.Overlaps(c.other), c.overlaps) << c.other.ToString();
        // The answer must not depend on which rectangle asks.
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
    r.SetXMin(0);  // keeps xMax
    EXPECT_EQ(r, Rect(0, 2, 5, 6));
    r.SetYMax(10);
    EXPECT_EQ(r, Rect(0, 2, 5, 8));
    // Moving the centre keeps the size: 5 by 8 around the origin starts at (-2.5, -4).
    r.SetCenter(Vector2(0, 0));
    EXPECT_EQ(r, Rect(-2.5f, -4, 5, 8));
    EXPECT_EQ(Rect(1, 2, 3, 4).ToString(), "(x:1.00, y:2.00, width:3.00, height:4.00)");
    EXPECT_NE(Rect(1, 2, 3, 4), Rect(1, 2, 3, 4.5f));
}

}  // namespace
