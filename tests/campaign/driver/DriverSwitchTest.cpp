// Control switching, the forced switch after a death, and the counters and
// flags the driver's handlers keep.
#include "campaign/battle/BattleCameraController.h"
#include "combat/data/AttackHitInfo.h"
#include "combat/data/BuffInfo.h"
#include "combat/data/IAttacked.h"
#include "combat/data/SkillInfo.h"
#include "combat/stats/UnitAttribCPN.h"
#include "engine/anim/Animation.h"
#include "engine/anim/AnimationClip.h"
#include "engine/content/assets/AssetStore.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/scene/SceneManager.h"
#include "engine/core/time/Time.h"
#include "tests/campaign/driver/DriverFixture.h"

namespace campaign_test {

// A holder of a unit as its target, recording what it is told.
class TargetHolder : public engine::Component, public IAttackedReferer {
    // Works together with BD_REGISTER_TYPE and the Reflect() definition below, outside the
    // namespace.
    BD_REFLECT_OBJECT(TargetHolder)
public:
    IAttacked* target = nullptr;  // what it holds now
    int lost = 0;                 // lost notices
    // IAttackedReferer asks for its object and transform through virtual calls. These two
    // overrides answer with the component's own.
    engine::GameObject* gameObject() const override { return Component::gameObject(); }
    engine::Transform* transform() const override { return Component::transform(); }
    // Moves to the new target's holders, as a unit's AI does.
    void replaceTarget(IAttacked* o, IAttacked* n) override {
        // Leaves the old list before joining the new one, so the holder is never on both. The old
        // target must not be null; a null new one leaves the holder without a target. Since the
        // lists change in here, a caller must not be walking the old one directly.
        std::erase(o->RefererList(), this);
        target = n;
        if (n) n->RefererList().push_back(this);
    }
    void onTargetLost(IAttacked*) override {
        // Drops the target and counts the notice; the referer list is not touched here.
        target = nullptr;
        ++lost;
    }
};

}  // namespace campaign_test

BD_REGISTER_TYPE(campaign_test::TargetHolder)
void campaign_test::TargetHolder::Reflect(engine::TypeBuilder<TargetHolder>& type) { type.Base<engine::Component>(); }

