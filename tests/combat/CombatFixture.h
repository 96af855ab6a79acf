#pragma once
// A fresh engine for combat tests, with small stand-ins for the parts of a
// battle a test does not exercise: an attack target that records what it
// suffers (a sphere collider, enemy stats from a small NPC definition) and
// an attacker that records the damage and kills it is told of.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "combat/data/IAttacked.h"
#include "combat/data/IAttackedStatic.h"
#include "combat/stats/NPCAttribCPN.h"
#include "engine/core/app/Application.h"
#include "engine/core/object/Component.h"
#include "engine/core/object/GameObject.h"
#include "engine/physics/SphereCollider.h"
#include "profile/defs/NPCInfo.h"

namespace combat_test {

inline constexpr int kTargetLayer = 9;  // the layer the stand-in targets stand on

// Two sides are hostile when they differ and are not the pair 0 and 1.
inline bool Hostile(int a, int b) { return a != b && (a ^ b) != 1; }

class TestTarget : public engine::Component, public IAttacked {
    BD_REFLECT_OBJECT(TestTarget)
public:
    struct Hit {
        int32_t sourceId;       // instance id of the source, 0 without one
        DamageResult result;    // what the stats answered
        bool hadHitData;        // a reaction was chosen
    };

    int32_t sideId = 2;                       // side of the target
    float radius = 0.5f;                      // body radius for area tests
    float height = 2.0f;                      // body height for area tests
    std::vector<Hit> hits;                    // onSufferDamage calls, in order
    std::vector<engine::Vector3> impacts;     // addImpact calls
    int heals = 0;                            // receiveHeal calls
    std::vector<IAttacker*> targetBy;
    std::vector<IAttackedReferer*> referers;

    NPCAttribCPN* stats() const { return gameObject()->GetComponent<NPCAttribCPN>(); }

    engine::GameObject* gameObject() const override { return Component::gameObject(); }
    engine::Transform* transform() const override { return Component::transform(); }
    IUnitAttribCPN* UnitAttribComponent() const override { return stats(); }
    bool Targetable() const override { return true; }
    bool IsGuestTarget() const override { return false; }
    int32_t GetInstanceID() const override { return Component::GetInstanceID(); }
    bool isPlayer() const override { return false; }
    std::vector<IAttacker*>& TargetByList() override { return targetBy; }
    std::vector<IAttackedReferer*>& RefererList() override { return referers; }
    bool isTargetType(IAttacker* source, int32_t sourceSideId, SkillTargetEnum targetType) override {
        (void)source;
        const int bits = static_cast<int>(targetType);
        if (Hostile(sourceSideId, sideId)) return (bits & static_cast<int>(SkillTargetEnum::HOSTILE)) != 0;
        return (bits & static_cast<int>(SkillTargetEnum::TEAM)) != 0;
    }
    bool canSufferDamage(IAttacker*, int32_t) override { return true; }
    bool execBeforeHitEvent(IAttacker*) override { return false; }
    bool inUnitSearchArea(engine::Transform* searcher, const engine::Vector3& localDelta, float r, float h,
                          const engine::Vector3& dim, const engine::Vector3& angles) override {
        return IAttackedStatic::isCapsuleInUnitSearchArea(radius, height, searcher, localDelta, r, h, dim, angles);
    }
    engine::Vector3 ClosestPointOnBounds(const engine::Vector3& p) override {
        auto* c = Component::gameObject()->GetComponentInChildren<engine::Collider>();
        return c ? c->ClosestPointOnBounds(p) : Component::transform()->position();
    }
    void receiveHeal(IAttacker*, SkillInfo*, int32_t, const SkillEvent*) override { ++heals; }
    void onSufferDamage(IAttacker* source, DamageResult result, const AttackHitData* data, SkillInfo*, int32_t,
                        const SkillEvent*) override {
        hits.push_back({source ? source->GetInstanceID() : 0, result, data != nullptr});
    }
    void addImpact(const engine::Vector3& v) override { impacts.push_back(v); }

    void OnCreated() override { IAttackedStatic::registerLivingTarget(this, Component::gameObject()->layer()); }
    void OnDestroyed() override { IAttackedStatic::unregisterLivingTarget(this); }

    int totalDamage() const {
        int sum = 0;
        for (const Hit& h : hits) sum += h.result.amount();
        return sum;
    }
};

class TestAttacker : public engine::Component, public IAttacker {
    BD_REFLECT_OBJECT(TestAttacker)
public:
    int32_t sideId = 1;
    std::vector<int32_t> damages;  // onMakeDamage amounts
    int kills = 0;                 // onKill calls
    IAttacked* target = nullptr;

