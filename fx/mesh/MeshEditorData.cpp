/*
 * Turns a mesh into editable per-vertex records and writes such records back. Loading gathers the
 * mesh's parallel arrays into one Vertex per index and notes in the vertex flags and vertexUVSize
 * which attributes the mesh really had; saving reads those same notes to decide which arrays to
 * hand back. The filter forms run both on the mesh of the object's MeshFilter, once FilterMesh has
 * accepted it. The remove functions change only the records, so the mesh shows an edit after the
 * next save.
 */
#include "fx/mesh/MeshEditorData.h"

#include <algorithm>

#include "engine/core/app/Log.h"
#include "engine/core/errors/Exceptions.h"
#include "engine/core/object/GameObject.h"
#include "engine/render/MeshFilter.h"

BD_REGISTER_TYPE(MeshEditorData)
BD_REGISTER_TYPE(MeshEditorData::BoneWeightSe)
BD_REGISTER_TYPE(MeshEditorData::Vertex)
BD_REGISTER_TYPE(MeshEditorData::SubMesh)
BD_REGISTER_TYPE(MeshEditorData::BlendShapeVertex)
BD_REGISTER_TYPE(MeshEditorData::BlendShapeFrame)
BD_REGISTER_TYPE(MeshEditorData::BlendShape)

using engine::Vector2;
using engine::Vector3;
using engine::Vector4;

// Given to each vertex on load when the mesh has no full set of bone weights. vertexBoneWeights is
// then false, so a save does not write it.
const MeshEditorData::BoneWeightSe MeshEditorData::BoneWeightSe::Single{0, 1, 0, 0, 0, 0, 0, 0};

void MeshEditorData::BoneWeightSe::Reflect(engine::TypeBuilder<BoneWeightSe>& type) {
    type.Field("boneIndex0", &BoneWeightSe::boneIndex0)
        .Field("boneIndex1", &BoneWeightSe::boneIndex1)
        .Field("boneIndex2", &BoneWeightSe::boneIndex2)
        .Field("boneIndex3", &BoneWeightSe::boneIndex3)
        .Field("weight0", &BoneWeightSe::weight0)
        .Field("weight1", &BoneWeightSe::weight1)
        .Field("weight2", &BoneWeightSe::weight2)
        .Field("weight3", &BoneWeightSe::weight3);
}

void MeshEditorData::Vertex::Reflect(engine::TypeBuilder<Vertex>& type) {
    type.Field("position", &Vertex::position)
        .Field("normal", &Vertex::normal)
        .Field("uv", &Vertex::uv)
        .Field("uv2", &Vertex::uv2)
        .Field("uv3", &Vertex::uv3)
        .Field("uv4", &Vertex::uv4)
        .Field("tangent", &Vertex::tangent)
        .Field("color", &Vertex::color)
        .Field("boneWeights", &Vertex::boneWeights);
}

void MeshEditorData::SubMesh::Reflect(engine::TypeBuilder<SubMesh>& type) {
    type.Field("topology", &SubMesh::topology).Field("indices", &SubMesh::indices);
}

void MeshEditorData::BlendShapeVertex::Reflect(engine::TypeBuilder<BlendShapeVertex>& type) {
    type.Field("position", &BlendShapeVertex::position)
        .Field("normal", &BlendShapeVertex::normal)
        .Field("tangent", &BlendShapeVertex::tangent);
}

void MeshEditorData::BlendShapeFrame::Reflect(engine::TypeBuilder<BlendShapeFrame>& type) {
    type.Field("frameWeight", &BlendShapeFrame::frameWeight).Field("vertices", &BlendShapeFrame::vertices);
}

void MeshEditorData::BlendShape::Reflect(engine::TypeBuilder<BlendShape>& type) {
    type.Field("name", &BlendShape::name).Field("frames", &BlendShape::frames);
}

void MeshEditorData::Reflect(engine::TypeBuilder<MeshEditorData>& type) {
    type.Base<engine::Component>()
        .Field("subMeshes", &MeshEditorData::subMeshes)
        .Field("vertexNormal", &MeshEditorData::vertexNormal)
        .Field("vertexUVSize", &MeshEditorData::vertexUVSize)
        .Field("vertexTangent", &MeshEditorData::vertexTangent)
        .Field("vertexColor", &MeshEditorData::vertexColor)
        .Field("vertexBoneWeights", &MeshEditorData::vertexBoneWeights)
        .Field("vertices", &MeshEditorData::vertices)
        .Field("bindPoses", &MeshEditorData::bindPoses)
        .Field("blendShapes", &MeshEditorData::blendShapes)
        .Method("loadMeshFilterData", &MeshEditorData::loadMeshFilterData)
        .Method("saveMeshFilterData", &MeshEditorData::saveMeshFilterData);
}

