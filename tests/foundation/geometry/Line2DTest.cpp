/*
 * Checks a directed 2D segment: where it meets another one, access to its ends by index, its
 * length and direction, clamping, and comparison and text. The intersection cases carry the most
 * weight, since parallel, collinear and zero-length segments each need their own expected
 * fractions. Both the reporting and the plain form of Intersect are run on the same table and must
 * agree.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/errors/Exceptions.h"
#include "foundation/geometry/Line2D.h"

namespace {

using engine::Vector2;

struct IntersectCase {
    const char* name;
    Line2D line;
    Line2D other;
    bool hit;
    // Fraction along line, 0 at its start and 1 at its end. A value beyond that range means the
    // lines meet outside the segment, as with 2.0 for a crossing at x = 2 of a segment from 0 to
    // 1. Both fractions are -1 when the lines share no point.
    float lineDiv;
    float otherLineDiv;
};

// For overlapping collinear segments each fraction tells where that segment, followed in its own
// direction, enters the other. With 0 to 4 against 6 to 2, the first enters at x = 2 and the
// second at x = 4, both halfway, so the two fractions need not name the same point.
const IntersectCase kIntersectCases[] = {
    {"crossing", {{0, 0}, {2, 0}}, {{1, -1}, {1, 1}}, true, 0.5f, 0.5f},
    {"parallel one unit apart", {{0, 0}, {2, 0}}, {{0, 1}, {2, 1}}, false, -1.0f, -1.0f},
    {"collinear overlapping", {{0, 0}, {4, 0}}, {{2, 0}, {6, 0}}, true, 0.5f, 0.0f},
    {"collinear running the other way", {{0, 0}, {4, 0}}, {{6, 0}, {2, 0}}, true, 0.5f, 0.5f},
    {"collinear touching end to end", {{0, 0}, {2, 0}}, {{2, 0}, {4, 0}}, true, 1.0f, 0.0f},
    {"collinear apart", {{0, 0}, {1, 0}}, {{2, 0}, {3, 0}}, false, 2.0f, 0.0f},
    {"lines cross beyond the segment", {{0, 0}, {1, 0}}, {{2, -1}, {2, 1}}, false, 2.0f, 0.5f},
    {"meeting at an end point", {{0, 0}, {2, 0}}, {{2, -1}, {2, 1}}, true, 1.0f, 0.5f},
    // Zero-length segments are tested as points.
    {"point on the other segment", {{1, 0}, {1, 0}}, {{0, 0}, {4, 0}}, true, 0.0f, 0.25f},
    {"point off the other segment's line", {{1, 1}, {1, 1}}, {{0, 0}, {4, 0}}, false, -1.0f, -1.0f},
    {"point on the line beyond the segment", {{5, 0}, {5, 0}}, {{0, 0}, {4, 0}}, false, 0.0f, 1.25f},
    {"segment through the other point", {{0, 0}, {4, 0}}, {{3, 0}, {3, 0}}, true, 0.75f, 0.0f},
    {"segment beside the other point", {{0, 0}, {4, 0}}, {{3, 1}, {3, 1}}, false, -1.0f, -1.0f},
    {"the same point twice", {{2, 2}, {2, 2}}, {{2, 2}, {2, 2}}, true, 0.0f, 0.0f},
    {"two different points", {{2, 2}, {2, 2}}, {{2, 3}, {2, 3}}, false, -1.0f, -1.0f},
};

TEST(Line2D, IntersectReportsHitsAndFractions) {
    for (const IntersectCase& c : kIntersectCases) {
        // Both outputs start at a value that is not in the table, so a path that leaves one
        // unwritten is caught, on misses as well as hits.
        float lineDiv = 99.0f;
        float otherLineDiv = 99.0f;
        EXPECT_EQ(c.line.Intersect(c.other, lineDiv, otherLineDiv), c.hit) << c.name;
        EXPECT_FLOAT_EQ(lineDiv, c.lineDiv) << c.name;
        EXPECT_FLOAT_EQ(otherLineDiv, c.otherLineDiv) << c.name;
        EXPECT_EQ(c.line.Intersect(c.other), c.hit) << c.name;
        // Whether two segments meet does not depend on which one asks.
        EXPECT_EQ(c.other.Intersect(c.line), c.hit) << c.name << " (swapped)";
    }
}

TEST(Line2D, IndexerReachesBothEndsOnly) {
    Line2D line({1, 2}, {3, 4});
    EXPECT_TRUE(line[0].Equals(Vector2(1, 2)));
    EXPECT_TRUE(line[1].Equals(Vector2(3, 4)));
    // The index gives a reference, so assigning through it must change the end point itself.
    line[1] = Vector2(5, 6);
    EXPECT_TRUE(line.end.Equals(Vector2(5, 6)));
    const int outside[] = {2, -1, 100};
    for (int index : outside) {
        try {
            (void)line[index];
            ADD_FAILURE() << "no error for " << index;
        } catch (const ArgumentOutOfRangeException& e) {
            // The message has to name the offending parameter, not just have the right exception
            // type.
            EXPECT_NE(std::string(e.what()).find("index"), std::string::npos) << e.what();
        }
    }
    // The const overload is separate code and needs its own range check.
    const Line2D& constLine = line;
    EXPECT_THROW((void)constLine[2], ArgumentOutOfRangeException);
}

TEST(Line2D, LengthDirectionAndClamping) {
    const Line2D line({0, 0}, {3, 4});
    EXPECT_TRUE(line.lineVector().Equals(Vector2(3, 4)));
    EXPECT_FLOAT_EQ(line.magnitude(), 5.0f);
    EXPECT_FLOAT_EQ(line.sqrMagnitude(), 25.0f);
    EXPECT_FLOAT_EQ(Line2D::SqrMagnitude(line), 25.0f);
    EXPECT_TRUE(line.direction() == Vector2(0.6f, 0.8f));
    EXPECT_TRUE(line.normalized() == Line2D({0, 0}, {0.6f, 0.8f}));
    // A length of 1e-6 is too short to give a dependable direction, so the result is zero instead
    // of a unit vector.
    EXPECT_TRUE(Line2D({1, 1}, {1 + 1e-6f, 1}).direction().Equals(Vector2::zero));

    struct ClampCase {
        Line2D in;
        float maxLength;
        Line2D out;
    };
    const ClampCase clamps[] = {
        {{{0, 0}, {3, 4}}, 2.5f, {{0, 0}, {1.5f, 2}}},
        {{{0, 0}, {3, 4}}, 10.0f, {{0, 0}, {3, 4}}},
        {{{1, 1}, {4, 5}}, 2.5f, {{1, 1}, {2.5f, 3}}},
    };
    // Clamping shortens from the end and never stretches. The third case has offset (3, 4) and
    // length 5; a limit of 2.5 halves it to (1.5, 2), so the end moves to (2.5, 3) while the start
    // stays put.
    for (const ClampCase& c : clamps) {
        const Line2D clamped = Line2D::ClampMagnitude(c.in, c.maxLength);
        EXPECT_TRUE(clamped == c.out) << clamped.ToString();
        EXPECT_TRUE(clamped.start.Equals(c.in.start));
    }
    EXPECT_TRUE(line.Lerp(0.5f) == Vector2(1.5f, 2));
    EXPECT_TRUE(line.Lerp(2.0f) == Vector2(6, 8));  // not clamped
}

TEST(Line2D, EqualityHashAndText) {
    const Line2D a({0, 0}, {1, 1});
    const Line2D nearly({0, 5e-6f}, {1 + 5e-6f, 1});
    const Line2D apart({0, 0}, {1, 1.001f});
    EXPECT_TRUE(a == nearly);
    EXPECT_FALSE(a != nearly);
    EXPECT_TRUE(a.Equals(nearly));
    EXPECT_FALSE(a == apart);
    EXPECT_TRUE(a != apart);
    EXPECT_FALSE(a == Line2D({1, 1}, {0, 0}));  // the ends are ordered
    EXPECT_EQ(a.GetHashCode(), Line2D({0, 0}, {1, 1}).GetHashCode());
    // The sum is formed in unsigned arithmetic, where overflow wraps instead of being undefined.
    // Adding ignores order, so a reversed line has the same hash although it compares unequal.
    EXPECT_EQ(a.GetHashCode(), static_cast<int32_t>(static_cast<uint32_t>(a.start.GetHashCode()) +
                                                    static_cast<uint32_t>(a.end.GetHashCode())));
    EXPECT_EQ(Line2D({0, 0}, {2, 0.5f}).ToString(), "((0.00, 0.00),(2.00, 0.50))");
    EXPECT_EQ(Line2D({0, 0}, {2, 0.5f}).ToString("F1"), "((0.0, 0.0),(2.0, 0.5))");
}

}  // namespace
