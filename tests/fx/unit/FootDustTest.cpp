// Campaign foot dust: a robot's controller touching dust floors, the
// emitter it keeps under itself, the sustain count in physics steps, the
// hand-over between areas of one template and the switch to another.

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/app/Application.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/object/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/render/ParticleSystem.h"
#include "fx/unit/UnitFootDust.h"

namespace {

using engine::GameObject;
using engine::ParticleSystem;
using engine::Vector3;

// Drives UnitFootDust in two ways: by real contacts, pressing a CharacterController onto box
// floors, and by calling onHitFootDustArea directly, which makes the robot's position irrelevant.
// Time moves through Step, and a physics step takes one off curSustainCount while the component
// runs, so the tests count steps rather than seconds. The counts that matter are 30 for a new
// emitter, 6 for a refreshed one, 3 for a hand-over within one template and 0 for a change of
// template. The fixture's two templates differ only in name.
constexpr int kFloorLayer = 8;

class FootDust : public ::testing::Test {
protected:
    // The application has to exist before the first Create. At a height of 1.08 the robot stands
    // close enough to a floor topped at 0 for the 0.05 push in Step to touch it.
    void SetUp() override {
        app = std::make_unique<engine::Application>();
        sand = Template("Sand");
        grass = Template("Grass");
        GameObject* robot = GameObject::Create("Robot");
        robot->transform()->SetPosition({0, 1.08f, 0});
        walker = robot->AddComponent<engine::CharacterController>();
        dust = robot->AddComponent<UnitFootDust>();
        // The mask has one bit per layer: 1 << 8 is 256, so a floor on layer 0 (bit 1) does not
        // match.
        dust->floorLayerMask = 1 << kFloorLayer;
    }
    // A dust template: a stopped system with a child system, living 0.4 s.
    static ParticleSystem* Template(const std::string& name) {
        // The settings are made while the template is still active; SetActive(false) comes last.
        // Copies therefore start from an inactive object and the component has to activate them
        // itself. The constant 0.4 s lifetime sets how long a replaced emitter must linger.
        auto* ps = GameObject::Create(name)->AddComponent<ParticleSystem>();
        ps->m_PlayOnAwake = false;
        ps->m_StartLifetime = {engine::ParticleSystemCurveMode::Constant, 0.4f, 0.4f, 0.4f};
        GameObject::Create("Puff", ps->transform())->AddComponent<ParticleSystem>()->m_PlayOnAwake = false;
        ps->gameObject()->SetActive(false);
        return ps;
    }
    // A floor 4 m wide along x whose top is at `top`, its object (the area's height) at its centre.
    FootDustArea* Floor(const std::string& name, float x, float top, ParticleSystem* tmpl,
                        FootDustPosEnum pos = FootDustPosEnum::FOOT, int layer = kFloorLayer) {
        GameObject* go = GameObject::Create(name);
        go->SetLayer(layer);
        // The box is 1 m high and centred on its object, so the object lies half a metre under the
        // surface: a top of 0.3 puts it at -0.2.
        go->transform()->SetPosition({x, top - 0.5f, 0});
        go->AddComponent<engine::BoxCollider>()->SetSize({4, 1, 4});
        auto* area = go->AddComponent<FootDustArea>();
        area->particleTemplate = tmpl;
        area->dustPosType = pos;
        return area;
    }
    // One physics step, the robot pressing on the floor (a contact) when asked.
    void Step(bool touch, float dx = 0) {
        // The move comes before the frame, so the contact sets the count first and the same step
        // then takes one off. Without a move no contact is reported and the count just runs down.
        if (touch) walker->Move({dx, -0.05f, 0});
        engine::Application::StepFrame(0.02);
    }
    bool Emitting() const {
        // The reference is empty before the first contact, so a missing emitter counts as not
        // emitting.
        ParticleSystem* ps = dust->curParticleEmitter.Get();
        return ps && ps->isEmitting();
    }
    std::unique_ptr<engine::Application> app;
    ParticleSystem* sand = nullptr;
    ParticleSystem* grass = nullptr;
    engine::CharacterController* walker = nullptr;
    UnitFootDust* dust = nullptr;
};

TEST_F(FootDust, ContactsKeepTheEmitterGoingAndItStopsSixStepsAfterTheLast) {
    Floor("SandFloor", 0, 0, sand);
    dust->SetIsWalking(true);
    EXPECT_FALSE(dust->curParticleEmitter) << "no emitter before a contact";
    Step(true);
    ParticleSystem* emitter = dust->curParticleEmitter.Get();
    ASSERT_NE(emitter, nullptr);
    EXPECT_EQ(emitter->transform()->parent(), dust->transform());
    EXPECT_TRUE(emitter->gameObject()->activeInHierarchy()) << "the copy of a template kept inactive is active";
    EXPECT_EQ(dust->particleEmitterComponents.size(), 2u) << "the system and the one below it";
    EXPECT_TRUE(dust->particleEmitterComponents[1]->isPlaying());
    // Forty steps outlast the initial 30. The first contact's step left 29, 24 more bring it to 5,
    // and from there each contact lifts it to 6 and its step takes it back to 5.
    for (int i = 0; i < 40; ++i) Step(true);
    EXPECT_TRUE(Emitting());
    // Each contact holds the count at 6 once it fell there; its own step takes one.
    EXPECT_EQ(dust->curSustainCount, 5);
    // From 5, four steps without contact leave 1 and the dust still runs; the fifth reaches 0,
    // which stops the emitter and disables the component.
    for (int i = 0; i < 4; ++i) Step(false);
    EXPECT_TRUE(Emitting());
    Step(false);
    EXPECT_FALSE(Emitting()) << "within 6 steps of the last contact";
    EXPECT_FALSE(dust->enabled());
    EXPECT_EQ(dust->curParticleEmitter.Get(), emitter) << "the emitter stays under the robot";

    // A contact wakes the disabled component.
    Step(true);
    EXPECT_TRUE(Emitting());
    EXPECT_TRUE(dust->enabled());
}

TEST_F(FootDust, ANewEmitterSustainsThirtyStepsAndAFlooryOneSitsAtTheAreaHeight) {
    FootDustArea* area = Floor("Ledge", 0, 0, sand, FootDustPosEnum::FLOORY);
    dust->SetIsWalking(true);
    Step(true);
    ParticleSystem* emitter = dust->curParticleEmitter.Get();
    ASSERT_NE(emitter, nullptr);
    EXPECT_FLOAT_EQ(emitter->transform()->position().y, area->FloorY()) << "from its first frame";
    // The contact's own step left 29, so 28 more leave 1 and the next one ends it: 1 + 28 + 1 =
    // 30.
    for (int i = 0; i < 28; ++i) Step(false);
    EXPECT_TRUE(Emitting());
    Step(false);
    EXPECT_FALSE(Emitting()) << "30 steps after it was made (the contact's own step included)";
}

TEST_F(FootDust, AnotherTemplateTakesOverOnlyOnceTheCountReachedZero) {
    FootDustArea* sandArea = Floor("SandFloor", 0, 0, sand);
    FootDustArea* grassArea = Floor("GrassFloor", 4, 0, grass);
    dust->SetIsWalking(true);
    dust->onHitFootDustArea(*sandArea);
    // Held as a Ref because the object is destroyed later in the test: the Ref then turns empty,
    // where a plain pointer would dangle.
    engine::Ref<ParticleSystem> first = dust->curParticleEmitter;
    dust->onHitFootDustArea(*grassArea);
    EXPECT_EQ(dust->curParticleEmitter, first) << "the old emitter still sustains";
    while (dust->curSustainCount > 0) Step(false);
    // The refused hit was not remembered, so the grass has to be touched again once the count is
    // 0.
    dust->onHitFootDustArea(*grassArea);
    EXPECT_EQ(dust->curParticleEmitterTemplate.Get(), grass);
    EXPECT_EQ(dust->curFootDustArea.Get(), grassArea);
    EXPECT_NE(dust->curParticleEmitter, first);
    EXPECT_EQ(dust->curSustainCount, 30);
    ASSERT_TRUE(first) << "the old one goes after its longest lifetime";
    EXPECT_FALSE(first->isEmitting());
    // These steps also run the new emitter's count from 30 down to 6, so the grass emitter is
    // still alive when the old one has gone.
    for (int i = 0; i < 24; ++i) Step(false);  // 0.48 s > 0.4 + 0.05
    EXPECT_FALSE(first);

    // Standing still, no switch happens even at a count of 0.
    while (dust->curSustainCount > 0) Step(false);
    // Walking is switched off with the count already at 0, so the standing robot is the one thing
    // that can hold back the change to sand.
    dust->SetIsWalking(false);
    dust->onHitFootDustArea(*sandArea);
    EXPECT_EQ(dust->curParticleEmitterTemplate.Get(), grass);
}

TEST_F(FootDust, AnAreaOfTheSameTemplateIsHandedOverAtACountOfThreeOrLess) {
    FootDustArea* a = Floor("A", 0, 0, sand);
    FootDustArea* b = Floor("B", 4, 0.3f, sand, FootDustPosEnum::FLOORY);
    dust->SetIsWalking(true);
    dust->onHitFootDustArea(*a);
    ParticleSystem* emitter = dust->curParticleEmitter.Get();
    dust->onHitFootDustArea(*b);
    EXPECT_EQ(dust->curFootDustArea.Get(), a) << "count 30: the first area stays";
    while (dust->curSustainCount > 4) Step(false);
    dust->onHitFootDustArea(*b);
    EXPECT_EQ(dust->curFootDustArea.Get(), a) << "count 4";
    Step(false);
    dust->onHitFootDustArea(*b);
    EXPECT_EQ(dust->curFootDustArea.Get(), b) << "count 3";
    EXPECT_EQ(dust->curParticleEmitter.Get(), emitter) << "the same emitter moves over";
    EXPECT_FLOAT_EQ(emitter->transform()->position().y, b->FloorY());
    // A hand-over refreshes to 6, not to 30, because no new emitter was made.
    EXPECT_EQ(dust->curSustainCount, 6);
}

TEST_F(FootDust, OtherLayersAreasWithoutATemplateAndStandingStillRaiseNoDust) {
    Floor("Road", 0, 0, sand, FootDustPosEnum::FOOT, 0);
    dust->SetIsWalking(true);
    // A real contact is needed here, since the floor's layer is what is being tested; the areas
    // below are handed over directly and may lie out of reach.
    Step(true);
    EXPECT_FALSE(dust->curParticleEmitter) << "not a floor layer";
    FootDustArea* bare = Floor("Bare", 8, 0, nullptr);
    dust->onHitFootDustArea(*bare);
    EXPECT_FALSE(dust->curParticleEmitter);
    // An area without a template is not even remembered as the current one.
    EXPECT_EQ(dust->curFootDustArea.Get(), nullptr);

    FootDustArea* sandArea = Floor("SandFloor", 16, 0, sand);
    dust->onHitFootDustArea(*sandArea);
    ASSERT_TRUE(Emitting());
    // Stopping the walk ends the dust at once, although the count was still at its initial 30.
    dust->SetIsWalking(false);
    EXPECT_FALSE(Emitting());
    EXPECT_FALSE(dust->enabled());
    dust->onHitFootDustArea(*sandArea);  // a contact while standing refreshes without emitting
    EXPECT_FALSE(Emitting());
    EXPECT_FALSE(dust->enabled());
}

}  // namespace
