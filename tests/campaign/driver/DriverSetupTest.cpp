// The driver's set-up: the team it builds for each kind of battle, the
// battle clock, the start of the fight and what destruction leaves behind.
#include "engine/core/app/Log.h"
#include "engine/core/app/StepProfile.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/scene/SceneManager.h"
#include "engine/core/time/Time.h"
#include "campaign/spawn/EnemySpawner.h"
#include "campaign/spawn/UnitSpawned.h"
#include "combat/data/AttackHitInfo.h"
#include "combat/data/SkillInfo.h"
#include "combat/stats/UnitAttribCPN.h"
#include "combat/stage/AttackableStaticObject.h"
#include "combat/stats/CharAttribCPN.h"
#include "engine/audio/AudioSource.h"
#include "engine/ui/UIText.h"
#include "fx/battle/BattleAudioController.h"
#include "foundation/text/TextResLang.h"
#include "combat/data/BuffInfo.h"
#include "foundation/config/GameConfig.h"
#include "profile/defs/SupporterInfo.h"
#include "profile/records/SupporterAttrib.h"
#include "tests/campaign/driver/DriverFixture.h"

namespace campaign_test {
namespace {

using S = BattleLogicController::BattleState;

// Lists the unique ids in team order. A unit without the component, the record or an id gives "?",
// so the list keeps the team's length and a comparison fails with readable output.
std::vector<std::string> TeamIds(BattleLogicController* d) {
    std::vector<std::string> ids;
    for (Unit* u : d->m_PlayerTeam.units) {
        auto* stats = u->gameObject()->GetComponent<CharAttribCPN>();
        ids.push_back(stats && stats->charAttrib ? stats->charAttrib->charUniqueId.value_or("?") : "?");
    }
    return ids;
}

class DriverSetup : public DriverFixture {
protected:
    // A running battle of one member in the scene for a stage of the type.
    BattleLogicController* SoloBattle(StageType type, const std::string& scene) {
        Own(m_Striker, "101");
        Party("101");
        Stage(type);
        return StartBattle(scene);
    }
    // The living units of the enemy side.
    static std::vector<Unit*> EnemiesAlive() {
        // The result is a copy made at the time of the call, so a test can kill the first enemy
        // and still index the second in the same list.
        std::vector<Unit*> out;
        for (Unit* u : *Unit::livingUnits)
            if (u->sideId == Unit::HOSTILE_SIDEID) out.push_back(u);
        return out;
    }
};

// Each row builds a whole battle and compares the team by its ids, in order. The first two rows
// differ only in whether member 102 can load, so the second shows that a failed load closes the
// gap instead of leaving a hole.
TEST_F(DriverSetup, TheTeamFollowsTheStageTypeAndLeavesOutFailedLoads) {
    struct Case {
        const char* name;
        StageType type;
        bool brokenMiddle;          // the party's second member cannot load
        int demonstration;          // records in the demonstration list
        // The ids expected in the team, in order.
        std::vector<std::string> team;
        // How often each of the two error texts checked below must appear.
        int loadErrors;
    };
    const Case cases[] = {
        {"party of three", StageType::Normal, false, 0, {"101", "102", "103"}, 0},
        {"failed load left out", StageType::Normal, true, 0, {"101", "103"}, 1},
        {"friend challenge: the leader only", StageType::FriendChallenge, false, 0, {"101"}, 0},
        {"demonstration: at most three", StageType::CharacterDemonstration, false, 4, {"200", "201", "202"}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The rows own the ids 101 to 103 again and again, so each one begins with Fresh().
        Fresh();
        Own(m_Striker, "101");
        // In the broken row the id 102 belongs to BrokenChar(9001), which the log check below
        // finds again as "Broken9001".
        Own(c.brokenMiddle ? BrokenChar(9001) : CharCopy(m_Tinker, 3102), "102");
        Own(CharCopy(m_Striker, 3103), "103");
        Party("101", "102", "103");
        // With a count of 4 this makes the ids 200 to 203. The expected team ends at 202, so the
        // fourth record is dropped, and the party 101 to 103 set above does not appear in that
        // team at all.
        for (int i = 0; i < c.demonstration; ++i) {
            auto rec = CharAttrib::createCharAttrib(CharCopy(m_Tinker, 3200 + i));
            rec->charUniqueId = std::to_string(200 + i);
            m_Inv->battleDemonstrationCharArray.push_back(rec);
        }
        Stage(c.type);
        // Has to exist before StartBattle(), because the load errors are logged while the team is
        // being built.
        engine::LogCapture log;
        BattleLogicController* d = StartBattle();
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->m_GameState, S::RUNNING);
        EXPECT_EQ(TeamIds(d), c.team);
        // One failed load must log one line with this text and one with the character's name. The
        // rows that expect 0 also prove that a good load logs neither.
        EXPECT_EQ(log.Count(engine::LogLevel::Error, "but failed"), c.loadErrors);
        EXPECT_EQ(log.Count(engine::LogLevel::Error, "Broken9001"), c.loadErrors);
        // Member 0 is controlled and shown; the others wait on the bench.
        ASSERT_FALSE(d->m_PlayerTeam.units.empty());
        EXPECT_EQ(d->m_ControlUnit.Get(), Member(d, 0));
        // Just index 0 may be active. This covers the row with the failed load too, where the
        // second unit is 103.
        for (size_t i = 0; i < d->m_PlayerTeam.units.size(); ++i)
            EXPECT_EQ(Member(d, i)->gameObject()->activeSelf(), i == 0) << i;
    }
}

// The supporter and the flag are decided separately. The supporter needs a chosen id that matches
// a record with a definition, while the flag follows the leader's level. The last row shows the
// split: "999" matches nothing, so there is no supporter, yet level 1 still sets the flag.
TEST_F(DriverSetup, TheSupporterAndTheSuperTransformFlagComeFromTheProfile) {
    struct Case {
        const char* name;
        const char* supporterId;  // the profile's battle supporter
        bool withDefinition;      // the matching record has its definition
        bool supporter;           // the team gets it
        int transformLevel;       // the leader's super-transform step
    };
    const Case cases[] = {
        {"no supporter chosen", "", true, false, 0},
        {"the chosen one", "801", true, true, 1},
        {"chosen but without definition", "801", false, false, 0},
        {"an id nobody holds", "999", true, false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fresh();
        // The skill is set on a CharCopy and not on m_Striker, which other tests own directly.
        CharInfo* leaderInfo = CharCopy(m_Striker, 3301);
        engine::GameObject* skill = engine::GameObject::Create("SuperSkill");
        // The skill is made before the battle scene is loaded, so it must outlive that load;
        // otherwise the leader's info would point to a destroyed object. The supporter's object
        // below needs the same.
        engine::GameObject::DontDestroyOnLoad(skill);
        leaderInfo->alternateTransformSkill = skill->AddComponent<SkillInfo>();
        // The transform skill is present in every row, so the level alone makes the difference: 0
        // leaves the flag off, 1 sets it.
        Own(leaderInfo, "101")->superTransformLevel = c.transformLevel;
        Own(m_Tinker, "102");
        Party("101", "102");
        engine::GameObject* defObject = engine::GameObject::Create("Supporter");
        engine::GameObject::DontDestroyOnLoad(defObject);
        auto* def = defObject->AddComponent<SupporterInfo>();
        // Without a definition the record still exists and still carries the id 801, so that row
        // shows that a matching id is not enough.
        auto rec = SupporterAttrib::createSupporterAttrib(c.withDefinition ? def : nullptr, 1);
        rec->charUniqueId = std::string("801");
        m_Inv->supporterAttribArray = {rec};
        m_Inv->battleSupporterUniqueId = std::string(c.supporterId);
        Stage(StageType::Normal);
        BattleLogicController* d = StartBattle();
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->m_TeamSupporter != nullptr, c.supporter);
        // The supporter belongs to the whole team, so the second member must agree with the
        // leader.
        for (Unit* u : d->m_PlayerTeam.units)
            EXPECT_EQ(u->gameObject()->GetComponent<CharAttribCPN>()->Supporter() != nullptr, c.supporter);
        EXPECT_EQ(d->m_HaveSuperTransform, c.transformLevel > 0);
    }
}

// The one party member fails to load, which leaves no unit to control. The battle must still reach
// RUNNING with an empty team and a null control unit.
TEST_F(DriverSetup, AnEmptyTeamRunsOnWithOneErrorNamingTheStage) {
    Own(BrokenChar(9001), "101");
    Party("101");
    // The stage id is given here so that the error text can be searched for it.
    Stage(StageType::Normal, 742);
    engine::LogCapture log;
    BattleLogicController* d = StartBattle();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->m_GameState, S::RUNNING);
    EXPECT_TRUE(d->m_PlayerTeam.units.empty());
    EXPECT_EQ(d->m_ControlUnit.Get(), nullptr);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "stage 742"), 1);
    // Runs the driver's step many times without a controlled unit. The count must stay at 1, so
    // the error is logged once and not on each frame.
    Frames(50);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "stage 742"), 1);
}

