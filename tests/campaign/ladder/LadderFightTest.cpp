// The ladder fight in the content pack's ladder scene: real physics,
// navmesh, clips and AI; the result is always the prepared one.
#include <algorithm>

#include "campaign/battle/BattleCameraController.h"
#include "combat/stats/UnitAttribCPN.h"
#include "engine/core/app/Log.h"
#include "engine/core/object/Transform.h"
#include "engine/core/time/Time.h"
#include "engine/math/LayerMask.h"
#include "engine/nav/NavMesh.h"
#include "foundation/geometry/Vector3B.h"
#include "profile/defs/StageInfo.h"
#include "tests/campaign/ladder/LadderFixture.h"
#include "ui/popups/TransitionParam.h"
#include "ui/popups/UITransitionManager.h"

namespace ladder_test {
namespace {

using LadderFight = LadderFixture;

// Whole fights under AI control, and sides empty from the start.
TEST_F(LadderFight, EndsOnceWithThePresetResultAndTheWinnerKeepsItsFighters) {
    struct Case {
        const char* name;
        int players, rivals;
        bool playerWin;
    };
    const Case cases[] = {
        {"3 v 3, player wins", 3, 3, true}, {"3 v 3, rival wins", 3, 3, false}, {"3 v 1, rival wins", 3, 1, false},
        {"1 v 0, player wins", 1, 0, true}, {"0 v 3, rival wins", 0, 3, false}, {"0 v 3, player wins", 0, 3, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BattleLogicControllerAuto* d = Spawned(Fight(c.players, c.rivals, c.playerWin));
        ASSERT_NE(d, nullptr);
        engine::Ref<BattleLogicControllerAuto> ref(d);
        ASSERT_TRUE(ref && d->SpawnDone());
        EXPECT_EQ(static_cast<int>(d->m_PlayerTeam.Count()), c.players);
        EXPECT_EQ(static_cast<int>(d->m_EnemyTeam.Count()), c.rivals);
        // A side empty from the start ends the fight at once.
        const bool fought = c.players > 0 && c.rivals > 0;
        EXPECT_EQ(d->m_EndingProgress, !fought);
        RunToEnd(d, 600);
        ASSERT_TRUE(ref);
        EXPECT_EQ(m_Ends, 1);
        EXPECT_EQ(m_EndValue, c.playerWin);
        const UnitTeam& winner = c.playerWin ? d->m_PlayerTeam : d->m_EnemyTeam;
        const UnitTeam& loser = c.playerWin ? d->m_EnemyTeam : d->m_PlayerTeam;
        if (fought) EXPECT_EQ(Living(loser), 0);
        EXPECT_GE(Living(winner), std::min<int>(2, static_cast<int>(winner.Count())));
        for (const auto& [u, pct] : m_Revives) {
            EXPECT_TRUE(winner.Contains(u));
            EXPECT_GE(pct, BattleLogicControllerAuto::REVIVE_PCT_MIN);
            EXPECT_LE(pct, BattleLogicControllerAuto::REVIVE_PCT_MAX);
        }
        Frames(100);
        EXPECT_EQ(m_Ends, 1);
        EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
    }
}

// The must-win side keeps two fighters: the death that would leave one
// revives the victim at 5-9 % of its maximum HP (integer division) with
// its MP and the must-win buff; the end does not start.
TEST_F(LadderFight, AMustWinDeathLeavingOneFighterRevivesTheVictimAtFiveToNinePercent) {
    BattleLogicControllerAuto* d = Spawned(Fight(3, 3, true));
    ASSERT_NE(d, nullptr);
    ASSERT_EQ(d->m_PlayerTeam.Count(), 3u);
    Unit* rival = d->m_EnemyTeam.units.at(0);
    Kill(d->m_PlayerTeam.units[0], rival);
    EXPECT_TRUE(m_Revives.empty());
    Unit* victim = d->m_PlayerTeam.units[1];
    UnitAttribCPN* s = victim->stats();
    s->SetCurMp(77);
    ASSERT_NE(d->m_MustWinBuffInfo.Get(), nullptr);
    const UnitAttribModifierEnum mustWinMod = d->m_MustWinBuffInfo->modifierType;
    const int before = s->getModifier(mustWinMod);
    Kill(victim, rival);
    ASSERT_EQ(m_Revives.size(), 1u);
    EXPECT_EQ(m_Revives[0].first, victim);
    const int pct = m_Revives[0].second;
    EXPECT_FALSE(s->IsDead());
    EXPECT_EQ(s->CurHp(), static_cast<int>(int64_t(s->CurAttrib().hpMax) * pct / 100));
    EXPECT_EQ(s->CurMp(), 77);
    EXPECT_GT(s->getModifier(mustWinMod), before);
    Frames(5);
    EXPECT_FALSE(d->m_EndingProgress);
    EXPECT_EQ(m_Ends, 0);
}

// The end starts once either side has no living fighter, whatever ended
// it, and the event comes once with the preset result.
TEST_F(LadderFight, TheEndingStartsOnceWhicheverWayASideRunsOut) {
    struct Case {
        const char* name;
        int players, rivals;
        bool playerWin;
        void (*run)(BattleLogicControllerAuto* d);
    };
    const Case cases[] = {
        {"the must-lose side's last death is reported", 1, 1, true,
         [](BattleLogicControllerAuto* d) { Kill(d->m_EnemyTeam.units[0], d->m_PlayerTeam.units[0]); }},
        {"the must-lose side's last fighter dies without a killer", 1, 2, true,
         [](BattleLogicControllerAuto* d) {
             Kill(d->m_EnemyTeam.units[0], nullptr);
             Kill(d->m_EnemyTeam.units[1], nullptr);
         }},
        {"the must-win side dies out without killers", 2, 1, true,
         [](BattleLogicControllerAuto* d) {
             Kill(d->m_PlayerTeam.units[0], nullptr);
             Kill(d->m_PlayerTeam.units[1], nullptr);
         }},
        {"the must-win side's last revive fails (its fighter is gone)", 1, 1, false,
         [](BattleLogicControllerAuto* d) {
             Unit* victim = d->m_EnemyTeam.units[0];
             UnitAttribCPN* s = victim->stats();
             engine::Object::Destroy(s);
             d->m_PlayerTeam.units[0]->onKill(victim);
         }},
        {"a reported death and a death without a killer in one frame", 1, 2, false,
         [](BattleLogicControllerAuto* d) {
             Kill(d->m_PlayerTeam.units[0], d->m_EnemyTeam.units[0]);
             Kill(d->m_PlayerTeam.units[0], nullptr);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BattleLogicControllerAuto* d = Spawned(Fight(c.players, c.rivals, c.playerWin));
        ASSERT_NE(d, nullptr);
        ASSERT_EQ(static_cast<int>(d->m_PlayerTeam.Count()), c.players);
        c.run(d);
        Frames(1);
        EXPECT_TRUE(d->m_EndingProgress);
        RunToEnd(d, 20);
        EXPECT_EQ(m_Ends, 1);
        EXPECT_EQ(m_EndValue, c.playerWin);
        Frames(50);
        EXPECT_EQ(m_Ends, 1);
    }
}

// Where each fighter starts, which side it is on, its buffs; bad entries
// of the prepared fight and of the start points.
TEST_F(LadderFight, FightersStartAtTheirPointsOnTheNavMeshAndBadEntriesAreSkipped) {
    struct Case {
        const char* name;
        int players, rivals;
        bool broken;         // the second player fighter's model cannot load
        int nullEntry;       // player entry left null, -1 none
        int nullPoint;       // player start point left null, -1 none
        int expectPlayers;   // fighters made for the player side
    };
    const Case cases[] = {
        {"three a side", 3, 3, false, -1, -1, 3},
        {"more fighters than start points", 4, 1, false, -1, -1, 4},
        {"a null start point", 3, 1, false, -1, 1, 3},
        {"a null entry is skipped", 3, 1, false, 0, -1, 2},
        {"a fighter whose load fails", 3, 1, true, -1, -1, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::LogCapture log;
        std::shared_ptr<LadderFightSetting> set = Fight(c.players, c.rivals, true);
        if (c.broken) set->m_PlayerCharArray[1] = CharAttrib::createCharAttrib(BrokenChar(3999));
        if (c.nullEntry >= 0) set->m_PlayerCharArray[static_cast<size_t>(c.nullEntry)] = nullptr;
        BattleLogicControllerAuto* d = Load(set);
        ASSERT_NE(d, nullptr);
        std::vector<engine::Transform*> points;
        for (const auto& p : d->m_PlayerTeamSpawn) points.push_back(p.Get());
        if (c.nullPoint >= 0) d->m_PlayerTeamSpawn[static_cast<size_t>(c.nullPoint)] = nullptr;
        UntilSpawned(d);
        ASSERT_EQ(static_cast<int>(d->m_PlayerTeam.Count()), c.expectPlayers);
        EXPECT_EQ(log.Count(engine::LogLevel::Error, "dynload charAttrib of charInfo Broken3999 but failed"),
                  c.broken ? 1 : 0);
        const engine::Vector3 start = m_Inv->battleStageInfo->transform()->position();
        const float heading = d->transform()->eulerAngles().y;
        size_t made = 0;
        for (size_t i = 0; i < set->m_PlayerCharArray.size(); ++i) {
            const auto& rec = set->m_PlayerCharArray[i];
            if (!rec || !rec->isLoadResSuccess()) continue;
            Unit* u = d->m_PlayerTeam.units.at(made++);
            const float r = rec->charInfo->bodyRadius;
            engine::Vector3 want = start + Vector3B::EulerYVector(heading) * (2 * r);
            if (i < points.size() && static_cast<int>(i) != c.nullPoint) want = points[i]->position();
            engine::NavMeshHit hit;
            if (engine::NavMesh::FindNearestPoint(want, 2 * r, engine::kNavAllAreas, hit) && hit.hit) want = hit.position;
            want.y += 0.05f;
            // The unit may have moved a little in the frames since.
            EXPECT_LT(Vector3B::HDistance(u->transform()->position(), want), 0.5f) << "fighter " << i;
            EXPECT_EQ(u->sideId, Unit::PLAYER_SIDEID);
            EXPECT_FALSE(u->guestTarget);
        }
        for (Unit* u : d->m_EnemyTeam.units) {
            EXPECT_EQ(u->sideId, Unit::HOSTILE_SIDEID);
            EXPECT_EQ(u->gameObject()->layer(), engine::LayerMask::NameToLayer("UnitsEnemy"));
        }
        // The winner's buff on the player side only; the normal buff on all.
        ASSERT_NE(d->m_WinnerBuffInfo.Get(), nullptr);
        ASSERT_NE(d->m_NormalBuffInfo.Get(), nullptr);
        const UnitAttribModifierEnum winnerMod = d->m_WinnerBuffInfo->modifierType;
        for (Unit* u : d->m_PlayerTeam.units) EXPECT_GT(u->stats()->getModifier(winnerMod), 0);
        for (Unit* u : d->m_EnemyTeam.units) {
            EXPECT_EQ(u->stats()->getModifier(winnerMod), 0);
            EXPECT_GT(u->stats()->getModifier(d->m_NormalBuffInfo->modifierType), 0);
        }
        // The camera follows the player side's living fighters.
        Frames(1);
        engine::Vector3 mean;
        for (Unit* u : d->m_PlayerTeam.units) mean = mean + u->transform()->position();
        mean = mean / static_cast<float>(d->m_PlayerTeam.Count());
        ASSERT_NE(d->m_CameraControl.Get(), nullptr);
        ASSERT_NE(d->m_CameraControl->m_CameraPivot.Get(), nullptr);
        EXPECT_LT(engine::Vector3::Distance(d->m_CameraControl->m_CameraPivot->position(), mean), 1e-3f);
    }
}

TEST_F(LadderFight, OutsideALadderFightTheDriverSwitchesItselfOff) {
    BattleLogicControllerAuto* d = Load(nullptr);
    ASSERT_NE(d, nullptr);
    engine::GameObject* go = d->gameObject();
    Frames(3);
    EXPECT_FALSE(go->activeSelf());
    EXPECT_FALSE(d->SpawnDone());
}

// The speed toggle goes 1 -> 2 -> 1, leaves a paused game paused and does
// nothing during the ending; a scale it set is 1 again once it is gone.
TEST_F(LadderFight, TheSpeedToggleDoublesAndRestoresAndRestsDuringTheEnding) {
    BattleLogicControllerAuto* d = Spawned(Fight(1, 1, true));
    ASSERT_NE(d, nullptr);
    d->SwitchSpeed();
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 2.0f);
    d->SwitchSpeed();
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
    engine::Time::SetTimeScale(0);
    d->SwitchSpeed();
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.0f);
    engine::Time::SetTimeScale(1);
    d->SwitchSpeed();
    Kill(d->m_EnemyTeam.units[0], d->m_PlayerTeam.units[0]);
    EXPECT_TRUE(d->m_EndingProgress);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), BattleLogicControllerAuto::ENDING_SLOW_SCALE);
    // The ending's close-up: the rig at its closest view at once.
    BattleCameraController* cam = d->m_CameraControl.Get();
    ASSERT_TRUE(cam && cam->m_MainCamera);
    EXPECT_LT(engine::Vector3::Distance(cam->m_MainCamera->localPosition(), cam->m_MinZoomSetting.m_CameraPosition), 1e-3f);
    d->SwitchSpeed();
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), BattleLogicControllerAuto::ENDING_SLOW_SCALE);
    RunToEnd(d, 20);
    EXPECT_EQ(m_Ends, 1);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
    // Then back to the resting view (the return may outlast the end event).
    GameSeconds(BattleCameraController::RETURN_MAX_SECONDS);
    EXPECT_FALSE(cam->m_IsCameraReturning);
    EXPECT_LT(engine::Vector3::Distance(cam->m_MainCamera->localPosition(), cam->m_CurrentZoomSetting().m_CameraPosition),
              1e-3f);

