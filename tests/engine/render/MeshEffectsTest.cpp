// What effects read and write on renderers and meshes: mesh data and its
// bounds, a skinned mesh baked through its bones, private material copies
// beside the shared ones, per-renderer property blocks, visibility from the
// camera's view, and the before-draw notice each drawing camera raises
// (with handlers that destroy and disable from inside it).

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/content/assets/AssetStore.h"
#include "engine/core/app/Application.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/object/Ref.h"
#include "engine/core/object/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector4.h"
#include "engine/render/Camera.h"
#include "engine/render/ICameraRenderHandler.h"
#include "engine/render/IRenderObjectHandler.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Screen.h"
#include "engine/render/Shader.h"
#include "engine/render/SkinnedMeshRenderer.h"

using namespace engine;

namespace {

std::vector<std::string> g_Told;

// Writes "<object>@<camera>" for each before-draw notice and runs its hook.
class DrawWatcher : public Component, public IRenderObjectHandler {
public:
    void OnBeforeDraw(Camera& camera) override {
        g_Told.push_back(gameObject()->GetName() + "@" + camera.gameObject()->GetName());
        if (hook) hook();
    }
    std::function<void()> hook;
};

// Runs its hooks when its object is enabled or disabled and when its camera begins culling.
class Hooks : public Component, public ICameraRenderHandler {
public:
    void OnEnabled() override {
        if (onEnabled) onEnabled();
    }
    void OnDisabled() override {
        if (onDisabled) onDisabled();
    }
    void OnBeforeCull(Camera&) override {
        if (beforeCull) beforeCull();
    }
    void OnAfterRender(Camera&) override {}
    std::function<void()> onEnabled, onDisabled, beforeCull;
};

class MeshEffects : public ::testing::Test {
protected:
    MeshEffects() { Screen::SetResolution(800, 600); }
    ~MeshEffects() override { g_Told.clear(); }
    Camera* MakeCamera(const std::string& name) {  // at the origin, looking along +Z
        return GameObject::Create(name)->AddComponent<Camera>();
    }
    DrawWatcher* MakeModel(const std::string& name, const Vector3& at) {
        GameObject* go = GameObject::Create(name);
        go->transform()->SetPosition(at);
        go->AddComponent<MeshRenderer>();
        return go->AddComponent<DrawWatcher>();
    }
    std::vector<std::string> Step() {
        g_Told.clear();
        Application::StepFrame(0.02);
        return g_Told;
    }
    using S = std::vector<std::string>;
    Application app;
};

TEST_F(MeshEffects, MeshBoundsClearAndCopyKeepTheirOwnData) {
    Mesh* mesh = Mesh::Create();
    EXPECT_EQ(mesh->bounds().size(), Vector3::zero);
    mesh->SetVertices({{1, 2, 3}, {-1, 0, 5}});
    mesh->SetUV({{0, 1}, {1, 0}});
    mesh->SetColors({Color::red, Color::blue});
    mesh->SetTriangles({0, 1, 1});
    EXPECT_EQ(mesh->bounds().size(), Vector3::zero) << "vertices alone do not move the bounds";
    mesh->RecalculateBounds();
    EXPECT_EQ(mesh->bounds().min(), Vector3(-1, 0, 3));
    EXPECT_EQ(mesh->bounds().max(), Vector3(1, 2, 5));

    Mesh* copy = Mesh::Copy(*mesh);
    mesh->Clear();
    EXPECT_TRUE(mesh->vertices().empty() && mesh->uv().empty() && mesh->colors().empty() && mesh->triangles().empty());
    EXPECT_EQ(mesh->bounds().center, Vector3::zero);
    EXPECT_EQ(mesh->bounds().size(), Vector3::zero);
    ASSERT_EQ(copy->vertexCount(), 2) << "the copy keeps its data when the original is cleared";
    EXPECT_EQ(copy->colors()[1], Color::blue);
    EXPECT_EQ(copy->bounds().max(), Vector3(1, 2, 5));
}

TEST_F(MeshEffects, BakeMeshTakesEachVertexThroughItsBoneIntoTheRenderersFrame) {
    GameObject* body = GameObject::Create("Body");
    body->transform()->SetPosition({10, 0, 0});
    auto* skin = body->AddComponent<SkinnedMeshRenderer>();
    GameObject* hip = GameObject::Create("Hip");
    hip->transform()->SetParent(body->transform());
    hip->transform()->SetLocalPosition({0, 1, 0});
    GameObject* hand = GameObject::Create("Hand");
    hand->transform()->SetParent(hip->transform());
    hand->transform()->SetLocalPosition({0, 0, 2});
    hand->transform()->SetLocalRotation(Quaternion::Euler(0, 90, 0));  // +Z turns to +X

    Mesh* shared = Mesh::Create();
    shared->SetVertices({{0, 0, 1}, {0, 0, 1}, {0, 0, 1}});
    shared->m_BoneIndices = {1, 0, 7};  // hand, hip, a bone that is not there
    skin->SetSharedMesh(shared);
    skin->SetRootBone(hip->transform());
    skin->SetBones({hip->transform(), hand->transform()});

    Mesh* baked = Mesh::Create();
    skin->BakeMesh(baked);
    ASSERT_EQ(baked->vertexCount(), 3);
    EXPECT_LT((baked->vertices()[0] - Vector3(1, 1, 2)).magnitude(), 1e-4f) << "through the hand";
    EXPECT_LT((baked->vertices()[1] - Vector3(0, 1, 1)).magnitude(), 1e-4f) << "through the hip";
    EXPECT_LT((baked->vertices()[2] - Vector3(0, 1, 1)).magnitude(), 1e-4f) << "a missing bone: the root bone";
    EXPECT_EQ(shared->vertices()[0], Vector3(0, 0, 1)) << "the shared mesh is not changed";
    EXPECT_LT((baked->bounds().max() - Vector3(1, 1, 2)).magnitude(), 1e-4f);

    // A destroyed hand: its vertex follows the root bone; no shared mesh empties the target.
    Object::DestroyImmediate(hand);
    skin->BakeMesh(baked);
    EXPECT_LT((baked->vertices()[0] - Vector3(0, 1, 1)).magnitude(), 1e-4f);
    skin->SetSharedMesh(nullptr);
    skin->BakeMesh(baked);
    EXPECT_EQ(baked->vertexCount(), 0);
    skin->BakeMesh(nullptr);
}

// A kept target baked again takes the source mesh and the bones as they
// stand at that bake: a source shrunk or given other channels, a root bone
// taken away (the copied positions stand) or given back.
TEST_F(MeshEffects, BakingIntoAKeptMeshTakesTheSourceAndBonesAsTheyStandAtEachBake) {
    GameObject* body = GameObject::Create("Body");
    auto* skin = body->AddComponent<SkinnedMeshRenderer>();
    GameObject* hip = GameObject::Create("Hip");
    hip->transform()->SetParent(body->transform());
    hip->transform()->SetLocalPosition({0, 1, 0});
    Mesh* shared = Mesh::Create();
    shared->SetVertices({{0, 0, 1}, {2, 0, 0}, {0, 0, 3}});
    shared->SetUV({{0, 0}, {1, 0}, {0, 1}});
    skin->SetSharedMesh(shared);
    skin->SetRootBone(hip->transform());

    Mesh* kept = Mesh::Create();
    skin->BakeMesh(kept);
    ASSERT_EQ(kept->vertexCount(), 3);
    EXPECT_EQ(kept->vertices()[1], Vector3(2, 1, 0)) << "through the root bone";
    EXPECT_EQ(kept->bounds().max(), Vector3(2, 1, 3));

    shared->SetVertices({{-1, 0, 0}, {0, 4, 0}});
    shared->SetUV({});
    shared->SetColors({Color::red, Color::blue});
    skin->SetRootBone(nullptr);
    skin->BakeMesh(kept);
    EXPECT_EQ(kept->vertices(), shared->vertices()) << "no root bone: the positions as copied";
    EXPECT_TRUE(kept->uv().empty());
    EXPECT_EQ(kept->colors(), shared->colors());
    EXPECT_EQ(kept->bounds().min(), Vector3(-1, 0, 0));
    EXPECT_EQ(kept->bounds().max(), Vector3(0, 4, 0));

    skin->SetRootBone(body->transform());  // the renderer itself: nothing moves
    skin->BakeMesh(kept);
    EXPECT_EQ(kept->vertices(), shared->vertices());
    skin->SetBones({hip->transform()});  // bones without a list per vertex: the root for all
    skin->SetRootBone(hip->transform());
    skin->BakeMesh(kept);
    EXPECT_EQ(kept->vertices()[1], Vector3(0, 5, 0));
    Object::DestroyImmediate(hip);  // root and bone gone
    skin->BakeMesh(kept);
    EXPECT_EQ(kept->vertices(), shared->vertices());
}

// A property is one by its name and by its number, for every block.
TEST_F(MeshEffects, PropertyBlocksTakeAPropertyByNameOrByItsNumberAlike) {
    const int tint = Shader::PropertyToID("_TintColor");
    EXPECT_EQ(Shader::PropertyToID("_TintColor"), tint);
    EXPECT_NE(Shader::PropertyToID("_TintColour"), tint);
    EXPECT_NE(Shader::PropertyToID(""), tint);
    MaterialPropertyBlock block;
    block.SetColor(tint, Color::red);
    EXPECT_EQ(block.GetColor("_TintColor"), Color::red);
    block.SetColor("_TintColor", Color::blue);
    EXPECT_EQ(block.GetColor(tint), Color::blue);
    EXPECT_FALSE(block.HasColor("_TintColour"));
    EXPECT_FALSE(block.HasColor(Shader::PropertyToID("_TintColour")));

    // Numbered from several threads at once: each name still has one number.
    std::vector<int> seen(4);
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&seen, t] {
            for (int i = 0; i < 200; ++i) Shader::PropertyToID("_Threaded" + std::to_string(i));
            seen[size_t(t)] = Shader::PropertyToID("_Threaded7");
        });
    for (std::thread& th : threads) th.join();
    EXPECT_EQ(seen, std::vector<int>(4, Shader::PropertyToID("_Threaded7")));

    // One block given to two renderers: each keeps its own copy.
    auto* a = GameObject::Create("A")->AddComponent<MeshRenderer>();
    auto* b = GameObject::Create("B")->AddComponent<MeshRenderer>();
    a->SetPropertyBlock(block);
    b->SetPropertyBlock(block);
    block.SetColor(tint, Color::green);
    a->SetPropertyBlock(block);
    MaterialPropertyBlock read;
    b->GetPropertyBlock(read);
    EXPECT_EQ(read.GetColor(tint), Color::blue);
    a->GetPropertyBlock(read);
    EXPECT_EQ(read.GetColor("_TintColor"), Color::green);

    // One colour set in place: the block's other entries stay, the other renderer is untouched.
    block.SetColor("_RimColor", Color::red);
    a->SetPropertyBlock(block);
    a->SetPropertyBlockColor(tint, Color::black);
    a->SetPropertyBlockColor(Shader::PropertyToID("_Glow"), Color::white);
    a->GetPropertyBlock(read);
    EXPECT_EQ(read.GetColor("_TintColor"), Color::black);
    EXPECT_EQ(read.GetColor("_RimColor"), Color::red);
    EXPECT_EQ(read.GetColor("_Glow"), Color::white);
    b->GetPropertyBlock(read);
    EXPECT_EQ(read.GetColor(tint), Color::blue);
    EXPECT_FALSE(read.HasColor("_Glow"));
}

