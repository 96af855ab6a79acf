#pragma once
// The closed forms of a controller's sweep in Bullet's vector type, for the
// world's hot path (CapsuleSweep.h has the same in engine types). Each is a
// ray from the sweeping capsule's centre against the Minkowski sum of the
// two shapes: against an upright capsule (a sphere is one of no length) the
// sum is an upright capsule as long as both segments and as wide as both
// radii; against a box turned about the vertical it is, in the box's frame,
// the box's core stretched up and down by the capsule's half segment and
// rounded by the capsule's radius plus the box's margin (Bullet rounds a box
// by its margin, so the two shapes are the same).

#include <btBulletDynamicsCommon.h>

namespace engine::detail {

// The other shape, made ready for sweeps of one capsule size.
struct SweepForm {
    enum Kind : uint8_t { Upright, Box } kind = Upright;
    btVector3 center;        // the shape's centre
    btScalar half = 0;       // upright: the sum's half segment; box: the core's half height without the stretch
    btScalar ownHalf = 0;    // upright: the other shape's own half segment
    btScalar ownRadius = 0;  // the other shape's own radius (a box's margin)
    btScalar radius = 0;     // the sum's radius
    btVector3 core;          // box: the core's half extents, stretched in y
    btScalar ax = 1, az = 0; // box: its local x axis in world (x, z); its local z axis is (-az, ax)
};

struct FormHit {
    bool hit = false;
    btScalar fraction = 1;
    btVector3 point, normal;
};

// Makes `form` for a capsule of `radius` and `halfSegment` against a shape
// at `pose`; false when no closed form covers the shape there.
bool MakeForm(const btCollisionShape& shape, const btTransform& pose, btScalar radius, btScalar halfSegment,
              SweepForm& form);
// The first touch of the capsule moved by `motion` from `from` (centres).
FormHit SweepAgainst(const SweepForm& form, const btVector3& from, const btVector3& motion);

}  // namespace engine::detail