    // Leaving at double speed does not carry it into the next scene.
    d = Spawned(Fight(1, 1, true));
    ASSERT_NE(d, nullptr);
    d->SwitchSpeed();
    ASSERT_FLOAT_EQ(engine::Time::timeScale(), 2.0f);
    d->ExitGame();
    Frames(2);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
}

// Leaving reopens the ladder screen: the transition names it, both profile
// fields are cleared, the loading scene is loaded and the fighters go.
TEST_F(LadderFight, ExitGameClearsTheFightAndLoadsTheLoadingSceneForTheLadderScreen) {
    BattleLogicControllerAuto* d = Spawned(Fight(2, 2, false));
    ASSERT_NE(d, nullptr);
    std::vector<engine::Ref<Unit>> fighters;
    for (Unit* u : d->m_PlayerTeam.units) fighters.emplace_back(u);
    std::shared_ptr<CharAttrib> rec = m_Inv->ladderFightSet->m_PlayerCharArray[0];
    ASSERT_TRUE(rec->isLoadResSuccess());
    d->ExitGame();
    auto* t = dynamic_cast<TransitionParamString*>(UITransitionManager::m_TransitionParam->get());
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->m_FadePanelName, "LadderPanel");
    EXPECT_FALSE(m_Inv->battleStageInfo);
    EXPECT_EQ(m_Inv->ladderFightSet, nullptr);
    Frames(2);
    EXPECT_EQ(m_Scenes.loaded.back(), BattleLogicControllerAuto::LOADING_SCENE);
    EXPECT_EQ(BattleLogicControllerAuto::findInstance(), nullptr);
    for (const auto& f : fighters) EXPECT_FALSE(f);
}

}  // namespace
}  // namespace ladder_test