    NPCAttribCPN* stats() const { return gameObject()->GetComponent<NPCAttribCPN>(); }

    engine::GameObject* gameObject() const override { return Component::gameObject(); }
    engine::Transform* transform() const override { return Component::transform(); }
    void replaceTarget(IAttacked*, IAttacked* n) override { target = n; }
    void onTargetLost(IAttacked*) override { target = nullptr; }
    IUnitAttribCPN* UnitAttribComponent() const override { return stats(); }
    int32_t GetInstanceID() const override { return Component::GetInstanceID(); }
    bool isPlayer() const override { return sideId == 1; }
    bool IsGuestTarget() const override { return false; }
    int32_t SideId() const override { return sideId; }
    void setTarget(IAttacked* t) override { target = t; }
    IAttacked* getTarget() const override { return target; }
    void onMakeDamage(IAttacked*, int32_t damage) override { damages.push_back(damage); }
    void onKill(IAttacked*) override { ++kills; }
};

// Enemy stats that answer every attack with a set result, so a test can
// show what an attacker does with each kind of answer.
class AnsweringStats : public NPCAttribCPN {
    BD_REFLECT_OBJECT(AnsweringStats)
public:
    DamageResult answer;  // what every attack gets back
    DamageResult sufferAttackDamage(IAttacker*, DamageType, const UnitBattleAttrib*, int32_t, int32_t, int32_t,
                                    int32_t, int32_t) override {
        return answer;
    }
};

class CombatFixture : public ::testing::Test {
protected:
    void SetUp() override { m_App = std::make_unique<engine::Application>(); }
    void TearDown() override { m_App.reset(); }

    // An NPC definition with the given attributes.
    NPCInfo* Npc(int hpMax, int phyAtk = 0, int phyDef = 0, int mpMax = 100) {
        auto* info = engine::GameObject::Create("NpcInfo")->AddComponent<NPCInfo>();
        info->initUnitAttrib.hpMax = hpMax;
        info->initUnitAttrib.mpMax = mpMax;
        info->initUnitAttrib.phyAtk = phyAtk;
        info->initUnitAttrib.phyDef = phyDef;
        return info;
    }
    // Started enemy stats on an object of their own.
    NPCAttribCPN* Stats(NPCInfo* info, engine::GameObject* go = nullptr) {
        if (!go) go = engine::GameObject::Create("Stats");
        auto* stats = go->AddComponent<NPCAttribCPN>();
        stats->npcInfo = info;
        stats->onStart();
        return stats;
    }
    // A target with a sphere collider of the radius at a position.
    TestTarget* Target(const engine::Vector3& pos, int hpMax = 1000, int sideId = 2, float radius = 0.5f) {
        engine::GameObject* go = engine::GameObject::Create("Target");
        go->SetLayer(kTargetLayer);
        go->transform()->SetPosition(pos);
        auto* sphere = go->AddComponent<engine::SphereCollider>();
        sphere->SetRadius(radius);
        Stats(Npc(hpMax), go);
        auto* t = go->AddComponent<TestTarget>();
        t->sideId = sideId;
        t->radius = radius;
        return t;
    }
    // A target like Target's whose stats answer every attack with `answer`.
    TestTarget* AnsweringTarget(const engine::Vector3& pos, DamageResult answer) {
        engine::GameObject* go = engine::GameObject::Create("Target");
        go->SetLayer(kTargetLayer);
        go->transform()->SetPosition(pos);
        go->AddComponent<engine::SphereCollider>()->SetRadius(0.5f);
        auto* stats = go->AddComponent<AnsweringStats>();
        stats->npcInfo = Npc(1000);
        stats->onStart();
        stats->answer = answer;
        return go->AddComponent<TestTarget>();
    }
    TestAttacker* Attacker(int phyAtk = 100, int sideId = 1) {
        engine::GameObject* go = engine::GameObject::Create("Attacker");
        Stats(Npc(1000, phyAtk), go);
        auto* a = go->AddComponent<TestAttacker>();
        a->sideId = sideId;
        return a;
    }
    static void Step(int frames, double seconds = 0.02) {
        for (int i = 0; i < frames; ++i) engine::Application::StepFrame(seconds);
    }

    std::unique_ptr<engine::Application> m_App;
};

}  // namespace combat_test