TEST_F(MeshEffects, MaterialsArePrivateCopiesMadeOnceAndPropertyBlocksTouchNoMaterial) {
    Material* shared = Material::Create();
    shared->SetColor(Color::green);
    auto* renderer = GameObject::Create("Model")->AddComponent<MeshRenderer>();
    auto* other = GameObject::Create("Other")->AddComponent<MeshRenderer>();
    renderer->SetSharedMaterials({shared, nullptr});
    other->SetSharedMaterial(shared);

    const std::vector<Material*> own = renderer->materials();
    ASSERT_EQ(own.size(), 2u);
    ASSERT_NE(own[0], nullptr);
    EXPECT_NE(own[0], shared);
    EXPECT_EQ(own[1], nullptr) << "an empty slot stays empty";
    EXPECT_EQ(own[0]->color(), Color::green);
    own[0]->SetColor(Color::red);
    EXPECT_EQ(shared->color(), Color::green) << "the shared material is not the copy";
    EXPECT_EQ(renderer->materials(), own) << "copies are made once";
    EXPECT_EQ(renderer->sharedMaterials(), own);
    EXPECT_EQ(other->sharedMaterial(), shared);

    // A list given with SetMaterials is the renderer's own.
    Material* given = Material::Create();
    renderer->SetMaterials({given});
    EXPECT_EQ(renderer->materials(), std::vector<Material*>{given});

    MaterialPropertyBlock block;
    renderer->GetPropertyBlock(block);
    EXPECT_TRUE(block.isEmpty());
    block.SetColor("_EmissionColor", Color::white);
    block.SetColor("_EmissionColor", Color::yellow);
    renderer->SetPropertyBlock(block);
    MaterialPropertyBlock read;
    renderer->GetPropertyBlock(read);
    EXPECT_EQ(read.GetColor("_EmissionColor"), Color::yellow);
    EXPECT_FALSE(read.HasColor("_Emission"));
    EXPECT_EQ(given->color(), Color::white);
    MaterialPropertyBlock none;
    other->GetPropertyBlock(none);
    EXPECT_TRUE(none.isEmpty()) << "the block is per renderer";
}

