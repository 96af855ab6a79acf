#pragma once
// engine::Mesh — vertices with their channels, sub-meshes of indices, bind
// poses and blend shapes, kept for game code, effects, mesh tools and mesh
// colliders to read. Nothing is drawn.
//
// Channels: positions, normals, tangents, colours (kept as float colours;
// the 8-bit form converts on the way in and out), texture channels 0-3 and
// bone weights of four influences. A channel holds one entry per vertex or
// none. A setter given a list whose length is neither 0 nor the vertex
// count throws ArgumentException and changes nothing, as does a texture
// channel outside 0-3 (ArgumentOutOfRangeException); an empty list empties
// the channel. Set the vertices first: SetVertices takes any count and
// leaves the other channels as they are.
//
// Texture channels are read and written as 2D, 3D or 4D lists; each keeps
// the dimension it was last written with (2 when empty), and reads pad
// missing components with 0 or drop extra ones. Channel 0's first two
// components are m_UV (what effects fill directly); its third and fourth
// sit in m_UV0ZW, which counts only while it holds one entry per m_UV entry.
//
// Sub-meshes: a mesh always has at least one. Sub-mesh 0's indices are
// m_Triangles with topology m_Topology; later ones are m_SubMeshes.
// SetIndices refuses an index outside the vertices or a list that is not
// whole primitives of its topology (ArgumentException), and a sub-mesh
// outside subMeshCount (ArgumentOutOfRangeException), changing nothing.
// SetSubMeshCount keeps the sub-meshes below the new count and adds empty
// triangle ones; 0 leaves one empty sub-mesh.
//
// Blend shapes: named, each a list of frames in rising weight, each frame
// one position delta per vertex and normal and tangent deltas per vertex or
// none. AddBlendShapeFrame refuses delta lists of another length and a
// weight not above the shape's last frame's (ArgumentException).
//
// bounds is what RecalculateBounds last computed (the box around every
// vertex; zero-sized at the origin for no vertex) or what SetBounds gave;
// changing vertices does not move it by itself. Clear empties every channel,
// index list, bind pose and blend shape and zeroes the bounds, leaving one
// empty triangle sub-mesh; Clear(true) keeps each texture channel's
// dimension (the vertex layout), Clear(false) resets them to 2. The name,
// isReadable and the dynamic mark stay. Create makes an empty mesh owned by
// the asset store (freed by its unused-asset sweep once nothing refers to
// it); Copy makes one holding the same data. The bone list (m_BoneIndices:
// the bone each vertex follows rigidly) is read only by
// SkinnedMeshRenderer::BakeMesh; bone weights and bind poses are kept for
// mesh tools.
//
// Content rule (a load error at the field): each channel holds one entry per
// vertex or none, and each sub-mesh holds whole primitives of indices into
// the vertex list.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/content/assets/Asset.h"
#include "engine/math/Bounds.h"
#include "engine/math/Color.h"
#include "engine/math/Color32.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"

namespace engine {

// How a sub-mesh's indices make primitives (the codes content uses).
enum class MeshTopology : int32_t { Triangles = 0, Quads = 2, Lines = 3, LineStrip = 4, Points = 5 };
void Reflect(EnumBuilder<MeshTopology>& e);

// Four bone influences of one vertex.
struct BoneWeight {
    BD_REFLECT_RECORD(BoneWeight)
    int32_t boneIndex0 = 0;  // first influence's bone, by index into the renderer's bones
    int32_t boneIndex1 = 0;  // second influence's bone
    int32_t boneIndex2 = 0;  // third influence's bone
    int32_t boneIndex3 = 0;  // fourth influence's bone
    float weight0 = 0;       // first influence's weight
    float weight1 = 0;       // second influence's weight
    float weight2 = 0;       // third influence's weight
    float weight3 = 0;       // fourth influence's weight
    friend bool operator==(const BoneWeight&, const BoneWeight&) = default;
};

// A sub-mesh after the first: its topology and indices.
struct MeshSubMesh {
    BD_REFLECT_RECORD(MeshSubMesh)
    MeshTopology topology = MeshTopology::Triangles;  // how the indices make primitives
    std::vector<int32_t> indices;                     // into the vertex list
};

// One frame of a blend shape.
struct MeshBlendShapeFrame {
    BD_REFLECT_RECORD(MeshBlendShapeFrame)
    float weight = 0;                    // the shape weight at which it applies fully
    std::vector<Vector3> deltaVertices;  // position delta per vertex
    std::vector<Vector3> deltaNormals;   // normal delta per vertex, or none
    std::vector<Vector3> deltaTangents;  // tangent delta per vertex, or none
};

struct MeshBlendShape {
    BD_REFLECT_RECORD(MeshBlendShape)
    std::string name;                          // what it is found by
    std::vector<MeshBlendShapeFrame> frames;   // in rising weight
};

class Mesh : public Asset {
    BD_REFLECT_OBJECT(Mesh)
public:
    static constexpr int kUVChannels = 4;  // texture channels 0-3

    // An empty mesh made at run time, owned by the asset store.
    static Mesh* Create();
    // A run-time mesh holding a copy of `source`'s data (its name too).
    static Mesh* Copy(const Mesh& source);

    const std::vector<Vector3>& vertices() const { return m_Vertices; }
    int vertexCount() const { return static_cast<int>(m_Vertices.size()); }
    void SetVertices(std::vector<Vector3> v) { m_Vertices = std::move(v); }

