#pragma once
// engine::Mesh — vertices and triangles, kept for game code and mesh
// colliders to read. Content rule (a load error at the field): the triangle
// list holds whole triangles of indices into the vertex list.

#include <cstdint>
#include <vector>

#include "engine/content/assets/Asset.h"
#include "engine/math/Vector3.h"

namespace engine {

class Mesh : public Asset {
    BD_REFLECT_OBJECT(Mesh)
public:
    const std::vector<Vector3>& vertices() const { return m_Vertices; }
    const std::vector<int32_t>& triangles() const { return m_Triangles; }
    int vertexCount() const { return static_cast<int>(m_Vertices.size()); }

    void SettleContent(std::vector<AssetProblem>& problems) override;

    std::vector<Vector3> m_Vertices;   // positions in the mesh's frame
    std::vector<int32_t> m_Triangles;  // three vertex indices per triangle
};

}  // namespace engine
