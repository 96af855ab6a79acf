// Skill actions: ending at the last event, cancelling, the AI's wind-up
// that releases its attack from the buffer, being hit again, and attached
// bullets going back to the pool.
#include "UnitFixture.h"

#include "combat/bullets/Bullet.h"
#include "engine/core/scene/SceneManager.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace unittest {
namespace {

class SkillActionsTest : public UnitFixture {
protected:
    void SetUp() override {
        unit = MakeUnit({.name = "U", .side = 2});
        Steps(2);
    }
    SkillEvent Mark(float time, const std::string& marker) {
        SkillEvent e = Event(time, SkillEventEnum::FIRE_PARTICLE);
        e.paraPrefab = Template(marker)->transform();
        return e;
    }
    static int CountRoots(const std::string& prefix) {
        int n = 0;
        for (engine::GameObject* go : engine::SceneManager::GetActiveScene().GetRootGameObjects())
            if (go->GetName().rfind(prefix, 0) == 0) ++n;
        return n;
    }
    Unit* unit = nullptr;
};

TEST_F(SkillActionsTest, EndingAtTheLastEventRunsTheDueEventsInItsEnd) {
    SkillInfo* skill = MakeSkill("Quick", {Mark(0, "MA"), Mark(0.1f, "MB")});  // "Attack" lasts 0.6 s
    skill->endAfterLastEventTime = true;
    unit->setPendingAction(ActionEnum::MELEE_ATTACK, skill, 0, 0, 1);
    Steps(1);
    int steps = 1;
    while (unit->curAction->actionEnum == ActionEnum::MELEE_ATTACK && steps < 50) {
        Steps(1);
        ++steps;
    }
    EXPECT_LE(steps, 7);  // about 0.1 s, mid-animation
    EXPECT_EQ(CountRoots("MB"), 1);
}

TEST_F(SkillActionsTest, ACancelledSkillRunsNoMoreEventsButClearsItsEffects) {
    SkillEvent glow = Event(0, SkillEventEnum::PARTICLE_EMIT_ON);
    glow.paraPrefab = Template("Glow")->transform();
    glow.para3 = 1;
    SkillInfo* skill = MakeSkill("Long", {glow, Mark(0.3f, "ML")});
    unit->setPendingAction(ActionEnum::MELEE_ATTACK, skill, 0, 0, 1);
    Steps(3);
    engine::Ref<engine::Transform> fx = unit->curActionParticles[0].Get();
    ASSERT_TRUE(fx);
    unit->setPendingAction(ActionEnum::IDLE);
    Steps(30);
    EXPECT_EQ(CountRoots("ML"), 0);
    EXPECT_FALSE(unit->curActionParticles[0]);
    EXPECT_FALSE(fx);  // no particle systems: gone at once, detached
}

TEST_F(SkillActionsTest, TheAIsWindUpReleasesItsAttackFacingWhereTheUnitTurned) {
    SkillEvent release = Event(0.2f, SkillEventEnum::PEND_BUFFER_ACTION);
    unit->readySkillInfo = MakeSkill("WindUp", {release, Event(0.5f, SkillEventEnum::NONE)});
    SkillInfo* attack = MakeSkill("Smash", {Event(0.1f, SkillEventEnum::NONE)});
    unit->setPendingAction(ActionEnum::SKILL_ATTACK_AI, attack, 0, -1, 1);
    Steps(2);
    ASSERT_EQ(unit->curAction->actionEnum, ActionEnum::SKILL_ATTACK_AI);
    EXPECT_EQ(unit->BufferedActionEnum(), ActionEnum::SKILL_ATTACK);
    EXPECT_EQ(unit->curAction->skill(), unit->readySkillInfo.Get());
    unit->transform()->SetRotation(engine::Quaternion::Euler(0, 90, 0));  // turned during the wind-up
    Steps(12);
    ASSERT_EQ(unit->curAction->actionEnum, ActionEnum::SKILL_ATTACK);
    EXPECT_EQ(unit->curAction->skill(), attack);
    EXPECT_NEAR(static_cast<Unit::ActionSkill*>(unit->curAction)->eulerAngleY, 90, 1e-3f);
}

TEST_F(SkillActionsTest, BeingHitAgainRestartsTheReaction) {
    AttackHitData d;
    d.beingHitAnimName = "Hitted";
    unit->setPendingAction(ActionEnum::BEING_HIT, nullptr, d);
    Steps(5);
    unit->setPendingAction(ActionEnum::BEING_HIT, nullptr, d);
    Steps(1);
    EXPECT_EQ(unit->curAction->actionEnum, ActionEnum::BEING_HIT);
    EXPECT_NEAR(unit->curActionPlayedTime, 0, 1e-6f);
}

TEST_F(SkillActionsTest, ADetachWithoutDelayHandsAnAttachedBulletBackToThePool) {
    Bullet::CacheEnable();
    engine::GameObject* orb = Template("Orb");
    orb->AddComponent<engine::Rigidbody>()->SetUseGravity(false);
    auto* ball = orb->AddComponent<engine::SphereCollider>();
    ball->SetIsTrigger(true);
    auto* tmpl = orb->AddComponent<Bullet>();
    tmpl->cacheSize = 2;
    SkillEvent attach = Event(0, SkillEventEnum::ATTACH_BULLET);
    attach.para1 = 3;
    attach.para3 = 0;
    attach.paraPrefab = orb->transform();
    SkillEvent detach = Event(0.1f, SkillEventEnum::DETACH_BULLET);
    detach.para1 = 3;
    SkillInfo* skill = MakeSkill("Orb", {attach, detach});
    skill->bulletEvents = {Hit(0, SkillEventEnum::DAMAGE_SINGLE)};
    unit->executeSkillEvent(skill, 1, 0, 0);
    engine::Transform* held = unit->curActionParticles[3].Get();
    ASSERT_NE(held, nullptr);
    EXPECT_EQ(held->parent(), unit->transform());
    EXPECT_TRUE(held->gameObject()->GetComponent<engine::Rigidbody>()->isKinematic());
    const size_t before = Bullet::CachedCount(tmpl);
    unit->executeSkillEvent(skill, 1, 0.1f, 0.1f);
    EXPECT_FALSE(unit->curActionParticles[3]);
    EXPECT_EQ(Bullet::CachedCount(tmpl), before + 1);
    Bullet::CacheDisable();
}

// A bullet the slot released is parked once and its own life end no longer
// runs: two takes give two objects and the next shot flies its whole life.
// A slot whose bullet ended and flew again for another shot lets it be.
TEST_F(SkillActionsTest, ASlotReleasesOnlyTheLaunchItHoldsAndOnlyOnce) {
    Bullet::CacheEnable();
    engine::GameObject* orb = Template("Orb");
    orb->AddComponent<engine::Rigidbody>()->SetUseGravity(false);
    orb->AddComponent<engine::SphereCollider>()->SetIsTrigger(true);
    auto* tmpl = orb->AddComponent<Bullet>();
    tmpl->cacheSize = 4;
    tmpl->lifeTime = 0.5f;
    SkillEvent attach = Event(0, SkillEventEnum::ATTACH_BULLET);
    attach.para1 = 1;
    attach.paraPrefab = orb->transform();
    SkillInfo* skill = MakeSkill("Volley", {attach});
    skill->bulletEvents = {Hit(0, SkillEventEnum::DAMAGE_SINGLE)};
    auto launch = [&](float life) {
        Bullet* b = Bullet::InstantiateFromCache(tmpl, engine::Vector3(0, 5, 0), engine::Quaternion::identity);
        b->lifeTime = life;
        b->init(nullptr, skill, 1, &skill->bulletEvents[0], {}, engine::Vector3::zero, 0);
        return b;
    };

    // Released by the slot before its life end: parked once.
    unit->executeSkillEvent(skill, 1, 0, 0);
    Bullet* held = unit->curActionParticles[1].Get()->gameObject()->GetComponent<Bullet>();
    unit->clearActionParticle(1, 0, 0, true, false);
    EXPECT_EQ(Bullet::CachedCount(tmpl), 1u);
    Steps(40);  // past the held bullet's own life end
    EXPECT_EQ(Bullet::CachedCount(tmpl), 1u);
    Bullet::DestroyToCache(held);  // already parked: nothing
    EXPECT_EQ(Bullet::CachedCount(tmpl), 1u);
    Bullet* first = launch(5);
    Bullet* second = launch(5);
    EXPECT_EQ(first, held);
    EXPECT_NE(second, first);
    Bullet::DestroyToCache(second);

    // The next shot of the released bullet flies its whole life.
    unit->executeSkillEvent(skill, 1, 0, 0);  // the slot takes `second`
    Bullet* again = unit->curActionParticles[1].Get()->gameObject()->GetComponent<Bullet>();
    unit->clearActionParticle(1, 0, 0, true, false);
    Steps(5);
    Bullet* shot = launch(5);
    ASSERT_EQ(shot, again);
    Steps(40);  // past the life end of its time in the slot
    EXPECT_TRUE(shot->gameObject()->activeSelf());
    EXPECT_FALSE(shot->inCache);

    // A slot whose bullet ended and was taken for another shot lets it fly.
    Bullet::DestroyToCache(first);
    unit->executeSkillEvent(skill, 1, 0, 0);
    Bullet* ended = unit->curActionParticles[1].Get()->gameObject()->GetComponent<Bullet>();
    Steps(30);  // its 0.5 s life ends: parked
    ASSERT_TRUE(ended->inCache);
    Bullet* inFlight = launch(5);
    ASSERT_EQ(inFlight, ended);
    unit->clearActionParticle(1, 0, 0, true, false);
    EXPECT_FALSE(inFlight->inCache);
    EXPECT_TRUE(inFlight->gameObject()->activeSelf());
    EXPECT_FALSE(unit->curActionParticles[1]);
    Bullet::CacheDisable();
}

}  // namespace
}  // namespace unittest