// A shader parameter is the material's own value: a clone carries the
// values it had and then lives apart, even once the original is freed.
TEST_F(MeshEffects, MaterialParametersAreKeptByNameAndACloneOwnsItsCopies) {
    Material* original = Material::Create();
    EXPECT_FALSE(original->HasFloat("_Silder"));
    EXPECT_EQ(original->GetFloat("_Silder"), 0.0f) << "an unset float reads 0";
    EXPECT_EQ(original->GetVector("_Center"), Vector4()) << "an unset vector reads zero";
    original->SetFloat("_Silder", 3);
    original->SetFloat("_Silder", 5);
    original->SetVector("_Center", Vector4(1, 2, 0, 0));
    EXPECT_EQ(original->GetFloat("_Silder"), 5.0f) << "a second set replaces the first";
    EXPECT_FALSE(original->HasVector("_Silder")) << "a float and a vector of one name are distinct";
    EXPECT_FALSE(original->HasFloat("_Center"));

    Material* copy = original->Clone();
    AssetStore::Retain(copy);
    EXPECT_EQ(copy->GetFloat("_Silder"), 5.0f);
    EXPECT_EQ(copy->GetVector("_Center"), Vector4(1, 2, 0, 0));
    copy->SetFloat("_Silder", 9);
    EXPECT_EQ(original->GetFloat("_Silder"), 5.0f) << "the copy's change stays in the copy";

    // Freed original: the copy's values are its own storage.
    Object::DestroyImmediate(original);
    AssetStore::UnloadUnused();
    EXPECT_EQ(copy->GetFloat("_Silder"), 9.0f);
    EXPECT_EQ(copy->GetVector("_Center"), Vector4(1, 2, 0, 0));
    AssetStore::Release(copy);
}