// Takes both unit templates away before the team is made. The battle must still start, with no
// player unit and no guest, and with one error for each template that carries the path and type of
// the driver.
TEST_F(DriverSetup, MissingUnitTemplatesAreErrorsNamingTheDriver) {
    Own(m_Striker, "101");
    Party("101");
    Stage(StageType::Normal);
    auto helper = CharAttrib::createCharAttrib(m_Tinker);
    helper->charUniqueId = std::string("302");
    // A guest has to be chosen, or the driver would have no reason to need the guest template.
    m_Inv->battleGuestCharArray = {helper};
    engine::LogCapture log;
    // The scene is loaded by hand and not through StartBattle(), because the templates must be
    // cleared after the driver exists and before it builds the team.
    engine::SceneManager::LoadScene("DriverBattle");
    Frames(1);
    BattleLogicController* d = BattleLogicController::findInstance();
    ASSERT_NE(d, nullptr);
    d->m_PlayerUnitTemplate = nullptr;
    d->m_GuestUnitTemplate = nullptr;
    // The wait is bounded, so a driver that gets stuck fails the next check instead of hanging the
    // test.
    for (int i = 0; i < 300 && d->m_GameState != S::RUNNING; ++i) Frames(1);
    EXPECT_EQ(d->m_GameState, S::RUNNING);
    EXPECT_TRUE(d->m_PlayerTeam.units.empty());
    EXPECT_TRUE(d->m_GuestUnits.empty());
    EXPECT_EQ(d->m_HelperCharUniqueId, "");  // a win spends no use of a guest that never came
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "/BattleLogicController (BattleLogicController): no player unit template"), 1);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "/BattleLogicController (BattleLogicController): no guest unit template"), 1);
}

