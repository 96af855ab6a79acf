// The skinned mesh combiner on a small character: a body of two sub-meshes
// and four bones, a hat sharing the body's skeleton and first material, a
// cape with a new material and a new bone, and a wire of lines under the
// body's first material. Merges at the end of the frame, at most once.

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "engine/core/app/Application.h"
#include "engine/core/app/Log.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/object/Transform.h"
#include "engine/core/routine/Routine.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "fx/mesh/SkinnedMeshCombiner.h"

namespace {

using engine::BoneWeight;
using engine::Mesh;
using engine::MeshTopology;
using engine::SkinnedMeshRenderer;
using engine::Vector3;
using Zestrun::SkinnedMeshCombiner;

// Runs a hook at the end of the frame it was started in.
class EndOfFrameHook : public engine::Component {
public:
    // The first resume comes at the end of the frame, and the hook runs then. It is taken by value
    // so that it lives in the suspended routine, but what it captures by reference must last until
    // that frame has been stepped.
    engine::Routine Run(std::function<void()> hook) {
        co_yield engine::WaitForEndOfFrame{};
        hook();
    }
};

// Set-up builds a body and three parts that differ from it in one respect each, so each rule of
// the merge has a part that shows it. Make puts a combiner on an object of its own under the
// character, and a test then either calls RebuildMesh directly or requests a merge and steps a
// frame. Results are read from the combined mesh, from the target skin that draws it and from the
// enabled state of the source renderers.
class Combiner : public ::testing::Test {
protected:
    void SetUp() override {
        app = std::make_unique<engine::Application>();
        root = engine::GameObject::Create("Character");
        // Bones 0 to 3 belong to the body; bone 4 is used by the cape alone, so it is the one that
        // a merge has to add.
        for (int i = 0; i < 5; ++i)
            bones.push_back(engine::GameObject::Create("Bone" + std::to_string(i), root->transform())->transform());
        matA = engine::Material::Create();
        matB = engine::Material::Create();
        matC = engine::Material::Create();

        Mesh* body = MakeMesh("Body", 4, 4);
        // The body's channels decide what the result carries, so it has colours, normals and one
        // texture set here, and neither tangents nor a second set.
        body->SetColors(std::vector<engine::Color>(4, engine::Color::red));
        body->SetNormals(std::vector<Vector3>(4, Vector3::up));
        body->SetUVs(0, std::vector<engine::Vector2>(4, {0.5f, 0.5f}));
        body->SetSubMeshCount(2);
        body->SetIndices({0, 1, 2}, MeshTopology::Triangles, 0);
        body->SetIndices({0, 2, 3}, MeshTopology::Triangles, 1);
        primary = Skin("Body", body, {matA, matB}, {bones[0], bones[1], bones[2], bones[3]});

        Mesh* hat = MakeMesh("Hat", 3, 2);
        hat->SetIndices({0, 1, 2}, MeshTopology::Triangles, 0);
        // The indices count in the hat's own bone list. Its two bones stand at the same places in
        // the body's list, so index 1 is still 1 after the merge.
        hat->SetBoneWeights({{1, 0, 0, 0, 1, 0, 0, 0}, {0, 0, 0, 0, 1, 0, 0, 0}, {1, 0, 0, 0, 0.5f, 0, 0, 0}});
        hatSkin = Skin("Hat", hat, {matA}, {bones[0], bones[1]});

        Mesh* cape = MakeMesh("Cape", 3, 2);
        cape->SetIndices({0, 1, 2}, MeshTopology::Triangles, 0);
        // A channel the body lacks, there to show that a part cannot bring it into the result.
        cape->SetUVs(1, std::vector<engine::Vector2>(3, {1, 1}));
        // Bone 0 here is the body's Bone2; bone 1 is new.
        cape->SetBoneWeights({{0, 1, 0, 0, 1, 0, 0, 0}, {0, 0, 0, 0, 0, 1, 0, 0}, {1, 0, 0, 0, 0.5f, 0.5f, 0, 0}});
        // The list gives the meaning of the cape's bone indices: its 0 must become 2 in the merged
        // skeleton and its 1 must become 4.
        capeSkin = Skin("Cape", cape, {matC}, {bones[2], bones[4]});

        Mesh* wire = MakeMesh("Wire", 2, 1);
        // The vertices are merged but the lines are not, so this part changes the vertex count and
        // no index list.
        wire->SetIndices({0, 1}, MeshTopology::Lines, 0);
        wireSkin = Skin("Wire", wire, {matA}, {bones[0]});
    }
    // A mesh of `n` vertices at x = 0..n-1 with `poses` bind poses (pose i
    // translates by i, so each is told apart) and bone-0 weights.
    static Mesh* MakeMesh(const std::string& name, int n, int poses) {
        Mesh* m = Mesh::Create();
        m->SetName(name);
        std::vector<Vector3> v;
        for (int i = 0; i < n; ++i) v.push_back({float(i), 0, 0});
        m->SetVertices(v);
        // The default weights put each vertex fully on the mesh's bone 0; the hat and the cape
        // replace them with their own.
        m->SetBoneWeights(std::vector<BoneWeight>(size_t(n), BoneWeight{0, 0, 0, 0, 1, 0, 0, 0}));
        std::vector<engine::Matrix4x4> p;
        for (int i = 0; i < poses; ++i) p.push_back(engine::Matrix4x4::Translate({float(i), 0, 0}));
        m->SetBindposes(p);
        return m;
    }
    SkinnedMeshRenderer* Skin(const std::string& name, Mesh* mesh, std::vector<engine::Material*> mats,
                              std::vector<engine::Transform*> b) {
        auto* s = engine::GameObject::Create(name, root->transform())->AddComponent<SkinnedMeshRenderer>();
        s->SetSharedMesh(mesh);
        s->SetSharedMaterials(mats);
        // The order of the bones must match the order of the mesh's bind poses, since a weight's
        // index picks from both.
        s->SetBones(b);
        return s;
    }
    // A combiner on the root over the body and the given parts; parts are
    // on while their renderer is enabled.
    SkinnedMeshCombiner* Make(std::vector<SkinnedMeshRenderer*> partSkins, bool target = false) {
        engine::GameObject* holder = engine::GameObject::Create("Combiner", root->transform());
        // Kept inactive until the fields are filled. The component wakes on activation and then
        // finds its primary part, its target setting and its parts; on an active object it would
        // wake inside AddComponent with none of them set.
        holder->SetActive(false);
        auto* c = holder->AddComponent<SkinnedMeshCombiner>();
        c->primaryPart = primary;
        c->createTargetRender = target;
        // The false is only a placeholder: on waking, the combiner sets each state from whether
        // the renderer is enabled.
        for (SkinnedMeshRenderer* s : partSkins) c->parts.push_back({s, false});
        holder->SetActive(true);
        return c;
    }
    static void Step() { engine::Application::StepFrame(0.02); }

