// Protection windows, painless time, control locks, death, drops and
// revival.
#include "UnitFixture.h"

#include "campaign/battle/ChestInfo.h"
#include "campaign/battle/ItemOnFloor.h"
#include "engine/anim/Animation.h"
#include "engine/core/random/Random.h"
#include "engine/core/scene/SceneManager.h"
#include "engine/core/time/Time.h"
#include "engine/physics/CharacterController.h"

namespace unittest {
namespace {

class LifeTest : public UnitFixture {
protected:
    void SetUp() override {
        unit = MakeUnit({.name = "U", .side = 2});
        Steps(2);
    }
    static int CountRoots(const std::string& prefix) {
        int n = 0;
        // Templates are children of the Templates object and never appear here, so the count
        // covers only copies put into the scene.
        for (engine::GameObject* go : engine::SceneManager::GetActiveScene().GetRootGameObjects())
            if (go->GetName().rfind(prefix, 0) == 0) ++n;
        return n;
    }
    Unit* unit = nullptr;
};

TEST_F(LifeTest, GeneralProtectionRefusesEveryAttackerAndAShorterOneChangesNothing) {
    unit->addProtectFurtherDamage(1.0f);
    const float until = unit->protectOtherAttackExpireTime;
    unit->addProtectFurtherDamage(0.5f);
    // The stored value is an absolute end time, and a request that ends sooner must not pull it
    // forward.
    EXPECT_FLOAT_EQ(unit->protectOtherAttackExpireTime, until);
    EXPECT_FALSE(unit->canSufferDamage(nullptr, 1));
    // Not even the unit itself passes as an attacker while general protection runs.
    EXPECT_FALSE(unit->canSufferDamage(unit, 1));
    Steps(52);
    EXPECT_TRUE(unit->canSufferDamage(nullptr, 1));
}

TEST_F(LifeTest, PainlessTimeExtendsToTheLaterEnd) {
    unit->addPainlessTime(1);
    unit->addPainlessTime(0.2f);
    // Times of 1 and 0.2 leave 1 s, not 1.2: the later end is kept and the spans are not added.
    EXPECT_NEAR(unit->painlessExpireTime - engine::Time::time(), 1, 1e-4f);
    AttackHitData d;
    // Hit data is passed on purpose, since a call without it would not show that painless time is
    // what holds back the reaction.
    unit->onSufferDamage(nullptr, DamageResult(3), &d, nullptr, 1, nullptr);
    EXPECT_NE(unit->LatestActionEnum(), ActionEnum::BEING_HIT);
    Steps(52);
    EXPECT_FALSE(unit->painlessFlag);
}

TEST_F(LifeTest, ACountedLockReleasedDuringATimedLockWaitsForTheTimedEnd) {
    unit->addControlDisabledCount();
    unit->addControlDisabledTime(0.5f);
    EXPECT_TRUE(unit->ControlDisabled());
    EXPECT_FALSE(unit->isAcceptingAction());
    // Switching the animation component off freezes the pose for the time of the lock.
    EXPECT_FALSE(unit->targetAnimationComponent->enabled());
    unit->decControlDisabledCount();
    // The counted and the timed lock are separate, and the unit is free only when both are gone.
    // 27 steps are 0.54 s, just past the timed end.
    EXPECT_TRUE(unit->ControlDisabled());
    Steps(27);
    EXPECT_FALSE(unit->ControlDisabled());
    EXPECT_TRUE(unit->targetAnimationComponent->enabled());
}

// Releasing a lock that was never taken used to drive the count negative,
// so the next lock did not lock at all.
TEST_F(LifeTest, AnUnbalancedReleaseStaysAtZeroAndIsLogged) {
    engine::LogCapture log;
    unit->decControlDisabledCount();
    EXPECT_EQ(unit->controlDisabledCount, 0);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "released more often than taken"), 1);
    unit->addControlDisabledCount();
    EXPECT_TRUE(unit->ControlDisabled());
    unit->decControlDisabledCount();
    EXPECT_FALSE(unit->ControlDisabled());
}