// The party is valid, so the missing driver and the empty list of living units come from the stage
// type and not from a lack of members.
TEST_F(DriverSetup, ALadderFightDriverRemovesItselfBeforeMakingAnything) {
    Own(m_Striker, "101");
    Party("101");
    Stage(StageType::LadderFight);
    // Loads the scene directly, because here the absence of a driver is the expected outcome.
    engine::SceneManager::LoadScene("DriverBattle");
    Frames(5);
    EXPECT_EQ(BattleLogicController::findInstance(), nullptr);
    EXPECT_TRUE(Unit::livingUnits->empty());
}

// All rows set the same limit of 50, which shows who reads it. Normal stays at 0 and defense
// counts from 0 to 2. The friend challenge ignores it and goes from 180 to 178. The world boss
// starts at 50, is still at 50 after two seconds, and reaches 48 two seconds after the warning
// ends.
TEST_F(DriverSetup, TheClockFollowsTheStageType) {
    struct Case {
        const char* name;
        StageType type;
        int32_t timeLimit;
        float startClock;   // clock once running
        float afterTwo;     // after 2 s of play (before any boss warning)
        bool bossWarning;   // end the boss warning, then play 2 s more
        float afterWarning;
    };
    const Case cases[] = {
        {"normal: always 0", StageType::Normal, 50, 0, 0, false, 0},
        {"defense: counts up", StageType::DefenseChallenge, 50, 0, 2, false, 0},
        {"friend: 180 down", StageType::FriendChallenge, 50, 180, 178, false, 0},
        {"world boss: frozen until the warning ends", StageType::WorldBossChallenge, 50, 50, 50, true, 48},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fresh();
        Own(m_Striker, "101");
        Party("101");
        // The limit must be in the stage before the battle starts, since the clock is already
        // checked against it right after StartBattle().
        Stage(c.type)->timeLimit = c.timeLimit;
        BattleLogicController* d = StartBattle();
        ASSERT_NE(d, nullptr);
        EXPECT_NEAR(d->m_TimeLimitSecond, c.startClock, 0.05);  // the first running frame counts
        GameSeconds(2);
        EXPECT_NEAR(d->m_TimeLimitSecond, c.afterTwo, 0.05);
        if (c.bossWarning) {
            int ended = 0;
            // The event is raised inside BossWarningEnd() itself: the count is checked before
            // another frame runs.
            d->battleBossWarningEndEvent.Add([&] { ++ended; });
            d->BossWarningEnd();
            EXPECT_EQ(ended, 1);
            GameSeconds(2);
            EXPECT_NEAR(d->m_TimeLimitSecond, c.afterWarning, 0.05);
        }
    }
}