// --- records -----------------------------------------------------------------

void MeshEditorData::Vertex::SetUv(int channel, const Vector4& value) {
    // A channel outside 0..3 is ignored here, and GetUv answers zeros for it.
    switch (channel) {
        case 0: uv = value; break;
        case 1: uv2 = value; break;
        case 2: uv3 = value; break;
        case 3: uv4 = value; break;
        default: break;
    }
}

Vector4 MeshEditorData::Vertex::GetUv(int channel) const {
    switch (channel) {
        case 0: return uv;
        case 1: return uv2;
        case 2: return uv3;
        case 3: return uv4;
        default: return {0, 0, 0, 0};
    }
}

// The step from one primitive's first index to the next one's, whereas GetTopologySize counts the
// indices a primitive uses. They differ only for topology 4, where neighbours share an index: 7,
// 8, 9 holds the pairs (7, 8) and (8, 9), so the pitch is 1 and the size 2. An unlisted topology
// gives 0, which removePrimitive takes as a refusal.
int MeshEditorData::SubMesh::GetTopologyPitch(int topology) {
    switch (topology) {
        case 0: return 3;
        case 2: return 4;
        case 3: return 2;
        case 4:
        case 5: return 1;
        default: return 0;
    }
}

int MeshEditorData::SubMesh::GetTopologySize(int topology) {
    switch (topology) {
        case 0: return 3;
        case 2: return 4;
        case 3:
        case 4: return 2;
        case 5: return 1;
        default: return 0;
    }
}

int MeshEditorData::GuessUvSize(const Vector4& value) {
    // w is tested before z, so (0, 0, 0, 1) needs 4 components although its z is 0. The answer is
    // never below 2.
    if (value.w != 0) return 4;
    if (value.z != 0) return 3;
    return 2;
}

// --- load --------------------------------------------------------------------

void MeshEditorData::loadMeshData(const engine::Mesh& mesh) {
    const size_t V = size_t(mesh.vertexCount());
    // An attribute counts as present only when it has an entry for every vertex, which is what
    // makes indexing it by i below valid. The test against 0 keeps an empty list absent even for a
    // mesh without vertices.
    const auto full = [V](size_t n) { return n != 0 && n >= V; };
    subMeshes.clear();
    for (int s = 0; s < mesh.subMeshCount(); ++s) subMeshes.push_back({int32_t(mesh.GetTopology(s)), mesh.GetIndices(s)});
    vertexNormal = full(mesh.normals().size());
    vertexUVSize.clear();
    std::vector<std::vector<Vector4>> channels;
    for (int c = 0; c < MAX_UV_CHANNEL; ++c) {
        std::vector<Vector4> values;
        mesh.GetUVs(c, values);
        // Loading stops at the first channel that is not full, so the kept channels run from 0
        // without gaps and a position in vertexUVSize is also the channel number.
        if (!full(values.size())) break;
        // 2 is the starting size; the vertex loop raises it to the largest any vertex needs. With
        // (0.5, 0.5, 0, 0) and (0.1, 0.2, 0.3, 0) the channel ends at 3.
        vertexUVSize.push_back(2);
        channels.push_back(std::move(values));
    }
    vertexTangent = full(mesh.tangents().size());
    const std::vector<engine::Color32> colors = mesh.colors32();
    vertexColor = full(colors.size());
    vertexBoneWeights = full(mesh.boneWeights().size());
    // Starting from fresh records means an attribute the mesh lacks holds the Vertex default, not
    // a value from an earlier load.
    vertices.assign(V, Vertex{});
    for (size_t i = 0; i < V; ++i) {
        Vertex& v = vertices[i];
        v.position = mesh.vertices()[i];
        if (vertexNormal) v.normal = mesh.normals()[i];
        for (size_t c = 0; c < channels.size(); ++c) {
            v.SetUv(int(c), channels[c][i]);
            vertexUVSize[c] = std::max(vertexUVSize[c], GuessUvSize(channels[c][i]));
        }
        if (vertexTangent) v.tangent = mesh.tangents()[i];
        if (vertexColor) v.color = colors[i];
        v.boneWeights = vertexBoneWeights ? BoneWeightSe(mesh.boneWeights()[i]) : BoneWeightSe::Single;
    }
    bindPoses = mesh.bindposes();
    blendShapes.clear();
    for (const engine::MeshBlendShape& shape : mesh.blendShapes()) {
        BlendShape& out = blendShapes.emplace_back(BlendShape{shape.name, {}});
        for (const engine::MeshBlendShapeFrame& frame : shape.frames) {
            BlendShapeFrame& f = out.frames.emplace_back(BlendShapeFrame{frame.weight, {}});
            // Every loaded frame has one entry per vertex, the alignment removeVertex relies on.
            // Where the mesh's delta lists are shorter, the remaining entries keep their defaults.
            f.vertices.resize(V);
            for (size_t i = 0; i < V; ++i) {
                if (i < frame.deltaVertices.size()) f.vertices[i].position = frame.deltaVertices[i];
                // Normal and tangent deltas are taken only when the mesh has the base attribute,
                // the same condition saveMeshData uses when it sizes its delta lists.
                if (vertexNormal && i < frame.deltaNormals.size()) f.vertices[i].normal = frame.deltaNormals[i];
                if (vertexTangent && i < frame.deltaTangents.size()) f.vertices[i].tangent = frame.deltaTangents[i];
            }
        }
    }
}

