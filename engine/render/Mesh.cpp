/*
 * Holds a mesh's vertex channels, index lists and blend shapes, and keeps their lengths in step. A
 * channel is either empty or has one entry per vertex, so vertices come before the channels,
 * indices and blend shapes that are checked against them. Sub-mesh 0 lives in m_Triangles and
 * m_Topology, the later ones in m_SubMeshes shifted down by one. The setters check first and throw
 * before changing anything, while SettleContent tests the whole content and reports the first
 * problem instead of throwing.
 */
#include "engine/render/Mesh.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/content/assets/AssetStore.h"
#include "engine/core/errors/Exceptions.h"

BD_REGISTER_TYPE(engine::MeshTopology)
BD_REGISTER_TYPE(engine::BoneWeight)
BD_REGISTER_TYPE(engine::MeshSubMesh)
BD_REGISTER_TYPE(engine::MeshBlendShapeFrame)
BD_REGISTER_TYPE(engine::MeshBlendShape)
BD_REGISTER_TYPE(engine::Mesh)

namespace engine {

void Reflect(EnumBuilder<MeshTopology>& e) {
    e.Value("Triangles", MeshTopology::Triangles)
        .Value("Quads", MeshTopology::Quads)
        .Value("Lines", MeshTopology::Lines)
        .Value("LineStrip", MeshTopology::LineStrip)
        .Value("Points", MeshTopology::Points);
}

void BoneWeight::Reflect(TypeBuilder<BoneWeight>& type) {
    type.Field("boneIndex0", &BoneWeight::boneIndex0)
        .Field("boneIndex1", &BoneWeight::boneIndex1)
        .Field("boneIndex2", &BoneWeight::boneIndex2)
        .Field("boneIndex3", &BoneWeight::boneIndex3)
        .Field("weight0", &BoneWeight::weight0)
        .Field("weight1", &BoneWeight::weight1)
        .Field("weight2", &BoneWeight::weight2)
        .Field("weight3", &BoneWeight::weight3);
}

void MeshSubMesh::Reflect(TypeBuilder<MeshSubMesh>& type) {
    type.Field("topology", &MeshSubMesh::topology).Field("indices", &MeshSubMesh::indices);
}

void MeshBlendShapeFrame::Reflect(TypeBuilder<MeshBlendShapeFrame>& type) {
    type.Field("weight", &MeshBlendShapeFrame::weight)
        .Field("deltaVertices", &MeshBlendShapeFrame::deltaVertices)
        .Field("deltaNormals", &MeshBlendShapeFrame::deltaNormals)
        .Field("deltaTangents", &MeshBlendShapeFrame::deltaTangents);
}

void MeshBlendShape::Reflect(TypeBuilder<MeshBlendShape>& type) {
    type.Field("name", &MeshBlendShape::name).Field("frames", &MeshBlendShape::frames);
}

// The fields are bound to the members themselves, not to the setters, so the setters' length and
// index checks play no part here; SettleContent tests the same rules on the finished content.
void Mesh::Reflect(TypeBuilder<Mesh>& type) {
    type.Base<Asset>()
        .Field("m_Vertices", &Mesh::m_Vertices)
        .Field("m_Normals", &Mesh::m_Normals)
        .Field("m_Tangents", &Mesh::m_Tangents)
        .Field("m_Colors", &Mesh::m_Colors)
        .Field("m_UV", &Mesh::m_UV)
        .Field("m_UV0ZW", &Mesh::m_UV0ZW)
        .Field("m_UV2", &Mesh::m_UV2)
        .Field("m_UV3", &Mesh::m_UV3)
        .Field("m_UV4", &Mesh::m_UV4)
        .Field("m_UVDimensions", &Mesh::m_UVDimensions)
        .Field("m_BoneWeights", &Mesh::m_BoneWeights)
        .Field("m_BindPoses", &Mesh::m_BindPoses)
        .Field("m_Triangles", &Mesh::m_Triangles)
        .Field("m_Topology", &Mesh::m_Topology)
        .Field("m_SubMeshes", &Mesh::m_SubMeshes)
        .Field("m_BlendShapes", &Mesh::m_BlendShapes)
        .Field("m_BoneIndices", &Mesh::m_BoneIndices)
        .Field("m_Bounds", &Mesh::m_Bounds)
        .Field("m_IsReadable", &Mesh::m_IsReadable)
        .Field("m_Dynamic", &Mesh::m_Dynamic);
}

Mesh* Mesh::Create() { return static_cast<Mesh*>(AssetStore::Adopt(std::make_unique<Mesh>())); }

// The name is set apart from the data because CopyDataFrom leaves the target's name as it is.
Mesh* Mesh::Copy(const Mesh& source) {
    Mesh* copy = Create();
    copy->SetName(source.GetName());
    copy->CopyDataFrom(source);
    return copy;
}

// Copies geometry, blend shapes and bounds into this mesh. The name, m_IsReadable and m_Dynamic
// stay the target's own, and a new content member has to be added here by hand or copies will lack
// it.
void Mesh::CopyDataFrom(const Mesh& source) {
    if (&source == this) return;
    m_Vertices = source.m_Vertices;
    m_Normals = source.m_Normals;
    m_Tangents = source.m_Tangents;
    m_Colors = source.m_Colors;
    m_UV = source.m_UV;
    m_UV0ZW = source.m_UV0ZW;
    m_UV2 = source.m_UV2;
    m_UV3 = source.m_UV3;
    m_UV4 = source.m_UV4;
    m_UVDimensions = source.m_UVDimensions;
    m_BoneWeights = source.m_BoneWeights;
    m_BindPoses = source.m_BindPoses;
    m_Triangles = source.m_Triangles;
    m_Topology = source.m_Topology;
    m_SubMeshes = source.m_SubMeshes;
    m_BlendShapes = source.m_BlendShapes;
    m_BoneIndices = source.m_BoneIndices;
    m_Bounds = source.m_Bounds;
}

// --- channels ----------------------------------------------------------------

void Mesh::CheckLength(size_t length, const char* what) const {
    // Zero entries means the mesh goes without the channel. With 4 vertices, a list of 0 or 4
    // passes and one of 3 throws.
    if (length != 0 && length != m_Vertices.size())
        throw ArgumentException(std::string("Mesh '") + GetName() + "': " + what + " has " + std::to_string(length) +
                                " entries for " + std::to_string(m_Vertices.size()) + " vertices");
}

// Runs before a channel number is used to index m_UVDimensions or to choose a list, since the
// choices below treat whatever is not 0, 1 or 2 as channel 3.
void Mesh::CheckChannel(int channel) {
    if (channel < 0 || channel >= kUVChannels)
        throw ArgumentOutOfRangeException("Mesh: texture channel " + std::to_string(channel) + " is outside 0-3");
}

void Mesh::SetNormals(std::vector<Vector3> n) {
    // Checked before the move, so a list of the wrong length leaves the old normals in place. The
    // other channel setters keep the same order.
    CheckLength(n.size(), "the normal list");
    m_Normals = std::move(n);
}

void Mesh::SetTangents(std::vector<Vector4> t) {
    CheckLength(t.size(), "the tangent list");
    m_Tangents = std::move(t);
}

void Mesh::SetColors(std::vector<Color> c) {
    CheckLength(c.size(), "the colour list");
    m_Colors = std::move(c);
}

// Colours are stored only as Color; the Color32 forms are converted element by element on the way
// out here and on the way in by SetColors32.
std::vector<Color32> Mesh::colors32() const { return {m_Colors.begin(), m_Colors.end()}; }

void Mesh::SetColors32(const std::vector<Color32>& c) {
    CheckLength(c.size(), "the colour list");
    m_Colors.assign(c.begin(), c.end());
}

void Mesh::SetBoneWeights(std::vector<BoneWeight> w) {
    CheckLength(w.size(), "the bone-weight list");
    m_BoneWeights = std::move(w);
}

// Gives any channel as four components, whatever number it was set with. Channel 0 is put together
// from two lists, the others are stored in this form already.
std::vector<Vector4> Mesh::ReadUVs(int channel) const {
    CheckChannel(channel);
    if (channel == 0) {
        std::vector<Vector4> out(m_UV.size());
        // The upper halves count only when there is one for each entry. Then (0.25, 0.5) in m_UV
        // and (2, 0) in m_UV0ZW read as (0.25, 0.5, 2, 0); otherwise the entry is widened from
        // m_UV alone.
        const bool wide = m_UV0ZW.size() == m_UV.size();
        for (size_t i = 0; i < m_UV.size(); ++i)
            out[i] = wide ? Vector4(m_UV[i].x, m_UV[i].y, m_UV0ZW[i].x, m_UV0ZW[i].y) : Vector4(m_UV[i]);
        return out;
    }
    return channel == 1 ? m_UV2 : channel == 2 ? m_UV3 : m_UV4;
}

// The one place where texture coordinates are written; the SetUVs overloads differ only in the
// dimension they pass. Both checks come before the first change.
void Mesh::WriteUVs(int channel, std::vector<Vector4> values, int dimension) {
    CheckChannel(channel);
    CheckLength(values.size(), "the texture list");
    // The stored values no longer show how many components were given, so the number is kept
    // beside them. It is recorded for an empty list too.
    m_UVDimensions[size_t(channel)] = dimension;
    if (channel == 0) {
        m_UV.resize(values.size());
        // Going from 3 or 4 components back to 2 must leave no upper halves behind, or ReadUVs
        // would join the old ones to the new coordinates.
        m_UV0ZW.clear();
        if (dimension > 2) m_UV0ZW.resize(values.size());
        for (size_t i = 0; i < values.size(); ++i) {
            m_UV[i] = Vector2(values[i].x, values[i].y);
            if (dimension > 2) m_UV0ZW[i] = Vector2(values[i].z, values[i].w);
        }
        return;
    }
    (channel == 1 ? m_UV2 : channel == 2 ? m_UV3 : m_UV4) = std::move(values);
}

void Mesh::GetUVs(int channel, std::vector<Vector2>& out) const {
    // Read before out is cleared, so a bad channel number throws with the caller's list untouched.
    const std::vector<Vector4> all = ReadUVs(channel);
    out.clear();
    for (const Vector4& v : all) out.emplace_back(v.x, v.y);
}

void Mesh::GetUVs(int channel, std::vector<Vector3>& out) const {
    const std::vector<Vector4> all = ReadUVs(channel);
    out.clear();
    for (const Vector4& v : all) out.emplace_back(v.x, v.y, v.z);
}

void Mesh::GetUVs(int channel, std::vector<Vector4>& out) const { out = ReadUVs(channel); }

// The values are widened to Vector4 for storage; the 2 makes WriteUVs keep no upper halves for
// channel 0.
void Mesh::SetUVs(int channel, const std::vector<Vector2>& uvs) { WriteUVs(channel, {uvs.begin(), uvs.end()}, 2); }
void Mesh::SetUVs(int channel, const std::vector<Vector3>& uvs) { WriteUVs(channel, {uvs.begin(), uvs.end()}, 3); }
void Mesh::SetUVs(int channel, const std::vector<Vector4>& uvs) { WriteUVs(channel, uvs, 4); }

int Mesh::UVCount(int channel) const {
    CheckChannel(channel);
    const size_t n = channel == 0 ? m_UV.size() : channel == 1 ? m_UV2.size() : channel == 2 ? m_UV3.size() : m_UV4.size();
    return static_cast<int>(n);
}

int Mesh::UVDimension(int channel) const {
    CheckChannel(channel);
    return m_UVDimensions[size_t(channel)];
}

// --- sub-meshes --------------------------------------------------------------

int Mesh::IndicesPerPrimitive(MeshTopology topology) {
    switch (topology) {
        case MeshTopology::Triangles: return 3;
        case MeshTopology::Quads: return 4;
        case MeshTopology::Lines: return 2;
        // In a strip each further index adds a line to the one before, so there is no fixed group
        // and a list of any length passes the whole-primitive test.
        case MeshTopology::LineStrip:
        case MeshTopology::Points: return 1;
    }
    // Reached by a number that names no topology. Callers must test for 0 before they use the
    // result as a divisor.
    return 0;
}

// Leaves the mesh with sub-mesh 0 alone: the topology goes back to Triangles and the later
// sub-meshes are dropped.
void Mesh::SetTriangles(std::vector<int32_t> t) {
    m_Triangles = std::move(t);
    m_Topology = MeshTopology::Triangles;
    m_SubMeshes.clear();
}

void Mesh::SetSubMeshCount(int count) {
    if (count < 0) throw ArgumentOutOfRangeException("Mesh '" + GetName() + "': a sub-mesh count of " + std::to_string(count));
    // Only the sub-meshes after the first are stored here, so a count of 3 keeps 2 entries, and 1
    // or 0 keeps none. The test also stops 0 - 1 from turning into a huge size. Shrinking drops
    // sub-meshes from the end, and growing adds default ones.
    m_SubMeshes.resize(count > 1 ? size_t(count - 1) : 0);
    // Sub-mesh 0 has no entry to remove, so it is emptied by hand. A count of 1 or more leaves its
    // indices alone.
    if (count == 0) {
        m_Triangles.clear();
        m_Topology = MeshTopology::Triangles;
    }
}

// Returns the mesh's own list, not a copy, so the reference must not be kept across a call that
// changes the sub-meshes. GetTopology and SetIndices also call this for its range check.
const std::vector<int32_t>& Mesh::GetIndices(int subMesh) const {
    if (subMesh < 0 || subMesh >= subMeshCount())
        throw ArgumentOutOfRangeException("Mesh '" + GetName() + "': sub-mesh " + std::to_string(subMesh) + " of " +
                                          std::to_string(subMeshCount()));
    return subMesh == 0 ? m_Triangles : m_SubMeshes[size_t(subMesh - 1)].indices;
}

MeshTopology Mesh::GetTopology(int subMesh) const {
    GetIndices(subMesh);  // the range check
    return subMesh == 0 ? m_Topology : m_SubMeshes[size_t(subMesh - 1)].topology;
}

// Replaces the indices and topology of an existing sub-mesh; SetSubMeshCount has to make room for
// a new one first. Nothing is written until the checks have passed, so a throw leaves the old list
// whole.
void Mesh::SetIndices(std::vector<int32_t> indices, MeshTopology topology, int subMesh) {
    GetIndices(subMesh);
    const int per = IndicesPerPrimitive(topology);
    if (per == 0) throw ArgumentException("Mesh '" + GetName() + "': topology " + std::to_string(int(topology)) + " is unknown");
    // 8 indices make two quads and pass, while 7 indices as triangles leave a remainder of 1 and
    // throw.
    if (indices.size() % size_t(per) != 0)
        throw ArgumentException("Mesh '" + GetName() + "': " + std::to_string(indices.size()) + " indices are not whole primitives of " +
                                std::to_string(per));
    // Indices are measured against the vertices held now, so the vertices must be in place before
    // this call.
    for (int32_t i : indices)
        if (i < 0 || i >= vertexCount())
            throw ArgumentException("Mesh '" + GetName() + "': index " + std::to_string(i) + " is outside the " +
                                    std::to_string(vertexCount()) + " vertices");
    if (subMesh == 0) {
        m_Triangles = std::move(indices);
        m_Topology = topology;
    } else {
        m_SubMeshes[size_t(subMesh - 1)] = {topology, std::move(indices)};
    }
}

// --- blend shapes ------------------------------------------------------------

int Mesh::GetBlendShapeIndex(const std::string& name) const {
    // The first shape of that name wins, and -1 means there is none. AddBlendShapeFrame relies on
    // this to extend a shape instead of adding a second of the same name.
    for (size_t i = 0; i < m_BlendShapes.size(); ++i)
        if (m_BlendShapes[i].name == name) return static_cast<int>(i);
    return -1;
}

void Mesh::AddBlendShapeFrame(const std::string& shapeName, float frameWeight, std::vector<Vector3> deltaVertices,
                              std::vector<Vector3> deltaNormals, std::vector<Vector3> deltaTangents) {
    // Position deltas are required, one per vertex, so an empty list throws on a mesh with
    // vertices. Normal and tangent deltas go through CheckLength and may be left empty.
    if (deltaVertices.size() != m_Vertices.size())
        throw ArgumentException("Mesh '" + GetName() + "': blend shape '" + shapeName + "' has " +
                                std::to_string(deltaVertices.size()) + " position deltas for " +
                                std::to_string(m_Vertices.size()) + " vertices");
    CheckLength(deltaNormals.size(), "the blend shape's normal deltas");
    CheckLength(deltaTangents.size(), "the blend shape's tangent deltas");
    const int at = GetBlendShapeIndex(shapeName);
    // Frames stay sorted by weight because each new one must lie above the last: 50 then 100 is
    // accepted, a second 100 is not. Written as a negated greater-than, the test also refuses NaN
    // after an earlier frame.
    if (at >= 0 && !m_BlendShapes[size_t(at)].frames.empty() && !(frameWeight > m_BlendShapes[size_t(at)].frames.back().weight))
        throw ArgumentException("Mesh '" + GetName() + "': blend shape '" + shapeName +
                                "' frame weights must rise; " + std::to_string(frameWeight) + " does not");
    // A new shape is added only once every check has passed, so a refused first frame leaves no
    // empty shape behind.
    MeshBlendShape& shape = at >= 0 ? m_BlendShapes[size_t(at)] : m_BlendShapes.emplace_back(MeshBlendShape{shapeName, {}});
    shape.frames.push_back({frameWeight, std::move(deltaVertices), std::move(deltaNormals), std::move(deltaTangents)});
}

// --- bounds, clearing, content -----------------------------------------------

void Mesh::RecalculateBounds() {
    // An empty mesh gets a zero box at the origin. The return is needed because front() below must
    // not be called on an empty list.
    if (m_Vertices.empty()) {
        m_Bounds = Bounds(Vector3::zero, Vector3::zero);
        return;
    }
    // One pass for the least and greatest coordinates, then the box.
    Vector3 lo = m_Vertices.front(), hi = lo;
    // Every vertex counts, whether or not an index uses it. For (-1, 0, 2) and (3, 4, 0) the
    // corners become (-1, 0, 0) and (3, 4, 2).
    for (const Vector3& v : m_Vertices) {
        lo.x = std::min(lo.x, v.x), lo.y = std::min(lo.y, v.y), lo.z = std::min(lo.z, v.z);
        hi.x = std::max(hi.x, v.x), hi.y = std::max(hi.y, v.y), hi.z = std::max(hi.z, v.z);
    }
    m_Bounds.SetMinMax(lo, hi);
}

// Empties all content but leaves the name, m_IsReadable and m_Dynamic alone. With keepVertexLayout
// the channels are emptied just the same; only their component counts survive.
void Mesh::Clear(bool keepVertexLayout) {
    m_Vertices.clear();
    m_Normals.clear();
    m_Tangents.clear();
    m_Colors.clear();
    m_UV.clear();
    m_UV0ZW.clear();
    m_UV2.clear();
    m_UV3.clear();
    m_UV4.clear();
    if (!keepVertexLayout) m_UVDimensions = {2, 2, 2, 2};
    m_BoneWeights.clear();
    m_BindPoses.clear();
    m_Triangles.clear();
    m_Topology = MeshTopology::Triangles;
    m_SubMeshes.clear();
    m_BlendShapes.clear();
    m_BoneIndices.clear();
    m_Bounds = Bounds(Vector3::zero, Vector3::zero);
}

// Adds at most one problem, with the path of the field at fault, and returns. Later steps lean on
// earlier ones, so the order matters.
void Mesh::SettleContent(std::vector<AssetProblem>& problems) {
    for (size_t i = 0; i < m_Vertices.size(); ++i) {
        const Vector3& v = m_Vertices[i];
        if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z)) {
            problems.push_back({"/m_Vertices/" + std::to_string(i), "a vertex is finite"});
            return;
        }
    }
    // m_UV0ZW is not in this list because it is measured against m_UV, in the test that follows.
    const std::pair<const char*, size_t> channels[] = {
        {"/m_Normals", m_Normals.size()}, {"/m_Tangents", m_Tangents.size()}, {"/m_Colors", m_Colors.size()},
        {"/m_UV", m_UV.size()},           {"/m_UV2", m_UV2.size()},           {"/m_UV3", m_UV3.size()},
        {"/m_UV4", m_UV4.size()},         {"/m_BoneWeights", m_BoneWeights.size()}};
    for (const auto& [where, n] : channels)
        if (n != 0 && n != m_Vertices.size()) {
            problems.push_back({where, "the channel holds one entry per vertex (" + std::to_string(m_Vertices.size()) +
                                           "), or none; it holds " + std::to_string(n)});
            return;
        }
    // Without this, ReadUVs would quietly pass over upper halves whose number does not match.
    if (!m_UV0ZW.empty() && m_UV0ZW.size() != m_UV.size()) {
        problems.push_back({"/m_UV0ZW", "channel 0's upper components are one per m_UV entry, or none"});
        return;
    }
    for (size_t c = 0; c < m_UVDimensions.size(); ++c)
        if (m_UVDimensions[c] < 2 || m_UVDimensions[c] > 4) {
            problems.push_back({"/m_UVDimensions/" + std::to_string(c), "a texture channel has 2, 3 or 4 components"});
            return;
        }
    for (int s = 0; s < subMeshCount(); ++s) {
        // The path follows the storage, not the sub-mesh number: sub-mesh 2 is reported under
        // /m_SubMeshes/1/indices.
        const std::string where = s == 0 ? "/m_Triangles" : "/m_SubMeshes/" + std::to_string(s - 1) + "/indices";
        const std::vector<int32_t>& indices = GetIndices(s);
        const int per = IndicesPerPrimitive(GetTopology(s));
        // An unknown topology has to be caught before the remainder below, which would otherwise
        // divide by zero.
        if (per == 0) {
            problems.push_back({s == 0 ? "/m_Topology" : "/m_SubMeshes/" + std::to_string(s - 1) + "/topology",
                                "the topology is Triangles, Quads, Lines, LineStrip or Points"});
            return;
        }
        if (indices.size() % size_t(per) != 0) {
            problems.push_back({where, GetTopology(s) == MeshTopology::Triangles
                                           ? "the triangle list holds three indices per triangle"
                                           : "the index list holds whole primitives of " + std::to_string(per)});
            return;
        }
        // The path ends in the position of the first bad index. With 4 vertices, a 4 at position 5
        // of sub-mesh 0 is reported as /m_Triangles/5, since the valid indices are 0 to 3.
        for (size_t i = 0; i < indices.size(); ++i)
            if (indices[i] < 0 || indices[i] >= vertexCount()) {
                problems.push_back({where + "/" + std::to_string(i), "index " + std::to_string(indices[i]) +
                                                                         " is outside the " +
                                                                         std::to_string(vertexCount()) + " vertices"});
                return;
            }
    }
}

}  // namespace engine
