// Arena foot dust: one spawned particle per kind of area touched, matched
// by template, position kind and height, emitting only while walking and
// touched within two physics steps, retired after its retain time.

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/app/Application.h"
#include "engine/core/object/GameObject.h"
#include "engine/render/ParticleSystem.h"
#include "fx/arena/ZestrunFootDust.h"

namespace {

using Zestrun::FootDustArea;
using Zestrun::FootDustPosEnum;
using Zestrun::UnitFootDust;

// Drives UnitFootDust without real collisions: each test calls the contact handler by hand and
// then steps the application, so it decides exactly how old the last contact is.
class ArenaDust : public ::testing::Test {
protected:
    // The application is made before any game object. The robot stands at y = 2, away from the
    // area heights used below, so a copy placed at the robot's height would be noticed.
    void SetUp() override {
        app = std::make_unique<engine::Application>();
        dust = engine::GameObject::Create("Robot")->AddComponent<UnitFootDust>();
        dust->transform()->SetPosition({1, 2, 3});
        sand = Template("Sand");
        rock = Template("Rock");
    }
    // A particle system with a child system, kept inactive like a template in a scene. A spawned
    // copy therefore has to be activated, which Emits checks.
    static engine::Transform* Template(const std::string& name) {
        engine::GameObject* go = engine::GameObject::Create(name);
        go->AddComponent<engine::ParticleSystem>();
        engine::GameObject::Create("Puff", go->transform())->AddComponent<engine::ParticleSystem>();
        go->SetActive(false);
        return go->transform();
    }
    // Makes a new area object on each call, so two hits can share a particle only through matching
    // template, position kind and height, not through being the same area.
    static FootDustArea* Area(engine::Transform* tmpl, float y, FootDustPosEnum pos = FootDustPosEnum::AREA_Y) {
        auto* a = engine::GameObject::Create("Area")->AddComponent<FootDustArea>();
        a->transform()->SetPosition({0, y, 0});
        a->particleTemplate = tmpl;
        a->dustPosType = pos;
        return a;
    }
    // Each step is 0.02 s, so ten steps make up the 0.2 s retain time.
    static void Steps(int n) {
        for (int i = 0; i < n; ++i) engine::Application::StepFrame(0.02);
    }
    static bool Emits(const UnitFootDust::SpawnedParticle& p) {
        engine::GameObject* go = p.particleInstance()->gameObject();
        EXPECT_TRUE(go->activeInHierarchy()) << "the copy of a template kept inactive is active";
        return go->GetComponentInChildren<engine::ParticleSystem>()->emission.enabled;
    }
    std::unique_ptr<engine::Application> app;
    UnitFootDust* dust = nullptr;
    engine::Transform* sand = nullptr;
    engine::Transform* rock = nullptr;
};

TEST_F(ArenaDust, AreasOfOneKindShareASpawnedParticleWithinAHundredthOfTheirHeight) {
    // The second area is compared with a first one at height 0 that uses sand and AREA_Y. A gap of
    // 0.005 shares the particle and 0.02 does not; the last two rows keep the height equal and
    // change only the position kind or the template.
    struct Case {
        float secondHeight;
        FootDustPosEnum secondPos;
        bool sameTemplate;
        size_t spawned;
    } cases[] = {
        {0.005f, FootDustPosEnum::AREA_Y, true, 1},
        {0.02f, FootDustPosEnum::AREA_Y, true, 2},
        {0.0f, FootDustPosEnum::FOOT, true, 2},
        {0.0f, FootDustPosEnum::AREA_Y, false, 2},
    };
    for (const Case& c : cases) {
        // The copies are destroyed through the list's entries, so this must come before the clear;
        // each case then starts with no particles.
        for (auto& p : dust->particleList) engine::Object::Destroy(p.particleInstance()->gameObject());
        dust->particleList.clear();
        dust->onHitFootDustArea(*Area(sand, 0));
        dust->onHitFootDustArea(*Area(c.sameTemplate ? sand : rock, c.secondHeight, c.secondPos));
        EXPECT_EQ(dust->particleList.size(), c.spawned) << c.secondHeight;
    }
    const UnitFootDust::SpawnedParticle& first = dust->particleList.front();
    EXPECT_EQ(first.particleInstance()->parent(), dust->transform());
    EXPECT_EQ(first.particleInstance()->position(), engine::Vector3(1, 0, 3)) << "at the area's height";
}

TEST_F(ArenaDust, WalkingEmitsUntilTwoStepsWithoutContactAndStandingKeepsItUntilTheRetainTime) {
    FootDustArea* area = Area(sand, 0.5f);
    dust->SetIsWalking(true);
    dust->onHitFootDustArea(*area);
    ASSERT_EQ(dust->particleList.size(), 1u);
    EXPECT_TRUE(Emits(dust->particleList.front()));
    // Contact is renewed after every step, so it never gets old enough to stop the emission.
    for (int i = 0; i < 5; ++i) {
        Steps(1);
        dust->onHitFootDustArea(*area);
    }
    EXPECT_TRUE(Emits(dust->particleList.front()));
    Steps(3);
    EXPECT_FALSE(Emits(dust->particleList.front())) << "no contact for more than two steps";

    // Standing on the area: kept without emission until 0.2 s after the last contact.
    dust->SetIsWalking(false);
    dust->onHitFootDustArea(*area);
    // Taken while the entry still exists, so that the copy's destruction can be checked after the
    // list has dropped it.
    engine::Ref<engine::Transform> instance = dust->particleList.front().particleInstance();
    dust->transform()->SetPosition({4, 9, 4});
    Steps(5);
    EXPECT_EQ(instance->position(), engine::Vector3(4, 0.5f, 4)) << "follows the robot at the area's height";
    EXPECT_FALSE(Emits(dust->particleList.front()));
    EXPECT_EQ(dust->particleList.size(), 1u);
    // Eleven steps since the last contact, 0.22 s, are past the retain time; the five before were
    // only 0.1 s.
    Steps(6);
    EXPECT_TRUE(dust->particleList.empty());
    EXPECT_FALSE(instance);
    EXPECT_FALSE(dust->enabled()) << "nothing left: disabled";

    // A contact wakes it; an area without a template is ignored.
    dust->onHitFootDustArea(*Area(nullptr, 0));
    EXPECT_TRUE(dust->particleList.empty());
    dust->onHitFootDustArea(*area);
    EXPECT_TRUE(dust->enabled());
}

}  // namespace
