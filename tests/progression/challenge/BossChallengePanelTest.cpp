// The boss challenge screen: difficulties from the stage table and the
// server's timed stages, the draws and the ladder, slot presses and their
// refusals, the three daily resets per mode, the transition parameter and
// the constellation tab's gates.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/config/GameConfig.h"
#include "tests/progression/challenge/ChallengeFixture.h"

namespace progression_test {
namespace {

using Mode = UIBossChallengePanel::Mode;
using Strings = std::vector<std::string>;

// Drives the boss challenge panel through complete showings and checks what it stores in the
// profile as well as what it shows. A test first fills the stage table and, for the timed mode,
// the server record, queues the random draws it needs, then calls Open, which builds the slots
// from that data. Presses, mode switches and resets follow on the same panel, and results are read
// from the slots, the popups, the profile and the reported lines. State carries on from step to
// step within a test, so the order of steps and of table rows often matters.
class BossChallenge : public ChallengeFixture {};

TEST_F(BossChallenge, NormalDifficultiesComeFromTheChapterNumbersAndOneStageIsDrawnPerDifficulty) {
    Stage(611, StageType::BossChallenge, 1);
    Stage(612, StageType::BossChallenge, 1);
    Stage(613, StageType::BossChallenge, 2);
    Stage(614, StageType::TimedBossChallenge, 3);  // the other mode's
    Stage(615, StageType::BossChallenge, 0);       // no difficulty
    // Queued before Open because the showing uses them: 1 picks 612, the second of the two stages
    // numbered 1, and 0 picks 613, the only stage numbered 2.
    m_Draws->Then(1).Then(0);
    Open();
    EXPECT_EQ(m_Panel->DifficultCount(), 2);
    EXPECT_EQ(m_Panel->m_BossStageDict[0].size(), 2u);
    // The drawn ids are stored in the profile by difficulty counted from 0, so chapter number 1 is
    // index 0.
    EXPECT_EQ(m_Inv->normalBossChallengeStageId, (std::vector<int32_t>{612, 613}));
    EXPECT_EQ(Slots(), (Strings{"612:open:-", "613:lock:-"}));
    EXPECT_EQ(m_Lines.back(), "boss: mode=Normal resets=0/3 slots=612:open:-,613:lock:-");
    // Drawn stages stay: a later showing draws nothing.
    Close();
    Open();
    // The count is still the two draws of the first showing: even the difficulty with a single
    // stage took one.
    EXPECT_EQ(m_Draws->Draws(), 2);
    EXPECT_EQ(Slots(), (Strings{"612:open:-", "613:lock:-"}));
    // A win opens the next difficulty.
    Win(612);
    Close();
    Open();
    EXPECT_EQ(Slots(), (Strings{"612:open:won", "613:open:-"}));
    // Recommended levels: 15 + 10 d for normal stages.
    EXPECT_EQ(SlotAt(1)->RecommendLevel(), 25);
}

TEST_F(BossChallenge, ATimedServerIdOfAnotherTypeIsSkipped) {
    Stage(631, StageType::TimedBossChallenge, 1);
    Stage(632, StageType::BossChallenge, 2);
    Stage(633, StageType::TimedBossChallenge, 3);
    // Timed fills the server record and the profile's ids alike. The panel counts only 631 and 633
    // as timed difficulties, yet 632 remains in the profile at index 1, which is where the second
    // slot gets it.
    Timed(7, 631, 632, 633);
    Open(Param("Timed"));
    EXPECT_EQ(m_Panel->m_SelectedMode, Mode::Timed);
    EXPECT_EQ(m_Panel->DifficultCount(), 2);
    ASSERT_EQ(Slots().size(), 2u);
    EXPECT_EQ(SlotAt(0)->stageInfo()->stageId, 631);
    EXPECT_EQ(SlotAt(1)->stageInfo()->stageId, 632);  // the profile's own id for difficulty 1
    EXPECT_EQ(m_Draws->Draws(), 0);
    // The button of the mode being shown is disabled and the other one stays usable.
    EXPECT_FALSE(m_Panel->m_BtnTimeLimitMode->IsInteractable());
    EXPECT_TRUE(m_Panel->m_BtnNormalMode->IsInteractable());
    struct Level {
        StageType type;
        int32_t difficult;
        int32_t level;
    };
    // Stage type and difficulty are changed in place on one slot, without a new showing, because
    // RecommendLevel works from their current values. Difficulty 2 gives 15 + 10 * 2 = 35 for a
    // normal stage and 50 for a timed one.
    for (const Level& l : {Level{StageType::BossChallenge, 2, 35}, Level{StageType::TimedBossChallenge, 2, 50}}) {
        SlotAt(0)->stageInfo()->stageType = l.type;
        SlotAt(0)->Difficult = l.difficult;
        EXPECT_EQ(SlotAt(0)->RecommendLevel(), l.level);
    }
}

TEST_F(BossChallenge, TheTimedModeNeedsACompleteServerRecord) {
    Stage(611, StageType::BossChallenge, 1);
    Stage(631, StageType::TimedBossChallenge, 1);
    struct Case {
        const char* what;
        int32_t unique, a, b, c;
        bool server;
        bool entered;
    };
    const Case cases[] = {
        {"no record", 0, 0, 0, 0, false, false},
        {"no event id", 0, 631, 631, 631, true, false},
        {"a stage id missing", 3, 631, 0, 631, true, false},
        {"complete", 3, 631, 631, 631, true, true},
    };
    Open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HidePopups();
        // Every case starts from the normal mode and without a record, otherwise the mode or
        // record of the case before could decide the result.
        m_Panel->SwitchToNormalPanel();
        ConnectionManager::Instance()->DownloadBossChallengeData = nullptr;
        if (c.server) Timed(c.unique, c.a, c.b, c.c);
        m_Panel->SwitchToTimeLimitPanel();
        EXPECT_EQ(m_Panel->m_SelectedMode, c.entered ? Mode::Timed : Mode::Normal);
        // The refusal popup and the mode change exclude each other: a refused switch leaves the
        // panel in normal mode.
        EXPECT_EQ(Confirming(Popup(36)), !c.entered);
    }
}

TEST_F(BossChallenge, PressesPlayOpenDifficultiesAndExplainTheRefusals) {
    Stage(611, StageType::BossChallenge, 1);
    Stage(613, StageType::BossChallenge, 3)->reqKingLevel = 40;  // difficulty 1 has no stage
    Open();
    // The highest chapter number sets the number of slots, so the gap at number 2 still gets a
    // slot, locked and without a stage. The cases below address slots by these positions.
    ASSERT_EQ(Slots(), (Strings{"611:open:-", "0:lock:-", "613:lock:-"}));
    struct Case {
        const char* what;
        int32_t kingLevel;
        size_t slot;
        bool wonBelow;
        std::string confirm;  // the confirm popup's text, empty for none
        bool king;            // the king-level popup
        int32_t battle;       // the battle stage then, 0 for none
    };
    // Each refused press has one reason only. At level 50 the third slot's requirement of 40 is
    // met, so just the missing win refuses; in the last case the win is there and level 30 falls
    // short of 40.
    const Case cases[] = {
        {"below the challenge's level", 9, 0, false, "", true, 0},
        {"an open difficulty", 30, 0, false, "", false, 611},
        {"no stage: nothing", 30, 1, false, "", false, 0},
        {"the difficulty below not won", 50, 2, false, Popup(25), false, 0},
        {"king level short", 30, 2, true, Popup(41), false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HidePopups();
        // The successful press opens the ready panel and sets the battle stage; both are cleared
        // so that the next case cannot pass on what it left.
        m_Panel->m_StageReadyPanel->gameObject()->SetActive(false);
        m_Inv->battleStageInfo = nullptr;
        m_Inv->kingLevel = c.kingLevel;
        // Difficulty 1 has no stage to win, so 611 is entered as its stage and then won. That
        // makes the difficulty below the third slot count as won; with 0 there it does not.
        m_Inv->normalBossChallengeStageId[1] = c.wonBelow ? 611 : 0;
        if (c.wonBelow) Win(611);
        SlotAt(c.slot)->OnPress();
        EXPECT_EQ(KingPopup(Popup(49, GameConfig::BOSS_CHALLENGE_LV_LIMIT)), c.king);
        EXPECT_EQ(Confirm()->IsDisplay(), !c.confirm.empty());
        if (!c.confirm.empty()) EXPECT_EQ(Confirm()->m_Text->text(), c.confirm);
        EXPECT_EQ(m_Inv->battleStageInfo ? m_Inv->battleStageInfo->stageId : 0, c.battle);
        // The ready panel opens exactly when a battle stage was chosen.
        EXPECT_EQ(m_Panel->m_StageReadyPanel->gameObject()->activeSelf(), c.battle != 0);
    }
}

TEST_F(BossChallenge, ThreeResetsADayPerModeCostZeroTenTwentyAndClearTheWonStages) {
    Stage(611, StageType::BossChallenge, 1);
    Stage(612, StageType::BossChallenge, 1);
    Stage(613, StageType::BossChallenge, 2);
    Stage(631, StageType::TimedBossChallenge, 1);
    Timed(3, 631, 631, 631);
    m_Inv->goldcoin = 25;
    m_Draws->Then(0);
    Open();
    Win(611);
    // A second win on the same stage makes the later check for a count of 0 mean cleared, not
    // lowered by one.
    Win(611);
    Win(613);  // won, though not stored for any difficulty below it
    m_Panel->UpdateDisplay();
    ASSERT_EQ(Slots(), (Strings{"611:open:won", "613:open:won"}));
    struct Step {
        const char* what;
        std::string ask;  // the confirmation's text
        int32_t goldAfter;
    };
    // The coins go 25, then 25 after the free reset, then 15 after paying 10. The third reset
    // would need 20, so it is refused without a confirmation and the balance stays.
    const Step steps[] = {{"the first is free", Popup(44), 25},
                          {"the second costs 10", Popup(45, 10), 15},
                          {"the third costs 20: short", "", 15}};
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        HidePopups();
        // The draws for the stages picked after the reset: 1 takes 612 instead of 611, and 0 takes
        // 613.
        m_Draws->Then(1).Then(0);
        m_Panel->OnResetPressed();
        if (s.ask.empty()) {
            EXPECT_FALSE(Confirm()->IsDisplay());
            continue;
        }
        ASSERT_TRUE(Confirming(s.ask));
        Confirm()->OnButton(1);  // OK or Buy
        EXPECT_EQ(m_Inv->goldcoin, s.goldAfter);
        EXPECT_EQ(WinCount(611), 0);
        // In the second pass 612 had been won before the reset, so its missing win mark shows that
        // the wins were cleared again.
        EXPECT_EQ(Slots(), (Strings{"612:open:-", "613:lock:-"}));  // drawn anew; only difficulty 0 open
        // Wins the newly drawn stage so that the next reset has something to clear.
        Win(612);
        m_Panel->UpdateDisplay();
    }
    EXPECT_EQ(m_Inv->normalBossChallengeResetCount, 2);
    EXPECT_EQ(m_Lines.back(), "boss: mode=Normal resets=2/3 slots=612:open:won,613:open:-");
    // Now the third reset can be paid: 100 - 20 = 80. Only resets that went through are counted,
    // so the refused attempt did not use one up.
    m_Inv->goldcoin = 100;
    m_Panel->OnResetPressed();
    Confirm()->OnButton(1);
    EXPECT_EQ(m_Inv->goldcoin, 80);
    HidePopups();
    m_Panel->OnResetPressed();  // a fourth
    EXPECT_TRUE(Confirming(Popup(43, 3)));
    EXPECT_EQ(m_Inv->goldcoin, 80);
    // The timed mode counts its own resets, and draws the server's stages again.
    HidePopups();
    m_Panel->SwitchToTimeLimitPanel();
    // All three slots hold the same stage and are expected open although 631 has not been won.
    EXPECT_EQ(m_Lines.back(), "boss: mode=Timed resets=0/3 slots=631:open:-,631:open:-,631:open:-");
    m_Panel->OnResetPressed();
    ASSERT_TRUE(Confirming(Popup(44)));
    Confirm()->OnButton(1);
    EXPECT_EQ(m_Inv->timedBossChallengeResetCount, 1);
    // The normal count stays at 3 while the timed one goes to 1, and the timed mode's first reset
    // was free again.
    EXPECT_EQ(m_Inv->normalBossChallengeResetCount, 3);
    EXPECT_EQ(m_Inv->timedBossChallengeStageId, (std::vector<int32_t>{631, 631, 631}));
    // Below the level limit a reset asks for levels instead.
    HidePopups();
    m_Inv->kingLevel = 9;
    m_Panel->OnResetPressed();
    EXPECT_TRUE(KingPopup(Popup(49, GameConfig::BOSS_CHALLENGE_LV_LIMIT)));
    EXPECT_EQ(m_Inv->timedBossChallengeResetCount, 1);
}

TEST_F(BossChallenge, TheTransitionParameterIsKeptAndTheConstellationTabHasGates) {
    Stage(611, StageType::BossChallenge, 1);
    Stage(631, StageType::TimedBossChallenge, 1);
    Timed(3, 631, 631, 631);
    struct Case {
        const char* what;
        const char* param;  // null: none
        Mode mode;
        bool constellation;
    };
    // The order of the rows matters: the last two expect the timed mode and, for "Hard", the
    // constellation page, both left by the rows before them.
    const Case cases[] = {
        {"none", nullptr, Mode::Normal, false},
        {"Normal", "Normal", Mode::Normal, false},
        {"Timed", "Timed", Mode::Timed, false},
        {"Contellation keeps the mode", "Contellation", Mode::Timed, true},
        {"another text changes nothing", "Hard", Mode::Timed, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (int showing = 0; showing < 2; ++showing) {  // the parameter decides every showing
            Open(c.param ? Param(c.param) : nullptr);
            EXPECT_EQ(m_Panel->m_SelectedMode, c.mode);
            EXPECT_EQ(m_Panel->m_ConstellationObj->activeSelf(), c.constellation);
            EXPECT_NE(m_Panel->m_BossCallengeObj->activeSelf(), c.constellation);
            // The panel still holds its parameter after the showing; it is not used up by being
            // read.
            EXPECT_EQ(m_Panel->m_TransitionParam != nullptr, c.param != nullptr);
            Close();
        }
    }
    // Opened without a parameter, the panel returns to the boss page, so the refusals below can
    // expect the constellation page to be closed.
    Open();
    struct Gate {
        const char* what;
        int32_t kingLevel;
        engine::NetworkReachability net;
        std::string refusal;
    };
    // The first two rows each fail one gate only: level 19 with a network, then level 20 without
    // one. The row that passes comes last because it opens the page, which the refusals expect
    // closed. A carrier connection counts as a network just as a local one does.
    const Gate gates[] = {
        {"below level 20", 19, engine::NetworkReachability::ReachableViaLocalAreaNetwork,
         Popup(84, GameConfig::CONSTELLATION_CHALLENGE_LV_LIMIT)},
        {"no network", 20, engine::NetworkReachability::NotReachable, Popup(38)},
        {"both", 20, engine::NetworkReachability::ReachableViaCarrierDataNetwork, ""},
    };
    for (const Gate& g : gates) {
        SCOPED_TRACE(g.what);
        HidePopups();
        m_Inv->kingLevel = g.kingLevel;
        engine::Application::SetInternetReachability(g.net);
        m_Panel->SwitchToConstellationPanel();
        EXPECT_EQ(Confirm()->IsDisplay(), !g.refusal.empty());
        if (!g.refusal.empty()) EXPECT_EQ(Confirm()->m_Text->text(), g.refusal);
        EXPECT_EQ(m_Panel->m_ConstellationObj->activeSelf(), g.refusal.empty());
        EXPECT_EQ(m_Panel->m_BtnConstellation->IsInteractable(), !g.refusal.empty());
    }
}

}  // namespace
}  // namespace progression_test