TEST_F(MeshEffects, VisibleNeedsAnEnabledCameraWithTheBoundsInItsView) {
    Camera* cam = MakeCamera("Cam");
    DrawWatcher* ahead = MakeModel("Ahead", {0, 0, 10});
    DrawWatcher* behind = MakeModel("Behind", {0, 0, -10});
    auto* aheadR = ahead->gameObject()->GetComponent<MeshRenderer>();
    auto* behindR = behind->gameObject()->GetComponent<MeshRenderer>();
    Step();
    EXPECT_TRUE(aheadR->isVisible());
    EXPECT_FALSE(behindR->isVisible()) << "drawn by the camera but outside its view";
    cam->SetEnabled(false);
    Step();
    EXPECT_FALSE(aheadR->isVisible()) << "no enabled camera";
}

TEST_F(MeshEffects, EachDrawingCameraTellsTheRenderersItDraws) {
    Camera* a = MakeCamera("A");
    Camera* b = MakeCamera("B");
    b->depth = 1;
    DrawWatcher* model = MakeModel("Model", {0, 0, 10});
    DrawWatcher* deaf = MakeModel("Deaf", {0, 0, 10});
    deaf->SetEnabled(false);
    MakeModel("Away", {0, 0, 10})->gameObject()->SetActive(false);
    EXPECT_EQ(Step(), (S{"Model@A", "Model@B"}));
    b->SetEnabled(false);
    EXPECT_EQ(Step(), (S{"Model@A"}));
    (void)a;
    (void)model;
}

