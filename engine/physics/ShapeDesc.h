#pragma once
// engine::ShapeDesc — a collider's shape as it stands in the world: its kind,
// centre and rotation, and its sizes after the object's scale.
//
// Every collider describes itself in this one form; bounds, closest points,
// the Bullet shapes and the controller's sweeps are all computed from it, so
// a collider outside the world (a template, a disabled one) answers the same
// as one inside.

#include <cstdint>
#include <vector>

#include "engine/math/Bounds.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {

enum class ShapeKind : uint8_t { Box, Sphere, Capsule, Mesh };

// How far from the origin, on each axis, a shape may reach: authored
// colliders beyond it fail to load, and navmesh builds leave them out.
constexpr float kShapeWorldExtent = 1000.0f;

struct ShapeDesc {
    ShapeKind kind = ShapeKind::Box;
    Vector3 center;                     // world centre of the shape
    Quaternion rotation;                // world rotation of the shape's frame
    Vector3 halfExtents;                // box: half sizes along its own axes, after scale
    float radius = 0;                   // sphere and capsule: radius after scale
    float halfSegment = 0;              // capsule: half the distance between its end spheres' centres
    int axis = 1;                       // capsule: its axis in the shape frame (0 X, 1 Y, 2 Z)
    Vector3 scale{1, 1, 1};             // mesh: the object's scale applied to its vertices
    const std::vector<Vector3>* vertices = nullptr;  // mesh: vertices in the object's frame (unscaled)
    const std::vector<int>* triangles = nullptr;     // mesh: three vertex indices per triangle

    // The world box around the shape.
    Bounds WorldBounds() const;
    // The point of the shape nearest to `p`; `p` itself when it lies inside
    // (a mesh answers the nearest point of its surface).
    Vector3 ClosestPoint(const Vector3& p) const;
    // The capsule's end-sphere centres (its segment), in world space.
    void Segment(Vector3& a, Vector3& b) const;
};

}  // namespace engine