    std::unique_ptr<engine::Application> app;
    engine::GameObject* root = nullptr;
    std::vector<engine::Transform*> bones;
    engine::Material *matA = nullptr, *matB = nullptr, *matC = nullptr;
    SkinnedMeshRenderer *primary = nullptr, *hatSkin = nullptr, *capeSkin = nullptr, *wireSkin = nullptr;
};

TEST_F(Combiner, TheMergeLaysOutSubMeshesBonesWeightsAndChannels) {
    SkinnedMeshCombiner* c = Make({hatSkin, capeSkin, wireSkin});
    c->RebuildMesh();
    const Mesh* m = c->combinedMesh();
    ASSERT_TRUE(m);
    EXPECT_EQ(m->GetName(), "Body(Combined)");
    // The parts follow one another in list order: body at 0 to 3, hat at 4 to 6, cape at 7 to 9
    // and wire at 10 and 11. The index and weight checks below rest on these offsets.
    EXPECT_EQ(m->vertexCount(), 4 + 3 + 3 + 2) << "the wire's vertices come in although its lines do not";
    ASSERT_EQ(m->subMeshCount(), 3);
    EXPECT_EQ(m->GetIndices(0), (std::vector<int32_t>{0, 1, 2, 4, 5, 6})) << "the hat joins the body's first material";
    EXPECT_EQ(m->GetIndices(1), (std::vector<int32_t>{0, 2, 3}));
    EXPECT_EQ(m->GetIndices(2), (std::vector<int32_t>{7, 8, 9})) << "the cape's new material, shifted by its offset";
    EXPECT_EQ(c->targetSkin()->sharedMaterials(), (std::vector<engine::Material*>{matA, matB, matC}));
    // The skeleton keeps the body's order and adds new bones at the end, so the body's own weights
    // need no change.
    EXPECT_EQ(c->targetSkin()->bones(),
              (std::vector<engine::Transform*>{bones[0], bones[1], bones[2], bones[3], bones[4]}));
    ASSERT_EQ(m->bindposes().size(), 5u) << "the hat shares the skeleton; the cape brings one bone";
    EXPECT_EQ(m->bindposes()[4], engine::Matrix4x4::Translate({1, 0, 0})) << "the cape's bind pose of its bone 1";
    // Hat: bones map onto the body's positions. Cape: bone 0 is Bone2, but
    // an influence on bone 0 at weight 0 stays 0.
    EXPECT_EQ(m->boneWeights()[4].boneIndex0, 1);
    EXPECT_EQ(m->boneWeights()[6].boneIndex0, 1);
    EXPECT_EQ(m->boneWeights()[7].boneIndex0, 2);
    EXPECT_EQ(m->boneWeights()[8].boneIndex0, 0) << "bone 0 at weight 0";
    EXPECT_EQ(m->boneWeights()[8].boneIndex1, 2) << "bone 0 at weight 1 is remapped";
    // Vertex 9 is the cape's last: its bone 1 is the added bone at place 4, and its bone 0 is the
    // body's bone 2.
    EXPECT_EQ(m->boneWeights()[9].boneIndex0, 4);
    EXPECT_EQ(m->boneWeights()[9].boneIndex1, 2);
    EXPECT_FLOAT_EQ(m->boneWeights()[9].weight1, 0.5f) << "weights stay";
    // The body has colours, so the list must cover all 12 vertices, including those of parts that
    // have none.
    ASSERT_EQ(m->colors().size(), 12u);
    EXPECT_EQ(m->colors()[0], engine::Color::red);
    EXPECT_EQ(m->colors()[7], engine::Color::white) << "a part without colours gets white";
    // Vertex 8 belongs to the cape, which has no normals, so its place is filled with zero.
    EXPECT_EQ(m->normals()[8], Vector3::zero);
    EXPECT_EQ(m->UVCount(0), 12);
    EXPECT_EQ(m->UVCount(1), 0) << "the body has no second texture set, so the result has none";
    EXPECT_TRUE(m->tangents().empty());
    // The parts are now drawn as part of the combined mesh; left enabled, they would be drawn
    // twice.
    EXPECT_FALSE(hatSkin->enabled() || capeSkin->enabled() || wireSkin->enabled());
    EXPECT_EQ(c->targetSkin(), primary) << "without createTargetRender the body draws the result";
    EXPECT_TRUE(primary->enabled());
    EXPECT_EQ(primary->sharedMesh(), m);

    // Without the cape its material and its added bone are no longer needed, so three sub-meshes
    // become two and five bind poses become four.
    c->SetPartOff(capeSkin);
    c->RebuildMesh();
    EXPECT_EQ(c->combinedMesh(), m) << "the mesh object is reused";
    EXPECT_EQ(m->GetName(), "Body(Combined)");
    EXPECT_EQ(m->subMeshCount(), 2);
    EXPECT_EQ(m->bindposes().size(), 4u);
}

TEST_F(Combiner, RequestsMergeAtTheEndOfTheFrameAtMostOnce) {
    SkinnedMeshCombiner* c = Make({hatSkin, capeSkin});
    EXPECT_FALSE(c->combinedMeshUpdated());
    c->RequestRebuildMesh();
    EXPECT_TRUE(c->combinedMeshRequested());
    EXPECT_FALSE(c->combinedMesh()) << "nothing merges before the end of the frame";
    Step();
    ASSERT_TRUE(c->combinedMesh()) << "the first request always merges";
    EXPECT_FALSE(c->combinedMeshRequested());
    Mesh* m = c->combinedMesh();

    // A marker on the mesh shows whether a later merge ran.
    const engine::Bounds marker(Vector3(9, 9, 9), Vector3::one);
    // A merge works the bounds out anew, so the marker survives only if none ran.
    m->SetBounds(marker);
    c->RequestRebuildMesh();
    Step();
    EXPECT_EQ(m->bounds().center, marker.center) << "no part switch since the last merge: no merge";

    // Two requests in one frame: the hook, resuming between the two, marks
    // the mesh the first merged; the second finds it up to date.
    c->SetPartOff(hatSkin);
    c->RequestRebuildMesh();
    auto* hook = root->AddComponent<EndOfFrameHook>();
    // Routines waiting for the end of the frame resume in the order they were started, so the hook
    // must be started between the two requests.
    hook->StartRoutine(hook->Run([&] { m->SetBounds(marker); }));
    c->RequestRebuildMesh();
    Step();
    // The body's 4 vertices and the cape's 3 make 7.
    EXPECT_EQ(m->vertexCount(), 7) << "the hat is out";
    EXPECT_EQ(m->bounds().center, marker.center) << "one merge for two requests";

    // On an inactive object a request does nothing.
    c->SetPartOn(hatSkin);
    c->gameObject()->SetActive(false);
    c->RequestRebuildMesh();
    EXPECT_FALSE(c->combinedMeshRequested());
    Step();
    EXPECT_EQ(m->vertexCount(), 7);
}

TEST_F(Combiner, PartSwitchesFindEveryPartOfTheRendererAndNothingElse) {
    // The hat is listed twice on purpose, to show that a switch reaches each entry of a renderer.
    SkinnedMeshCombiner* c = Make({hatSkin, capeSkin, hatSkin});
    c->RebuildMesh();
    ASSERT_TRUE(c->combinedMeshUpdated());
    c->SetPartOn(wireSkin);
    EXPECT_TRUE(c->combinedMeshUpdated()) << "a renderer that no part has changes nothing";
    EXPECT_FALSE(c->Contains(wireSkin));
    // Starts as true, so the false read below must have been written by the failed lookup.
    bool state = true;
    EXPECT_FALSE(c->TryGetPartState(wireSkin, state));
    EXPECT_FALSE(state);
    c->SetPartOff(hatSkin);
    EXPECT_FALSE(c->combinedMeshUpdated());
    EXPECT_FALSE(c->parts[0].state);
    EXPECT_FALSE(c->parts[2].state) << "both parts of one renderer are switched";
    // Sets the two hat entries apart, first off and second on, so the answer shows which of them
    // is read.
    c->parts[2].state = true;
    EXPECT_FALSE(c->GetPartState(hatSkin)) << "the first match answers";
    EXPECT_TRUE(c->TryGetPartState(capeSkin, state));
    EXPECT_TRUE(state);
}

TEST_F(Combiner, AMergeWithNoPartOnLeavesTheRenderersDisabledAndTheTargetAsItWas) {
    // Has to be done before Make, because the combiner takes over the enabled state when it wakes.
    hatSkin->SetEnabled(false);
    SkinnedMeshCombiner* c = Make({hatSkin}, true);
    EXPECT_FALSE(c->GetPartState(hatSkin)) << "a disabled renderer starts off";
    c->RebuildMesh();
    // A merge that finds no part still counts as done, so later requests have nothing to do until
    // a part is switched.
    EXPECT_TRUE(c->combinedMeshUpdated());
    EXPECT_FALSE(c->combinedMesh());
    EXPECT_FALSE(primary->enabled());
    EXPECT_FALSE(c->targetSkin()->enabled()) << "the target copy starts disabled and stays so";
    // No combined mesh was made, so the target still holds the mesh it was copied with.
    EXPECT_EQ(c->targetSkin()->sharedMesh(), primary->sharedMesh());
}

TEST_F(Combiner, TheTargetCopyIsStrippedAndReinitLeavesOnlyTheNewOne) {
    // The extra component and the child must not appear on the copy, while the moved position
    // must, since the copy stands in for the body.
    primary->gameObject()->AddComponent<engine::MeshFilter>();
    engine::GameObject::Create("Child", primary->transform());
    primary->transform()->SetLocalPosition({0, 1, 0});
    SkinnedMeshCombiner* c = Make({hatSkin}, true);
    SkinnedMeshRenderer* target = c->targetSkin();
    ASSERT_TRUE(target);
    ASSERT_NE(target, primary);
    EXPECT_EQ(target->gameObject()->GetName(), "SkinnedMeshCombinerTarget");
    EXPECT_EQ(target->transform()->parent(), primary->transform()->parent());
    EXPECT_EQ(target->transform()->localPosition(), Vector3(0, 1, 0));
    EXPECT_EQ(target->gameObject()->ComponentCount(), 2u) << "transform and renderer only";
    EXPECT_EQ(target->transform()->childCount(), 0u);
    EXPECT_FALSE(target->enabled());
    // Called twice without a frame in between, so copies waiting for their destruction can still
    // hang under the root.
    c->Reinit();
    c->Reinit();
    int targets = 0;
    // Liveness is tested along with the name, because a destroyed object can stay in the child
    // list until the frame ends.
    for (size_t i = 0; i < root->transform()->childCount(); ++i)
        targets += root->transform()->GetChild(i)->gameObject()->GetName() == "SkinnedMeshCombinerTarget" &&
                   root->transform()->GetChild(i)->gameObject()->IsAlive();
    EXPECT_EQ(targets, 1) << "each Reinit destroys the copy it made before";
    c->RebuildMesh();
    // The first merge with a part that is on is what enables the copy; until then it was off.
    EXPECT_TRUE(c->targetSkin()->enabled());
    EXPECT_EQ(c->targetSkin()->sharedMesh(), c->combinedMesh());
    EXPECT_FALSE(primary->enabled());
}

TEST_F(Combiner, APrimaryPartBreakingTheLimitsIsMergedWithOneWarningNamingIt) {
    // Two limits are broken together, a material used twice here and a bone used twice below, yet
    // one warning is expected.
    primary->SetSharedMaterials({matA, matA});
    primary->SetBones({bones[0], bones[1], bones[1], bones[3]});
    // Opened before the combiner is made, so a warning given as it wakes is counted as well.
    engine::LogCapture log;
    SkinnedMeshCombiner* c = Make({capeSkin});
    c->RebuildMesh();
    // The second merge shows that the warning is not repeated with each rebuild.
    c->RebuildMesh();
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "SkinnedMeshCombiner"), 1);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "/Character/Combiner"), 1);
    ASSERT_TRUE(c->combinedMesh());
    // The body's two sub-meshes stay apart although they share a material, and the cape's material
    // adds the third.
    EXPECT_EQ(c->combinedMesh()->subMeshCount(), 3) << "merged as the algorithm says";
}

}  // namespace
