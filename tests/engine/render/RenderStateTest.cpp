// State-only render components and assets: particle systems, skinned mesh
// bones, materials and meshes read from documents.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/content/ContentError.h"
#include "engine/content/ContentLoader.h"
#include "engine/content/assets/AssetStore.h"
#include "engine/core/app/Application.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/object/Transform.h"
#include "engine/core/random/Random.h"
#include "engine/core/scene/SceneBuilder.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Outline.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Projector.h"
#include "engine/render/TextMesh.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/TrailRenderer.h"

using namespace engine;

namespace {

// Checks the state that render components and assets hold, by setting it and reading it back.
// Objects come either from code, through GameObject::Create and AddComponent, or from JSON text
// given to ContentLoader or AssetStore. Particle tests step frames only where a start delay has to
// run out, so elsewhere their counts are exactly what Emit added. Bad documents are expected to
// throw a ContentError whose pointer names the place at fault. The Application member gives each
// test a running engine of its own.
class RenderStateTest : public ::testing::Test {
protected:
    Application app;
};

TEST_F(RenderStateTest, AParticleSystemPlaysStopsEmittingAndClearsWithItsChildren) {
    GameObject* root = GameObject::Create("Burst");
    // Play on awake acts when the object becomes active. Building the tree inactive leaves time to
    // clear m_PlayOnAwake on the child before that happens.
    root->SetActive(false);
    auto* ps = root->AddComponent<ParticleSystem>();
    GameObject* child = GameObject::Create("Sparks", root->transform());
    auto* sparks = child->AddComponent<ParticleSystem>();
    sparks->m_PlayOnAwake = false;
    root->SetActive(true);
    EXPECT_TRUE(ps->isPlaying());  // play on awake
    EXPECT_FALSE(sparks->isPlaying());
    // The parent is playing already, but Play still goes down to the child, which has not started.
    ps->Play();
    EXPECT_TRUE(sparks->isEmitting());
    ps->Emit(4);
    sparks->Emit(2);
    // A plain Stop reaches the child too, but ends emission only: the 4 and 2 particles stay. No
    // frame is stepped, so none of them ages out during the test.
    ps->Stop();
    EXPECT_FALSE(ps->isPlaying());
    EXPECT_FALSE(sparks->isEmitting());
    EXPECT_TRUE(ps->IsEffectAlive());  // its particles are still out
    EXPECT_EQ(ps->particleCount(), 4);
    // False keeps the call to this system, so the child's 2 particles remain until the Stop with
    // StopEmittingAndClear below takes them as well.
    ps->Clear(false);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_EQ(sparks->particleCount(), 2);
    ps->Stop(true, ParticleSystemStopBehavior::StopEmittingAndClear);
    EXPECT_FALSE(sparks->IsEffectAlive());
}

// Game time moves at most a third of a second a frame: long waits take several.
void Advance(double seconds) {
    // 0.95 s becomes three frames of 0.25 and one of 0.2. The small threshold keeps a rounding
    // remainder from costing one more, nearly empty, frame.
    for (; seconds > 1e-6; seconds -= 0.25) Application::StepFrame(std::min(seconds, 0.25));
}

TEST_F(RenderStateTest, AStartDelayHoldsEmissionAfterPlayAndASecondPlayLeavesItAsItWas) {
    struct Row {
        const char* what;
        MinMaxConstant delay;
        // A negative notYet skips the waiting part, for rows where emission has to be on straight
        // after Play.
        float notYet, by;  // not emitting `notYet` s after Play, emitting `by` s after it
    };
    // The values after the mode are the constant and then the two ends of the range. For a range,
    // notYet lies just below the lower end and by at the upper end, so the checks hold for
    // whatever delay is drawn: 0.95 s is too early and 2.0 s late enough for one between 1 and 2.
    const Row rows[] = {
        {"no delay", {ParticleSystemCurveMode::Constant, 0, 0, 0}, -1, 0},
        {"a constant", {ParticleSystemCurveMode::Constant, 0.5f, 0, 0}, 0.45f, 0.5f},
        {"a range", {ParticleSystemCurveMode::TwoConstants, 0, 1, 2}, 0.95f, 2.0f},
        {"a range given high end first", {ParticleSystemCurveMode::TwoConstants, 0, 2, 1}, 0.95f, 2.0f},
        {"a negative constant counts as 0", {ParticleSystemCurveMode::Constant, -3, 0, 0}, -1, 0},
        {"a NaN range counts as 0", {ParticleSystemCurveMode::TwoConstants, 0, NAN, 1}, -1, 0},
    };
    for (const Row& r : rows) {
        auto* ps = GameObject::Create("Burst")->AddComponent<ParticleSystem>();
        // The system plays from the moment it is added, and Play on a playing system leaves the
        // delay alone. Without this Stop the delay set on the next line would not be taken up.
        ps->Stop();
        ps->main.startDelay = r.delay;
        ps->Play();
        EXPECT_TRUE(ps->isPlaying()) << r.what << ": playing from Play";
        if (r.notYet >= 0) {
            Advance(r.notYet);
            EXPECT_FALSE(ps->isEmitting()) << r.what;
            // Starting over would show in the constant row: a new 0.5 s delay begun at 0.45 s
            // would last until 0.95 s, but emission is expected at 0.5 s.
            ps->Play();  // already playing: the delay is not drawn again
            // Only the rest of the wait is added, so the total since the first Play is r.by.
            Advance(r.by - r.notYet);
        }
        EXPECT_TRUE(ps->isEmitting()) << r.what;
    }
    // The range draws from the engine's generator: the same seed, the same delay.
    std::vector<bool> emitting;
    for (int run = 0; run < 2; ++run) {
        // Seeding comes before the systems are made, so that both runs draw their delays from the
        // same point of the sequence.
        Random::InitState(7);
        std::vector<ParticleSystem*> systems;
        for (int i = 0; i < 8; ++i) {
            systems.push_back(GameObject::Create("Burst")->AddComponent<ParticleSystem>());
            systems.back()->Stop();
            systems.back()->main.startDelay = {ParticleSystemCurveMode::TwoConstants, 0, 0, 4};
            systems.back()->Play();
        }
        // Delays are drawn between 0 and 4 s, so looking at 2 s splits them into ended and still
        // waiting.
        Advance(2);
        for (ParticleSystem* p : systems) emitting.push_back(p->isEmitting());
    }
    // The first eight entries belong to the first run and the last eight to the second. The two
    // counts below make the comparison mean something: if all eight were alike, equal runs would
    // prove little.
    EXPECT_TRUE(std::equal(emitting.begin(), emitting.begin() + 8, emitting.begin() + 8));
    EXPECT_NE(std::count(emitting.begin(), emitting.begin() + 8, true), 0) << "some delays end before 2 s";
    EXPECT_NE(std::count(emitting.begin(), emitting.begin() + 8, true), 8) << "some end after it";
}

TEST_F(RenderStateTest, AnEmissionModuleSwitchedOffKeepsTheSystemPlayingAndItsParticles) {
    GameObject* root = GameObject::Create("Burst");
    auto* ps = root->AddComponent<ParticleSystem>();
    ps->Emit(3);
    // The switch acts on isEmitting at once, without a frame in between, and touches neither
    // isPlaying nor the particles already out.
    ps->emission.enabled = false;
    EXPECT_TRUE(ps->isPlaying());
    EXPECT_FALSE(ps->isEmitting());
    EXPECT_EQ(ps->particleCount(), 3);
    ps->Stop();
    EXPECT_TRUE(ps->IsEffectAlive()) << "its particles finish their lives";
    // The module's switch and the playing state are separate: emission needs both, so it resumes
    // only when enabled is set again below.
    ps->Play();
    EXPECT_FALSE(ps->isEmitting()) << "Play does not switch the module on";
    ps->emission.enabled = true;
    EXPECT_TRUE(ps->isEmitting());
    EXPECT_EQ(ps->particleCount(), 3);
}

TEST_F(RenderStateTest, TheModulesReadFromContentAndABadDelayOrSpaceIsRefusedAtItsPlace) {
    SceneBuilder good;
    ContentLoader::BuildText(R"({"objects": [{"name": "Burst", "components": [{"type": "ParticleSystem", "fields": {
        "m_PlayOnAwake": false,
        "main": {"startDelay": {"mode": "TwoConstants", "constantMin": 0.5, "constantMax": 1.5}, "simulationSpace": "World"},
        "emission": {"enabled": false}}}]}]})", "good.json", good);
    ASSERT_EQ(good.Roots().size(), 1u);
    auto* ps = good.Roots()[0]->GetComponent<ParticleSystem>();
    // An ASSERT leaves the test here if the component is missing, before the pointer is used.
    ASSERT_TRUE(ps);
    EXPECT_EQ(ps->main.startDelay.mode, ParticleSystemCurveMode::TwoConstants);
    EXPECT_FLOAT_EQ(ps->main.startDelay.constantMax, 1.5f);
    EXPECT_EQ(ps->main.simulationSpace, ParticleSystemSimulationSpace::World);
    EXPECT_FALSE(ps->emission.enabled);
    // The default is Local, so the World read above can only have come from the document.
    EXPECT_EQ(ParticleSystem().main.simulationSpace, ParticleSystemSimulationSpace::Local);

    struct Case {
        const char* fields;
        const char* pointer;
        const char* fragment;
    };
    // A bad delay is reported at the component's fields as a whole, an unknown enum number at the
    // very field. Content is stricter than code here: a negative constant set from code counts as
    // 0 in the delay test, but in a document it is refused.
    const Case cases[] = {
        {R"({"main": {"startDelay": {"constant": -1}}})", "/objects/0/components/0/fields", "start delay"},
        {R"({"main": {"startDelay": {"mode": "TwoConstants", "constantMin": 0, "constantMax": -2}}})",
         "/objects/0/components/0/fields", "start delay"},
        {R"({"main": {"simulationSpace": 5}})", "/objects/0/components/0/fields/main/simulationSpace",
         "5 is not a value of engine::ParticleSystemSimulationSpace"},
    };
    for (const Case& c : cases) {
        SceneBuilder bad;
        try {
            ContentLoader::BuildText(std::string(R"({"objects": [{"name": "B", "components": [{"type": "ParticleSystem", "fields": )") +
                                         c.fields + "}]}]}",
                                     "bad.json", bad);
            // Reached only if BuildText returns without throwing; otherwise a document that was
            // wrongly accepted would pass unnoticed.
            ADD_FAILURE() << "built: " << c.fields;
        } catch (const ContentError& e) {
            EXPECT_EQ(e.Pointer(), c.pointer) << c.fields;
            EXPECT_NE(e.Message().find(c.fragment), std::string::npos) << c.fields << "\n" << e.Message();
        }
    }
}