// Running out of time in a friend challenge counts as a win. The state passes through PRE_WINNING,
// where time is slowed, before WINNING raises the event.
TEST_F(DriverSetup, AFriendChallengeEndsThroughTheWinSequenceWhenItsClockRunsOut) {
    BattleLogicController* d = SoloBattle(StageType::FriendChallenge, "DriverBattle");
    ASSERT_NE(d, nullptr);
    int wins = 0;
    d->battleWinEvent.Add([&] { ++wins; });
    // Shortens the clock so that the test need not play through the full 180 seconds.
    d->m_TimeLimitSecond = 0.1f;
    GameSeconds(0.2f);
    EXPECT_EQ(d->m_GameState, S::PRE_WINNING);
    // 0.2 s of play overruns the 0.1 s that was left, yet the clock reads 0: it stops there and
    // does not go negative.
    EXPECT_FLOAT_EQ(d->m_TimeLimitSecond, 0);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.2f);
    GameSeconds(2);
    EXPECT_EQ(d->m_GameState, S::WINNING);
    EXPECT_EQ(wins, 1);
    // The clock must not move again during the win sequence.
    EXPECT_FLOAT_EQ(d->m_TimeLimitSecond, 0);
}

// The two unit lists carry the world boss's name, but the buffs they grant must arrive in a normal
// stage as well, so both types expect the same counts.
TEST_F(DriverSetup, WorldBossUnitBuffsApplyInEveryKindOfBattle) {
    for (StageType type : {StageType::Normal, StageType::WorldBossChallenge}) {
        SCOPED_TRACE(static_cast<int>(type));
        Fresh();
        // Both lists are indexed at 0 below, so an empty one has to stop the test here.
        ASSERT_FALSE(GameConfig::WORLD_BOSS_BEST_UNIT_LIST.empty());
        ASSERT_FALSE(GameConfig::WORLD_BOSS_SEC_UNIT_LIST.empty());
        // 111 takes an id from the first list and 112 one from the second. 113 is the member that
        // must stay without a buff.
        Own(CharCopy(m_Striker, GameConfig::WORLD_BOSS_BEST_UNIT_LIST[0]), "111");
        Own(CharCopy(m_Striker, GameConfig::WORLD_BOSS_SEC_UNIT_LIST[0]), "112");
        Own(m_Tinker, "113");
        Party("111", "112", "113");
        Stage(type);
        engine::SceneManager::LoadScene("DriverBattle");
        Frames(1);
        BattleLogicController* d = BattleLogicController::findInstance();
        ASSERT_NE(d, nullptr);
        // The buffs are made after the scene load, so they need no DontDestroyOnLoad(). They must
        // reach the driver before the team is built, hence the single frame above and the wait
        // below.
        auto* best = engine::GameObject::Create("BestBuff")->AddComponent<BuffInfo>();
        auto* sec = engine::GameObject::Create("SecBuff")->AddComponent<BuffInfo>();
        best->modifierType = UnitAttribModifierEnum::HP_MAX_ADD;
        best->modifierValue = 100;
        sec->modifierType = UnitAttribModifierEnum::HP_MAX_ADD;
        sec->modifierValue = 50;
        // Long enough that neither buff can run out before it is counted.
        best->duration = sec->duration = 1000;
        d->m_BestUnitBuffInfo = best;
        d->m_SecUnitBuffInfo = sec;
        for (int i = 0; i < 300 && d->m_GameState != S::RUNNING; ++i) Frames(1);
        ASSERT_EQ(d->m_PlayerTeam.units.size(), 3u);
        // A listed member gets exactly one buff, not one from each list.
        EXPECT_EQ(Member(d, 0)->stats()->buffArray.size(), 1u);
        EXPECT_EQ(Member(d, 1)->stats()->buffArray.size(), 1u);
        EXPECT_EQ(Member(d, 2)->stats()->buffArray.size(), 0u);
    }
}

