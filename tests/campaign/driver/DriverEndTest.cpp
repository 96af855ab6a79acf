// How a battle ends: the win sequence with its rewards, stars and progress
// (read back from the save), the lose sequence, revives, pause, and the
// ways out of the scene.
#include <algorithm>
#include <functional>

#include "campaign/battle/BattleCameraController.h"
#include "campaign/config/GameConfigManager.h"
#include "combat/stats/UnitAttribCPN.h"
#include "engine/android/AndroidJava.h"
#include "engine/core/app/Log.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/scene/SceneManager.h"
#include "engine/core/time/Time.h"
#include "foundation/config/GameConfig.h"
#include "profile/records/RewardItemRec.h"
#include "profile/records/StageProgress.h"
#include "profile/services/ConnectionManager.h"
#include "profile/services/FlurryPluginAndroid.h"
#include "profile/shop/TokenEventDetailData.h"
#include "profile/shop/TokenEventItemData.h"
#include "profile/services/advert/MobBase.h"
#include "profile/services/advert/MobManager.h"
#include "tests/campaign/driver/DriverFixture.h"
#include "ui/popups/TransitionParam.h"
#include "ui/popups/UITransitionManager.h"

namespace campaign_test {

// An advert wrapper that records the full-screen requests.
class RecordingMob : public MobBase {
    BD_REFLECT_OBJECT(RecordingMob)
public:
    std::vector<ShowPlace> places;  // requests, in order
    // Overrides the request itself, so a test sees which places asked for an advert and how often.
    void showFullScreenAd(ShowPlace place) override { places.push_back(place); }
};

}  // namespace campaign_test

// Stands outside the namespace and so spells the type in full. Together with the Reflect body
// after it, which names MobBase as the base, it makes the wrapper known to the engine's type
// system.
BD_REGISTER_TYPE(campaign_test::RecordingMob)
void campaign_test::RecordingMob::Reflect(engine::TypeBuilder<RecordingMob>& type) { type.Base<MobBase>(); }

namespace campaign_test {
namespace {

using S = BattleLogicController::BattleState;

// The parameter defaults to 0 for star types whose condition takes no number.
StageStarInfo Star(StarTypeEnum type, int32_t para = 0) {
    StageStarInfo star;
    star.starType = type;
    star.para = para;
    return star;
}

class DriverEnd : public DriverFixture {
protected:
    // The two settings are static and outlive a test, so they are saved before anything changes
    // them. Flurry is switched on ahead of the base set-up, so whatever that starts already sees
    // it enabled.
    void SetUp() override {
        m_SavedFlurry = GameConfig::EnableFlurry;
        m_SavedTarget = GameConfig::GameBuildTarget;
        GameConfig::EnableFlurry = true;
        DriverFixture::SetUp();
    }
    // The base fixture is torn down first, while the test's settings still hold; after that the
    // saved values return, so a later test does not inherit an edition or the Flurry switch.
    void TearDown() override {
        DriverFixture::TearDown();
        GameConfig::EnableFlurry = m_SavedFlurry;
        GameConfig::GameBuildTarget = m_SavedTarget;
    }
    // A running battle with two members in a stage of the type.
    BattleLogicController* Two(StageType type, const std::string& scene = "DriverBattle") {
        // The striker becomes member 0, which starts as the controlled unit, and the tinker
        // becomes member 1, on the bench. The rewards are fixed before the battle starts: 10
        // experience and 500 cash, the numbers the win tests expect.
        Own(m_Striker, "101");
        Own(m_Tinker, "102");
        Party("101", "102");
        m_Stage = Stage(type);
        m_Stage->rewardExp = 10;
        m_Stage->rewardCash = 500;
        BattleLogicController* d = StartBattle(scene);
        // An ASSERT cannot be used in a function that returns a value, so this records the failure
        // and returns the null pointer; callers assert on it before they use the battle.
        EXPECT_NE(d, nullptr);
        return d;
    }
    // The Flurry events logged whose text holds the fragment.
    static std::vector<std::string> Flurry(const std::string& fragment) {
        // Searches all calls recorded for the agent class since the bridge was last cleared. A
        // test that expects an exact list, or none, has to clear the bridge before the step it
        // checks.
        std::vector<std::string> out;
        for (const auto& call : engine::AndroidBridge::CallsOf(FlurryPluginAndroid::AgentClassName)) {
            const std::string text = engine::AndroidBridge::Describe(call);
            if (text.find(fragment) != std::string::npos) out.push_back(text);
        }
        return out;
    }
    // A demonstration record for a CharacterDemonstration battle.
    void Demonstrate() {
        // The record gets its own unique id, 120, apart from the owned 101 and 102. It has to be
        // in the profile before Two starts the battle, and after a call to Fresh in the tests that
        // use one.
        auto rec = CharAttrib::createCharAttrib(m_Tinker);
        rec->charUniqueId = std::string("120");
        m_Inv->battleDemonstrationCharArray.push_back(rec);
    }
    void Vip() {
        // Bought yesterday and valid for ten more days, so today lies inside the period whatever
        // the time of day.
        m_Inv->vipLevelSave = 1;
        m_Inv->buyVipDate = engine::DateTime::Today().AddDays(-1);
        m_Inv->vipLevelAvailableTime = engine::DateTime::Today().AddDays(10);
    }
    // Plays the win sequence to its end and lets the profile save.
    void WinNow(BattleLogicController* d) {
        // The sequence needs about a second of slow motion and then up to half a second more to
        // reach WINNING, so 1.6 s carries it past the end. The two frames after that are for the
        // profile's own save.
        d->OnLastEnemyDie(nullptr, true);
        GameSeconds(1.6f);
        Frames(2);
    }

