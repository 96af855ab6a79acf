#pragma once
// One pair of a controller's sweep: an upright capsule moved from one centre
// to another against one other shape, by the closed forms the world uses or
// by Bullet's cast, so that tests and benchmarks can hold the two alike.
// (Without Bullet types: tests and benchmarks include this header.)
//
// The closed forms cover upright capsules, spheres and boxes turned about
// the vertical only (the floor, walls and crates are such boxes); every other
// shape goes to Bullet (ClosedFormCovers says which). Agreement with
// Bullet's cast, held by PhysicsCapsuleSweep.ClosedFormMatchesBulletsCast:
// the same hit or miss, the distance travelled to the touch within
// kSweepTolerance, the normal within about 2.5 degrees.

#include <cstdint>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine::detail {

// Distance along the motion by which the two paths may disagree: Bullet's
// cast stops within a millimetre of the touch.
constexpr float kSweepTolerance = 2e-3f;

// The other shape, in world space.
struct SweepShape {
    enum Kind : uint8_t { Capsule, Sphere, Box } kind = Sphere;
    Vector3 center;
    Vector3 axis{0, 1, 0};                  // a capsule's axis (unit)
    Quaternion rotation = Quaternion::identity;  // a box's turn
    float radius = 0;                        // sphere and capsule radius; a box's rounding (Bullet's margin)
    float halfSegment = 0;                   // a capsule's half distance between its end centres
    Vector3 halfExtents;                     // a box's half size, the rounding included
};

struct PairSweep {
    bool hit = false;
    float fraction = 1;  // of the motion, at the touch; 0: overlapping at the start and moving further in
    Vector3 point;       // the touch, on the other shape's surface
    Vector3 normal;      // the other shape's surface normal there, towards the capsule
};

bool ClosedFormCovers(const SweepShape& other);
// The capsule: `radius`, `halfSegment` (half its end centres' distance), upright.
PairSweep SweepClosed(float radius, float halfSegment, const Vector3& from, const Vector3& to, const SweepShape& other);
PairSweep SweepBullet(float radius, float halfSegment, const Vector3& from, const Vector3& to, const SweepShape& other);

}  // namespace engine::detail
