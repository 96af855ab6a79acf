/*
 * Checks an axis-aligned 2D box: how it sorts its corners, grows, tests points, boxes and
 * segments, compares and prints. Edges count as part of the box, so touching is contact in the
 * containment, overlap and segment tests alike. The geometric tests walk tables of cases and
 * attach the case to the failure message.
 */
#include <gtest/gtest.h>

#include "foundation/geometry/Bound2D.h"

namespace {

using engine::Vector2;

// Corners may be given in either order, because min and max are sorted per axis: (3, -1) and (1,
// 2) become min (1, -1) and max (3, 2).
TEST(Bound2D, ConstructionAndEncapsulateKeepMinBelowMax) {
    const Bound2D b(Vector2(3, -1), Vector2(1, 2));
    EXPECT_TRUE(b.min.Equals(Vector2(1, -1)));
    EXPECT_TRUE(b.max.Equals(Vector2(3, 2)));
    EXPECT_TRUE(b.center().Equals(Vector2(2, 0.5f)));
    EXPECT_TRUE(b.size().Equals(Vector2(2, 3)));
    EXPECT_TRUE(b.extents().Equals(Vector2(1, 1.5f)));

    // A box made from one point starts with both corners there, not at the origin. Adding (-2, 4)
    // gives min (-2, 1) and max (1, 4); adding (0, 0) then lowers just min.y to 0.
    Bound2D grown(Vector2(1, 1));
    EXPECT_TRUE(grown.min.Equals(grown.max));
    grown.Encapsulate(Vector2(-2, 4));
    grown.Encapsulate(Vector2(0, 0));
    EXPECT_TRUE(grown.min.Equals(Vector2(-2, 0)));
    EXPECT_TRUE(grown.max.Equals(Vector2(1, 4)));
    grown.Encapsulate(Bound2D(Vector2(5, -3), Vector2(6, 1)));
    EXPECT_TRUE(grown.min.Equals(Vector2(-2, -3)));
    EXPECT_TRUE(grown.max.Equals(Vector2(6, 4)));
}

TEST(Bound2D, ContainsAndIntersectsCountEdgesInside) {
    const Bound2D box(Vector2(0, 0), Vector2(2, 2));
    struct PointCase {
        Vector2 v;
        bool inside;
    };
    const PointCase points[] = {
        {{0, 0}, true}, {{2, 2}, true}, {{1, 2}, true}, {{2.001f, 1}, false}, {{1, -0.001f}, false},
    };
    for (const PointCase& c : points) EXPECT_EQ(box.Contains(c.v), c.inside) << c.v.ToString();
    EXPECT_TRUE(box.Contains(Bound2D(Vector2(0, 0), Vector2(2, 1))));
    // Overlap is not containment: this box shares an area with the first but reaches x = 3, past
    // the edge at 2.
    EXPECT_FALSE(box.Contains(Bound2D(Vector2(1, 1), Vector2(3, 1))));

    struct BoxCase {
        Bound2D other;
        bool intersects;
    };
    const BoxCase boxes[] = {
        {Bound2D(Vector2(2, 0), Vector2(3, 1)), true},   // touching edge
        {Bound2D(Vector2(2, 2), Vector2(3, 3)), true},   // touching corner
        {Bound2D(Vector2(2.1f, 0), Vector2(3, 1)), false},
        {Bound2D(Vector2(0, -2), Vector2(1, -0.1f)), false},
        {Bound2D(Vector2(-5, -5), Vector2(5, 5)), true},
        {Bound2D(Vector2(0.5f, 0.5f), Vector2(1, 1)), true},
    };
    for (const BoxCase& c : boxes) {
        EXPECT_EQ(box.Intersects(c.other), c.intersects) << c.other.ToString();
        // The answer must be the same from both sides. The large surrounding box shows why: it has
        // no corner inside the small one, yet they overlap.
        EXPECT_EQ(c.other.Intersects(box), c.intersects) << c.other.ToString();
    }
}

// lineDiv is the fraction of the segment at which it enters the box. From (-1, 1) to (3, 1) the
// length is 4 and the edge x = 0 is reached after 1, giving 0.25. A start inside gives 0, and so
// does a miss, so the return value is needed to tell them apart.
TEST(Bound2D, IntersectLineClipsTheSegment) {
    const Bound2D box(Vector2(0, 0), Vector2(2, 2));
    struct Case {
        const char* name;
        Line2D line;
        bool hit;
        float lineDiv;
    };
    const Case cases[] = {
        {"straight through", {{-1, 1}, {3, 1}}, true, 0.25f},
        {"starting inside", {{1, 1}, {5, 1}}, true, 0.0f},
        {"vertical beside the box", {{3, -1}, {3, 3}}, false, 0.0f},
        {"diagonal through the corners", {{-1, -1}, {3, 3}}, true, 0.25f},
        {"ending before the box", {{-4, 1}, {-2, 1}}, false, 0.0f},
        {"moving away from the box", {{5, 1}, {3, 1}}, false, 0.0f},
        {"entering from the far side", {{3, 1}, {-1, 1}}, true, 0.25f},
        {"horizontal above the box", {{-1, 3}, {3, 3}}, false, 0.0f},
        {"ending on the edge", {{1, -1}, {1, 0}}, true, 1.0f},
        {"passing the corner outside", {{-1, 0.5f}, {0.5f, -1}}, false, 0.0f},
        {"a point inside", {{1, 1}, {1, 1}}, true, 0.0f},
        {"a point outside", {{3, 3}, {3, 3}}, false, 0.0f},
    };
    for (const Case& c : cases) {
        // A value no case expects, which shows that lineDiv is written on a miss too.
        float lineDiv = 99.0f;
        EXPECT_EQ(box.IntersectLine(c.line, lineDiv), c.hit) << c.name;
        EXPECT_FLOAT_EQ(lineDiv, c.lineDiv) << c.name;
        EXPECT_EQ(box.IntersectLine(c.line), c.hit) << c.name;
        if (c.hit && c.lineDiv > 0.0f) {
            // The entry point lies on the box's outline.
            const Vector2 entry = c.line.Lerp(lineDiv);
            EXPECT_TRUE(box.Contains(entry)) << c.name;
        }
    }
}

TEST(Bound2D, EqualityHashAndText) {
    const Bound2D a(Vector2(0, 0), Vector2(2, 2));
    const Bound2D nearly(Vector2(5e-6f, 0), Vector2(2, 2 - 5e-6f));
    EXPECT_TRUE(a == nearly);
    EXPECT_FALSE(a != nearly);
    EXPECT_TRUE(a.Equals(nearly));
    EXPECT_TRUE(a != Bound2D(Vector2(0, 0), Vector2(2, 2.001f)));
    // Swapped corners sort into the same box and must hash alike. The nearly equal box above is
    // left out, since a tolerant comparison does not promise equal hashes.
    EXPECT_EQ(a.GetHashCode(), Bound2D(Vector2(2, 2), Vector2(0, 0)).GetHashCode());
    EXPECT_EQ(a.ToString(), "(min:(0.00, 0.00), max:(2.00, 2.00))");
    EXPECT_EQ(a.ToString("F0"), "(min:(0, 0), max:(2, 2))");
}

}  // namespace