    // Set by Two. Tests change it while the battle runs, for example to add stars or chest items
    // that are read at the win.
    StageInfo* m_Stage = nullptr;
    bool m_SavedFlurry = false;
    GameConfig::BuildTarget m_SavedTarget = GameConfig::BuildTarget::DEBUG;
};

TEST_F(DriverEnd, AWinSlowsTimeThenWritesProgressAndStarsThatTheSaveKeeps) {
    BattleLogicController* d = Two(StageType::Normal);
    ASSERT_NE(d, nullptr);
    // Three stars with different outcomes: finishing is earned, all units alive is lost through
    // the kill below, and a party of at most 2 is earned with exactly two members.
    m_Stage->stageStarArray = {Star(StarTypeEnum::STAGE_FINISH), Star(StarTypeEnum::ALL_UNIT_ALIVE),
                               Star(StarTypeEnum::PARTY_SIZE_LE, 2)};
    const int cashBefore = m_Inv->cash;
    int wins = 0;
    d->battleWinEvent.Add([&] { ++wins; });
    Kill(Member(d, 0));
    // Leaves time for control to pass from the dead striker to the second member, so the battle
    // goes on and can still be won.
    GameSeconds(3);
    ASSERT_EQ(d->m_ControlUnit.Get(), Member(d, 1));
    // Stands in for seven kills; the save must give it back as the best count.
    d->m_MobKillCount = 7;
    engine::AndroidBridge::Clear();
    // The rig gets a camera; the player's view is the far one.
    BattleCameraController* cam = d->m_CameraControl.Get();
    ASSERT_NE(cam, nullptr);
    // A bare transform is enough for the rig to move, as the test reads just its position.
    engine::Transform* lens = engine::GameObject::Create("Lens", cam->transform())->transform();
    cam->m_MainCamera = lens;
    cam->m_MinZoomSetting.m_CameraPosition = {0, 1, -3};
    cam->m_MaxZoomSetting.m_CameraPosition = {0, 5, -12};
    GameConfigManager::I()->CameraZoomLevel->Value(1);
    // Confirms that the view starts at the far end, so the close-up checked after the win is a
    // real move.
    ASSERT_EQ(lens->localPosition(), cam->m_MaxZoomSetting.m_CameraPosition);

    d->OnLastEnemyDie(nullptr, true);
    EXPECT_TRUE(d->m_StageMissionSuccess);
    EXPECT_EQ(d->m_GameState, S::PRE_WINNING);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.2f);
    EXPECT_EQ(lens->localPosition(), cam->m_MinZoomSetting.m_CameraPosition);  // the close-up at once
    EXPECT_FALSE(cam->m_IsCameraReturning);
    // Just short of the one second the slow motion lasts: neither the time scale nor the camera
    // may have changed yet.
    GameSeconds(0.95f);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.2f);
    EXPECT_EQ(lens->localPosition(), cam->m_MinZoomSetting.m_CameraPosition);
    // Now 1.05 s in. Time runs at full speed again, but the state stays PRE_WINNING, as the camera
    // still has to return before the winning panel comes.
    GameSeconds(0.1f);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_EQ(d->m_GameState, S::PRE_WINNING);
    GameSeconds(0.5f);
    EXPECT_EQ(d->m_GameState, S::WINNING);
    EXPECT_EQ(lens->localPosition(), cam->m_MaxZoomSetting.m_CameraPosition);  // returned to the player's view
    EXPECT_FALSE(cam->m_IsCameraReturning);
    EXPECT_EQ(wins, 1);
    EXPECT_EQ(d->m_ExpGain, 10);
    EXPECT_EQ(d->m_CashGain, 500);
    EXPECT_EQ(m_Inv->cash, cashBefore + 500);
    // The value after the semicolon is the number of stars earned, here 2 of the 3. The exact list
    // also proves that the event was logged once.
    EXPECT_EQ(Flurry("EndStage"),
              std::vector<std::string>{"com.flurry.android.FlurryAgent.logEvent(\"EndStage\", {StageId=601, Win=601, "
                                       "StageStar=601;2}, false)"});
    EXPECT_EQ(Flurry("FirstPassStage").size(), 1u);
    Frames(3);  // the profile saves itself
    ASSERT_TRUE(std::filesystem::exists(m_Data / Inventory::saveFilename));

