// What mesh tools read and write on a mesh: its vertex channels (texture
// channels in two to four dimensions), sub-meshes with their topologies,
// bind poses and blend shapes, clearing with and without the vertex layout,
// and the argument errors a real mesh raises for lists that do not fit.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/app/Application.h"
#include "engine/core/errors/Exceptions.h"
#include "engine/render/Mesh.h"

using namespace engine;

namespace {

// These tests write lists to a four-vertex mesh and check what reads, copies and clears then
// return. The fixture's Application is built before each test body, and Quad() supplies the named
// mesh that the tests start from. The first test takes one mesh through a long chain of writes, so
// its later checks depend on the earlier steps. The second builds a new mesh for each row of a
// table of refused writes and checks that nothing was stored. The third shrinks lists and then
// reads at and beyond their new ends.
class MeshChannels : public ::testing::Test {
protected:
    // Four vertices of a unit quad.
    Mesh* Quad() {
        Mesh* m = Mesh::Create();
        m->SetName("Quad");
        // Four positions fix the length that the per-vertex lists in these tests have to match.
        m->SetVertices({{0, 0, 0}, {0, 0, 1}, {1, 0, 1}, {1, 0, 0}});
        return m;
    }
    Application app;
};

TEST_F(MeshChannels, ChannelsSubMeshesAndBlendShapesKeepWhatWasWritten) {
    Mesh* m = Quad();
    m->SetNormals(std::vector<Vector3>(4, {0, 1, 0}));
    m->SetTangents(std::vector<Vector4>(4, {1, 0, 0, -1}));
    m->SetColors32(std::vector<Color32>(4, Color32(255, 0, 51, 255)));
    // 51 / 255 = 0.2, so the byte written as blue comes back as that float, and the next line gets
    // the same bytes back.
    EXPECT_FLOAT_EQ(m->colors()[0].b, 0.2f) << "8-bit colours are kept as float colours";
    EXPECT_EQ(m->colors32()[3], Color32(255, 0, 51, 255));
    m->SetBoneWeights(std::vector<BoneWeight>(4, BoneWeight{1, 2, 0, 0, 0.75f, 0.25f, 0, 0}));
    m->SetBindposes({Matrix4x4::identity, Matrix4x4::Translate({0, -1, 0})});

    // Texture channels keep the dimension they were written with; reads pad
    // with 0 or drop what is not asked.
    m->SetUVs(0, std::vector<Vector4>{{0, 0, 5, 6}, {0, 1, 0, 0}, {1, 1, 0, 0}, {1, 0, 0, 0}});
    m->SetUVs(1, std::vector<Vector3>{{0, 0, 1}, {0, 1, 1}, {1, 1, 1}, {1, 0, 1}});
    m->SetUVs(2, std::vector<Vector2>{{9, 9}, {9, 9}, {9, 9}, {9, 9}});
    EXPECT_EQ(m->uv()[1], Vector2(0, 1)) << "channel 0's first two components are the plain list";
    std::vector<Vector4> wide;
    m->GetUVs(0, wide);
    EXPECT_EQ(wide[0], Vector4(0, 0, 5, 6));
    // The vector still holds channel 0's values here, so (9, 9, 0, 0) also shows that a read
    // overwrites what the caller passed in.
    m->GetUVs(2, wide);
    EXPECT_EQ(wide[0], Vector4(9, 9, 0, 0));
    std::vector<Vector2> flat;
    m->GetUVs(1, flat);
    EXPECT_EQ(flat[2], Vector2(1, 1));
    // Channel 3 was never written: it reports dimension 2 with a count of 0, so the dimension
    // alone does not tell whether a channel holds data.
    const int dims[] = {4, 3, 2, 2};
    const int counts[] = {4, 4, 4, 0};
    for (int c = 0; c < 4; ++c) {
        SCOPED_TRACE(c);
        EXPECT_EQ(m->UVDimension(c), dims[c]);
        EXPECT_EQ(m->UVCount(c), counts[c]);
    }
    // Vertex 0 held (0, 0, 5, 6) until now; the 5 and 6 must not reappear beside the new pairs.
    m->SetUV({{0, 0}, {0, 1}, {1, 1}, {1, 0}});
    m->GetUVs(0, wide);
    EXPECT_EQ(wide[0], Vector4(0, 0, 0, 0)) << "a 2D write drops the upper components";

    // Sub-meshes by topology.
    m->SetSubMeshCount(3);
    m->SetIndices({0, 1, 2, 0, 2, 3}, MeshTopology::Triangles, 0);
    m->SetIndices({0, 1, 2, 3}, MeshTopology::Quads, 1);
    m->SetIndices({0, 2, 3}, MeshTopology::LineStrip, 2);
    ASSERT_EQ(m->subMeshCount(), 3);
    EXPECT_EQ(m->GetTopology(1), MeshTopology::Quads);
    EXPECT_EQ(m->GetIndices(2), (std::vector<int32_t>{0, 2, 3}));
    // The 6 indices are those of sub-mesh 0; the quad's 4 and the strip's 3 are not counted in.
    EXPECT_EQ(m->triangles().size(), 6u);
    m->SetSubMeshCount(2);
    EXPECT_EQ(m->GetIndices(1).size(), 4u) << "sub-meshes below the new count stay";

    m->AddBlendShapeFrame("Smile", 50, std::vector<Vector3>(4, {0, 0.5f, 0}), {}, {});
    // The same name adds a second frame to the existing shape, so the shape count stays 1. The
    // weight has to rise, here from 50 to 100, and empty normal or tangent deltas are accepted.
    m->AddBlendShapeFrame("Smile", 100, std::vector<Vector3>(4, {0, 1, 0}), std::vector<Vector3>(4, {0, 0, 1}), {});
    ASSERT_EQ(m->blendShapeCount(), 1);
    EXPECT_EQ(m->GetBlendShapeIndex("Smile"), 0);
    EXPECT_EQ(m->GetBlendShapeIndex("Frown"), -1);
    ASSERT_EQ(m->blendShapes()[0].frames.size(), 2u);
    EXPECT_TRUE(m->blendShapes()[0].frames[0].deltaNormals.empty());
    EXPECT_FLOAT_EQ(m->blendShapes()[0].frames[1].deltaVertices[2].y, 1);

    m->MarkDynamic();
    m->RecalculateBounds();
    EXPECT_EQ(m->bounds().max(), Vector3(1, 0, 1));

    // A copy holds every channel; clearing keeps or resets the layout.
    Mesh* copy = Mesh::Copy(*m);
    // The copy is taken before this clear, so the checks on it further down also prove that it
    // shares no data with the original.
    m->Clear(true);
    EXPECT_TRUE(m->vertices().empty() && m->normals().empty() && m->tangents().empty() && m->boneWeights().empty() &&
                m->bindposes().empty() && m->uv().empty() && m->blendShapeCount() == 0);
    // Clearing goes from two sub-meshes back to one empty one, not to none.
    EXPECT_EQ(m->subMeshCount(), 1);
    EXPECT_TRUE(m->GetIndices(0).empty());
    // Channel 1 was written with Vector3 values, and its dimension outlives the data; Clear(false)
    // below returns it to 2.
    EXPECT_EQ(m->UVDimension(1), 3) << "kept vertex layout";
    EXPECT_TRUE(m->isDynamic());
    EXPECT_TRUE(m->isReadable());
    EXPECT_EQ(m->GetName(), "Quad");
    m->Clear(false);
    EXPECT_EQ(m->UVDimension(1), 2);

    ASSERT_EQ(copy->vertexCount(), 4);
    EXPECT_EQ(copy->subMeshCount(), 2);
    EXPECT_EQ(copy->GetTopology(1), MeshTopology::Quads);
    // The second value in the BoneWeight initialiser is boneIndex1.
    EXPECT_EQ(copy->boneWeights()[1].boneIndex1, 2);
    EXPECT_EQ(copy->bindposes().size(), 2u);
    EXPECT_EQ(copy->blendShapes()[0].name, "Smile");
    EXPECT_EQ(copy->UVDimension(1), 3);
    EXPECT_EQ(copy->tangents()[0].w, -1);
}

TEST_F(MeshChannels, ListsThatDoNotFitAreArgumentErrorsAndChangeNothing) {
    struct Case {
        const char* what;
        std::function<void(Mesh&)> write;
        // True for a channel, sub-mesh or sub-mesh count outside its range; false for list
        // contents that do not fit, such as a wrong length, index 4 with four vertices, or 2
        // indices for quads.
        bool outOfRange;
    };
    // One short of the quad's four vertices; the rows capture it by reference, so it has to
    // outlive the loop.
    const std::vector<Vector3> three(3);
    const Case cases[] = {
        {"normals one short", [&](Mesh& m) { m.SetNormals(three); }, false},
        {"tangents one long", [](Mesh& m) { m.SetTangents(std::vector<Vector4>(5)); }, false},
        {"colours one short", [](Mesh& m) { m.SetColors(std::vector<Color>(3)); }, false},
        {"8-bit colours one short", [](Mesh& m) { m.SetColors32(std::vector<Color32>(3)); }, false},
        {"bone weights one short", [](Mesh& m) { m.SetBoneWeights(std::vector<BoneWeight>(3)); }, false},
        {"texture channel one short", [&](Mesh& m) { m.SetUVs(1, three); }, false},
        {"texture channel 4", [](Mesh& m) { m.SetUVs(4, std::vector<Vector2>(4)); }, true},
        {"texture channel -1 read", [](Mesh& m) { std::vector<Vector2> out; m.GetUVs(-1, out); }, true},
        {"an index past the vertices", [](Mesh& m) { m.SetIndices({0, 1, 4}, MeshTopology::Triangles, 0); }, false},
        {"half a quad", [](Mesh& m) { m.SetIndices({0, 1}, MeshTopology::Quads, 0); }, false},
        {"an unknown topology", [](Mesh& m) { m.SetIndices({0}, MeshTopology(1), 0); }, false},
        {"a sub-mesh past the count", [](Mesh& m) { m.SetIndices({0, 1}, MeshTopology::Lines, 1); }, true},
        {"a sub-mesh read past the count", [](Mesh& m) { m.GetIndices(1); }, true},
        {"a negative sub-mesh count", [](Mesh& m) { m.SetSubMeshCount(-1); }, true},
        {"blend shape deltas one short", [&](Mesh& m) { m.AddBlendShapeFrame("Smile", 100, three, {}, {}); }, false},
        {"blend shape normals one short",
         [&](Mesh& m) { m.AddBlendShapeFrame("Smile", 100, std::vector<Vector3>(4), three, {}); }, false},
        {"a frame weight that does not rise",
         [](Mesh& m) { m.AddBlendShapeFrame("Wink", 10, std::vector<Vector3>(4), {}, {}); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new mesh for each row keeps one row's write from affecting the next.
        Mesh* m = Quad();
        m->SetIndices({0, 1, 2}, MeshTopology::Triangles, 0);
        // The last row adds "Wink" at weight 10 again, so an equal weight is refused as well as a
        // lower one.
        m->AddBlendShapeFrame("Wink", 10, std::vector<Vector3>(4), {}, {});
        const Mesh* before = Mesh::Copy(*m);
        if (c.outOfRange)
            EXPECT_THROW(c.write(*m), ArgumentOutOfRangeException);
        else
            EXPECT_THROW(c.write(*m), ArgumentException);
        EXPECT_TRUE(m->normals().empty() && m->tangents().empty() && m->colors().empty() && m->boneWeights().empty());
        EXPECT_EQ(m->UVCount(1), 0);
        // The refused channel 1 write used Vector3 values, so a dimension of 3 here would mean the
        // layout changed before the length was checked.
        EXPECT_EQ(m->UVDimension(1), 2);
        EXPECT_EQ(m->subMeshCount(), 1);
        EXPECT_EQ(m->GetIndices(0), before->GetIndices(0));
        EXPECT_EQ(m->GetTopology(0), MeshTopology::Triangles);
        // A refused "Smile" frame must not leave an empty shape behind, nor a refused "Wink" frame
        // a second entry.
        EXPECT_EQ(m->blendShapes().size(), 1u);
        EXPECT_EQ(m->blendShapes()[0].frames.size(), 1u);
    }
}

// Under the sanitizers: a sub-mesh dropped by a smaller count, and lists
// shorter than the vertices, are refused rather than read past their end.
TEST_F(MeshChannels, ProbeDroppedSubMeshesAndShortListsAreNeverReadPastTheirEnd) {
    Mesh* m = Quad();
    m->SetSubMeshCount(4);
    m->SetIndices({0, 1, 2, 3}, MeshTopology::Points, 3);
    m->SetSubMeshCount(2);
    EXPECT_THROW(m->GetIndices(3), ArgumentOutOfRangeException);
    // With a count of 2 the valid numbers are 0 and 1, so 2 is the first one refused.
    EXPECT_THROW(m->GetTopology(2), ArgumentOutOfRangeException);
    // Zero is raised to one without an error, whereas -1 throws in the table above.
    m->SetSubMeshCount(0);
    EXPECT_EQ(m->subMeshCount(), 1) << "a mesh keeps one sub-mesh";
    EXPECT_TRUE(m->GetIndices(0).empty());
    // Channel 0's upper components written directly with another length
    // than m_UV count as none.
    m->SetUVs(0, std::vector<Vector4>(4, {1, 2, 3, 4}));
    // Resizing the field directly bypasses SetUVs, leaving 6 pairs beside upper components for 4
    // vertices.
    m->m_UV.resize(6);
    std::vector<Vector4> read;
    m->GetUVs(0, read);
    ASSERT_EQ(read.size(), 6u);
    EXPECT_EQ(read[5], Vector4(0, 0, 0, 0));
    // Vertex 0 loses its 3 and 4 too: on a length mismatch the whole upper list is ignored, not
    // just the missing tail.
    EXPECT_EQ(read[0], Vector4(1, 2, 0, 0));
}

}  // namespace
