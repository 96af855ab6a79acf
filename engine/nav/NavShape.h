#pragma once
// engine::NavShape — one solid shape a navmesh is built from, as the
// geometry source hands it over: a box, sphere, capsule or triangle mesh
// with its object's world pose and layer.
//
// The navigation layer does not read colliders itself. A geometry source
// (INavGeometrySource, set on the NavigationModule) walks a scene and
// reports the solid shapes of the layers asked for: triggers, controllers
// and the colliders of non-kinematic bodies are the source's to leave out.
// This keeps navmesh building testable with plain shapes and lets the
// physics layer feed its colliders through one adapter.
//
// Triangles come out in the engine's winding (clockwise seen from the
// front, left-handed), so a floor's top faces up; closed shapes are
// tessellated with outward faces whatever their pose.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/scene/Scene.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {

enum class NavShapeKind : int32_t { Box = 0, Sphere = 1, Capsule = 2, Mesh = 3 };

struct NavShape {
    NavShapeKind kind = NavShapeKind::Box;  // which of the fields below describe it
    Vector3 position;                       // world position of the shape's object
    Quaternion rotation;                    // world rotation of the shape's object
    Vector3 scale = Vector3::one;           // world scale of the shape's object
    Vector3 center;                         // shape centre in the object's frame
    Vector3 size = Vector3::one;            // box: full size along each local axis
    float radius = 0.5f;                    // sphere and capsule radius
    float height = 2.0f;                    // capsule: full height, caps included
    int32_t direction = 1;                  // capsule axis: 0 x, 1 y, 2 z
    std::vector<Vector3> vertices;          // mesh: vertices in the object's frame
    std::vector<int32_t> triangles;         // mesh: three vertex indices per triangle
    int32_t layer = 0;                      // the object's layer, 0-31
    std::string name;                       // the object's path, for warnings
};

// Appends the shape's world-space triangles: three floats per vertex to
// `vertices`, three vertex indices per triangle to `triangles`. Mesh
// indices outside the vertex list are skipped (content checks them).
// A shape whose world vertices are not all finite, or not all within
// `extent` metres of the origin on every axis, appends nothing and answers
// false: such a shape (a NaN size, a scale of 3e38, a box at 1e30) would
// make Recast's grid unbounded.
bool AppendNavTriangles(const NavShape& shape, std::vector<float>& vertices, std::vector<int>& triangles,
                        float extent);

// Reports the solid shapes of a scene whose layer is in `layerMask`.
class INavGeometrySource {
public:
    virtual ~INavGeometrySource() = default;
    virtual void Collect(Scene scene, int32_t layerMask, std::vector<NavShape>& out) = 0;
};

}  // namespace engine