TEST_F(RenderStateTest, ASkinnedMeshKeepsItsBonesAndADestroyedBoneReadsAsNull) {
    GameObject* body = GameObject::Create("Body");
    GameObject* hip = GameObject::Create("Hip", body->transform());
    GameObject* hand = GameObject::Create("Hand", hip->transform());
    auto* skin = body->AddComponent<SkinnedMeshRenderer>();
    skin->SetRootBone(hip->transform());
    // Bones are kept by position. When the hand is destroyed its slot reads as null and the list
    // keeps its length, so the indices of the other bones do not shift.
    skin->SetBones({hip->transform(), hand->transform()});
    skin->SetShadowCastingMode(ShadowCastingMode::Off);
    skin->SetLocalBounds(Bounds({0, 1, 0}, {1, 2, 1}));
    EXPECT_EQ(skin->bounds().center, Vector3(0, 1, 0)) << "the local bounds are the renderer's own";
    Object::DestroyImmediate(hand);
    EXPECT_EQ(skin->bones(), (std::vector<Transform*>{hip->transform(), nullptr}));
    EXPECT_EQ(skin->rootBone(), hip->transform());
    EXPECT_EQ(skin->shadowCastingMode(), ShadowCastingMode::Off);
}

TEST_F(RenderStateTest, MaterialsAndMeshesReadFromDocumentsAndBadIndicesNameTheirPlace) {
    // The material refers to a shader that stands after it in the same document, by the document's
    // own resource path and the shader's name. References must therefore resolve whatever the
    // order, and to the same object that is returned at assets[1].
    auto assets = AssetStore::BuildDocument(
        R"({"assets": [{"type": "Material", "fields": {"m_Shader": {"resource": "Fx/Red", "name": "Unlit/Color"},
                                                      "m_Color": [1, 0, 0, 0.5]}},
                       {"type": "Shader", "name": "Unlit/Color"},
                       {"type": "Mesh", "name": "Quad", "fields": {"m_Vertices": [[0,0,0],[0,0,1],[1,0,1],[1,0,0]],
                                                                   "m_Triangles": [0,1,2,0,2,3]}}]})",
        "Fx/Red.json", "Fx/Red");
    auto* m = dynamic_cast<Material*>(assets[0].get());
    ASSERT_TRUE(m);
    // The material gives no name of its own and takes Red from the document it is in.
    EXPECT_EQ(m->GetName(), "Red");
    ASSERT_TRUE(m->shader());
    EXPECT_EQ(m->shader(), assets[1].get());
    EXPECT_EQ(m->shader()->GetName(), "Unlit/Color");
    EXPECT_FLOAT_EQ(m->color().a, 0.5f);
    EXPECT_EQ(dynamic_cast<Mesh*>(assets[2].get())->triangles().size(), 6u);

    struct Case {
        const char* fields;
        const char* pointer;
    };
    // Three vertices allow indices 0 to 2. A bad index is named by its position in the list: 3 at
    // place 2, -1 at place 1. A wrong length is blamed on the whole list: two indices make no
    // triangle, three make no quad, and two normals do not match three vertices.
    const Case cases[] = {
        {R"({"m_Vertices": [[0,0,0],[0,0,1],[1,0,1]], "m_Triangles": [0,1,3]})", "/assets/0/fields/m_Triangles/2"},
        {R"({"m_Vertices": [[0,0,0],[0,0,1],[1,0,1]], "m_Triangles": [0,-1,2]})", "/assets/0/fields/m_Triangles/1"},
        {R"({"m_Vertices": [[0,0,0],[0,0,1],[1,0,1]], "m_Triangles": [0,1]})", "/assets/0/fields/m_Triangles"},
        {R"({"m_Vertices": [[0,0,0],[0,0,1],[1,0,1]], "m_Normals": [[0,1,0],[0,1,0]]})", "/assets/0/fields/m_Normals"},
        {R"({"m_Vertices": [[0,0,0],[0,0,1],[1,0,1]],
             "m_SubMeshes": [{"topology": "Quads", "indices": [0,1,2]}]})", "/assets/0/fields/m_SubMeshes/0/indices"},
        {R"({"m_Vertices": [[0,0,0],[0,0,1],[1,0,1]],
             "m_SubMeshes": [{"topology": "Lines", "indices": [0,4]}]})", "/assets/0/fields/m_SubMeshes/0/indices/1"},
    };
    for (const Case& c : cases) {
        try {
            // The mesh is the document's only asset, which is why every expected pointer begins
            // with /assets/0.
            AssetStore::BuildDocument(std::string(R"({"assets": [{"type": "Mesh", "fields": )") + c.fields + "}]}",
                                      "Fx/Bad.json", "Fx/Bad");
            ADD_FAILURE() << c.fields;
        } catch (const ContentError& e) {
            EXPECT_EQ(e.Pointer(), c.pointer) << e.what();
        }
    }
}