// The driver listens to objects that outlive it. A handler left behind on the hub would call into
// a destroyed driver, so the counts must go from 1 to 0.
TEST_F(DriverSetup, DestructionRemovesTheUnitsAndLeavesEveryEvent) {
    Own(m_Striker, "101");
    Own(m_Tinker, "102");
    Party("101", "102");
    Stage(StageType::Normal);
    BattleLogicController* d = StartBattle();
    ASSERT_NE(d, nullptr);
    // Fetched beforehand, because the driver cannot be asked for it once it is destroyed.
    UISceneBattle* hub = d->m_PlayerInputInterface.Get();
    ASSERT_NE(hub, nullptr);
    EXPECT_EQ(hub->controlMemberChangedEvent.Count(), 1u);
    EXPECT_EQ(hub->exitGamePressedEvent.Count(), 1u);
    // These are engine references and not raw pointers, so they can be tested after the units are
    // gone.
    engine::Ref<Unit> a = Member(d, 0), b = Member(d, 1);
    EXPECT_EQ(a->dieEvent.Count(), 1u);
    engine::Object::Destroy(d);
    Frames(1);
    EXPECT_EQ(hub->controlMemberChangedEvent.Count(), 0u);
    EXPECT_EQ(hub->exitGamePressedEvent.Count(), 0u);
    EXPECT_FALSE(a);
    EXPECT_FALSE(b);
    EXPECT_TRUE(Unit::livingUnits->empty());
}

// Follows the root spawner through a whole stage: disabled while the team is built, enabled with
// RUNNING, disabled again once the stage is won, and free of the driver's handlers after the
// driver is destroyed.
TEST_F(DriverSetup, TheRootSpawnerWaitsForTheTeamAndItsLastEnemyWinsTheStage) {
    Own(m_Striker, "101");
    Party("101");
    Stage(StageType::Normal);
    // Loaded by hand, because StartBattle() would hand over the driver too late to see the
    // STARTING state.
    engine::SceneManager::LoadScene("DriverBattleSpawn");
    Frames(2);
    BattleLogicController* d = BattleLogicController::findInstance();
    ASSERT_NE(d, nullptr);
    EnemySpawner* root = d->m_EnemySpawnerRoot.Get();
    ASSERT_NE(root, nullptr);  // found by its object's name
    ASSERT_EQ(d->m_GameState, S::STARTING);
    EXPECT_FALSE(root->enabled());
    // Looks before each frame, so an enemy that appeared at any point of the team's creation would
    // be caught. The count of 300 keeps a stuck start from looping forever.
    for (int i = 0; i < 300 && d->m_GameState == S::STARTING; ++i) {
        EXPECT_TRUE(EnemiesAlive().empty());
        Frames(1);
    }
    ASSERT_EQ(d->m_GameState, S::RUNNING);
    EXPECT_TRUE(root->enabled());
    // The stage music is the root spawner's clip, looping on the battle's player.
    ASSERT_NE(d->m_AudioControl.Get(), nullptr);
    engine::AudioSource* music = d->m_AudioControl->m_AudioSource.Get();
    ASSERT_NE(music, nullptr);
    EXPECT_EQ(music->clip(), root->gameObject()->GetComponent<engine::AudioSource>()->clip());
    // Two missing clips would also compare equal above, so the clip must be shown to exist.
    EXPECT_NE(music->clip(), nullptr);
    EXPECT_TRUE(music->m_Loop);
    // Gives the spawner, enabled just now, some frames to bring out its enemies.
    Frames(5);
    std::vector<Unit*> enemies = EnemiesAlive();
    ASSERT_EQ(enemies.size(), 2u);  // a grunt and a boss
    int died = 0, wins = 0;
    d->enemyDieEvent.Add([&] { ++died; });
    d->battleWinEvent.Add([&] { ++wins; });
    // One of two enemies is still alive after this, so the death is reported but the battle goes
    // on.
    Kill(enemies[0]);
    Frames(2);
    EXPECT_EQ(died, 1);
    EXPECT_EQ(d->m_GameState, S::RUNNING);
    // With no enemy left the mission succeeds, and the win sequence starts within two frames.
    Kill(enemies[1]);
    Frames(2);
    EXPECT_EQ(died, 2);
    EXPECT_TRUE(d->m_StageMissionSuccess);
    EXPECT_EQ(d->m_GameState, S::PRE_WINNING);
    EXPECT_FALSE(root->enabled());
    // Long enough for PRE_WINNING to pass into WINNING, which raises the win event once.
    GameSeconds(1.6f);
    EXPECT_EQ(d->m_GameState, S::WINNING);
    EXPECT_EQ(wins, 1);
    // The spawner outlives the driver, so the driver has to take its handlers off the spawner's
    // events.
    engine::Object::Destroy(d);
    Frames(1);
    EXPECT_EQ(root->unitDieEvent.Count(), 0u);
    EXPECT_EQ(root->lastUnitDieEvent.Count(), 0u);
}