    const std::vector<Vector3>& normals() const { return m_Normals; }
    void SetNormals(std::vector<Vector3> n);
    const std::vector<Vector4>& tangents() const { return m_Tangents; }
    void SetTangents(std::vector<Vector4> t);
    const std::vector<Color>& colors() const { return m_Colors; }
    void SetColors(std::vector<Color> c);
    std::vector<Color32> colors32() const;
    void SetColors32(const std::vector<Color32>& c);
    const std::vector<BoneWeight>& boneWeights() const { return m_BoneWeights; }
    void SetBoneWeights(std::vector<BoneWeight> w);
    const std::vector<Matrix4x4>& bindposes() const { return m_BindPoses; }
    void SetBindposes(std::vector<Matrix4x4> poses) { m_BindPoses = std::move(poses); }

    // Texture channel 0's first two components.
    const std::vector<Vector2>& uv() const { return m_UV; }
    void SetUV(std::vector<Vector2> uv) { SetUVs(0, uv); }
    // Texture channel `channel` (0-3) in the dimension asked.
    void GetUVs(int channel, std::vector<Vector2>& out) const;
    void GetUVs(int channel, std::vector<Vector3>& out) const;
    void GetUVs(int channel, std::vector<Vector4>& out) const;
    void SetUVs(int channel, const std::vector<Vector2>& uvs);
    void SetUVs(int channel, const std::vector<Vector3>& uvs);
    void SetUVs(int channel, const std::vector<Vector4>& uvs);
    // Entries the channel holds (0 or the vertex count it was set with).
    int UVCount(int channel) const;
    // Components the channel was last written with: 2, 3 or 4.
    int UVDimension(int channel) const;

    // Sub-mesh 0's indices (its primitives; whole triangles for content).
    const std::vector<int32_t>& triangles() const { return m_Triangles; }
    // One triangle sub-mesh holding `t` (no check: effects build their own).
    void SetTriangles(std::vector<int32_t> t);
    int subMeshCount() const { return 1 + static_cast<int>(m_SubMeshes.size()); }
    void SetSubMeshCount(int count);
    const std::vector<int32_t>& GetIndices(int subMesh) const;
    MeshTopology GetTopology(int subMesh) const;
    void SetIndices(std::vector<int32_t> indices, MeshTopology topology, int subMesh);

    int blendShapeCount() const { return static_cast<int>(m_BlendShapes.size()); }
    const std::vector<MeshBlendShape>& blendShapes() const { return m_BlendShapes; }
    // The shape's index by name, or -1.
    int GetBlendShapeIndex(const std::string& name) const;
    void ClearBlendShapes() { m_BlendShapes.clear(); }
    // Adds a frame to the shape of that name (made when missing). Normals
    // and tangents may be empty (none).
    void AddBlendShapeFrame(const std::string& shapeName, float frameWeight, std::vector<Vector3> deltaVertices,
                            std::vector<Vector3> deltaNormals, std::vector<Vector3> deltaTangents);

    // Marks the mesh as often rewritten (kept as a hint; nothing else changes).
    void MarkDynamic() { m_Dynamic = true; }
    bool isDynamic() const { return m_Dynamic; }
    // Its data may be read and written by code (content may say it is not).
    bool isReadable() const { return m_IsReadable; }

    const Bounds& bounds() const { return m_Bounds; }
    void SetBounds(const Bounds& b) { m_Bounds = b; }
    void RecalculateBounds();
    // Empties the data (see above); keepVertexLayout keeps the texture
    // channels' dimensions.
    void Clear(bool keepVertexLayout = true);
    // Takes every list and the bounds of `source`.
    void CopyDataFrom(const Mesh& source);

    void SettleContent(std::vector<AssetProblem>& problems) override;

    // Primitive size for a topology: indices per primitive (0 for a code
    // that is none of them).
    static int IndicesPerPrimitive(MeshTopology topology);

    std::vector<Vector3> m_Vertices;     // positions in the mesh's frame
    std::vector<Vector3> m_Normals;      // one per vertex or none
    std::vector<Vector4> m_Tangents;     // one per vertex or none (w: handedness)
    std::vector<Color> m_Colors;         // vertex colours, one per vertex or none
    std::vector<Vector2> m_UV;           // texture channel 0, first two components; one per vertex or none
    std::vector<Vector2> m_UV0ZW;        // channel 0's third and fourth components, or none
    std::vector<Vector4> m_UV2;          // texture channel 1, one per vertex or none
    std::vector<Vector4> m_UV3;          // texture channel 2
    std::vector<Vector4> m_UV4;          // texture channel 3
    std::array<int32_t, kUVChannels> m_UVDimensions{2, 2, 2, 2};  // components each channel was written with
    std::vector<BoneWeight> m_BoneWeights;  // four influences per vertex, or none
    std::vector<Matrix4x4> m_BindPoses;     // per bone: mesh frame to the bone's frame at bind time
    std::vector<int32_t> m_Triangles;    // sub-mesh 0's indices
    MeshTopology m_Topology = MeshTopology::Triangles;  // sub-mesh 0's topology
    std::vector<MeshSubMesh> m_SubMeshes;   // sub-meshes 1 onward
    std::vector<MeshBlendShape> m_BlendShapes;  // in adding order
    std::vector<int32_t> m_BoneIndices;  // bone each vertex follows, or none (all follow the root bone)
    Bounds m_Bounds;                     // box around the vertices, in the mesh's frame
    bool m_IsReadable = true;            // code may read and write its data
    bool m_Dynamic = false;              // marked as often rewritten

private:
    void CheckLength(size_t length, const char* what) const;
    static void CheckChannel(int channel);
    std::vector<Vector4> ReadUVs(int channel) const;
    void WriteUVs(int channel, std::vector<Vector4> values, int dimension);
};

}  // namespace engine