TEST_F(RenderStateTest, TrailsAndProjectorsKeepTheirSettings) {
    GameObject* go = GameObject::Create("Bullet");
    auto* trail = go->AddComponent<TrailRenderer>();
    trail->SetTime(0.25f);
    // With nothing drawn, clearing shows only as a count of the calls, read back below as 1.
    trail->Clear();
    auto* ring = go->AddComponent<Projector>();
    ring->SetOrthographicSize(3);
    // Leaving orthographic mode keeps the size set before it: the settings for both modes are held
    // side by side.
    ring->SetOrthographic(false);
    ring->SetFieldOfView(45);
    ring->SetNearClipPlane(0.01f);
    ring->SetFarClipPlane(12);
    EXPECT_FLOAT_EQ(trail->time(), 0.25f);
    EXPECT_EQ(trail->clearCount(), 1);
    EXPECT_FLOAT_EQ(ring->orthographicSize(), 3);
    EXPECT_FALSE(ring->orthographic());
    EXPECT_FLOAT_EQ(ring->fieldOfView(), 45);
    EXPECT_FLOAT_EQ(ring->nearClipPlane(), 0.01f);
    EXPECT_FLOAT_EQ(ring->farClipPlane(), 12);
}

TEST_F(RenderStateTest, ATextMeshShowsTheTextItsContentOrCodeGaveIt) {
    ASSERT_NE(TypeOf<TextMesh>(), nullptr);  // links its registration, as the game's code using it does
    SceneBuilder built;
    ContentLoader::BuildText(R"({"objects": [{"name": "Readout", "components": [{"type": "TextMesh", "fields": {
        "m_Text": "0.0 fps"}}]}]})", "text.json", built);
    ASSERT_EQ(built.Roots().size(), 1u);
    auto* mesh = built.Roots()[0]->GetComponent<TextMesh>();
    ASSERT_TRUE(mesh);
    EXPECT_EQ(mesh->text(), "0.0 fps");
    // Text set from code replaces what the content gave.
    mesh->SetText("59.9 fps");
    EXPECT_EQ(mesh->text(), "59.9 fps");
}

TEST_F(RenderStateTest, OutlinesKeepTheirColourAndTheEffectIsSwitchedByItsEnabledFlag) {
    SceneBuilder scene;
    // For OutlineEffect, enabled stands beside type and not inside fields: it is the component's
    // own switch, the one SetEnabled changes below.
    ContentLoader::BuildText(R"({"objects": [
        {"name": "Robot", "components": [{"type": "Outline", "fields": {"colorIndex": 2}}]},
        {"name": "Main Camera", "components": [{"type": "OutlineEffect", "enabled": false}]}]})",
                             "outline.json", scene);
    ASSERT_EQ(scene.Roots().size(), 2u);
    auto* outline = scene.Roots()[0]->GetComponent<Outline>();
    auto* effect = scene.Roots()[1]->GetComponent<OutlineEffect>();
    ASSERT_TRUE(outline);
    ASSERT_TRUE(effect);
    EXPECT_EQ(outline->colorIndex, 2);
    // A fresh Outline has index 0, so the 2 above was read from the content.
    EXPECT_EQ(Outline().colorIndex, 0);
    EXPECT_FALSE(effect->enabled());
    effect->SetEnabled(true);
    EXPECT_TRUE(effect->enabled());
}

}  // namespace
