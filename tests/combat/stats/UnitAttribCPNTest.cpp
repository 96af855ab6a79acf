// The stats component: HP in hundredths and death, heals and raising,
// revive, regeneration (benched too), skill costs and cool-downs, the
// cached attributes, and the 64-bit HP ceiling.

#include "combat/data/SkillInfo.h"
#include "combat/stats/UnitAttribCPN.h"
#include "engine/core/app/Log.h"
#include "engine/core/time/Time.h"
#include "tests/combat/CombatFixture.h"

namespace combat_test {
namespace {

using M = UnitAttribModifierEnum;

class StatsTest : public CombatFixture {
protected:
    BuffInfo* Buff(M slot, int value, float duration = 100) {
        auto* b = engine::GameObject::Create("Buff")->AddComponent<BuffInfo>();
        b->modifierType = slot;
        b->modifierValue = value;
        b->duration = duration;
        return b;
    }
    SkillInfo* Skill(std::vector<SkillLevelInfo> levels) {
        auto* s = engine::GameObject::Create("Skill")->AddComponent<SkillInfo>();
        s->levelInfoArray = std::move(levels);
        return s;
    }
};

TEST_F(StatsTest, StartFillsHpAndMpAndNoticesEachChange) {
    NPCAttribCPN* s = Stats(Npc(250, 0, 0, 80));
    EXPECT_EQ(s->CurHpDec(), 25000);
    EXPECT_EQ(s->CurHp(), 250);
    EXPECT_EQ(s->CurMp(), 80);
    int notices = 0;
    s->hpMpChangedEvent.Add([&](Unit*) { ++notices; });
    s->SetCurMp(10);
    s->SetCurDashPt(5);
    s->sufferDamage(nullptr, 1);
    EXPECT_EQ(notices, 3);
    s->HealFullHp();
    EXPECT_EQ(notices, 3);  // the full heal is silent
    EXPECT_EQ(s->CurHpDec(), 25000);
}

TEST_F(StatsTest, LessThanOneWholeHpLeftIsDeath) {
    NPCAttribCPN* s = Stats(Npc(10));
    s->initializeHpMp(0, 0);
    s->SetCurHpDec(150);  // 1.5 HP
    s->sufferDamage(nullptr, 1);
    EXPECT_TRUE(s->IsDead());
    EXPECT_EQ(s->CurHpDec(), 0);
    // The dead take no more damage.
    s->sufferDamage(nullptr, 5);
    EXPECT_EQ(s->CurHpDec(), 0);
    UnitBattleAttrib atk;
    EXPECT_TRUE(s->sufferAttackDamage(nullptr, DamageType::PHY_MELEE, &atk, 0, 0, 0, 0, 0).isNoEffect());
}

TEST_F(StatsTest, SufferAttackDamageAddsKillAndNoneKindDoesNothing) {
    NPCAttribCPN* s = Stats(Npc(20));
    EXPECT_TRUE(s->sufferAttackDamage(nullptr, DamageType::NONE, nullptr, 0, 0, 50, 0, 0).isNoEffect());
    EXPECT_EQ(s->CurHp(), 20);
    const DamageResult r = s->sufferAttackDamage(nullptr, static_cast<DamageType>(-1), nullptr, -100, 0, 5, 0, 0);
    EXPECT_EQ(r.value, 10);  // 5 counted twice
    EXPECT_EQ(s->CurHp(), 10);
    const DamageResult k = s->sufferAttackDamage(nullptr, static_cast<DamageType>(-1), nullptr, -100, 0, 5, 0, 0);
    EXPECT_EQ(k.value, 10 | DamageResult::KILL);
    EXPECT_TRUE(s->IsDead());
}

TEST_F(StatsTest, DeathClearsBuffsButThoseKeptAtDeath) {
    NPCAttribCPN* s = Stats(Npc(10));
    BuffInfo* kept = Buff(M::PHY_ATK_ADD, 5);
    kept->keepAtDead = true;
    ASSERT_TRUE(s->addBuff(kept, true));
    ASSERT_TRUE(s->addBuff(Buff(M::PHY_DEF_ADD, 5), true));
    s->setDead(nullptr);
    ASSERT_EQ(s->buffArray.size(), 1u);
    EXPECT_EQ(s->buffArray[0].buffInfo.Get(), kept);
}

TEST_F(StatsTest, HealsReportTheirAmountAndMatchTheDeadFlag) {
    NPCAttribCPN* s = Stats(Npc(100));
    EXPECT_EQ(s->sufferHeal(nullptr, 10, 0, false, true).value, DamageResult::MISS);  // full
    s->initializeHpMp(97, 0);
    // A heal of 10 on a unit missing 3 reports 10 and fills it.
    EXPECT_EQ(s->sufferHeal(nullptr, 10, 0, false, true).value, 10);
    EXPECT_EQ(s->CurHpDec(), 10000);
    s->initializeHpMp(50, 0);
    // Test mode answers the same and changes nothing.
    EXPECT_EQ(s->sufferHeal(nullptr, 0, 20, false, false).value, 20);
    EXPECT_EQ(s->CurHp(), 50);
    // At least 1 HP; SUFFER_HEAL_GAIN scales the flat part only.
    EXPECT_EQ(s->sufferHeal(nullptr, 0, 0, false, true).value, 1);
    ASSERT_TRUE(s->addBuff(Buff(M::SUFFER_HEAL_GAIN, 100), true));
    EXPECT_EQ(s->sufferHeal(nullptr, 5, 10, false, true).value, 20);
    // A raising heal does nothing to the living, a normal one nothing to the dead.
    EXPECT_TRUE(s->sufferHeal(nullptr, 5, 0, true, true).isNoEffect());
    s->setDead(nullptr);
    EXPECT_TRUE(s->sufferHeal(nullptr, 5, 0, false, true).isNoEffect());
    EXPECT_EQ(s->sufferHeal(nullptr, 5, 0, true, true).value, 5 | DamageResult::KILL);
    EXPECT_FALSE(s->IsDead());
    EXPECT_EQ(s->CurHp(), 6);  // 1 from the raise, 5 healed
}

TEST_F(StatsTest, ReviveRaisesToTwoHpAndRefusesTheLiving) {
    NPCAttribCPN* s = Stats(Npc(100));
    s->initializeHpMp(40, 0);
    EXPECT_FALSE(s->revive(true));
    EXPECT_EQ(s->CurHp(), 40);
    s->setDead(nullptr);
    EXPECT_TRUE(s->revive(false));
    EXPECT_TRUE(s->IsDead());  // test mode changes nothing
    EXPECT_TRUE(s->revive(true));
    EXPECT_FALSE(s->IsDead());
    EXPECT_EQ(s->CurHpDec(), 200);
    NPCAttribCPN* one = Stats(Npc(1));
    one->setDead(nullptr);
    EXPECT_TRUE(one->revive(true));
    EXPECT_EQ(one->CurHpDec(), 100);  // the maximum
}

TEST_F(StatsTest, RegenerationOnceASecondAndOnTheBench) {
    NPCAttribCPN* active = Stats(Npc(1000, 0, 0, 100));
    engine::GameObject* benchGo = engine::GameObject::Create("Bench");
    NPCAttribCPN* benched = Stats(Npc(1000, 0, 0, 100), benchGo);
    active->initializeHpMp(500, 10);
    benched->initializeHpMp(500, 10);
    benchGo->SetActive(false);
    active->longFixedUpdate();
    benched->longFixedUpdate();
    EXPECT_EQ(active->CurHpDec(), 50000);
    EXPECT_EQ(active->CurMp(), 13);
    // 0.5 % of 1000 plus 2: 7 HP, and 3 MP.
    EXPECT_EQ(benched->CurHpDec(), 50700);
    EXPECT_EQ(benched->CurMp(), 13);

    // Runs on onUpdate once per second of game time.
    active->longFixedUpdateTime = engine::Time::time();
    int runs = 0;
    const int mp0 = active->CurMp();
    for (int i = 0; i < 140; ++i) {
        Step(1);
        active->onUpdate();
    }
    runs = (active->CurMp() - mp0) / 3;
    EXPECT_EQ(runs, 3);  // 2.8 s at 0.02 s per step, the first due at once
}

TEST_F(StatsTest, DrainKillsWithoutAttackerAndHalfHpSurvives) {
    NPCAttribCPN* s = Stats(Npc(100));
    ASSERT_TRUE(s->addBuff(Buff(M::HP_REGEN_ADD, -3), true));
    s->initializeHpMp(3, 0);
    s->longFixedUpdate();
    EXPECT_TRUE(s->IsDead());
    NPCAttribCPN* t = Stats(Npc(100));
    t->initializeHpMp(0, 0);
    t->SetCurHpDec(50);
    t->longFixedUpdate();
    EXPECT_FALSE(t->IsDead());
    EXPECT_EQ(t->CurHpDec(), 50);
}

TEST_F(StatsTest, SkillCostsAndCoolDowns) {
    NPCInfo* info = Npc(100);
    for (int i = 0; i < 3; ++i) info->skillAttacks.push_back(Skill({}));
    NPCAttribCPN* s = Stats(info);
    SkillLevelInfo l1;
    l1.skillCoolDown = 2;
    SkillLevelInfo low;
    low.reqLifePerMax = -70;  // usable at or below 30 % HP
    SkillInfo* skill = Skill({l1, low});
    EXPECT_FALSE(s->canPaySkillCost(0, skill, 0));
    EXPECT_FALSE(s->canPaySkillCost(0, skill, 3));
    EXPECT_FALSE(s->canPaySkillCost(0, nullptr, 1));
    EXPECT_TRUE(s->canPaySkillCost(0, skill, 1));
    EXPECT_FALSE(s->canPaySkillCost(0, skill, 2));
    s->initializeHpMp(30, 0);
    EXPECT_TRUE(s->canPaySkillCost(0, skill, 2));

    Step(1);
    s->paySkillCost(-1, skill, 1);
    EXPECT_FALSE(s->nextUseSkillTime.has_value());  // numbered skills only
    s->paySkillCost(1, skill, 1);
    ASSERT_TRUE(s->nextUseSkillTime.has_value());
    EXPECT_EQ(s->nextUseSkillTime->size(), 4u);  // 3 skills + 1
    EXPECT_FALSE(s->canPaySkillCost(1, skill, 1));
    EXPECT_TRUE(s->canPaySkillCost(2, skill, 1));
    EXPECT_NEAR(s->getRemainUseSkillTime(1, skill), 2.0f, 1e-4);
    EXPECT_EQ(s->getRemainUseSkillTime(9, skill), 0);
    EXPECT_EQ(s->getRemainUseSkillTime(-1, skill), 0);
    Step(101);
    EXPECT_TRUE(s->canPaySkillCost(1, skill, 1));
    EXPECT_LT(s->getRemainUseSkillTime(1, skill), 0);
}

TEST_F(StatsTest, PaySkillCostOutsideItsTableIsRefusedWithAnError) {
    NPCInfo* info = Npc(100);
    info->skillAttacks.push_back(Skill({}));
    NPCAttribCPN* s = Stats(info);
    SkillLevelInfo l1;
    l1.skillCoolDown = 5;
    SkillInfo* skill = Skill({l1});
    skill->gameObject()->SetName("Whirl");
    engine::LogCapture log;
    s->paySkillCost(0, skill, 1);  // creates a table of 2
    s->paySkillCost(7, skill, 1);
    EXPECT_EQ(s->nextUseSkillTime->size(), 2u);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "Whirl"), 1);
    EXPECT_TRUE(s->canPaySkillCost(7, skill, 1));  // outside the table: no cool-down
    s->paySkillCost(1, skill, 4);  // a level outside the skill's levels
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "Whirl"), 2);
    EXPECT_TRUE(s->canPaySkillCost(1, skill, 1));
}

