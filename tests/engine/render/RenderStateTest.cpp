// State-only render components and assets: particle systems, skinned mesh
// bones, materials and meshes read from documents.

#include <gtest/gtest.h>

#include "engine/content/ContentError.h"
#include "engine/content/assets/AssetStore.h"
#include "engine/core/app/Application.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/object/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Projector.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/TrailRenderer.h"

using namespace engine;

namespace {

class RenderStateTest : public ::testing::Test {
protected:
    Application app;
};

TEST_F(RenderStateTest, AParticleSystemPlaysStopsEmittingAndClearsWithItsChildren) {
    GameObject* root = GameObject::Create("Burst");
    root->SetActive(false);
    auto* ps = root->AddComponent<ParticleSystem>();
    GameObject* child = GameObject::Create("Sparks", root->transform());
    auto* sparks = child->AddComponent<ParticleSystem>();
    sparks->m_PlayOnAwake = false;
    root->SetActive(true);
    EXPECT_TRUE(ps->isPlaying());  // play on awake
    EXPECT_FALSE(sparks->isPlaying());
    ps->Play();
    EXPECT_TRUE(sparks->isEmitting());
    ps->Emit(4);
    sparks->Emit(2);
    ps->Stop();
    EXPECT_FALSE(ps->isPlaying());
    EXPECT_FALSE(sparks->isEmitting());
    EXPECT_TRUE(ps->IsEffectAlive());  // its particles are still out
    EXPECT_EQ(ps->particleCount(), 4);
    ps->Clear(false);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_EQ(sparks->particleCount(), 2);
    ps->Stop(true, ParticleSystemStopBehavior::StopEmittingAndClear);
    EXPECT_FALSE(sparks->IsEffectAlive());
}

TEST_F(RenderStateTest, ASkinnedMeshKeepsItsBonesAndADestroyedBoneReadsAsNull) {
    GameObject* body = GameObject::Create("Body");
    GameObject* hip = GameObject::Create("Hip", body->transform());
    GameObject* hand = GameObject::Create("Hand", hip->transform());
    auto* skin = body->AddComponent<SkinnedMeshRenderer>();
    skin->SetRootBone(hip->transform());
    skin->SetBones({hip->transform(), hand->transform()});
    skin->SetShadowCastingMode(ShadowCastingMode::Off);
    Object::DestroyImmediate(hand);
    EXPECT_EQ(skin->bones(), (std::vector<Transform*>{hip->transform(), nullptr}));
    EXPECT_EQ(skin->rootBone(), hip->transform());
    EXPECT_EQ(skin->shadowCastingMode(), ShadowCastingMode::Off);
}

TEST_F(RenderStateTest, MaterialsAndMeshesReadFromDocumentsAndBadIndicesNameTheirPlace) {
    auto assets = AssetStore::BuildDocument(
        R"({"assets": [{"type": "Material", "fields": {"m_Shader": {"resource": "Fx/Red", "name": "Unlit/Color"},
                                                      "m_Color": [1, 0, 0, 0.5]}},
                       {"type": "Shader", "name": "Unlit/Color"},
                       {"type": "Mesh", "name": "Quad", "fields": {"m_Vertices": [[0,0,0],[0,0,1],[1,0,1],[1,0,0]],
                                                                   "m_Triangles": [0,1,2,0,2,3]}}]})",
        "Fx/Red.json", "Fx/Red");
    auto* m = dynamic_cast<Material*>(assets[0].get());
    ASSERT_TRUE(m);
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
    const Case cases[] = {
        {R"({"m_Vertices": [[0,0,0],[0,0,1],[1,0,1]], "m_Triangles": [0,1,3]})", "/assets/0/fields/m_Triangles/2"},
        {R"({"m_Vertices": [[0,0,0],[0,0,1],[1,0,1]], "m_Triangles": [0,-1,2]})", "/assets/0/fields/m_Triangles/1"},
        {R"({"m_Vertices": [[0,0,0],[0,0,1],[1,0,1]], "m_Triangles": [0,1]})", "/assets/0/fields/m_Triangles"},
    };
    for (const Case& c : cases) {
        try {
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
    trail->Clear();
    auto* ring = go->AddComponent<Projector>();
    ring->SetOrthographicSize(3);
    EXPECT_FLOAT_EQ(trail->time(), 0.25f);
    EXPECT_EQ(trail->clearCount(), 1);
    EXPECT_FLOAT_EQ(ring->orthographicSize(), 3);
}

}  // namespace