// --- save --------------------------------------------------------------------

void MeshEditorData::saveMeshData(engine::Mesh& mesh) const {
    const size_t V = vertices.size();
    mesh.MarkDynamic();
    mesh.ClearBlendShapes();
    // The old contents go first, so no list made for the former vertex count stays beside the new
    // vertices.
    mesh.Clear();
    // An attribute whose flag is off gets a list of length 0, and that empty list is still passed
    // to the mesh below. Turning a flag off therefore drops the attribute on save, even if the
    // records hold values for it.
    std::vector<Vector3> positions(V), normals(vertexNormal ? V : 0);
    std::vector<Vector4> tangents(vertexTangent ? V : 0);
    std::vector<engine::Color32> colors(vertexColor ? V : 0);
    std::vector<engine::BoneWeight> weights(vertexBoneWeights ? V : 0);
    for (size_t i = 0; i < V; ++i) {
        const Vertex& v = vertices[i];
        positions[i] = v.position;
        if (vertexNormal) normals[i] = v.normal;
        if (vertexTangent) tangents[i] = v.tangent;
        if (vertexColor) colors[i] = v.color;
        if (vertexBoneWeights) weights[i] = engine::BoneWeight(v.boneWeights);
    }
    mesh.SetVertices(std::move(positions));
    mesh.SetNormals(std::move(normals));
    // Entries of vertexUVSize beyond MAX_UV_CHANNEL are ignored.
    const int kept = std::min(int(vertexUVSize.size()), MAX_UV_CHANNEL);
    for (int c = 0; c < kept; ++c) {
        const int size = vertexUVSize[size_t(c)];
        // Size 1 is written with two components as well, so y is kept.
        if (size == 1 || size == 2) {
            std::vector<Vector2> uv(V);
            for (size_t i = 0; i < V; ++i) uv[i] = {vertices[i].GetUv(c).x, vertices[i].GetUv(c).y};
            mesh.SetUVs(c, uv);
        } else if (size == 3) {
            std::vector<Vector3> uv(V);
            for (size_t i = 0; i < V; ++i) uv[i] = Vector3(vertices[i].GetUv(c).x, vertices[i].GetUv(c).y, vertices[i].GetUv(c).z);
            mesh.SetUVs(c, uv);
        } else if (size == 4) {
            std::vector<Vector4> uv(V);
            for (size_t i = 0; i < V; ++i) uv[i] = vertices[i].GetUv(c);
            mesh.SetUVs(c, uv);
        } else {
            // Any other size, such as 0 or 5, empties the channel.
            mesh.SetUVs(c, std::vector<Vector2>{});
        }
    }
    for (int c = kept; c < MAX_UV_CHANNEL; ++c) mesh.SetUVs(c, std::vector<Vector2>{});
    mesh.SetTangents(std::move(tangents));
    mesh.SetColors32(colors);
    mesh.SetBoneWeights(std::move(weights));

    // The count is set before the loop because SetIndices addresses sub-meshes by number.
    mesh.SetSubMeshCount(int(subMeshes.size()));
    for (size_t k = 0; k < subMeshes.size(); ++k) {
        // Caught per sub-mesh, so one refused index list does not stop the others, the bind poses
        // or the blend shapes from being written.
        try {
            mesh.SetIndices(subMeshes[k].indices, engine::MeshTopology(subMeshes[k].topology), int(k));
        } catch (const ArgumentException& e) {
            engine::Log::Error("MeshEditorData " + DescribeForLog() + ": sub-mesh " + std::to_string(k) +
                               " is left empty: " + e.what());
        }
    }
    mesh.SetBindposes(bindPoses);

    // Each frame's deltas from its own entries; entries past its count are
    // zero, so the vertices it does not name stay where they are.
    for (const BlendShape& shape : blendShapes)
        for (const BlendShapeFrame& frame : shape.frames) {
            std::vector<Vector3> dv(V), dn(vertexNormal ? V : 0), dt(vertexTangent ? V : 0);
            // A frame may hold fewer or more entries than there are vertices; with 4 vertices and
            // 3 entries only the first 3 are copied, and surplus entries are dropped.
            const size_t n = std::min(V, frame.vertices.size());
            for (size_t i = 0; i < n; ++i) {
                dv[i] = frame.vertices[i].position;
                if (vertexNormal) dn[i] = frame.vertices[i].normal;
                if (vertexTangent) dt[i] = frame.vertices[i].tangent;
            }
            // A refused frame is skipped alone; the shape's other frames are still added.
            try {
                mesh.AddBlendShapeFrame(shape.name, frame.frameWeight, std::move(dv), std::move(dn), std::move(dt));
            } catch (const ArgumentException& e) {
                engine::Log::Error("MeshEditorData " + DescribeForLog() + ": a frame of blend shape '" + shape.name +
                                   "' is left out: " + e.what());
            }
        }
    mesh.RecalculateBounds();
}