TEST_F(MeshEffects, BeforeDrawHandlersMayDestroyAndDisableFromInsideTheNotice) {
    Camera* a = MakeCamera("A");
    Camera* b = MakeCamera("B");
    b->depth = 1;
    DrawWatcher* first = MakeModel("First", {0, 0, 10});
    Ref<DrawWatcher> second = MakeModel("Second", {0, 0, 10});
    DrawWatcher* third = MakeModel("Third", {0, 0, 10});
    Ref<Camera> refA = a;

    // The first destroys the second's object at once and disables the third's renderer.
    first->hook = [&] {
        if (second) Object::DestroyImmediate(second->gameObject());
        third->gameObject()->GetComponent<MeshRenderer>()->SetEnabled(false);
    };
    EXPECT_EQ(Step(), (S{"First@A", "First@B"}));
    EXPECT_FALSE(second);

    // A handler destroying its camera stops that camera's notices; the next camera still tells.
    first->hook = [&] {
        if (refA) Object::DestroyImmediate(refA->gameObject());
    };
    third->gameObject()->GetComponent<MeshRenderer>()->SetEnabled(true);
    EXPECT_EQ(Step(), (S{"First@A", "First@B", "Third@B"}));
    EXPECT_EQ(Step(), (S{"First@B", "Third@B"}));

    // A handler destroying its own object.
    third->hook = [&] { Object::DestroyImmediate(third->gameObject()); };
    EXPECT_EQ(Step(), (S{"First@B", "Third@B"}));
    EXPECT_EQ(Step(), (S{"First@B"}));
}

// The telling walk is skipped while no handler lives: one made at any
// point before a camera tells (before culling, as an object is enabled, by
// another handler) is heard in that phase, and the count of living
// handlers falls back as they are freed.
TEST_F(MeshEffects, BeforeDrawHandlersMadeAtAnyPointBeforeTheTellingAreHeard) {
    Camera* camera = MakeCamera("A");
    auto* hooks = camera->gameObject()->AddComponent<Hooks>();
    GameObject* plain = GameObject::Create("Plain");
    plain->transform()->SetPosition({0, 0, 10});
    plain->AddComponent<MeshRenderer>();
    EXPECT_EQ(Step(), S{});
    EXPECT_EQ(IRenderObjectHandler::livingCount(), 0u);

    // Made while the camera begins culling: heard in the same phase.
    hooks->beforeCull = [&] {
        if (!plain->GetComponent<DrawWatcher>()) plain->AddComponent<DrawWatcher>();
    };
    EXPECT_EQ(Step(), S{"Plain@A"});
    hooks->beforeCull = nullptr;

    // Destroyed, then made again from an object's enabling.
    Object::Destroy(plain->GetComponent<DrawWatcher>());
    EXPECT_EQ(Step(), S{});
    EXPECT_EQ(IRenderObjectHandler::livingCount(), 0u) << "freed at the end of the frame";
    GameObject* second = GameObject::Create("Second");
    second->SetActive(false);
    second->transform()->SetPosition({0, 0, 10});
    second->AddComponent<MeshRenderer>();
    auto* enabler = second->AddComponent<Hooks>();
    enabler->onEnabled = [&] { second->AddComponent<DrawWatcher>(); };
    enabler->onDisabled = [&] { Object::DestroyImmediate(second->GetComponent<DrawWatcher>()); };
    hooks->beforeCull = [&] { second->SetActive(true); };
    EXPECT_EQ(Step(), S{"Second@A"});
    hooks->beforeCull = nullptr;

    // A handler adding another on a renderer not yet told: the later one hears it.
    second->GetComponent<DrawWatcher>()->hook = [&] {
        if (!plain->GetComponent<DrawWatcher>()) plain->AddComponent<DrawWatcher>();
    };
    EXPECT_EQ(Step(), (S{"Second@A"})) << "Plain was told before Second";
    EXPECT_EQ(Step(), (S{"Plain@A", "Second@A"}));

    // Disabling removes Second's handler at once; Plain's alone is left.
    second->SetActive(false);
    EXPECT_EQ(Step(), S{"Plain@A"});
    EXPECT_EQ(IRenderObjectHandler::livingCount(), 1u);
    Object::DestroyImmediate(plain->GetComponent<DrawWatcher>());
    EXPECT_EQ(Step(), S{});
    EXPECT_EQ(IRenderObjectHandler::livingCount(), 0u);
}

