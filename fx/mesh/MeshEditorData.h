#pragma once
// MeshEditorData — an editable per-vertex copy of a mesh: vertices with all
// their channels, sub-meshes as index lists, bind poses and blend shapes.
// It loads from a mesh, saves back into one, and removes single vertices or
// primitives; the filter forms work on the shared mesh of the MeshFilter
// beside it. No per-frame behaviour.
//
// Rules it keeps:
// - Load keeps only the leading run of full texture channels (a channel of
//   fewer entries than vertices ends the run); each kept channel's size is
//   2, raised to what its values need (GuessUvSize). A channel flag is set
//   when the mesh's list holds every vertex. Without bone weights every
//   vertex loads BoneWeightSe::Single.
// - Save rewrites the mesh from the model: kept channels at their sizes,
//   the channels past the kept ones emptied, sub-meshes, bind poses, and
//   each blend-shape frame with one delta per vertex. A frame holding fewer
//   deltas than the model has vertices gives the rest zero deltas (they stay
//   where they are). A sub-mesh or frame the mesh refuses (an index past the
//   vertices after removeVertex, frame weights that do not rise) logs one
//   error naming it and is left out; the rest is written.
// - removeVertex leaves every index list as it is.
// - The filter forms log "missing Mesh filter", "MeshFilter.mesh is empty"
//   or, when saving, "MeshFilter.mesh is not readable/writable", and change
//   nothing.

#include <string>
#include <vector>

#include "engine/core/object/Component.h"
#include "engine/core/reflect/Reflection.h"
#include "engine/math/Color32.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"
#include "engine/render/Mesh.h"

class MeshEditorData : public engine::Component {
    BD_REFLECT_OBJECT(MeshEditorData)
public:
    static constexpr int MAX_UV_CHANNEL = 4;

    struct BoneWeightSe {
        BD_REFLECT_RECORD(BoneWeightSe)
        int32_t boneIndex0 = 0;  // influence 0's bone
        int32_t boneIndex1 = 0;  // influence 1's bone
        int32_t boneIndex2 = 0;  // influence 2's bone
        int32_t boneIndex3 = 0;  // influence 3's bone
        float weight0 = 0;       // influence 0's weight
        float weight1 = 0;       // influence 1's weight
        float weight2 = 0;       // influence 2's weight
        float weight3 = 0;       // influence 3's weight

        BoneWeightSe() = default;
        BoneWeightSe(int32_t b0, float w0, int32_t b1, float w1, int32_t b2, float w2, int32_t b3, float w3)
            : boneIndex0(b0), boneIndex1(b1), boneIndex2(b2), boneIndex3(b3), weight0(w0), weight1(w1), weight2(w2),
              weight3(w3) {}
        explicit BoneWeightSe(const engine::BoneWeight& w)
            : BoneWeightSe(w.boneIndex0, w.weight0, w.boneIndex1, w.weight1, w.boneIndex2, w.weight2, w.boneIndex3,
                           w.weight3) {}
        explicit operator engine::BoneWeight() const {
            return {boneIndex0, boneIndex1, boneIndex2, boneIndex3, weight0, weight1, weight2, weight3};
        }
        friend bool operator==(const BoneWeightSe&, const BoneWeightSe&) = default;
        // Bone 0 at weight 1, the other influences bone 0 at weight 0.
        static const BoneWeightSe Single;
    };

    struct Vertex {
        BD_REFLECT_RECORD(Vertex)
        engine::Vector3 position;
        engine::Vector3 normal;   // meaningful when vertexNormal
        engine::Vector4 uv;       // texture channel 0
        engine::Vector4 uv2;      // channel 1
        engine::Vector4 uv3;      // channel 2
        engine::Vector4 uv4;      // channel 3
        engine::Vector4 tangent;  // meaningful when vertexTangent
        engine::Color32 color;    // meaningful when vertexColor
        BoneWeightSe boneWeights;  // four influences

        void SetUv(int channel, const engine::Vector4& value);
        engine::Vector4 GetUv(int channel) const;
        Vertex Clone() const { return *this; }
    };

    struct SubMesh {
        BD_REFLECT_RECORD(SubMesh)
        int32_t topology = 0;          // the mesh topology code
        std::vector<int32_t> indices;  // into the vertex list

        static int GetTopologyPitch(int topology);
        static int GetTopologySize(int topology);
        int topologyPitch() const { return GetTopologyPitch(topology); }
        int topologySize() const { return GetTopologySize(topology); }
    };

    struct BlendShapeVertex {
        BD_REFLECT_RECORD(BlendShapeVertex)
        engine::Vector3 position;  // delta
        engine::Vector3 normal;    // delta
        engine::Vector3 tangent;   // delta
    };
    struct BlendShapeFrame {
        BD_REFLECT_RECORD(BlendShapeFrame)
        float frameWeight = 0;                  // the shape weight it applies fully at
        std::vector<BlendShapeVertex> vertices;  // one per mesh vertex
    };
    struct BlendShape {
        BD_REFLECT_RECORD(BlendShape)
        std::string name;                     // the shape's name
        std::vector<BlendShapeFrame> frames;  // in mesh order
    };

    std::vector<SubMesh> subMeshes;        // in mesh order
    bool vertexNormal = false;             // the vertices carry normals
    std::vector<int32_t> vertexUVSize;     // per kept texture channel: components used (2, 3 or 4)
    bool vertexTangent = false;            // the vertices carry tangents
    bool vertexColor = false;              // the vertices carry colours
    bool vertexBoneWeights = false;        // the vertices carry bone weights
    std::vector<Vertex> vertices;          // in mesh order
    std::vector<engine::Matrix4x4> bindPoses;  // the mesh's bind poses
    std::vector<BlendShape> blendShapes;   // in mesh order

    void loadMeshFilterData();
    void loadMeshData(const engine::Mesh& mesh);
    void saveMeshFilterData();
    void saveMeshData(engine::Mesh& mesh) const;
    // Removes one primitive's indices from startIndex; false (nothing
    // removed) for an unknown topology or a primitive past the list's end.
    bool removePrimitive(SubMesh& subMesh, int startIndex);
    // Removes vertex v and its deltas in every frame; false when v is not a vertex.
    bool removeVertex(int v);
    static int GuessUvSize(const engine::Vector4& value);

private:
    engine::Mesh* FilterMesh(bool saving) const;
};
