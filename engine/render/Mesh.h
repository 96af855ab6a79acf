#pragma once
// engine::Mesh — vertices, their first texture coordinates and colours, and
// triangles, kept for game code, effects and mesh colliders to read.
// Content rule (a load error at the field): the triangle list holds whole
// triangles of indices into the vertex list.
//
// bounds is what RecalculateBounds last computed (the box around every
// vertex; zero-sized at the origin for no vertex) or what SetBounds gave;
// changing vertices does not move it by itself. Clear empties every list
// and zeroes the bounds. Create makes an empty mesh owned by the asset
// store (freed by its unused-asset sweep once nothing refers to it); Copy
// makes one holding the same data. A mesh's bone list (m_BoneIndices: the
// bone each vertex follows, by index into a skinned renderer's bones) is
// read only by SkinnedMeshRenderer::BakeMesh.

#include <cstdint>
#include <vector>

#include "engine/content/assets/Asset.h"
#include "engine/math/Bounds.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {

class Mesh : public Asset {
    BD_REFLECT_OBJECT(Mesh)
public:
    // An empty mesh made at run time, owned by the asset store.
    static Mesh* Create();
    // A run-time mesh holding a copy of `source`'s data (its name too).
    static Mesh* Copy(const Mesh& source);

    const std::vector<Vector3>& vertices() const { return m_Vertices; }
    const std::vector<Vector2>& uv() const { return m_UV; }
    const std::vector<Color>& colors() const { return m_Colors; }
    const std::vector<int32_t>& triangles() const { return m_Triangles; }
    int vertexCount() const { return static_cast<int>(m_Vertices.size()); }
    void SetVertices(std::vector<Vector3> v) { m_Vertices = std::move(v); }
    void SetUV(std::vector<Vector2> uv) { m_UV = std::move(uv); }
    void SetColors(std::vector<Color> c) { m_Colors = std::move(c); }
    void SetTriangles(std::vector<int32_t> t) { m_Triangles = std::move(t); }

    const Bounds& bounds() const { return m_Bounds; }
    void SetBounds(const Bounds& b) { m_Bounds = b; }
    void RecalculateBounds();
    // Empties vertices, coordinates, colours, triangles and bone list; zero bounds.
    void Clear();
    // Takes every list and the bounds of `source`.
    void CopyDataFrom(const Mesh& source);

    void SettleContent(std::vector<AssetProblem>& problems) override;

    std::vector<Vector3> m_Vertices;     // positions in the mesh's frame
    std::vector<Vector2> m_UV;           // first texture coordinates, one per vertex or none
    std::vector<Color> m_Colors;         // vertex colours, one per vertex or none
    std::vector<int32_t> m_Triangles;    // three vertex indices per triangle
    std::vector<int32_t> m_BoneIndices;  // bone each vertex follows, or none (all follow the root bone)
    Bounds m_Bounds;                     // box around the vertices, in the mesh's frame
};

}  // namespace engine
