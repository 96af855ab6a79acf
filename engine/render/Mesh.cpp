#include "engine/render/Mesh.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/content/assets/AssetStore.h"

BD_REGISTER_TYPE(engine::Mesh)

namespace engine {

void Mesh::Reflect(TypeBuilder<Mesh>& type) {
    type.Base<Asset>()
        .Field("m_Vertices", &Mesh::m_Vertices)
        .Field("m_UV", &Mesh::m_UV)
        .Field("m_Colors", &Mesh::m_Colors)
        .Field("m_Triangles", &Mesh::m_Triangles)
        .Field("m_BoneIndices", &Mesh::m_BoneIndices)
        .Field("m_Bounds", &Mesh::m_Bounds);
}

Mesh* Mesh::Create() { return static_cast<Mesh*>(AssetStore::Adopt(std::make_unique<Mesh>())); }

Mesh* Mesh::Copy(const Mesh& source) {
    Mesh* copy = Create();
    copy->SetName(source.GetName());
    copy->CopyDataFrom(source);
    return copy;
}

void Mesh::CopyDataFrom(const Mesh& source) {
    if (&source == this) return;
    m_Vertices = source.m_Vertices;
    m_UV = source.m_UV;
    m_Colors = source.m_Colors;
    m_Triangles = source.m_Triangles;
    m_BoneIndices = source.m_BoneIndices;
    m_Bounds = source.m_Bounds;
}

void Mesh::RecalculateBounds() {
    if (m_Vertices.empty()) {
        m_Bounds = Bounds(Vector3::zero, Vector3::zero);
        return;
    }
    // One pass for the least and greatest coordinates, then the box.
    Vector3 lo = m_Vertices.front(), hi = lo;
    for (const Vector3& v : m_Vertices) {
        lo.x = std::min(lo.x, v.x), lo.y = std::min(lo.y, v.y), lo.z = std::min(lo.z, v.z);
        hi.x = std::max(hi.x, v.x), hi.y = std::max(hi.y, v.y), hi.z = std::max(hi.z, v.z);
    }
    m_Bounds.SetMinMax(lo, hi);
}

void Mesh::Clear() {
    m_Vertices.clear();
    m_UV.clear();
    m_Colors.clear();
    m_Triangles.clear();
    m_BoneIndices.clear();
    m_Bounds = Bounds(Vector3::zero, Vector3::zero);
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