TEST_F(StatsTest, ModifierChangesReachTheCachedAttributesAndCapHp) {
    NPCAttribCPN* s = Stats(Npc(100, 50, 10));
    EXPECT_EQ(s->CurAttrib().hpMax, 100);
    BuffInfo* more = Buff(M::HP_MAX_GAIN, 50, 1);
    ASSERT_TRUE(s->addBuff(more, true));
    EXPECT_EQ(s->CurAttrib().hpMax, 150);
    EXPECT_EQ(s->getModifier(M::HP_MAX_GAIN), 50);
    s->initializeHpMp(150, 0);
    // The buff ends: the maximum drops and HP with it.
    Step(60);
    s->onUpdate();
    EXPECT_EQ(s->buffArray.size(), 0u);
    EXPECT_EQ(s->CurAttrib().hpMax, 100);
    EXPECT_EQ(s->CurHpDec(), 10000);
    const UnitBattleAttrib b = s->calcBattleAttrib(DamageType::PHY_MELEE);
    EXPECT_EQ(b.phyAtkLow, 50);
    EXPECT_EQ(b.phyDef, 10);
}

TEST_F(StatsTest, HugeMaximumHpDoesNotWrapTheCeiling) {
    // 25,000,000 x 100 leaves 32 bits; the ceiling must still be above HP.
    // (The attribute record's own gain step cannot produce such a maximum
    // without overflowing first, so the current attributes are set here.)
    NPCAttribCPN* s = Stats(Npc(1000));
    s->initializeHpMp(1000, 0);
    s->curAttrib.hpMax = 25000000;
    s->longFixedUpdate();
    EXPECT_EQ(s->CurHp(), 1000);
    EXPECT_FALSE(s->IsDead());
    SkillLevelInfo half;
    half.reqLifePerMax = -50;
    auto* skill = engine::GameObject::Create("Skill")->AddComponent<SkillInfo>();
    skill->levelInfoArray = {half};
    EXPECT_TRUE(s->canPaySkillCost(-1, skill, 1));
    EXPECT_EQ(s->sufferHeal(nullptr, 10, 0, false, true).value, 10);
    EXPECT_EQ(s->CurHp(), 1010);
    s->HealFullHp();
    EXPECT_EQ(s->CurHpDec(), INT32_MAX);  // saturates instead of wrapping
}

TEST_F(StatsTest, PainDefenceAndElementComeFromTheDefinition) {
    NPCInfo* info = Npc(100);
    info->painDef = 2;
    info->defaultDamageElementType = DamageElementType::PIERCE;
    NPCAttribCPN* s = Stats(info);
    ASSERT_TRUE(s->addBuff(Buff(M::PAIN_DEF_ADD, 3), true));
    EXPECT_EQ(s->CurPainDef(), 5);
    EXPECT_EQ(s->damageElementType(), DamageElementType::PIERCE);
    EXPECT_EQ(s->calcBattleAttrib(DamageType::PHY_RANGE).damageElementType, DamageElementType::PIERCE);
}

}  // namespace
}  // namespace combat_test