// A handler kept alive past its Application (a plain object, not a
// component) was counted in that run: freeing it in the next run must not
// take away the count of the next run's own handlers, whose camera would
// then skip telling them.
TEST(BeforeDrawHandlerCount, AHandlerFreedInALaterApplicationLeavesThatRunsCountAlone) {
    struct Leftover : IRenderObjectHandler {
        void OnBeforeDraw(Camera&) override {}
    };
    std::unique_ptr<Leftover> leftover;
    {
        Application first;
        leftover = std::make_unique<Leftover>();
        EXPECT_EQ(IRenderObjectHandler::livingCount(), 1u);
    }
    Application second;
    Screen::SetResolution(800, 600);
    GameObject::Create("A")->AddComponent<Camera>();
    GameObject* model = GameObject::Create("Model");
    model->transform()->SetPosition({0, 0, 10});
    model->AddComponent<MeshRenderer>();
    model->AddComponent<DrawWatcher>();
    EXPECT_EQ(IRenderObjectHandler::livingCount(), 1u);
    leftover.reset();
    EXPECT_EQ(IRenderObjectHandler::livingCount(), 1u) << "the next run's handler still counts";
    g_Told.clear();
    Application::StepFrame(0.02);
    EXPECT_EQ(g_Told, std::vector<std::string>{"Model@A"});
    g_Told.clear();
}

TEST_F(MeshEffects, TheViewTestTakesTheBoxThroughEveryLevelsScaleRotationAndPosition) {
    // The camera at the origin looks along +Z (half-height about 5.8 at z 10).
    // A parent at z 10 turned 90 degrees about Z (its x axis along world y),
    // scaled along its own x; the child's box stands on the parent's x axis.
    struct Case {
        const char* what;
        float parentY, parentScaleX;
        Vector3 childPosition, extents;
        bool visible;
    };
    const Case cases[] = {
        {"unscaled: the box at world y 2", 0, 1, {2, 0, 0}, {0.1f, 0.1f, 0.1f}, true},
        {"unscaled, the parent at y -6: the box at y -4", -6, 1, {2, 0, 0}, {0.1f, 0.1f, 0.1f}, true},
        {"unscaled, the parent at y -6: the box at y -8", -6, 1, {-2, 0, 0}, {0.1f, 0.1f, 0.1f}, false},
        {"scaled 10: the box at world y 20", 0, 10, {2, 0, 0}, {0.1f, 0.1f, 0.1f}, false},
        {"scaled 100: centre at y 30, half-axis 10 along y", 0, 100, {0.3f, 0, 0}, {0.1f, 0.1f, 0.1f}, false},
        {"scaled 100: centre at y 30, half-axis 30 along y", 0, 100, {0.3f, 0, 0}, {0.3f, 0.1f, 0.1f}, true},
    };
    MakeCamera("Cam");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameObject* parent = GameObject::Create("Parent");
        parent->transform()->SetPosition({0, c.parentY, 10});
        parent->transform()->SetRotation(Quaternion::Euler(0, 0, 90));
        parent->transform()->SetLocalScale({c.parentScaleX, 1, 1});
        GameObject* child = GameObject::Create("Child", parent->transform());
        child->transform()->SetLocalPosition(c.childPosition);
        auto* r = child->AddComponent<MeshRenderer>();
        r->m_LocalBounds = Bounds(Vector3::zero, c.extents * 2);
        Step();
        EXPECT_EQ(r->isVisible(), c.visible) << r->bounds().ToString();
        Object::DestroyImmediate(parent);
    }
}

