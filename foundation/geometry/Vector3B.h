#pragma once
// Vector3B — helpers for the horizontal plane of the 3D world.
//
// Y is up, so the ground plane is x and z. Units, cameras and effects turn,
// aim and measure on the ground through these: horizontal lengths and
// distances that ignore height, and headings. A heading is an angle in
// degrees about the vertical axis: 0 looks along +z, 90 along +x, i.e. the
// heading of a direction d is atan2(d.x, d.z). All arithmetic is single
// precision, as the callers' stored values are.

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

class Vector3B {
public:
    Vector3B() = delete;

    static constexpr float KILN_NORMALIZE_LIMIT = 1e-5f;     // length below which a direction counts as none
    static constexpr float KEEP_DIRECTION_LIMIT = 0.001f;    // movement below which a heading is kept
    static constexpr float FLOAT_NORMALIZE_LIMIT = 1e-19f;   // horizontal length below which nothing is scaled
    static constexpr float FLOAT_NORMALIZE_LIMIT_SQ = 1e-38f;  // its square, the bound the normalisations test

    // d.x^2 + d.z^2.
    static float HSqrMagnitude(const engine::Vector3& d);
    // The squared horizontal distance between a and b.
    static float HSqrDistance(const engine::Vector3& a, const engine::Vector3& b);
    static float HMagnitude(const engine::Vector3& d);
    static float HDistance(const engine::Vector3& a, const engine::Vector3& b);
    // (a.x - b.x, 0, a.z - b.z).
    static engine::Vector3 HDifference(const engine::Vector3& a, const engine::Vector3& b);
    // a.x == b.x and a.z == b.z, exactly.
    static bool HEquals(const engine::Vector3& a, const engine::Vector3& b);

    // The heading of direction d (0 for the zero vector).
    static float EulerY(const engine::Vector3& d);
    // The heading from a to b.
    static float EulerY(const engine::Vector3& a, const engine::Vector3& b);
    // The heading of d, or curEulerY when d's horizontal length is at most minMagnitude.
    static float EulerY(const engine::Vector3& d, float curEulerY, float minMagnitude);
    // The previous form on d = b - a.
    static float EulerY(const engine::Vector3& a, const engine::Vector3& b, float curEulerY, float minMagnitude);
    // The unit ground direction of a heading: (sin r, 0, cos r).
    static engine::Vector3 EulerYVector(float eulerY);
    // The rotation about the vertical axis by a heading.
    static engine::Quaternion EulerYQuaternion(float eulerY);

    // a's horizontal part scaled to length 1 with y = 0; a unchanged (y
    // included) when its horizontal length squared is at most 1e-38.
    static engine::Vector3 HNormalized(const engine::Vector3& a);
    // As HNormalized, but y keeps a.y.
    static engine::Vector3 HNormalizedKeepY(const engine::Vector3& a);
    // Sets y to 0, then scales x and z to length 1 when they are long enough.
    static void HNormalize(engine::Vector3& a);
    // Scales x and z to length 1 when they are long enough; y unchanged.
    static void HNormalizeKeepY(engine::Vector3& a);

    // a.x b.x + a.z b.z.
    static float HDotProduct(const engine::Vector3& a, const engine::Vector3& b);
    // a.z b.x - a.x b.z: positive when b's heading lies less than 180 degrees
    // clockwise of a's, seen from above (towards larger headings).
    static float HCrossProduct(const engine::Vector3& a, const engine::Vector3& b);

    // (|a.x|, |a.y|, |a.z|).
    static engine::Vector3 Abs(const engine::Vector3& a);
    // a <= b in every coordinate.
    static bool LE(const engine::Vector3& a, const engine::Vector3& b);
};
