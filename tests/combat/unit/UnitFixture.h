#pragma once
// Unit test pieces: a fresh Application with the project's layers and a
// floor, stats whose attributes a test sets, a controller that records what
// the unit tells it, and builders for units, models, skills and events.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "combat/actions/UnitActions.h"
#include "combat/controller/UnitControllerBase.h"
#include "combat/data/IAttackedStatic.h"
#include "combat/stats/UnitAttribCPN.h"
#include "combat/unit/Unit.h"
#include "engine/anim/Animation.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimationModule.h"
#include "engine/core/app/Application.h"
#include "engine/core/app/Log.h"
#include "engine/core/object/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "profile/defs/CharInfo.h"

namespace unittest {

// Stats with fixed base attributes and a definition a test gives.
class TestStats : public UnitAttribCPN {
    BD_REFLECT_OBJECT(TestStats)
public:
    engine::Ref<CharInfo> info;  // the definition
    UnitAttrib base;             // base attributes
    std::vector<const ILearnSkill*> usableSkills() override { return {}; }
    void recalcBaseAttrib() override {
        baseAttrib.copyValues(base);
        baseAttribUpToDate = true;
    }
    CharInfo* getCharInfo() const override { return info.Get(); }
};

// A controller that records the unit's calls to it.
class TestController : public UnitControllerBase {
    BD_REFLECT_OBJECT(TestController)
public:
    std::vector<std::string> calls;  // "cameraVibrate", "warn:<source>:<nearest>", "lost", ...
    int updates = 0;                 // physics steps seen
    void onStart() override { calls.push_back("onStart"); }
    void onUpdate() override { ++updates; }
    void onTargetLost(IAttacked*) override { calls.push_back("lost"); }
    void warnDamageLine(IAttacker* src, const engine::Vector3&, const engine::Vector3&, float, bool nearest) override {
        calls.push_back(std::string("warn:") + (nearest ? "nearest" : "other") + ":" + src->gameObject()->GetName());
    }
    void cameraVibrate() override { calls.push_back("cameraVibrate"); }
    void cameraZoomIn() override { calls.push_back("cameraZoomIn"); }
    void cameraZoomReturn() override { calls.push_back("cameraZoomReturn"); }
};

// A holder of a unit as target, counting the lost notices.
class TestReferer : public engine::Component, public IAttackedReferer {
    BD_REFLECT_OBJECT(TestReferer)
public:
    int lost = 0;
    engine::GameObject* gameObject() const override { return Component::gameObject(); }
    engine::Transform* transform() const override { return Component::transform(); }
    void replaceTarget(IAttacked*, IAttacked*) override {}
    void onTargetLost(IAttacked*) override { ++lost; }
};

struct UnitSpec {
    std::string name = "Unit";
    int side = 1;
    engine::Vector3 at{0, 0, 0};
    float yaw = 0;             // heading in degrees
    bool player = false;       // tag "Player" and layer "UnitsPlayer"
    int hp = 1000;             // hpMax
    int atk = 100;             // phyAtk
    int def = 0;               // phyDef
    CharInfo* info = nullptr;  // the definition (the fixture's default when none)
};

class UnitFixture : public ::testing::Test {
protected:
    UnitFixture();
    ~UnitFixture() override;
    // A fresh world as the constructor makes it (for tables of cases).
    void Rebuild();

    // A definition with the given body, a model with the standard clips.
    CharInfo* MakeCharInfo(const std::string& name, float radius = 0.5f, float height = 2.0f);
    // A model template: an Animation with clips (name, length) and a
    // skeleton "Reference/Hips/Spine".
    engine::Animation* MakeModel(const std::string& name, const std::vector<std::pair<std::string, float>>& clips);
    // A unit built inactive and then activated, so every component sees the
    // others at creation. Starts at the next step.
    Unit* MakeUnit(const UnitSpec& spec);
    // A skill template with its events and `levels` empty levels.
    SkillInfo* MakeSkill(const std::string& name, std::vector<SkillEvent> events, int levels = 1,
                         const std::string& anim = "Attack");
    static SkillEvent Event(float time, SkillEventEnum kind);
    // An event hitting a box of half-width 2, half-height 2 and length 4 in front.
    static SkillEvent Hit(float time, SkillEventEnum kind, DamageType type = DamageType::PHY_MELEE);
    engine::GameObject* Template(const std::string& name);

    void Steps(int n) {
        for (int i = 0; i < n; ++i) engine::Application::StepFrame(0.02);
    }
    static TestStats* StatsOf(Unit* u) { return static_cast<TestStats*>(u->stats()); }
    static TestController* ControllerOf(Unit* u) { return static_cast<TestController*>(u->unitControllerComponent.Get()); }

    std::unique_ptr<engine::Application> m_App;
    engine::GameObject* m_Templates = nullptr;  // inactive root of templates and definitions
    CharInfo* m_DefaultInfo = nullptr;          // the definition units get by default
};

}  // namespace unittest
