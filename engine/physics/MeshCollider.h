#pragma once
// engine::MeshCollider — a static triangle mesh (scenery: floors, ramps,
// rocks). Vertices are in the object's frame and follow its scale; every
// three entries of `triangles` index one triangle. A mesh collider is never
// carried by a body: under a Rigidbody it stays static, with a warning.
// Content rules: every index within the vertex list, a whole number of
// triangles.

#include <vector>

#include "engine/physics/Collider.h"

namespace engine {

class MeshCollider : public Collider {
    BD_REFLECT_OBJECT(MeshCollider)
public:
    const std::vector<Vector3>& vertices() const { return m_Vertices; }
    const std::vector<int>& triangles() const { return m_Triangles; }
    // Replaces the mesh; indices outside the vertex list are refused with an error.
    bool SetMesh(std::vector<Vector3> vertices, std::vector<int> triangles);

    ShapeDesc Describe() const override;
    std::string CheckContent(std::string& where) const override;

private:
    std::vector<Vector3> m_Vertices;  // in the object's frame, before scale
    std::vector<int> m_Triangles;     // three vertex indices per triangle
};

}  // namespace engine