// A boss's death and the hit that caused it arrive as two reports. The death stores the boss in
// m_checkingUnitKilled, and the next hit reported on that boss settles whether a skill or a guest
// did it and clears the watch.
TEST_F(DriverSetup, OnlyTheFirstDeadBossIsWatchedForItsLastHit) {
    for (StageType type : {StageType::Normal, StageType::WorldBossChallenge}) {
        const bool worldBoss = type == StageType::WorldBossChallenge;
        SCOPED_TRACE(worldBoss ? "world boss" : "normal");
        Fresh();
        BattleLogicController* d = SoloBattle(type, "DriverBattleSpawn");
        ASSERT_NE(d, nullptr);
        std::vector<UnitSpawned*> bosses;
        // Added before the frames below run, so the boss's spawn cannot be missed.
        d->bossSpawnEvent.Add([&](UnitSpawned* u) { bosses.push_back(u); });
        Frames(5);
        ASSERT_EQ(bosses.size(), 1u);  // the grunt is no boss
        Unit* boss = bosses[0]->gameObject()->GetComponent<Unit>();
        ASSERT_NE(boss, nullptr);
        Unit* leader = d->m_ControlUnit.Get();
        auto* skill = engine::GameObject::Create("Slash")->AddComponent<SkillInfo>();
        // The hit below is reported at level 2, which reads entry 1. Its MP cost of 3 makes the
        // hit count as a skill.
        skill->levelInfoArray.resize(2);
        skill->levelInfoArray[1].mpCost = 3;
        AttackHitData hit;

        // A world boss reports every loss of HP as points.
        boss->onSufferDamage(leader, DamageResult(40), &hit, nullptr, 1, nullptr);
        // A normal stage keeps the points at 0 for the same hit.
        EXPECT_EQ(d->m_WorldBossPoint, worldBoss ? 40 : 0);

        // The killing hit: the death is reported first, then the hit. A
        // world boss's billboard heals it to full inside every HP notice, so
        // no hit kills it; its death comes straight.
        if (worldBoss) {
            boss->stats()->sufferDamage(leader, 100000000);
            EXPECT_FALSE(boss->stats()->IsDead());
            EXPECT_EQ(boss->stats()->CurHp(), boss->stats()->CurAttrib().hpMax);
            // Sets the death directly, with the leader as the killer, so both kinds of stage
            // arrive at the same checks.
            boss->stats()->setDead(leader);
        } else {
            boss->stats()->sufferDamage(leader, 100000000);
        }
        EXPECT_TRUE(d->m_IsBossKilled);
        // The watch is now open and waits for the hit that belongs to this death.
        EXPECT_EQ(d->m_checkingUnitKilled.Get(), boss);
        // The damage of 0 does not matter here; the skill and its level decide the flag.
        boss->onSufferDamage(leader, DamageResult(0), &hit, skill, 2, nullptr);
        EXPECT_TRUE(d->m_lastBossKilledBySkill);
        EXPECT_FALSE(d->m_lastBossKilledByGuest);
        EXPECT_EQ(d->m_checkingUnitKilled.Get(), nullptr);
        // A later hit on it changes nothing.
        boss->onSufferDamage(leader, DamageResult(0), &hit, nullptr, 1, nullptr);
        // The hit above has no skill, unlike the killing one, so the flag staying true shows that
        // it was not evaluated again.
        EXPECT_TRUE(d->m_lastBossKilledBySkill);
    }
}