    // A new run reads the progress back from the save.
    Restart();
    // After the restart the record can come only from the file, so these checks cover both writing
    // and reading. The three quest flags follow the order of stageStarArray: earned, lost, earned.
    std::shared_ptr<StageProgress> progress = m_Inv->getStageProcess(601);
    ASSERT_NE(progress, nullptr);
    EXPECT_EQ(progress->winCount, 1);
    EXPECT_EQ(progress->bestKoCount, 7);
    EXPECT_EQ(std::vector<bool>({progress->stageQuest1, progress->stageQuest2, progress->stageQuest3}),
              std::vector<bool>({true, false, true}));

    // Winning again is no first pass.
    d = Two(StageType::Normal);
    ASSERT_NE(d, nullptr);
    // Drops the calls of the first run, whose FirstPassStage event would otherwise be found below.
    engine::AndroidBridge::Clear();
    WinNow(d);
    EXPECT_EQ(d->m_GameState, S::WINNING);
    EXPECT_TRUE(Flurry("FirstPassStage").empty());
    EXPECT_EQ(m_Inv->getStageProcess(601)->winCount, 2);
}

TEST_F(DriverEnd, EachStarTypeTestsItsOwnCondition) {
    BattleLogicController* d = Two(StageType::Normal);  // levels 1, elements BLADE and BULLET
    ASSERT_NE(d, nullptr);
    // Fits the two chain cases: a demand of 40 is met exactly and one of 41 is missed by one, so
    // the comparison is "at least".
    d->m_BossMaxChainDamage = 40;
    using T = StarTypeEnum;
    using Set = std::function<void(BattleLogicController&)>;
    struct Case {
        const char* name;
        T type;
        int32_t para;
        Set set;  // what the battle did, before the check
        bool earned;
    };
    const Set none = [](BattleLogicController&) {};
    // All cases run on one battle and nothing resets what a case has set. A case that needs an
    // untouched flag must therefore come before the one that sets it, as "no skill used" comes
    // before "a skill used". The number 99 matches no star type and must simply not be earned.
    const Case cases[] = {
        {"finish", T::STAGE_FINISH, 0, none, true},
        {"boss by skill: no", T::BOSS_SKILL_LAST_HIT, 0, none, false},
        {"boss by skill", T::BOSS_SKILL_LAST_HIT, 0, [](BattleLogicController& b) { b.m_lastBossKilledBySkill = true; }, true},
        {"helper last hit", T::HELPER_LAST_HIT, 0, [](BattleLogicController& b) { b.m_lastBossKilledByGuest = true; }, true},
        {"all alive", T::ALL_UNIT_ALIVE, 0, none, true},
        {"party of at least 2", T::PARTY_SIZE_GE, 2, none, true},
        {"party of at least 3", T::PARTY_SIZE_GE, 3, none, false},
        {"party of at most 1", T::PARTY_SIZE_LE, 1, none, false},
        {"no skill used", T::NO_SKILL_USED, 0, none, true},
        {"a skill used", T::NO_SKILL_USED, 0, [](BattleLogicController& b) { b.m_PlayerSkillUsed = true; }, false},
        {"one element only", T::UNIT_TYPE_LIMIT, 0, none, false},
        {"levels at most 1", T::UNIT_LEVEL_LIMIT_LE, 1, none, true},
        {"levels at most 0", T::UNIT_LEVEL_LIMIT_LE, 0, none, false},
        {"chain of 40", T::BOSS_CHAIN_DAMAGE, 40, none, true},
        {"chain of 41", T::BOSS_CHAIN_DAMAGE, 41, none, false},
        {"no fence touched", T::TRAP_ELEC_FENCE_NO_DAMAGE, 0, none, true},
        {"no map feature with a trap left", T::TRAP_ICE_TRAP_ALL_TRIGGER, 0, none, true},
        {"no cannon hit", T::TRAP_CANNON_NO_DAMAGE, 0, none, true},
        {"a cannon hit", T::TRAP_CANNON_NO_DAMAGE, 0, [](BattleLogicController& b) { b.m_playerHittedByCannon = true; }, false},
        {"a bomber hit", T::TRAP_BOMBER_NO_DAMAGE, 0, [](BattleLogicController& b) { b.m_playerHittedByBomber = true; }, false},
        {"no meteor trap triggered", T::TRAP_METOR_TRIGGER, 0, none, false},
        {"an unknown type", static_cast<T>(99), 0, none, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.set(*d);
        EXPECT_EQ(d->CheckStageStarCondition(Star(c.type, c.para)), c.earned);
    }
    // Done after the table because its "all alive" case needs both members living.
    Kill(Member(d, 1));
    EXPECT_FALSE(d->CheckStageStarCondition(Star(T::ALL_UNIT_ALIVE)));
    EXPECT_TRUE(d->CheckStageStarCondition(Star(T::PARTY_SIZE_GE, 2)));  // the dead still count
}

TEST_F(DriverEnd, RewardsFollowTheStageTypeChestsAndVip) {
    struct Case {
        const char* name;
        StageType type;
        bool vip;
        int chests;
        // Counts the whole received list, so in a token event the token is included: 2 for the
        // boss challenge means one chest item and one token.
        size_t items;        // chest items granted
        int shownExp;        // experience the winning panel shows
        bool progress;       // a progress record is written
        bool tokenEvent = false;  // a token event runs
    };
    const Case cases[] = {
        {"three chests draw twice", StageType::Normal, false, 3, 2, 10, true},
        {"one chest draws once", StageType::BossChallenge, false, 1, 1, 10, true},
        {"a constellation draws once without chests", StageType::StarChallenge, false, 0, 1, 10, true},
        {"a VIP level doubles what is shown", StageType::Normal, true, 0, 0, 20, true},
        {"a token event adds a token to a boss challenge", StageType::BossChallenge, false, 1, 2, 10, true, true},
        {"a token event adds none to a normal stage", StageType::Normal, false, 1, 1, 10, true, true},
        {"a friend challenge grants nothing here", StageType::FriendChallenge, false, 3, 0, 0, false},
        {"a demonstration grants nothing", StageType::CharacterDemonstration, false, 3, 0, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts with a new profile; otherwise the progress and tokens of one case would
        // show up in the next. VIP, demonstration record and token event are then set up before
        // Two starts the battle.
        Fresh();
        if (c.vip) Vip();
        if (c.type == StageType::CharacterDemonstration) Demonstrate();
        if (c.tokenEvent) {
            ConnectionManager* connection = ConnectionManager::Instance();
            connection->TokenEventDetail = std::make_shared<TokenEventDetailData>();
            // The event has to be still running at the win, so it ends a day from now.
            connection->TokenEventDetail->EndTime = engine::DateTime::Now().AddDays(1);
            connection->TokenEventDataList.emplace();
            connection->TokenEventDataList->push_back(std::make_shared<TokenEventItemData>());
        }
        BattleLogicController* d = Two(c.type);
        ASSERT_NE(d, nullptr);
        // One possible item, with probability 1 and a fixed quantity of 7, so the number of items
        // depends on the number of draws and not on chance.
        auto chestItem = std::make_shared<RewardItemRec>();
        chestItem->resourceType = QuantityResourceEnum::CASH;
        chestItem->qtyMin = chestItem->qtyMax = 7;
        chestItem->probability = 1;
        m_Stage->rewardRandomItems = {chestItem};
        // Each call counts one more chest for the draws made at the win; no chest object is
        // needed.
        for (int i = 0; i < c.chests; ++i) d->OnChestDie(nullptr);
        WinNow(d);
        ASSERT_EQ(d->m_GameState, S::WINNING);
        EXPECT_EQ(d->m_ExpGain, c.shownExp);
        // An empty optional means that the stage grants nothing here, while a list of size 0 means
        // that rewards were worked out and no item came of it, as in the VIP case without chests.
        EXPECT_EQ(d->m_RewardItemReceived.has_value(), c.progress);
        if (d->m_RewardItemReceived) EXPECT_EQ(d->m_RewardItemReceived->size(), c.items);
        // In both token cases one chest gives one item, so what remains of the count is the
        // tokens: 2 - 1 = 1 for the boss challenge and 1 - 1 = 0 for the normal stage.
        if (c.tokenEvent) EXPECT_EQ(m_Inv->getQuantityResource(QuantityResourceEnum::TOKEN), c.items - 1);
        EXPECT_EQ(m_Inv->getStageProcess(601) != nullptr, c.progress);
    }
}

TEST_F(DriverEnd, ADefenseWinStoresTheElapsedSecondsAsClearTime) {
    BattleLogicController* d = Two(StageType::DefenseChallenge);
    ASSERT_NE(d, nullptr);
    // In a defense stage this field holds the seconds played. The stored time is 95, so the
    // fraction is cut off and not rounded, and the 1.6 s of the win sequence are not added, which
    // would have given 97.
    d->m_TimeLimitSecond = 95.7f;
    d->OnLastEnemyDie(nullptr, true);
    GameSeconds(1.6f);
    ASSERT_EQ(d->m_GameState, S::WINNING);
    ASSERT_NE(m_Inv->getStageProcess(601), nullptr);
    EXPECT_EQ(m_Inv->getStageProcess(601)->bestClearTime, 95);
}

TEST_F(DriverEnd, RevivesBringTheTeamBackAndCountAndThePaidOneTakesTwentyCoins) {
    BattleLogicController* d = Two(StageType::Normal);
    ASSERT_NE(d, nullptr);
    // Enough for two revives at 20 each, 50 - 20 - 20 = 10, with a remainder too small for a
    // third.
    m_Inv->goldcoin = 50;
    m_Inv->IsDirty(true);
    EXPECT_FALSE(d->ResAllUnit());  // only while LOSING
    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE(round);
        Kill(Member(d, 1));  // the benched one first: only the controlled unit takes hits
        Kill(Member(d, 0));
        // The lose sequence takes about three seconds, and a revive is accepted only once it has
        // reached LOSING.
        GameSeconds(3.1f);
        ASSERT_EQ(d->m_GameState, S::LOSING);
        d->PayCrystalToRes();
        EXPECT_EQ(d->m_GameState, S::RUNNING);
        EXPECT_EQ(d->m_ReviveCount, round);
        EXPECT_EQ(d->m_WorldBossReviveCount, round);
        // A revive covers the whole team, the benched unit too: alive, at full health and
        // protected for more than four seconds.
        for (Unit* u : d->m_PlayerTeam.units) {
            EXPECT_FALSE(u->stats()->IsDead());
            EXPECT_EQ(u->stats()->curHp(), u->stats()->CurAttrib().hpMax);
            EXPECT_GT(u->protectOtherAttackExpireTime - engine::Time::time(), 4.0f);
        }
    }
    EXPECT_EQ(m_Inv->goldcoin, 10);
    // Ten coins buy nothing: no revive, no coins taken.
    Kill(Member(d, 1));
    Kill(Member(d, 0));
    GameSeconds(3.1f);
    ASSERT_EQ(d->m_GameState, S::LOSING);
    d->PayCrystalToRes();
    // A refused payment leaves everything as it was: the state, the revive count and the coins.
    EXPECT_EQ(d->m_GameState, S::LOSING);
    EXPECT_EQ(d->m_ReviveCount, 2);
    EXPECT_EQ(m_Inv->goldcoin, 10);
    Frames(2);  // the profile saves itself
    // Reads the profile back from disk, so the coins spent must have been saved and not just
    // changed in memory.
    Restart();
    EXPECT_EQ(m_Inv->goldcoin, 10);
}

TEST_F(DriverEnd, ARevivePicksUpTheResultThatCameWhileTheBattleWasNotRunning) {
    struct Case {
        const char* name;
        StageType type;
        bool lastEnemyDied;  // during the lose sequence
        S after;             // the state 1.6 s after the revive
    };
    const Case cases[] = {
        {"last enemy died while losing: the win starts", StageType::Normal, true, S::WINNING},
        {"defense bases lost: the loss starts again", StageType::DefenseChallenge, false, S::PRE_LOSING},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fresh();
        BattleLogicController* d = Two(c.type);
        ASSERT_NE(d, nullptr);
        int loses = 0;
        d->battleLoseEvent.Add([&] { ++loses; });
        if (c.lastEnemyDied) {
            Kill(Member(d, 1));
            Kill(Member(d, 0));
            // Comes while the state is PRE_LOSING and does not turn the loss into a win. The
            // result is kept, and the revive below acts on it.
            d->OnLastEnemyDie(nullptr, true);
        } else {
            // Here the team is alive and the loss comes from the bases. A revive does not bring
            // those back, so the failed mission stands and starts the lose sequence anew.
            d->OnDefenseBaseAllDie();
            EXPECT_TRUE(d->m_StageMissionFailed);
        }
        EXPECT_EQ(d->m_GameState, S::PRE_LOSING);
        GameSeconds(3.1f);
        ASSERT_EQ(d->m_GameState, S::LOSING);
        EXPECT_EQ(loses, 1);
        d->TarvoVideoToRes();
        // Long enough for a whole win sequence but only about half of a lose sequence, hence
        // WINNING in one case and PRE_LOSING in the other.
        GameSeconds(1.6f);
        EXPECT_EQ(d->m_GameState, c.after);
        if (!c.lastEnemyDied) {
            // In total 3.2 s after the revive, so the second loss has run to its end and raised
            // its event again.
            GameSeconds(1.6f);
            EXPECT_EQ(d->m_GameState, S::LOSING);
            EXPECT_EQ(loses, 2);
        }
    }
}

TEST_F(DriverEnd, AWorldBossReviveGivesNoProtection) {
    BattleLogicController* d = Two(StageType::WorldBossChallenge);
    ASSERT_NE(d, nullptr);
    Kill(Member(d, 1));
    Kill(Member(d, 0));
    GameSeconds(3.1f);
    ASSERT_EQ(d->m_GameState, S::LOSING);
    // Called directly, past the payment, so the test needs no coins.
    ASSERT_TRUE(d->ResAllUnit());
    // Only the controlled unit's short window.
    EXPECT_LT(Member(d, 1)->protectOtherAttackExpireTime - engine::Time::time(), 0.1f);
    EXPECT_NEAR(Member(d, 0)->protectOtherAttackExpireTime - engine::Time::time(),
                BattleLogicController::REVIVE_CONTROL_PROTECT_TIME, 0.1f);
}

TEST_F(DriverEnd, PauseActsOnlyFromTheStateItLeaves) {
    BattleLogicController* d = Two(StageType::Normal);
    ASSERT_NE(d, nullptr);
    // Added to the advert manager's own object, where the pause request reaches it.
    auto* adverts = MobManager::Instance()->gameObject()->AddComponent<RecordingMob>();
    d->PauseGame(false);  // not paused: nothing
    EXPECT_EQ(d->m_GameState, S::RUNNING);
    d->PauseGame(true);
    EXPECT_EQ(d->m_GameState, S::PAUSED);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0);
    EXPECT_EQ(adverts->places, std::vector<MobBase::ShowPlace>{MobBase::ShowPlace::PauseGame});
    const float clock = engine::Time::time();
    Frames(20);
    // With a time scale of 0, frames still run but the game clock stands still.
    EXPECT_FLOAT_EQ(engine::Time::time(), clock);
    d->PauseGame(true);
    EXPECT_EQ(d->m_GameState, S::PAUSED);
    EXPECT_EQ(adverts->places.size(), 1u);  // paused already: no second advert
    d->PauseGame(false);
    EXPECT_EQ(d->m_GameState, S::RUNNING);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1);
    d->OnLastEnemyDie(nullptr, true);
    // A pause accepted here would replace the slow motion's scale of 0.2 with 0, and the sequence
    // would stop part way.
    d->PauseGame(true);  // during PRE_WINNING: nothing
    EXPECT_EQ(d->m_GameState, S::PRE_WINNING);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.2f);
}

