/*
 * Holds a triangle mesh and hands it to the physics world as a shape description. SetMesh guards
 * the index range for meshes set by code, and CheckContent applies the fuller rules to authored
 * content. Describe() lends out the stored lists, so both checks protect whatever later reads
 * vertices through the indices.
 */
#include "engine/physics/MeshCollider.h"

#include <cmath>

#include "engine/core/app/Log.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/object/Transform.h"

BD_REGISTER_TYPE(engine::MeshCollider)

namespace engine {

void MeshCollider::Reflect(TypeBuilder<MeshCollider>& type) {
    type.Base<Collider>()
        .Field("m_Vertices", &MeshCollider::m_Vertices, Private | SerializeField)
        .Field("m_Triangles", &MeshCollider::m_Triangles, Private | SerializeField);
}

bool MeshCollider::SetMesh(std::vector<Vector3> vertices, std::vector<int> triangles) {
    // The indices are checked before either list is replaced, so a refused mesh leaves the old one
    // whole. With 4 vertices, 3 passes and 4 is refused.
    for (int i : triangles)
        if (i < 0 || static_cast<size_t>(i) >= vertices.size()) {
            Log::Error("A mesh index " + std::to_string(i) + " is outside its " + std::to_string(vertices.size()) +
                       " vertices (" + gameObject()->GetPath() + ")");
            return false;
        }
    m_Vertices = std::move(vertices);
    m_Triangles = std::move(triangles);
    ShapeChanged();
    return true;
}

ShapeDesc MeshCollider::Describe() const {
    ShapeDesc d;
    d.kind = ShapeKind::Mesh;
    FramePose(d.center, d.rotation);
    // The vertices stay unscaled in the lists, so the scale travels beside them.
    d.scale = transform()->lossyScale();
    // These point into this collider, so the description must not outlive it.
    d.vertices = &m_Vertices;
    d.triangles = &m_Triangles;
    return d;
}

std::string MeshCollider::CheckContent(std::string& where) const {
    if (std::string p = Collider::CheckContent(where); !p.empty()) return p;
    for (size_t i = 0; i < m_Vertices.size(); ++i) {
        const Vector3& v = m_Vertices[i];
        if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z)) {
            where = "m_Vertices/" + std::to_string(i);
            return "a mesh vertex must be finite";
        }
    }
    if (m_Triangles.size() % 3 != 0) {
        where = "m_Triangles";
        return "a mesh needs three indices per triangle, found " + std::to_string(m_Triangles.size());
    }
    for (size_t i = 0; i < m_Triangles.size(); ++i)
        if (m_Triangles[i] < 0 || static_cast<size_t>(m_Triangles[i]) >= m_Vertices.size()) {
            where = "m_Triangles/" + std::to_string(i);
            return "index " + std::to_string(m_Triangles[i]) + " is outside the " + std::to_string(m_Vertices.size()) +
                   " vertices";
        }
    // Bounds come last, when the vertices are known to be finite and the indices in range.
    return CheckWorldBounds(where, "m_Vertices");
}

}  // namespace engine