// A defense fails when its bases are gone, although the player's unit is still alive.
TEST_F(DriverSetup, ADefenseIsLostWithItsBasesWhileItsClockCountsUp) {
    BattleLogicController* d = SoloBattle(StageType::DefenseChallenge, "DriverBattleDefense");
    ASSERT_NE(d, nullptr);
    // Lets the clock gather time first, so that its value at the loss can be told from a clock
    // that never ran.
    GameSeconds(2);
    int loses = 0;
    d->battleLoseEvent.Add([&] { ++loses; });
    for (const char* name : {"BaseA", "BaseB"}) {
        engine::GameObject* base = engine::GameObject::Find(name);
        ASSERT_NE(base, nullptr) << name;
        // A null attacker is enough: the loss depends on the base being dead, not on who destroyed
        // it.
        base->GetComponent<AttackableStaticObject>()->setDead(nullptr);
    }
    Frames(3);
    EXPECT_TRUE(d->m_StageMissionFailed);
    EXPECT_EQ(d->m_GameState, S::PRE_LOSING);
    // Read after the loss has been noticed, as the reference for the last check.
    const float elapsed = d->m_TimeLimitSecond;
    EXPECT_GT(elapsed, 1.9f);
    // Plays past the PRE_LOSING delay, after which the lose event must have come once.
    GameSeconds(3.1f);
    EXPECT_EQ(d->m_GameState, S::LOSING);
    EXPECT_EQ(loses, 1);
    EXPECT_FLOAT_EQ(d->m_TimeLimitSecond, elapsed);  // the clock stops with the fight
}

// The label is filled and the points are added in both kinds of stage; what differs is whether the
// text object is active.
TEST_F(DriverSetup, TheWorldBossPointsShowOnlyInAWorldBossFight) {
    for (StageType type : {StageType::WorldBossChallenge, StageType::Normal}) {
        const bool worldBoss = type == StageType::WorldBossChallenge;
        SCOPED_TRACE(worldBoss ? "world boss" : "normal");
        Fresh();
        BattleLogicController* d = SoloBattle(type, "DriverBattleWorldBoss");
        ASSERT_NE(d, nullptr);
        engine::UIText* text = d->m_WorldBossPointText.Get();
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(text->gameObject()->activeSelf(), worldBoss);
        // Taken from the text resource, so the check does not depend on the wording.
        const std::string label = TextResLang::get(TextResGroupEnum::UIText, 178);
        EXPECT_EQ(text->text(), label + " 0");
        // The argument is an amount to add and not a new total: 0 + 25 + 5 gives 30, and the text
        // is rewritten to match.
        d->SetupWorldBossPoint(25);
        d->SetupWorldBossPoint(5);
        EXPECT_EQ(d->m_WorldBossPoint, 30);
        EXPECT_EQ(text->text(), label + " 30");
    }
}

// Proves that the driver's work per frame is measured under the campaign section of the profile.
TEST_F(DriverSetup, TheDriversStepsCountInTheCampaignSection) {
    Own(m_Striker, "101");
    Own(m_Tinker, "102");
    Party("101", "102");
    Stage(StageType::DefenseChallenge);
    BattleLogicController* d = StartBattle();
    ASSERT_NE(d, nullptr);
    engine::StepProfile::SetEnabled(true);
    // Cleared after the battle has started, so the time of the set-up is not part of the sum.
    engine::StepProfile::Reset();
    Frames(20);
    const double campaign = engine::StepProfile::Seconds(engine::StepProfile::Campaign);
    // The switch is global, so it is turned off again before the test ends.
    engine::StepProfile::SetEnabled(false);
    EXPECT_GT(campaign, 0.0);
}

}  // namespace
}  // namespace campaign_test