// --- filter forms and removal ------------------------------------------------

engine::Mesh* MeshEditorData::FilterMesh(bool saving) const {
    // Shared gate of the two filter forms: it returns the filter's shared mesh itself, not a copy,
    // or logs the reason and returns null. Readability is demanded only for saving.
    const engine::MeshFilter* filter = gameObject()->GetComponent<engine::MeshFilter>();
    const char* problem = nullptr;
    engine::Mesh* mesh = filter ? filter->sharedMesh() : nullptr;
    // The missing filter is tested first, since mesh is null in that case too and the log would
    // otherwise name the wrong cause.
    if (!filter)
        problem = "missing Mesh filter";
    else if (!mesh)
        problem = "MeshFilter.mesh is empty";
    else if (saving && !mesh->isReadable())
        problem = "MeshFilter.mesh is not readable/writable";
    if (!problem) return mesh;
    engine::Log::Error("MeshEditorData " + DescribeForLog() + ": " + problem);
    return nullptr;
}

void MeshEditorData::loadMeshFilterData() {
    // When the check fails, the records stay as they were.
    if (engine::Mesh* mesh = FilterMesh(false)) loadMeshData(*mesh);
}

void MeshEditorData::saveMeshFilterData() {
    if (engine::Mesh* mesh = FilterMesh(true)) saveMeshData(*mesh);
}

bool MeshEditorData::removePrimitive(SubMesh& subMesh, int startIndex) {
    // One primitive's step is the indices it alone owns (a line strip's is one).
    const int count = subMesh.topologyPitch();
    // startIndex is a position in the index list, not a primitive number, and the caller must pass
    // the first index of a primitive. With pitch 3 and 9 indices, 3 removes entries 3 to 5 and 7
    // is refused because 7 + 3 exceeds 9. The negative test has to come before the cast to size_t.
    if (count == 0 || startIndex < 0 || size_t(startIndex) + size_t(count) > subMesh.indices.size()) return false;
    subMesh.indices.erase(subMesh.indices.begin() + startIndex, subMesh.indices.begin() + startIndex + count);
    return true;
}

bool MeshEditorData::removeVertex(int v) {
    // Sub-mesh indices are not renumbered here. After vertex 2 is removed, index 3 means the
    // former vertex 4, so the caller has to adjust the index lists before saving.
    if (v < 0 || size_t(v) >= vertices.size()) return false;
    vertices.erase(vertices.begin() + v);
    // Frame entries match vertices by position, so the same entry must go from each frame or later
    // deltas would move the wrong vertices. A frame too short to have entry v needs no change.
    for (BlendShape& shape : blendShapes)
        for (BlendShapeFrame& frame : shape.frames)
            if (size_t(v) < frame.vertices.size()) frame.vertices.erase(frame.vertices.begin() + v);
    return true;
}