namespace campaign_test {
namespace {

using S = BattleLogicController::BattleState;

class DriverSwitch : public DriverFixture {
protected:
    // A running battle with three members in a stage of the type.
    BattleLogicController* Three(StageType type = StageType::Normal) {
        Own(m_Striker, "101");
        Own(m_Tinker, "102");
        Own(CharCopy(m_Striker, 3103), "103");
        Party("101", "102", "103");
        Stage(type);
        BattleLogicController* d = StartBattle();
        // An ASSERT cannot be used in a function that returns a value, so a failed start is
        // recorded here and the null is handed to the caller, which stops on it.
        EXPECT_NE(d, nullptr);
        // Added after the start, so giving control to the first member is not recorded and the
        // list begins empty.
        if (d) d->controlUnitChangedEvent.Add([this](Unit* o, Unit* n) { m_Changes.emplace_back(o, n); });
        return d;
    }
    TargetHolder* HolderOf(Unit* u) {
        // The link has two sides, the holder's target and the unit's referer list. Both are set by
        // hand, because a switch reaches the holder through the list.
        auto* h = engine::GameObject::Create("Enemy")->AddComponent<TargetHolder>();
        h->target = u;
        u->refererList.push_back(h);
        return h;
    }
    std::vector<std::pair<Unit*, Unit*>> m_Changes;  // control changes seen
};

// A refused switch must return false, keep the controlled unit and raise no event. The valid
// indices are 0 to 2, so -1 and 3 lie just outside, 0 is the member already in control and 2 was
// killed beforehand.
TEST_F(DriverSwitch, RefusedSwitchesChangeNothing) {
    BattleLogicController* d = Three();
    ASSERT_NE(d, nullptr);
    Unit* a = Member(d, 0);
    Kill(Member(d, 2));
    Frames(1);
    struct Case {
        const char* name;
        int index;
    };
    for (const Case& c : {Case{"below 0", -1}, Case{"past the team", 3}, Case{"itself", 0}, Case{"a dead member", 2}}) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(d->SwitchControlPlayer(c.index, false));
        EXPECT_EQ(d->m_ControlUnit.Get(), a);
        EXPECT_TRUE(m_Changes.empty());
    }
    // Being hit is no state to switch out of; the same press once idle works.
    AttackHitData hit;
    a->setPendingAction(ActionEnum::BEING_HIT, nullptr, hit);
    // If the action had not taken hold, the refusal below would prove nothing.
    ASSERT_EQ(a->LatestActionEnum(), ActionEnum::BEING_HIT);
    d->m_PlayerInputInterface->OnControlMemberChanged(1);
    EXPECT_EQ(d->m_ControlUnit.Get(), a);
    a->setPendingAction(ActionEnum::IDLE);
    EXPECT_TRUE(d->SwitchControlPlayer(1, false));
    EXPECT_EQ(d->m_ControlUnit.Get(), Member(d, 1));
}

// In a normal stage the new member replaces the old one on the spot, with its position, facing,
// dash points and the enemies aiming at it. In a defense it appears where it was waiting, and
// those enemies lose their target.
TEST_F(DriverSwitch, TheSwitchedInMemberTakesThePlaceOrStaysInADefense) {
    for (StageType type : {StageType::Normal, StageType::DefenseChallenge}) {
        const bool defense = type == StageType::DefenseChallenge;
        SCOPED_TRACE(defense ? "defense" : "normal");
        Fresh();
        // The list belongs to the fixture and would otherwise still hold the first round's change.
        m_Changes.clear();
        BattleLogicController* d = Three(type);
        ASSERT_NE(d, nullptr);
        Unit* a = Member(d, 0);
        Unit* b = Member(d, 1);
        // A place and facing picked for the test, so a value taken over from this unit can be
        // recognised on the other.
        a->transform()->SetPosition({3, 0, 4});
        a->transform()->SetRotation(engine::Quaternion::Euler(0, 70, 0));
        // 2 against 0, so the 2 expected afterwards must have been carried over.
        a->stats()->SetCurDashPt(2);
        b->stats()->SetCurDashPt(0);
        // Must be read before the switch, as the defense round compares against it.
        const engine::Vector3 benched = b->transform()->position();
        TargetHolder* enemy = HolderOf(a);
        d->m_PlayerInputInterface->OnControlMemberChanged(1);
        ASSERT_EQ(d->m_ControlUnit.Get(), b);
        EXPECT_FALSE(a->gameObject()->activeSelf());
        EXPECT_TRUE(b->gameObject()->activeSelf());
        ASSERT_EQ(m_Changes.size(), 1u);
        EXPECT_EQ(m_Changes[0], std::make_pair(a, b));
        if (defense) {
            EXPECT_LT((b->transform()->position() - benched).magnitude(), 0.01f);
            // The holder is told once that its target is gone and is not moved to the new member.
            EXPECT_EQ(enemy->target, nullptr);
            EXPECT_EQ(enemy->lost, 1);
        } else {
            EXPECT_LT((b->transform()->position() - engine::Vector3(3, 0, 4)).magnitude(), 0.01f);
            EXPECT_NEAR(b->transform()->eulerAngles().y, 70, 0.1);
            EXPECT_EQ(b->stats()->CurDashPt(), 2);
            // Here the holder is moved by replaceTarget(), so no lost notice may reach it.
            EXPECT_EQ(enemy->target, b);
            EXPECT_EQ(enemy->lost, 0);
        }
    }
}

TEST_F(DriverSwitch, NextMemberWrapsAndATeamOfOneNeverSwitches) {
    BattleLogicController* d = Three();
    ASSERT_NE(d, nullptr);
    // One step back from index 0 wraps to the last member, index 2.
    EXPECT_TRUE(d->SwitchNextControlPlayer(-1));
    EXPECT_EQ(d->m_ControlUnit.Get(), Member(d, 2));
    // From index 2 a step forward wraps to 0, which is dead now, so the search has to go on to 1.
    Kill(Member(d, 0));
    Frames(1);
    EXPECT_TRUE(d->SwitchNextControlPlayer(1));  // past the dead first member
    EXPECT_EQ(d->m_ControlUnit.Get(), Member(d, 1));

    Fresh();
    Own(m_Striker, "101");
    Party("101");
    Stage(StageType::Normal);
    // The old driver belongs to the battle before Fresh(), so the pointer must be replaced.
    d = StartBattle();
    ASSERT_NE(d, nullptr);
    // The only candidate is the member already in control.
    EXPECT_FALSE(d->SwitchNextControlPlayer(1));
}

// The two waits bracket the delay: control is still with the dead unit at 2.3 s and has moved by
// 2.7 s. Of the two living members the earlier in team order gets it.
TEST_F(DriverSwitch, ADeathPassesControlAfterTheDelayToTheFirstLivingMemberProtected) {
    BattleLogicController* d = Three();
    ASSERT_NE(d, nullptr);
    Unit* a = Member(d, 0);
    Unit* b = Member(d, 1);
    Kill(a);
    GameSeconds(2.3f);
    EXPECT_EQ(d->m_ControlUnit.Get(), a);  // still the dead one
    GameSeconds(0.4f);
    EXPECT_EQ(d->m_ControlUnit.Get(), b);
    EXPECT_TRUE(b->protectAttackerFlag);
    // The expiry time was set at the switch, which may lie up to 0.4 s back by now, so the
    // remaining time may be short by that much. The tolerance of 0.45 covers it.
    EXPECT_NEAR(b->protectOtherAttackExpireTime - engine::Time::time(), BattleLogicController::DIE_TEAMMATE_PROTECT_TIME,
                0.45f);
}

TEST_F(DriverSwitch, ASwitchWithinTheDelayCancelsTheForcedOne) {
    BattleLogicController* d = Three();
    ASSERT_NE(d, nullptr);
    Kill(Member(d, 0));
    // The forced switch is a delayed call known by its name, which is how its cancelling can be
    // checked below.
    EXPECT_TRUE(d->IsInvoking("ForceSwitchPlayer"));
    // Well inside the delay, so the forced switch is still pending.
    GameSeconds(1);
    // A player's switch waits for the death animation; one that ignores it goes.
    d->m_PlayerInputInterface->OnControlMemberChanged(2);
    EXPECT_EQ(d->m_ControlUnit.Get(), Member(d, 0));
    ASSERT_TRUE(d->SwitchControlPlayer(2, true));
    EXPECT_FALSE(d->IsInvoking("ForceSwitchPlayer"));
    // Taken after the manual switch. The 3 s that follow run past the original delay, so a forced
    // switch still pending would show up as another change.
    const size_t changes = m_Changes.size();
    GameSeconds(3);
    EXPECT_EQ(d->m_ControlUnit.Get(), Member(d, 2));
    EXPECT_EQ(m_Changes.size(), changes);
}

TEST_F(DriverSwitch, TheLastDeathLosesAtOnceAndLosingComesThreeSecondsLater) {
    BattleLogicController* d = Three();
    ASSERT_NE(d, nullptr);
    int loses = 0;
    d->battleLoseEvent.Add([&] { ++loses; });
    // The benched members go first, so when the controlled one dies there is nobody left to pass
    // control to.
    Kill(Member(d, 1));
    Kill(Member(d, 2));
    Kill(Member(d, 0));  // the last living member
    EXPECT_EQ(d->m_GameState, S::PRE_LOSING);
    EXPECT_FALSE(d->IsInvoking("ForceSwitchPlayer"));
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1);  // a loss plays at full speed
    // 2.9 s is just short of the delay and 3.1 s just past it, which pins it to about three
    // seconds.
    GameSeconds(2.9f);
    EXPECT_EQ(d->m_GameState, S::PRE_LOSING);
    GameSeconds(0.2f);
    EXPECT_EQ(d->m_GameState, S::LOSING);
    // Another full delay must not raise the lose event again.
    GameSeconds(3);
    EXPECT_EQ(loses, 1);
}