// The view test is remembered between phases: each change of what it
// reads (the camera, any level of the transform, the box) is seen in the
// next phase, and a phase with nothing changed keeps the answer.
TEST_F(MeshEffects, TheViewAnswerFollowsEveryChangeOfCameraTransformAndBoxBetweenPhases) {
    Camera* camera = MakeCamera("Cam");
    GameObject* grand = GameObject::Create("Grand");
    GameObject* parent = GameObject::Create("Parent", grand->transform());
    GameObject* model = GameObject::Create("Model", parent->transform());
    model->transform()->SetLocalPosition({0, 0, 10});
    auto* r = model->AddComponent<MeshRenderer>();
    GameObject* elsewhere = GameObject::Create("Elsewhere");
    elsewhere->transform()->SetPosition({0, 50, 0});
    struct Change {
        const char* what;
        std::function<void()> apply;
        bool visible;
    };
    const Change changes[] = {
        {"nothing changed", [] {}, true},
        {"the grandparent moved up", [&] { grand->transform()->SetPosition({0, 30, 0}); }, false},
        {"nothing changed, out of view", [] {}, false},
        {"the parent moved back down", [&] { parent->transform()->SetLocalPosition({0, -30, 0}); }, true},
        {"the camera turned away", [&] { camera->transform()->SetRotation(Quaternion::Euler(0, 180, 0)); }, false},
        {"the camera turned back", [&] { camera->transform()->SetRotation(Quaternion::identity); }, true},
        {"the camera's view narrowed", [&] { camera->fieldOfView = 1; model->transform()->SetLocalPosition({3, 0, 10}); }, false},
        {"the box grew to reach the view", [&] { r->m_LocalBounds.extents = {3, 1, 1}; }, true},
        {"the box moved its centre away", [&] { r->m_LocalBounds.center = {-20, 0, 0}; }, false},
        {"the box back at the middle", [&] { r->m_LocalBounds = Bounds(Vector3::zero, Vector3::one); }, false},
        {"the view widened", [&] { camera->fieldOfView = 60; }, true},
        {"re-parented under an object far away", [&] { model->transform()->SetParent(elsewhere->transform(), false); }, false},
        {"back under the parent", [&] { model->transform()->SetParent(parent->transform(), false); }, true},
    };
    for (const Change& c : changes) {
        SCOPED_TRACE(c.what);
        c.apply();
        Step();
        EXPECT_EQ(r->isVisible(), c.visible) << r->bounds().ToString();
    }
}

TEST_F(MeshEffects, LongestStartLifetimeIsTheLargerConstant) {
    struct Case {
        ParticleSystemCurveMode mode;
        float constant, constantMax, longest;
    } cases[] = {
        {ParticleSystemCurveMode::Constant, 2, 0.5f, 2},
        {ParticleSystemCurveMode::TwoConstants, 0.5f, 3, 3},
        {ParticleSystemCurveMode::TwoConstants, 4, 3, 4},
    };
    auto* ps = GameObject::Create("Dust")->AddComponent<ParticleSystem>();
    for (const Case& c : cases) {
        ps->m_StartLifetime = {c.mode, c.constant, 0, c.constantMax};
        EXPECT_EQ(ps->LongestStartLifetime(), c.longest);
    }
}

}  // namespace
