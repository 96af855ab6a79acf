// A controller's sweep against one shape: the closed forms and Bullet's cast
// agree on hit or miss, the distance to the touch and the normal, pair by pair.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/math/Quaternion.h"
#include "engine/physics/internal/CapsuleSweep.h"

namespace {

using engine::Quaternion;
using engine::Vector3;
using engine::detail::SweepShape;

// Builders for the shapes in the table below. Each pair is swept twice with the same arguments, by
// SweepClosed and by SweepBullet; the table fixes hit or miss, and the two sweeps are held against
// each other for the distance and the normal. A capsule's `half` is half the segment between the
// cap centres, so its full height is 2 * (half + radius).
SweepShape Capsule(const Vector3& at, float radius, float half, const Vector3& axis = {0, 1, 0}) {
    SweepShape s;
    s.kind = SweepShape::Capsule;
    s.center = at;
    s.radius = radius;
    s.halfSegment = half;
    s.axis = axis;
    return s;
}
SweepShape Sphere(const Vector3& at, float radius) {
    SweepShape s;
    s.kind = SweepShape::Sphere;
    s.center = at;
    s.radius = radius;
    return s;
}
// For a box the radius field carries the margin. The turn is about the vertical alone, which keeps
// the box upright and within what the closed form covers.
SweepShape Box(const Vector3& at, const Vector3& half, float yaw = 0, float margin = 0.04f) {
    SweepShape s;
    s.kind = SweepShape::Box;
    s.center = at;
    s.halfExtents = half;
    s.radius = margin;
    s.rotation = Quaternion::Euler(0, yaw, 0);
    return s;
}

struct Pair {
    const char* name;
    Vector3 from, to;  // the controller's centre (radius 0.5, half segment 0.5)
    SweepShape other;
    // The expected outcome. The distance is not listed, because there the two sweeps check each
    // other.
    bool hit;
};

TEST(PhysicsCapsuleSweep, ClosedFormMatchesBulletsCast) {
    // Both capsules have radius 0.5 in the first row, so they touch with the centres 1 apart,
    // after 1 of the 3 metres. An offset of 1.05 passes by 0.05. Against the floor the lowest
    // point is 1 below the centre: going from 1.1 to 0.9 crosses y = 0, while stopping at 1.1
    // stays 0.1 above. The two touch rows start slightly overlapped, so the direction of travel
    // decides: moving away is no hit, pressing in is one.
    const Pair pairs[] = {
        {"capsule side on", {0, 1, 0}, {3, 1, 0}, Capsule({2, 1, 0}, 0.5f, 0.5f), true},
        {"capsule glancing", {0, 1, 0}, {3, 1, 0}, Capsule({2, 1.3f, 0.9f}, 0.5f, 0.5f), true},
        {"capsule passing beside", {0, 1, 0}, {3, 1, 0}, Capsule({2, 1, 1.05f}, 0.5f, 0.5f), false},
        {"capsule end on end", {0, 3.5f, 0}, {0, 1.5f, 0}, Capsule({0.3f, 0, 0.2f}, 0.4f, 0.6f), true},
        {"capsule passing above", {0, 4, 0}, {3, 4, 0}, Capsule({1.5f, 1, 0}, 0.5f, 0.5f), false},
        {"capsule across and down", {-1, 2.5f, -1}, {1, 0.5f, 1.2f}, Capsule({0.4f, 0.8f, 0.5f}, 0.3f, 0.7f), true},
        {"sphere beside the side", {0, 1, 0}, {0, 1, 3}, Sphere({0.2f, 1.7f, 2}, 0.4f), true},
        {"sphere under the end", {0, 3, 0}, {0, 1, 0}, Sphere({0.3f, 0.5f, 0}, 0.4f), true},
        {"sphere passing below", {0, 2, 0}, {3, 2, 0}, Sphere({1.5f, 0.2f, 0}, 0.3f), false},
        {"wall face on", {0, 1, 0}, {2, 1, 0}, Box({2, 1.5f, 0}, {0.5f, 1.5f, 5}), true},
        {"wall at a slant", {0, 1, 0}, {2, 1, 1.5f}, Box({2, 1.5f, 0}, {0.5f, 1.5f, 5}), true},
        {"floor under the probe", {0, 1.1f, 0}, {0, 0.9f, 0}, Box({0, -0.5f, 0}, {30, 0.5f, 30}), true},
        {"floor out of reach", {0, 1.3f, 0}, {0, 1.1f, 0}, Box({0, -0.5f, 0}, {30, 0.5f, 30}), false},
        {"crate's upright edge", {0, 1, 0}, {2, 1, 2.6f}, Box({2, 0.7f, 1}, {0.6f, 0.7f, 0.6f}), true},
        {"crate's top edge", {0, 3, 0}, {1.6f, 1.2f, 0}, Box({2, 0.7f, 0}, {0.6f, 0.7f, 0.6f}), true},
        {"crate's corner", {0, 3, 0}, {2.2f, 1.2f, 2.3f}, Box({2, 0.5f, 2}, {0.5f, 0.5f, 0.5f}), true},
        {"crate passed over", {0, 3, 0}, {4, 3, 0}, Box({2, 0.5f, 0}, {0.5f, 0.5f, 0.5f}), false},
        {"turned crate's face", {0, 1, 0}, {3, 1, 0.4f}, Box({2.5f, 1, 0}, {0.5f, 1, 0.5f}, 30), true},
        {"turned crate's edge", {0, 1, 2}, {3, 1, -0.5f}, Box({2.5f, 1, 0}, {0.5f, 1, 0.5f}, 45), true},
        {"leaving a touch", {0, 1, 0}, {-1, 1, 0}, Capsule({0.95f, 1, 0}, 0.5f, 0.5f), false},
        {"pressing into a touch", {0, 1, 0}, {1, 1, 0}, Capsule({0.98f, 1, 0}, 0.5f, 0.5f), true},
        {"pressing into the floor", {0, 0.98f, 0}, {0, 0.5f, 0}, Box({0, -0.5f, 0}, {30, 0.5f, 30}), true},
    };
    for (const Pair& p : pairs) {
        SCOPED_TRACE(p.name);
        // The pairs must stay within the closed form's reach, or the comparison would not be about
        // it.
        ASSERT_TRUE(engine::detail::ClosedFormCovers(p.other));
        const auto closed = engine::detail::SweepClosed(0.5f, 0.5f, p.from, p.to, p.other);
        const auto bullet = engine::detail::SweepBullet(0.5f, 0.5f, p.from, p.to, p.other);
        EXPECT_EQ(bullet.hit, p.hit);
        // The closed form is held against Bullet, which the line above holds against the table, so
        // all three have to agree. A mismatch stops the test, as there would be no two touches to
        // compare.
        ASSERT_EQ(closed.hit, bullet.hit);
        if (!closed.hit) continue;
        const float length = (p.to - p.from).magnitude();
        // Fractions are turned into lengths, so the tolerance means the same for a short path and
        // a long one.
        EXPECT_NEAR(closed.fraction * length, bullet.fraction * length, engine::detail::kSweepTolerance);
        // For unit normals a dot product above 0.999 means less than about 2.6 degrees between
        // them.
        EXPECT_GT(Vector3::Dot(closed.normal, bullet.normal), 0.999f)
            << "closed " << closed.normal.x << " " << closed.normal.y << " " << closed.normal.z << ", Bullet "
            << bullet.normal.x << " " << bullet.normal.y << " " << bullet.normal.z;
        // The touch lies on the capsule's surface where it stopped (a side
        // against a face touches along a line, so the point is not unique);
        // an overlap at the start has no such point.
        if (closed.fraction == 0) continue;
        const Vector3 at = p.from + (p.to - p.from) * closed.fraction;
        // Clamps the touch's height to the controller's upright segment, 0.5 each way from its
        // centre. That gives the nearest point on the segment, from which the touch must lie one
        // radius, 0.5, away.
        const float y = std::fmax(at.y - 0.5f, std::fmin(closed.point.y, at.y + 0.5f));
        EXPECT_NEAR((closed.point - Vector3(at.x, y, at.z)).magnitude(), 0.5f, engine::detail::kSweepTolerance);
    }
}

TEST(PhysicsCapsuleSweep, TiltedShapesAreLeftToBullet) {
    EXPECT_FALSE(engine::detail::ClosedFormCovers(Capsule({0, 1, 0}, 0.5f, 0.5f, Vector3(1, 1, 0).normalized())));
    EXPECT_FALSE(engine::detail::ClosedFormCovers(Capsule({0, 1, 0}, 0.5f, 0.5f, {1, 0, 0})));
    SweepShape tilted = Box({0, 1, 0}, {1, 1, 1});
    // A pitch of 10 degrees takes the box's up axis off the vertical; the yaw of 20 would not
    // matter by itself, as the yaw of 73 below shows.
    tilted.rotation = Quaternion::Euler(10, 20, 0);
    EXPECT_FALSE(engine::detail::ClosedFormCovers(tilted));
    EXPECT_TRUE(engine::detail::ClosedFormCovers(Box({0, 1, 0}, {1, 1, 1}, 73)));
    // An axis pointing straight down is the same vertical line as one pointing up, so it must be
    // covered too.
    EXPECT_TRUE(engine::detail::ClosedFormCovers(Capsule({0, 1, 0}, 0.5f, 0.5f, {0, -1, 0})));
}

}  // namespace