// The lock stops a switch asked for by the player, but it must not stop the forced one, or the
// battle would be stuck on a dead unit.
TEST_F(DriverSwitch, AUnitDyingUnderAControlLockStillHandsOverControl) {
    BattleLogicController* d = Three();
    ASSERT_NE(d, nullptr);
    Unit* a = Member(d, 0);
    a->addControlDisabledCount();  // a prison holds it, and keeps it past death
    ASSERT_TRUE(a->ControlDisabled());
    EXPECT_FALSE(d->SwitchControlPlayer(1, false));  // the lock refuses a player's switch
    Kill(a);
    GameSeconds(3);
    EXPECT_EQ(d->m_ControlUnit.Get(), Member(d, 1));
    // Everyone dies in turn: the battle ends.
    Kill(Member(d, 1));
    // Each wait lets control move to the next living member before that one is killed. After the
    // last death the loss comes at once, without a wait.
    GameSeconds(3);
    Kill(Member(d, 2));
    EXPECT_EQ(d->m_GameState, S::PRE_LOSING);
}

TEST_F(DriverSwitch, BenchedMembersKeepTheirStatsRunning) {
    BattleLogicController* d = Three();
    ASSERT_NE(d, nullptr);
    Unit* benched = Member(d, 1);
    ASSERT_FALSE(benched->gameObject()->activeSelf());
    auto* buff = engine::GameObject::Create("Short")->AddComponent<BuffInfo>();
    buff->modifierValue = 10;
    // Half of the time played below, so the buff must have run out by then if the stats were
    // updated.
    buff->duration = 1;
    ASSERT_TRUE(benched->stats()->addBuff(buff, true));
    ASSERT_EQ(benched->stats()->buffArray.size(), 1u);
    GameSeconds(2);  // only the driver's step updates an inactive member's stats
    EXPECT_TRUE(benched->stats()->buffArray.empty());
}