TEST_F(LifeTest, LockingDuringASkillCancelsItAndLeavesIdlePending) {
    SkillEvent glow = Event(0, SkillEventEnum::PARTICLE_EMIT_ON);
    glow.paraPrefab = Template("Glow")->transform();
    // The second event lies at 2 s, far beyond the two steps run here, so the skill is still under
    // way when the lock arrives.
    SkillInfo* skill = MakeSkill("Long", {glow, Event(2, SkillEventEnum::NONE)});
    unit->setPendingAction(ActionEnum::MELEE_ATTACK, skill, 0, 0, 1);
    Steps(2);
    ASSERT_TRUE(unit->curActionParticles[0]);
    unit->addControlDisabledTime(1);
    // The skill is ended inside the locking call, without a step. Idle is then the latest action
    // because it is pending, and it can start once the lock ends.
    EXPECT_EQ(unit->curAction, nullptr);
    EXPECT_EQ(unit->LatestActionEnum(), ActionEnum::IDLE);
    EXPECT_FALSE(unit->curActionParticles[0]);  // cleared by the skill's end
    // A being-hit unit keeps its reaction, frozen.
    Steps(60);
    AttackHitData d;
    d.beingHitAnimName = "Hitted";
    unit->setPendingAction(ActionEnum::BEING_HIT, nullptr, d);
    Steps(1);
    unit->addControlDisabledTime(1);
    EXPECT_EQ(unit->curAction->actionEnum, ActionEnum::BEING_HIT);
}

TEST_F(LifeTest, ADropHappensOnceAcrossARevive) {
    engine::GameObject* prizeGo = Template("Prize");
    prizeGo->AddComponent<ItemOnFloor>();
    auto* drops = Template("Drops")->AddComponent<ChestInfo>();
    ChestInfo::ChestItem item;
    item.probability = 1;
    item.itemOnFloorTemplate = prizeGo->GetComponent<ItemOnFloor>();
    item.skilllevel = 2;
    drops->chestItemList = {item};
    unit->SetDropList(drops);
    StatsOf(unit)->setDead(nullptr);
    // The drop is made during the death call itself, before any step.
    EXPECT_EQ(CountRoots("Prize"), 1);
    EXPECT_TRUE(StatsOf(unit)->revive(true));
    EXPECT_EQ(StatsOf(unit)->curHp(), 2);
    EXPECT_TRUE(unit->Targetable());
    // Still exactly one entry: reviving must not leave the unit out of the list or add it twice.
    EXPECT_EQ(Unit::livingUnits->size(), 1u);
    Steps(2);
    StatsOf(unit)->setDead(nullptr);
    // The first prize is still lying there, so a count of 1 means that the second death added
    // none.
    EXPECT_EQ(CountRoots("Prize"), 1);
}

TEST_F(LifeTest, ADrawOnTheFailWeightDropsNothing) {
    auto* drops = Template("Drops")->AddComponent<ChestInfo>();
    // The item list stays empty, so the fail weight is the only thing that can be drawn.
    drops->failProbability = 1;
    unit->SetDropList(drops);
    StatsOf(unit)->setDead(nullptr);
    EXPECT_EQ(CountRoots("Prize"), 0);
    // Drawing nothing also uses up the one drop, so a later death does not draw again.
    EXPECT_TRUE(unit->dropListDone);
}

TEST_F(LifeTest, ADeadUnitLiesDownSwitchesItsBodyOffAndFinishesAfterThreeSeconds) {
    StatsOf(unit)->setDead(nullptr);
    Steps(20);
    // 20 steps are 0.4 s: the body is already off so the corpse does not block others, but dying
    // is not finished. The next 150 bring the total to 3.4 s, past the 3 s limit.
    EXPECT_FALSE(unit->characterController->enabled());
    EXPECT_FALSE(unit->isDyingFinish());
    Steps(150);
    EXPECT_TRUE(unit->isDyingFinish());
    // Called on the unit directly, without the stats, to show that the unit itself switches its
    // body back on.
    unit->onRevive();
    EXPECT_TRUE(unit->characterController->enabled());
}

}  // namespace
}  // namespace unittest
