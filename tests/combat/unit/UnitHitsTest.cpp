// The hit road: buffs before damage, misses, reactions by level, pain
// blocks, knock-back, hit sounds, damage texts and heals.
#include "UnitFixture.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioRecorder.h"
#include "engine/content/assets/AssetStore.h"
#include "engine/core/time/Time.h"

namespace unittest {
namespace {

// A hero and a dummy on hostile sides, with one shared set of hit data. Tests either run a skill
// event from the hero, which goes through target search and stats, or call onSufferDamage directly
// to look at the reaction alone. Events run at once, so results can be checked without a step.
class HitsTest : public UnitFixture {
protected:
    void SetUp() override {
        hero = MakeUnit({.name = "Hero", .side = 1, .player = true, .atk = 100});
        // The dummy stands 2 ahead of the hero, who faces along z, and so inside the box of length
        // 4 that Hit describes. Its large hp lets it survive ordinary hits.
        dummy = MakeUnit({.name = "Dummy", .side = 2, .at = {0, 0, 2}, .hp = 100000, .def = 0});
        // Both units must have started before they can be targeted, and the extra step lets their
        // idle actions begin.
        Steps(2);
        hitInfo = Template("HitInfo")->AddComponent<AttackHitInfo>();
        // The grade of the whole info is separate from the grade of its entry, 3 against 1. The
        // pain defence test sets its value above the 3.
        hitInfo->painGrade = 3;
        AttackHitData light;
        light.painGrade = 1;
        light.beingHitAnimName = "Hitted";
        light.beingHitLevel = 1;
        hitInfo->hitDataArray = {light};
    }
    SkillEvent Strike(SkillEventEnum kind = SkillEventEnum::DAMAGE_SINGLE) {
        SkillEvent e = Hit(0, kind);
        // Each strike points at the same info, so a change to hitInfo also reaches events built
        // earlier.
        e.attackHitInfo = hitInfo;
        return e;
    }
    Unit* hero = nullptr;
    Unit* dummy = nullptr;
    AttackHitInfo* hitInfo = nullptr;
};

TEST_F(HitsTest, AHitDealsDamageReactsAndRaisesTheEventsInOrder) {
    std::vector<std::string> order;
    // The listeners only append to one list, which makes the order across both units visible.
    // Amounts are reduced to 1 or 0, so the test does not depend on the damage formula.
    dummy->beingHitEvent.Add([&](IAttacker*, const AttackHitData* d, SkillInfo*, int, const SkillEvent*) {
        order.push_back(d ? "beingHit:data" : "beingHit:none");
    });
    dummy->WorldBossDamageHitEvent.Add([&](int amount) { order.push_back("boss:" + std::to_string(amount > 0)); });
    hero->damageHitEvent.Add([&](int amount) { order.push_back("dealt:" + std::to_string(amount > 0)); });
    SkillInfo* skill = MakeSkill("Jab", {Strike()});
    hero->executeSkillEvent(skill, 1, 0, 0);
    // The victim's events come first and the attacker's last.
    EXPECT_EQ(order, (std::vector<std::string>{"beingHit:data", "boss:1", "dealt:1"}));
    EXPECT_LT(StatsOf(dummy)->curHp(), 100000);
    // No step has run since the hit, so the reaction is still pending and not yet the current
    // action.
    ASSERT_NE(dummy->pendingAction, nullptr);
    EXPECT_EQ(dummy->pendingAction->actionEnum, ActionEnum::BEING_HIT);
}

TEST_F(HitsTest, AKillRaisesTheKillersEventsAfterTheVictimsDeath) {
    // With 1 hp left, the next strike is bound to kill.
    StatsOf(dummy)->initializeHpMp(1, 0);
    std::vector<std::string> order;
    dummy->dieEvent.Add([&](IAttacker* k) { order.push_back(std::string("die:") + (k ? "killer" : "none")); });
    dummy->beingHitEvent.Add([&](IAttacker*, const AttackHitData* d, SkillInfo* s, int, const SkillEvent*) {
        order.push_back(std::string("beingHit:") + (d ? "data" : "none") + (s ? ":skill" : ""));
    });
    hero->damageHitEvent.Add([&](int) { order.push_back("dealt"); });
    hero->killEvent.Add([&](IAttacked* v) { order.push_back("kill:" + v->gameObject()->GetName()); });
    hero->executeSkillEvent(MakeSkill("Jab", {Strike()}), 1, 0, 0);
    // The victim hears beingHit twice: before its death without a skill, and after it with the
    // skill. Neither call carries hit data. Only then does the attacker learn of the damage and,
    // last, of the kill.
    EXPECT_EQ(order, (std::vector<std::string>{"beingHit:none", "die:killer", "beingHit:none:skill", "dealt",
                                               "kill:Dummy"}));
    EXPECT_FALSE(dummy->Targetable());
    EXPECT_EQ(dummy->LatestActionEnum(), ActionEnum::DIE);
}

TEST_F(HitsTest, ProtectionAndInvincibilityRefuseTheHit) {
    dummy->addProtectFurtherDamage(1.0f);
    hero->executeSkillEvent(MakeSkill("Jab", {Strike()}), 1, 0, 0);
    EXPECT_EQ(StatsOf(dummy)->curHp(), 100000);
    // 55 steps are 1.1 s, just past the 1 s of protection, and the flag must have been cleared by
    // then.
    Steps(55);
    EXPECT_FALSE(dummy->protectAttackerFlag);
    hero->executeSkillEvent(MakeSkill("Jab2", {Strike()}), 1, 0, 0);
    EXPECT_LT(StatsOf(dummy)->curHp(), 100000);
}

TEST_F(HitsTest, ALowerLevelHitKeepsTheRunningReactionButStillProtectsThePlayer) {
    // A copy, so raising the level here leaves the shared entry at level 1 for the lighter hit
    // below.
    AttackHitData heavy = hitInfo->hitDataArray[0];
    heavy.beingHitLevel = 2;
    heavy.minActionTime = 0.1f;
    hero->setPendingAction(ActionEnum::BEING_HIT, dummy, heavy);
    // 10 steps are 0.2 s, past the minimum time of 0.1 s but within the 0.4 s "Hitted" clip. The
    // reaction is still running, and only its level can keep the lighter hit from replacing it.
    Steps(10);
    ASSERT_EQ(hero->curAction->actionEnum, ActionEnum::BEING_HIT);
    // Kept to compare by address: an equal enum alone would not show that the same action went on.
    Unit::Action* reaction = hero->curAction;
    AttackHitData light = hitInfo->hitDataArray[0];
    // Two windows open together: 1 s against the unit that hit and 0.2 s against others. A null
    // attacker plays the other one in the checks below.
    light.protectPlayerTime = 1;
    light.protectPlayerFromOtherTime = 0.2f;
    hero->onSufferDamage(dummy, DamageResult(5), &light, nullptr, 1, nullptr);
    EXPECT_EQ(hero->pendingAction, nullptr);
    EXPECT_EQ(hero->curAction, reaction);
    // The protection is taken from the lighter hit even though its reaction was refused.
    EXPECT_TRUE(hero->protectAttackerFlag);
    EXPECT_EQ(hero->protectAttackerUnitInstId, dummy->GetInstanceID());
    EXPECT_FALSE(hero->canSufferDamage(dummy, 2));
    EXPECT_FALSE(hero->canSufferDamage(nullptr, 2));
    Steps(11);  // past 0.2 s: others may hit again, the attacker not
    EXPECT_TRUE(hero->canSufferDamage(nullptr, 2));
    EXPECT_FALSE(hero->canSufferDamage(dummy, 2));
    // An enemy gets no such protection.
    dummy->onSufferDamage(hero, DamageResult(5), &light, nullptr, 1, nullptr);
    EXPECT_FALSE(dummy->protectAttackerFlag);
}

TEST_F(HitsTest, PainDefenceThatBlocksTheReactionAlsoBlocksTheKnockBack) {
    // Both units use the default definition, so this raises the hero's defence too, which does not
    // matter as only the dummy is hit.
    StatsOf(dummy)->info->painDef = 5;  // above the info's grade: no entry qualifies
    SkillEvent e = Strike();
    // The velocity is given in the attacker's frame. The hero faces along z, so a push of 10
    // forward arrives as about 10 in the world's z.
    e.paraVelocity = {0, 0, 10};
    hero->executeSkillEvent(MakeSkill("Push", {e}), 1, 0, 0);
    EXPECT_EQ(dummy->impactVelocity.z, 0);  // (it gains only gravity while standing)
    EXPECT_EQ(dummy->LatestActionEnum(), ActionEnum::IDLE);
    StatsOf(dummy)->info->painDef = 0;
    hero->executeSkillEvent(MakeSkill("Push2", {e}), 1, 0, 0);
    EXPECT_GT(dummy->impactVelocity.z, 9.9f);  // away from the attacker
}

TEST_F(HitsTest, OneHitSoundPerAttackerAndStep) {
    // Placed 1 to the side, within the box's half-width of 2, so that one sweep hits two units.
    Unit* second = MakeUnit({.name = "Second", .side = 2, .at = {1, 0, 2}, .hp = 100000});
    Steps(1);
    auto clip = std::make_unique<engine::AudioClip>();
    clip->SetName("Thud");
    engine::AudioClip* thud = clip.get();
    engine::AssetStore::Adopt(std::move(clip));
    SkillEvent e = Hit(0, SkillEventEnum::DAMAGE_MULTIPLE);
    e.sound = thud;
    // Sounds recorded earlier are dropped so that the counts below start at zero.
    engine::AudioRecorder::Clear();
    hero->executeSkillEvent(MakeSkill("Sweep", {e}), 1, 0, 0);
    // Two victims are struck, but the attacker plays the sound once.
    EXPECT_EQ(engine::AudioRecorder::records().size(), 1u);
    (void)second;
    // The limit holds only within a step. After this one the second sweep adds one more sound, for
    // a total of 2.
    Steps(1);
    hero->executeSkillEvent(MakeSkill("Sweep2", {e}), 1, 0, 0);
    EXPECT_EQ(engine::AudioRecorder::records().size(), 2u);
}

TEST_F(HitsTest, DamageTextsStackAndRestartAfterAPause) {
    engine::GameObject* text = Template("Text");
    dummy->damageTextPrefab = text->transform();
    for (int i = 0; i < 3; ++i) {
        // Calling this directly skips the stats, so the amount is exactly 5 and no hp is lost to
        // them.
        dummy->onSufferDamage(hero, DamageResult(5), nullptr, nullptr, 1, nullptr);
        Steps(50);
    }
    // Three texts 1 s apart give 6, so each adds 2 to the count while the pauses stay short.
    EXPECT_EQ(dummy->damageTextCount, 6);
    Steps(150);  // 3 s without a text
    dummy->onSufferDamage(hero, DamageResult(5), nullptr, nullptr, 1, nullptr);
    // By now 4 s have passed since the last text, counting the final second of the loop. The count
    // starts over from 0 and this text makes it 2, where stacking would have given 8.
    EXPECT_EQ(dummy->damageTextCount, 2);
    // No amount, no text.
    dummy->onSufferDamage(hero, DamageResult(DamageResult::MISS), nullptr, nullptr, 1, nullptr);
    EXPECT_EQ(dummy->damageTextCount, 2);
}

TEST_F(HitsTest, AMissAddsTheBuffButNothingElse) {
    engine::GameObject* buffGo = Template("Slow");
    auto* buff = buffGo->AddComponent<BuffInfo>();
    buff->modifierType = UnitAttribModifierEnum::MOVE_SPEED_GAIN;
    buff->modifierValue = -50;
    buff->duration = 5;
    SkillEvent e = Strike(SkillEventEnum::HEAL_SINGLE);  // not a damage kind: HP damage parameters
    e = Strike(SkillEventEnum::HP_DAMAGE_SINGLE);
    e.paraBuffInfo = buff;
    e.paraDamageType = DamageType::NONE;  // the stats refuse: no effect at all
    int dealt = 0;
    hero->damageHitEvent.Add([&](int) { ++dealt; });
    hero->executeSkillEvent(MakeSkill("Hex", {e}), 1, 0, 0);
    // The buff is applied before the damage is worked out, so it stays even though the stats then
    // refuse the hit.
    EXPECT_EQ(StatsOf(dummy)->buffArray.size(), 1u);
    EXPECT_EQ(dealt, 0);
    EXPECT_EQ(StatsOf(dummy)->curHp(), 100000);
}

TEST_F(HitsTest, HealsRaiseTheDeadAndShowNothingOnAFullUnit) {
    engine::GameObject* text = Template("Text");
    dummy->damageTextPrefab = text->transform();
    SkillEvent heal = Hit(0, SkillEventEnum::HEAL_SINGLE);
    heal.para1 = 50;
    SkillInfo* skill = MakeSkill("Mend", {heal});
    // The dummy is on the other side, so the heal has to be aimed at hostile units to find it.
    skill->targetMask = SkillTargetEnum::HOSTILE;
    hero->executeSkillEvent(skill, 1, 0, 0);
    EXPECT_EQ(dummy->damageTextCount, 0);  // full: a miss, nothing shown
    StatsOf(dummy)->setDead(nullptr);
    Steps(1);
    SkillEvent raise = heal;
    raise.para3 = 1;
    SkillInfo* raiseSkill = MakeSkill("Raise", {raise});
    raiseSkill->targetMask = SkillTargetEnum::HOSTILE;
    // A dead unit is found only by a skill that asks for dead targets.
    raiseSkill->targetDead = true;
    int revived = 0;
    dummy->reviveEvent.Add([&] { ++revived; });
    hero->executeSkillEvent(raiseSkill, 1, 0, 0);
    EXPECT_EQ(revived, 1);
    EXPECT_FALSE(StatsOf(dummy)->IsDead());
    EXPECT_TRUE(dummy->Targetable());
    // The count was still 0, so 2 means that exactly one text was shown for the revival.
    EXPECT_EQ(dummy->damageTextCount, 2);
}

}  // namespace
}  // namespace unittest
