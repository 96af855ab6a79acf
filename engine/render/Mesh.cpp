#include "engine/render/Mesh.h"

#include <cmath>

BD_REGISTER_TYPE(engine::Mesh)

namespace engine {

void Mesh::Reflect(TypeBuilder<Mesh>& type) {
    type.Base<Asset>().Field("m_Vertices", &Mesh::m_Vertices).Field("m_Triangles", &Mesh::m_Triangles);
}

void Mesh::SettleContent(std::vector<AssetProblem>& problems) {
    for (size_t i = 0; i < m_Vertices.size(); ++i) {
        const Vector3& v = m_Vertices[i];
        if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z)) {
            problems.push_back({"/m_Vertices/" + std::to_string(i), "a vertex is finite"});
            return;
        }
    }
    if (m_Triangles.size() % 3 != 0) {
        problems.push_back({"/m_Triangles", "the triangle list holds three indices per triangle"});
        return;
    }
    for (size_t i = 0; i < m_Triangles.size(); ++i)
        if (m_Triangles[i] < 0 || m_Triangles[i] >= vertexCount()) {
            problems.push_back({"/m_Triangles/" + std::to_string(i),
                                "index " + std::to_string(m_Triangles[i]) + " is outside the " +
                                    std::to_string(vertexCount()) + " vertices"});
            return;
        }
}

}  // namespace engine