TEST_F(DriverEnd, TheDebugWinActsOnlyInTheDebugEdition) {
    for (GameConfig::BuildTarget edition : {GameConfig::BuildTarget::PAVIK_CHANNEL_8, GameConfig::BuildTarget::DEBUG}) {
        const bool debug = edition == GameConfig::BuildTarget::DEBUG;
        SCOPED_TRACE(debug ? "debug" : "release");
        Fresh();
        // Set after Fresh and before the battle starts, so the whole battle runs in the edition
        // under test.
        GameConfig::GameBuildTarget = edition;
        BattleLogicController* d = Two(StageType::Normal);
        ASSERT_NE(d, nullptr);
        // Starting from PAUSED makes the two outcomes easy to tell apart and shows that the debug
        // win does not need a running battle.
        d->PauseGame(true);
        d->JustGoWin();
        EXPECT_EQ(d->m_GameState, debug ? S::PRE_WINNING : S::PAUSED);
    }
}

TEST_F(DriverEnd, EachExitNamesItsScreenClearsTheBattleAndLoadsTheLoadingScene) {
    using Op = void (BattleLogicController::*)();
    struct Case {
        const char* name;
        Op op;
        StageType type;
        const char* panel;  // nullptr: no parameter stored
        const char* param;
        // Such a battle starts as the case's normal type and is changed just before the exit,
        // because only the type read on leaving matters here.
        bool ladderAtExit = false;  // the stage reads as a ladder fight when left
    };
    const Case cases[] = {
        {"normal", &BattleLogicController::ExitGame, StageType::Normal, "StagePanel", ""},
        {"boss", &BattleLogicController::ExitGame, StageType::BossChallenge, "BossChallengePanel", "Normal"},
        {"timed boss", &BattleLogicController::ExitGame, StageType::TimedBossChallenge, "BossChallengePanel", "Timed"},
        {"demonstration", &BattleLogicController::ExitGame, StageType::CharacterDemonstration, "CharacterUnlockViewPanel", ""},
        {"star", &BattleLogicController::ExitGame, StageType::StarChallenge, "BossChallengePanel", "Contellation"},
        {"world boss", &BattleLogicController::ExitGame, StageType::WorldBossChallenge, "WorldBossPanel", ""},
        {"friend", &BattleLogicController::ExitGame, StageType::FriendChallenge, nullptr, nullptr},
        {"defense", &BattleLogicController::ExitGame, StageType::DefenseChallenge, nullptr, nullptr},
        {"ladder", &BattleLogicController::ExitGame, StageType::Normal, nullptr, nullptr, true},
        {"shop", &BattleLogicController::ExitToShopPage, StageType::FriendChallenge, "ShopPanel", "ShopChar"},
        {"summon", &BattleLogicController::ExitToSummonPage, StageType::Normal, "DrawEggPanel", ""},
        {"friend page", &BattleLogicController::ExitToFriendChallengePage, StageType::FriendChallenge,
         "FriendChallengeMainPanel", ""},
        {"world boss page", &BattleLogicController::ExitToWorldBossChallengePage, StageType::Normal, "WorldBossPanel", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The stored parameter is static and outlives the battle, so it is emptied next. Otherwise
        // a case that expects none would find the screen named by the case before.
        Fresh();
        *UITransitionManager::m_TransitionParam = nullptr;
        if (c.type == StageType::CharacterDemonstration) Demonstrate();
        BattleLogicController* d = Two(c.type);
        ASSERT_NE(d, nullptr);
        if (c.ladderAtExit) m_Stage->stageType = StageType::LadderFight;
        (d->*c.op)();
        // The exit asks for the scene, and the frames let the load happen and the old battle go,
        // which the last checks of the loop rely on.
        Frames(2);
        // The cast gives null when nothing is stored, so the cases without a panel need no
        // separate test of the pointer.
        auto* param = dynamic_cast<TransitionParamString*>(UITransitionManager::m_TransitionParam->get());
        if (c.panel) {
            ASSERT_NE(param, nullptr);
            EXPECT_EQ(param->m_FadePanelName, c.panel);
            EXPECT_EQ(param->m_Param, c.param);
        } else {
            EXPECT_EQ(param, nullptr);
        }
        // The profile outlives the scene, so the exit itself must clear the stage and the
        // demonstration records, or the next battle would start with them.
        EXPECT_EQ(m_Inv->battleStageInfo.Get(), nullptr);
        EXPECT_TRUE(m_Inv->battleDemonstrationCharArray.empty());
        EXPECT_EQ(m_Scenes.loaded.back(), BattleLogicController::LOADING_SCENE);
        EXPECT_EQ(BattleLogicController::findInstance(), nullptr);
        EXPECT_TRUE(Unit::livingUnits->empty());
    }
}

TEST_F(DriverEnd, TheExitButtonLeavesAndReplayWaitsForTheEnd) {
    BattleLogicController* d = Two(StageType::Normal);
    ASSERT_NE(d, nullptr);
    d->ReplayGame();  // RUNNING: nothing
    d->PauseGame(true);
    d->ReplayGame();  // PAUSED: nothing
    EXPECT_EQ(m_Scenes.loaded.back(), "DriverBattle");
    // A replay loads the same scene name again, so the name alone could not show that nothing
    // happened; the number of loads does.
    EXPECT_EQ(m_Scenes.loaded.size(), 1u);
    d->PauseGame(false);
    WinNow(d);
    d->ReplayGame();
    Frames(2);
    ASSERT_EQ(m_Scenes.loaded.size(), 2u);
    EXPECT_EQ(m_Scenes.loaded.back(), "DriverBattle");  // the stage's own level, directly
    // The reload destroyed the controller d pointed to, so the new one has to be looked up before
    // it is used.
    d = BattleLogicController::findInstance();
    ASSERT_NE(d, nullptr);
    d->m_PlayerInputInterface->OnExitGamePressed();
    Frames(2);
    EXPECT_EQ(m_Scenes.loaded.back(), BattleLogicController::LOADING_SCENE);
}

TEST_F(DriverEnd, TheNextStageFollowsOnlyAWinAndOnlyWhenOneIsEnabled) {
    BattleLogicController* d = Two(StageType::Normal);
    ASSERT_NE(d, nullptr);
    auto* table = m_Inv->gameObject()->AddComponent<StageInfoRes>();
    m_Inv->stageInfoRes = table;
    // The table holds just the current stage at first, so even after a win there is nothing to go
    // on to.
    table->stageInfoArray = {m_Stage};
    d->PlayNextStageGame();  // RUNNING: nothing
    WinNow(d);
    d->PlayNextStageGame();  // no stage follows: nothing
    Frames(2);
    EXPECT_EQ(m_Inv->battleStageInfo.Get(), m_Stage);
    EXPECT_EQ(m_Scenes.loaded.back(), "DriverBattle");

    engine::GameObject* go = engine::GameObject::Create("Stage602");
    // The new stage must survive the scene load, as the profile still points to it afterwards and
    // the test compares that pointer.
    engine::GameObject::DontDestroyOnLoad(go);
    auto* next = go->AddComponent<StageInfo>();
    next->stageId = 602;
    // Stage 602 requires 601, which this battle has just won, so it counts as enabled.
    next->reqStageId = 601;
    table->stageInfoArray.push_back(next);
    // Removes the events of the first battle, so the StartStage found below belongs to stage 602.
    engine::AndroidBridge::Clear();
    d->PlayNextStageGame();
    Frames(2);
    EXPECT_EQ(m_Inv->battleStageInfo.Get(), next);
    EXPECT_EQ(m_Scenes.loaded.back(), BattleLogicController::LOADING_SCENE);
    EXPECT_EQ(Flurry("StartStage"), std::vector<std::string>{"com.flurry.android.FlurryAgent.logEvent(\"StartStage\", "
                                                             "{StageId=602, StageType=Normal}, false)"});
}

TEST_F(DriverEnd, WithoutCameraAndAudioPlayerTheirCallsDoNothing) {
    BattleLogicController* d = Two(StageType::Normal, "DriverBattleBare");
    ASSERT_NE(d, nullptr);
    // Makes sure that the bare scene really lacks both, as the calls below would otherwise prove
    // nothing.
    ASSERT_EQ(d->m_CameraControl.Get(), nullptr);
    ASSERT_EQ(d->m_AudioControl.Get(), nullptr);
    AttackHitData ground;
    // Asks for the ground effect, so the hit goes through that branch as well, with no attacker
    // given.
    ground.playHitGroundEffect = true;
    d->OnPlayerMakeDamage(5);
    d->OnPlayerBeingHit(nullptr, &ground, nullptr, 1, nullptr);
    d->OnZoomButtonPressed();
    d->PlayButtonPositiveSound();
    // The win normally moves the camera to the close-up and back; without a rig the sequence must
    // still reach its end.
    WinNow(d);
    EXPECT_EQ(d->m_GameState, S::WINNING);
}

}  // namespace
}  // namespace campaign_test
