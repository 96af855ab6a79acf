// Whole fights on the floor: a combo on a dummy against the formula, a
// knock-up that lands and gets up, a penetrating bullet through a line of
// targets, and a bomb on a target with two colliders.
#include "UnitFixture.h"

#include "combat/bullets/Bomb.h"
#include "combat/bullets/Bullet.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace unittest {
namespace {

// Plays short fights from the first hit to the outcome. Each test places a hero and targets and
// steps the world before the first skill. The combo goes through setPendingAction, so its events
// run as the action plays. The other skills go straight into executeSkillEvent at time 0, and the
// steps that follow carry the flight, the bullet or the bomb's delay. Strike supplies the damage
// numbers, and CountHits gathers hits into a counter of the test.
class ScenarioTest : public UnitFixture {
protected:
    // Counts the hits a unit suffers.
    static void CountHits(Unit* u, int& hits) {
        // The handler keeps a reference to the caller's counter, which must therefore outlive
        // every hit. Hits without an attacker or a skill are not counted.
        u->beingHitEvent.Add([&hits](IAttacker* a, const AttackHitData*, SkillInfo* s, int, const SkillEvent*) {
            if (a && s) ++hits;
        });
    }
    // Strike(100, 10, 0) at attack 100 gives (100 x 200 / 100 + 10) / 4 = 52.5, which rounds to
    // the even 52.
    SkillEvent Strike(int atkGain, int atkAdd, int damageGain) {
        SkillEvent e = Hit(0.1f, SkillEventEnum::DAMAGE_SINGLE);
        e.para1 = atkGain;
        e.para2 = atkAdd;
        e.para3 = damageGain;
        return e;
    }
};

TEST_F(ScenarioTest, AComboOnADummyDealsWhatTheFormulaGives) {
    Unit* hero = MakeUnit({.name = "Hero", .side = 1, .atk = 100});
    Unit* dummy = MakeUnit({.name = "Dummy", .side = 2, .at = {0, 0, 2}, .hp = 10000, .def = 0});
    Steps(2);
    // Attack 100 against defence 0, no gains or resists, no elements:
    // T = (A x (gain + 100) / 100 + add) / 4 x (damageGain + 100) / 100, halves to even.
    SkillInfo* steps[] = {MakeSkill("Combo1", {Strike(50, 0, 0)}), MakeSkill("Combo2", {Strike(100, 10, 0)}),
                          MakeSkill("Combo3", {Strike(0, 0, 100)})};
    const int expected[] = {38, 52, 50};  // 37.5 -> 38, 52.5 -> 52, 25 x 2
    std::vector<int> dealt;
    hero->damageHitEvent.Add([&](int amount) { dealt.push_back(amount); });
    for (int i = 0; i < 3; ++i) {
        hero->setPendingAction(ActionEnum::MELEE_ATTACK, steps[i], 0, i, 1);
        // The wait works only if LatestActionEnum already reports the pending attack; an idle
        // answer would skip the steps altogether. The bound of 100 keeps a stuck action from
        // hanging the test.
        for (int s = 0; s < 100 && hero->LatestActionEnum() != ActionEnum::IDLE; ++s) Steps(1);
    }
    ASSERT_EQ(dealt.size(), 3u);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(dealt[static_cast<size_t>(i)], expected[i]) << "step " << i;
    EXPECT_EQ(StatsOf(dummy)->curHp(), 10000 - 140);
}

TEST_F(ScenarioTest, AKnockUpLandsAndGetsUp) {
    Unit* hero = MakeUnit({.name = "Hero", .side = 1});
    Unit* dummy = MakeUnit({.name = "Dummy", .side = 2, .at = {0, 0, 2}, .hp = 10000});
    Steps(5);
    auto* info = Template("Launch")->AddComponent<AttackHitInfo>();
    AttackHitData up;
    up.beingHitAnimName = "Hitted";  // 0.4 s, shorter than the flight
    up.endAnimName = "GetUp";        // 0.5 s
    up.minEndAnimStartTime = 0.2f;
    info->hitDataArray = {up};
    SkillEvent e = Strike(0, 0, 0);
    // The direct call below covers only time 0, so the 0.1 s set by Strike would leave the event
    // unrun.
    e.eventTime = 0;
    e.attackHitInfo = info;
    e.paraVelocity = {0, 8, 1};
    hero->executeSkillEvent(MakeSkill("Uppercut", {e}), 1, 0, 0);
    bool airborneLong = false, gotUp = false;
    for (int s = 0; s < 200; ++s) {
        Steps(1);
        Unit::Action* a = dummy->curAction;
        if (!a) continue;
        // 0.5 s is past the end of the 0.4 s clip, so this is reached only if the reaction
        // outlasts its animation.
        if (a->actionEnum == ActionEnum::BEING_HIT && !dummy->characterController->isGrounded() &&
            dummy->curActionPlayedTime > 0.5f)
            airborneLong = true;  // the reaction holds while in the air
        if (a->actionEnum == ActionEnum::BEING_HIT && a->getSubStep() == 1) {
            gotUp = true;
            EXPECT_TRUE(dummy->characterController->isGrounded());
            EXPECT_EQ(dummy->curActionAnimationName, "GetUp");
        }
        // Idle counts as the end only after getting up, because the dummy may still be idle from
        // before the hit.
        if (gotUp && a->actionEnum == ActionEnum::IDLE) break;
    }
    EXPECT_TRUE(airborneLong);
    EXPECT_TRUE(gotUp);
    EXPECT_EQ(dummy->curAction->actionEnum, ActionEnum::IDLE);
    EXPECT_NEAR(dummy->transform()->position().y, 0, 0.1f);
}

TEST_F(ScenarioTest, APenetratingBulletHitsEachTargetOnce) {
    Unit* hero = MakeUnit({.name = "Hero", .side = 1});
    int hits[3] = {0, 0, 0};
    Unit* targets[3];
    for (int i = 0; i < 3; ++i) {
        targets[i] = MakeUnit({.name = "T" + std::to_string(i), .side = 2, .at = {0, 0, 3.0f + 2.0f * i}, .hp = 10000});
        CountHits(targets[i], hits[i]);
    }
    Steps(3);
    engine::GameObject* shot = Template("Shot");
    auto* body = shot->AddComponent<engine::Rigidbody>();
    body->SetUseGravity(false);
    auto* ball = shot->AddComponent<engine::SphereCollider>();
    ball->SetRadius(0.3f);
    ball->SetIsTrigger(true);
    auto* bullet = shot->AddComponent<Bullet>();
    // Penetration lets the bullet fly on after a hit. From z 0.8 to the last target at 7 it needs
    // about 6.2 / 12 = 0.52 s, well within its life of 2 s.
    bullet->penetrateUnit = true;
    bullet->lifeTime = 2;
    SkillEvent fire = Event(0, SkillEventEnum::FIRE_BULLET);
    fire.paraPrefab = shot->transform();
    fire.paraPos = {0, 1, 0.8f};
    fire.paraVelocity = {0, 0, 12};
    SkillInfo* skill = MakeSkill("Pierce", {fire});
    SkillEvent impact = Hit(0, SkillEventEnum::DAMAGE_SINGLE, DamageType::PHY_RANGE);
    skill->bulletEvents = {impact};
    hero->executeSkillEvent(skill, 1, 0, 0);
    Steps(100);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(hits[i], 1) << "target " << i;
}

TEST_F(ScenarioTest, ABombOnATargetWithTwoCollidersHitsOnce) {
    Unit* hero = MakeUnit({.name = "Hero", .side = 1});
    Unit* target = MakeUnit({.name = "Target", .side = 2, .at = {0, 0, 3}, .hp = 10000});
    engine::GameObject* shield = engine::GameObject::Create("Shield", target->transform());
    shield->SetLayer(target->gameObject()->layer());
    // The sphere's centre lies at z 2.4 and the body at 3, both within the radius of 3 around the
    // bomb at z 2, so the blast touches two colliders of one unit.
    shield->transform()->SetLocalPosition({0, 1, -0.6f});
    shield->AddComponent<engine::SphereCollider>()->SetRadius(0.4f);
    int hits = 0;
    CountHits(target, hits);
    Steps(3);
    engine::GameObject* mine = Template("Mine");
    auto* bomb = mine->AddComponent<Bomb>();
    bomb->autoDestroy = true;
    bomb->bombEvent = Hit(0.2f, SkillEventEnum::DAMAGE_MULTIPLE);
    bomb->bombEvent.paraPos = {0, 0, 0};
    // A half-angle of 180 degrees makes the sector a full circle, here of radius 3; the zero
    // paraPos leaves out the box.
    bomb->bombEvent.paraEulerAngles = {90, 180, 3};
    SkillEvent place = Event(0, SkillEventEnum::EMIT_BOMB);
    place.paraPrefab = mine->transform();
    place.paraPos = {0, 0, 2};
    hero->executeSkillEvent(MakeSkill("Mine", {place}), 1, 0, 0);
    Steps(50);
    EXPECT_EQ(hits, 1);
}

}  // namespace
}  // namespace unittest