TEST_F(DriverSwitch, CountersAndFlagsFollowTheirEvents) {
    BattleLogicController* d = Three();
    ASSERT_NE(d, nullptr);
    Unit* b = Member(d, 1);
    // The hit checks below tell the cannon from the bomber, and the bomber is given nothing but
    // its object name, so the names must stay as they are.
    auto* skill = engine::GameObject::Create("CannonFireSkill")->AddComponent<SkillInfo>();
    skill->levelInfoArray.resize(2);
    skill->levelInfoArray[1].mpCost = 5;  // only level 2 costs MP
    auto* bomber = engine::GameObject::Create("mobBoomSkill01")->AddComponent<SkillInfo>();

    d->OnPlayerKill(b);
    // A kill without a victim is not counted, so the total stays at 1.
    d->OnPlayerKill(nullptr);
    EXPECT_EQ(d->m_MobKillCount, 1);
    d->OnChestDie(nullptr);
    d->OnCrystalDead();
    EXPECT_EQ(d->m_ChestDieCount, 1);
    EXPECT_EQ(d->m_CrystalKillCount, 1);

    // The number here is an index from 0, while the hit handlers below take a level that starts at
    // 1. Index 0 therefore reads the first entry, which is free, and the flag stays off until that
    // entry costs MP.
    d->OnPlayerSkillUsed(skill, 0);  // its first level costs nothing
    EXPECT_FALSE(d->m_PlayerSkillUsed);
    skill->levelInfoArray[0].mpCost = 1;
    d->OnPlayerSkillUsed(skill, 0);
    EXPECT_TRUE(d->m_PlayerSkillUsed);

    int hits = 0, damages = 0;
    d->playerBeingHitEvent.Add([&] { ++hits; });
    d->playerMakeDamageEvent.Add([&] { ++damages; });
    AttackHitData ground;
    ground.playHitGroundEffect = true;
    BattleCameraController* cam = d->m_CameraControl.Get();
    ASSERT_NE(cam, nullptr);
    // The rig's pivot gets its two effect clips.
    auto* shakes = cam->m_CameraPivot->gameObject()->AddComponent<engine::Animation>();
    // Nothing may play on its own, or the checks below could not tell what the driver started.
    shakes->m_PlayAutomatically = false;
    for (const char* name : {BattleCameraController::SHAKE_CLIP, BattleCameraController::VIBRATE_CLIP}) {
        auto clip = std::make_unique<engine::AnimationClip>();
        clip->SetName(name);
        // The raw pointer has to be handed over before the clip is moved on the next line, which
        // empties the unique_ptr. The asset store then keeps the clip alive after the loop.
        shakes->AddClip(clip.get(), name);
        engine::AssetStore::Adopt(std::move(clip));
    }
    d->OnPlayerBeingHit(nullptr, &ground, skill, 1, nullptr);
    EXPECT_TRUE(shakes->IsPlaying(BattleCameraController::VIBRATE_CLIP));  // a hit-ground hit vibrates
    // Clears the vibration, so the next check sees just what the second hit starts.
    shakes->Stop();
    // Without hit data there is no camera effect, but the hit still counts and its skill is still
    // looked at.
    d->OnPlayerBeingHit(nullptr, nullptr, bomber, 1, nullptr);
    EXPECT_FALSE(shakes->isPlaying());
    d->OnPlayerMakeDamage(10);
    EXPECT_TRUE(shakes->IsPlaying(BattleCameraController::SHAKE_CLIP));
    EXPECT_FALSE(shakes->IsPlaying(BattleCameraController::VIBRATE_CLIP));
    EXPECT_TRUE(d->m_playerHittedByCannon);
    EXPECT_TRUE(d->m_playerHittedByBomber);
    EXPECT_EQ(hits, 2);
    EXPECT_EQ(damages, 1);

    // The boss's last hit: a level 2 skill reads the second level entry.
    d->m_checkingUnitKilled = b;
    d->SetLastBossKilledBySkill(Member(d, 2), nullptr, skill, 2, nullptr);
    EXPECT_TRUE(d->m_lastBossKilledBySkill);
    EXPECT_FALSE(d->m_lastBossKilledByGuest);  // a player unit
    EXPECT_EQ(d->m_checkingUnitKilled.Get(), nullptr);

    // The highest chain is kept: 40 is stored, and the later 25 does not lower it.
    d->UpdateBossChainDamage(40);
    d->UpdateBossChainDamage(25);
    EXPECT_EQ(d->m_BossMaxChainDamage, 40);
}

TEST_F(DriverSwitch, KillsDuringTeamCreationDoNotCount) {
    Own(m_Striker, "101");
    Party("101");
    Stage(StageType::Normal);
    // Loaded by hand, to reach the driver while it is still STARTING.
    engine::SceneManager::LoadScene("DriverBattle");
    Frames(2);
    BattleLogicController* d = BattleLogicController::findInstance();
    ASSERT_NE(d, nullptr);
    ASSERT_EQ(d->m_GameState, S::STARTING);
    // A real unit, because a null victim would not be counted in a running battle either. The 0
    // therefore comes from the state alone.
    auto* victim = engine::GameObject::Create("Victim")->AddComponent<Unit>();
    d->OnPlayerKill(victim);
    EXPECT_EQ(d->m_MobKillCount, 0);
}

}  // namespace
}  // namespace campaign_test
