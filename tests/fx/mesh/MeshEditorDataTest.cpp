// Mesh editor data: what a load keeps of a mesh's channels, a save's
// rewrite of the mesh (channels past the kept ones cleared, blend-shape
// frames short of the vertices), removing primitives and vertices, the
// topology tables and the filter forms' errors.

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/app/Application.h"
#include "engine/core/app/Log.h"
#include "engine/core/object/GameObject.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "fx/mesh/MeshEditorData.h"

namespace {

using engine::Mesh;
using engine::Vector2;
using engine::Vector3;
using engine::Vector4;
using Data = MeshEditorData;

// Data goes from a Mesh into the component by loadMeshData, is edited there as lists of vertices,
// sub-meshes and blend-shape frames, and goes back by saveMeshData. The tests follow it both ways
// and compare the saved mesh with the source, or with what an edit should leave. The removal
// functions work on the lists alone, so indices and vertices can disagree until a save hands them
// to the mesh. The filter forms add the checks for a missing filter, a missing mesh and an
// unreadable one.
class EditorData : public ::testing::Test {
protected:
    void SetUp() override {
        app = std::make_unique<engine::Application>();
        data = engine::GameObject::Create("Editor")->AddComponent<MeshEditorData>();
    }
    // A quad of four vertices and two triangles.
    static Mesh* Quad() {
        Mesh* m = Mesh::Create();
        // The four corners differ, so a check can tell which vertex has moved into a removed one's
        // place.
        m->SetVertices({{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}});
        m->SetIndices({0, 1, 2, 0, 2, 3}, engine::MeshTopology::Triangles, 0);
        return m;
    }
    std::unique_ptr<engine::Application> app;
    MeshEditorData* data = nullptr;
};

TEST_F(EditorData, ALoadKeepsTheLeadingFullChannelsAtTheSizeTheirValuesNeed) {
    struct Case {
        const char* what;
        std::vector<std::vector<Vector4>> channels;  // channels 0-3; empty for none
        std::vector<int32_t> sizes;
    };
    const std::vector<Vector4> flat(4, {0.5f, 0.5f, 0, 0});
    std::vector<Vector4> oneW = flat;
    // Set on a vertex in the middle, so a load that looked only at the first vertex would get the
    // size wrong; the same holds for the z below.
    oneW[2].w = 1;
    std::vector<Vector4> oneZ = flat;
    oneZ[1].z = 2;
    // In the first row channel 1 is empty, which ends the run: channel 2 is full but is dropped,
    // and one size of 2 remains.
    const Case cases[] = {
        {"channels 0 and 2 without 1", {flat, {}, flat, {}}, {2}},
        {"z = w = 0 stays 2, one z makes 3", {flat, oneZ}, {2, 3}},
        {"one w makes the whole channel 4", {oneW, flat, flat, flat}, {4, 2, 2, 2}},
        {"no channel", {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Mesh* m = Quad();
        for (size_t ch = 0; ch < c.channels.size(); ++ch)
            if (!c.channels[ch].empty()) m->SetUVs(int(ch), c.channels[ch]);
        // The same component is loaded for each row, so a load must replace what the last one
        // left; the final row expects no sizes after a row that had four.
        data->loadMeshData(*m);
        EXPECT_EQ(data->vertexUVSize, c.sizes);
        if (!c.sizes.empty()) EXPECT_EQ(data->vertices[2].GetUv(0), c.channels[0][2]);
    }
    EXPECT_FALSE(data->vertexBoneWeights);
    // A mesh without weights still gives each vertex a defined value, while the flag above tells a
    // save that there were none.
    for (const Data::Vertex& v : data->vertices) EXPECT_EQ(v.boneWeights, Data::BoneWeightSe::Single);
    EXPECT_EQ(Data::BoneWeightSe::Single, Data::BoneWeightSe(0, 1, 0, 0, 0, 0, 0, 0));
}

TEST_F(EditorData, ASaveRewritesTheMeshAndClearsTheChannelsItDoesNotKeep) {
    Mesh* m = Quad();
    m->SetNormals(std::vector<Vector3>(4, Vector3::back));
    m->SetColors32(std::vector<engine::Color32>(4, engine::Color32(10, 20, 30, 40)));
    m->SetBoneWeights(std::vector<engine::BoneWeight>(4, engine::BoneWeight{2, 1, 0, 0, 0.75f, 0.25f, 0, 0}));
    m->SetBindposes({engine::Matrix4x4::identity});
    // A z other than zero makes channel 1 need three components, while channel 0 stays at two; the
    // dimension check after the save relies on it.
    std::vector<Vector3> uv1(4, {1, 1, 0.25f});
    m->SetUVs(0, std::vector<Vector2>(4, {0.5f, 0.5f}));
    m->SetUVs(1, uv1);
    m->AddBlendShapeFrame("Bulge", 100, std::vector<Vector3>(4, {0, 0, 1}), std::vector<Vector3>(4, {0, 1, 0}), {});
    data->loadMeshData(*m);
    EXPECT_TRUE(data->vertexNormal && data->vertexColor && data->vertexBoneWeights);
    EXPECT_FALSE(data->vertexTangent);
    ASSERT_EQ(data->blendShapes.size(), 1u);
    EXPECT_EQ(data->blendShapes[0].frames[0].vertices[3].normal, Vector3(0, 1, 0));

    Mesh* out = Mesh::Create();
    // The target begins with two vertices and filled channels 2 and 3, so the save has to change
    // the vertex count and remove data that was there before.
    out->SetVertices(std::vector<Vector3>(2));
    out->SetUVs(2, std::vector<Vector2>(2, {7, 7}));
    out->SetUVs(3, std::vector<Vector2>(2, {7, 7}));
    data->saveMeshData(*out);
    EXPECT_EQ(out->vertices(), m->vertices());
    EXPECT_EQ(out->GetIndices(0), m->GetIndices(0));
    EXPECT_EQ(out->UVCount(2), 0) << "two kept channels clear channels 2 and 3";
    EXPECT_EQ(out->UVCount(3), 0);
    EXPECT_EQ(out->UVDimension(1), 3);
    std::vector<Vector3> back;
    out->GetUVs(1, back);
    EXPECT_EQ(back, uv1);
    EXPECT_EQ(out->colors32(), m->colors32());
    EXPECT_EQ(out->boneWeights(), m->boneWeights());
    EXPECT_EQ(out->bindposes(), m->bindposes());
    // The source had no tangents, so the save must not write made-up ones.
    EXPECT_TRUE(out->tangents().empty());
    ASSERT_EQ(out->blendShapeCount(), 1);
    EXPECT_EQ(out->blendShapes()[0].frames[0].deltaVertices, m->blendShapes()[0].frames[0].deltaVertices);
    EXPECT_TRUE(out->isDynamic());
    // Two vertices at the origin would have a maximum of zero, so (1, 1, 0) shows that the bounds
    // were worked out again from the saved quad.
    EXPECT_EQ(out->bounds().max(), Vector3(1, 1, 0));
}

// A frame one vertex short: the vertex it lacks gets a zero delta, not its
// own position read as a delta.
TEST_F(EditorData, AFrameShortOfTheVerticesLeavesTheRestInPlace) {
    Mesh* m = Quad();
    m->AddBlendShapeFrame("Lift", 50, std::vector<Vector3>(4, {0, 0, 2}), {}, {});
    m->AddBlendShapeFrame("Lift", 100, std::vector<Vector3>(4, {0, 0, 4}), {}, {});
    data->loadMeshData(*m);
    // The second frame now has three entries for four vertices: vertex 2 must still get its (0, 0,
    // 4), and the first frame must keep all four of its deltas.
    data->blendShapes[0].frames[1].vertices.pop_back();
    data->saveMeshData(*m);
    const engine::MeshBlendShapeFrame& frame = m->blendShapes()[0].frames[1];
    ASSERT_EQ(frame.deltaVertices.size(), 4u);
    EXPECT_EQ(frame.deltaVertices[2], Vector3(0, 0, 4));
    EXPECT_EQ(frame.deltaVertices[3], Vector3::zero);
    EXPECT_EQ(m->blendShapes()[0].frames[0].deltaVertices[3], Vector3(0, 0, 2));
}

TEST_F(EditorData, RemovingPrimitivesAndVertices) {
    struct Case {
        int topology;
        std::vector<int32_t> before;
        int start;
        std::vector<int32_t> after;
    };
    // The start is a position in the index list, not a primitive number. Start 3 in the first row
    // drops entries 3 to 5. Topology 4 needs two indices from the start but removes only one, so
    // {0, 1, 2, 3} at 1 becomes {0, 2, 3}. In the last row 1 + 3 passes the 3 entries, so nothing
    // goes.
    const Case cases[] = {
        {0, {0, 1, 2, 0, 2, 3}, 3, {0, 1, 2}},
        {2, {0, 1, 2, 3, 3, 2, 1, 0}, 0, {3, 2, 1, 0}},
        {3, {0, 1, 1, 2}, 2, {0, 1}},
        {4, {0, 1, 2, 3}, 1, {0, 2, 3}},
        {5, {0, 1, 2}, 2, {0, 1}},
        {1, {0, 1, 2}, 0, {0, 1, 2}},
        {0, {0, 1, 2}, 1, {0, 1, 2}},  // a primitive past the end: nothing
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.topology);
        Data::SubMesh s{c.topology, c.before};
        // The result reports whether the list was changed, so it must be false for exactly the
        // rows whose lists stay equal.
        EXPECT_EQ(data->removePrimitive(s, c.start), c.after != c.before);
        EXPECT_EQ(s.indices, c.after);
    }
    // Pitch is the step from one primitive to the next and size the number of indices one uses;
    // they differ only for topology 4. Values 1 and 6 give 0 in both tables, which marks them as
    // having no primitives.
    const int pitch[] = {3, 0, 4, 2, 1, 1, 0};
    const int size[] = {3, 0, 4, 2, 2, 1, 0};
    for (int t = 0; t < 7; ++t) {
        EXPECT_EQ(Data::SubMesh::GetTopologyPitch(t), pitch[t]) << t;
        EXPECT_EQ(Data::SubMesh::GetTopologySize(t), size[t]) << t;
    }

    Mesh* m = Quad();
    // Each vertex has its own delta, so the frame shows which entry was removed.
    m->AddBlendShapeFrame("Lift", 100, {{0, 0, 0}, {0, 0, 1}, {0, 0, 2}, {0, 0, 3}}, {}, {});
    data->loadMeshData(*m);
    EXPECT_TRUE(data->removeVertex(1));
    // Three vertices are left, numbered 0 to 2, so 3 is now past the end and is refused.
    EXPECT_FALSE(data->removeVertex(3));
    ASSERT_EQ(data->vertices.size(), 3u);
    EXPECT_EQ(data->vertices[1].position, Vector3(1, 1, 0));
    // The old vertex 2 and its delta both move to place 1; if the frame were not shortened too,
    // its deltas would belong to the wrong vertices.
    EXPECT_EQ(data->blendShapes[0].frames[0].vertices[1].position, Vector3(0, 0, 2));
    EXPECT_EQ(data->subMeshes[0].indices, (std::vector<int32_t>{0, 1, 2, 0, 2, 3})) << "indices are not changed";
    // Saving indices past the vertices: that sub-mesh is refused by the
    // mesh, logged, and the rest is written.
    engine::LogCapture log;
    data->saveMeshData(*m);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "sub-mesh 0"), 1);
    EXPECT_EQ(m->vertexCount(), 3);
    EXPECT_TRUE(m->GetIndices(0).empty());
}

TEST_F(EditorData, TheFilterFormsLogTheirErrorsAndChangeNothing) {
    // A single vertex serves as a marker: it must still be there after the failed loads, and it
    // must not reach the mesh by the refused save.
    data->vertices.resize(1);
    engine::LogCapture log;
    data->loadMeshFilterData();
    data->saveMeshFilterData();
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "missing Mesh filter"), 2);
    auto* filter = data->gameObject()->AddComponent<engine::MeshFilter>();
    data->loadMeshFilterData();
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "MeshFilter.mesh is empty"), 1);
    Mesh* m = Quad();
    m->m_IsReadable = false;
    filter->SetSharedMesh(m);
    data->saveMeshFilterData();
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "MeshFilter.mesh is not readable/writable"), 1);
    // Two errors without a filter, one without a mesh and one for the unreadable mesh make four.
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "/Editor"), 4) << "each names the object";
    EXPECT_EQ(m->vertexCount(), 4);
    EXPECT_EQ(data->vertices.size(), 1u);
    m->m_IsReadable = true;
    // The same call succeeds once the mesh is readable, so the earlier refusals leave nothing
    // behind that blocks it.
    data->loadMeshFilterData();
    EXPECT_EQ(data->vertices.size(), 4u);
}

}  // namespace
