// The friend-challenge battle's end panel on the driver's win event: the
// three gains and the two groups for a win and a time-up, nothing outside a
// friend-challenge stage, and the event left at the panel's destruction.

#include <gtest/gtest.h>

#include <string>

#include "campaign/driver/BattleLogicController.h"
#include "social/battle/UIFriendChallengeEndPanel.h"
#include "tests/social/diggold/Definitions.h"
#include "tests/social/ladder/LadderFixture.h"

namespace challenge_test {
namespace {

using State = BattleLogicController::BattleState;

// Each test builds a driver and a panel with Scene(), steps a frame so the panel hides itself,
// then fills the driver's fields and raises battleWinEvent by hand. The fields must be set before
// Invoke, since the gains are checked right after it with no frame between.
class UIFriendChallengeEndPanelTest : public ladder_test::LadderFixture {
protected:
    // A driver (not started, so it stays put) and the panel made after it, as a scene load makes them.
    UIFriendChallengeEndPanel* Scene() {
        m_Driver = engine::GameObject::Create("BattleLogicController")->AddComponent<BattleLogicController>();
        engine::GameObject* go = engine::GameObject::Create<engine::RectTransform>("EndPanel");
        auto* p = go->AddComponent<UIFriendChallengeEndPanel>();
        p->m_NormalPointGain = Label(go, "Kill");
        p->m_TimePointGain = Label(go, "Time");
        p->m_CrystalGain = Label(go, "Crystal");
        p->m_ExitGroup = Child(go, "Exit");
        p->m_WinningGroup = Child(go, "Winning");
        p->m_TimeupGroup = Child(go, "Timeup");
        // The three groups start off, so one found active after the event was switched on by the
        // panel.
        for (auto* g : {&p->m_ExitGroup, &p->m_WinningGroup, &p->m_TimeupGroup}) (*g)->SetActive(false);
        return p;
    }
    BattleLogicController* m_Driver = nullptr;
};

TEST_F(UIFriendChallengeEndPanelTest, AWinPaysKillsTimeAndACrystalAndATimeUpKillsOnly) {
    // The rows fit 5 points a mob, 15 a crystal and 45 for the boss: 50 + 30 + 45 = 125, and 20 +
    // 15 = 35 without the boss. A win needs both the WINNING state and time left; 30.5 s pays 30,
    // while 0.25 s still pays 1.
    struct Case {
        const char* name;
        State state;
        float timeLeft;
        int32_t mobs, crystals;
        bool boss;
        const char* kill;
        const char* time;
        const char* crystal;
        bool won;
    } cases[] = {
        {"a win with 30.5 s left", State::WINNING, 30.5f, 10, 2, true, "125", "30", "1", true},
        {"a win with a fraction of a second", State::WINNING, 0.25f, 3, 0, false, "15", "1", "1", true},
        {"the clock ran out", State::WINNING, 0, 4, 1, false, "35", "0", "0", false},
        {"not in its winning state", State::RUNNING, 20, 2, 0, false, "10", "0", "0", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_Inv->battleStageInfo = social_defs::Stage(*m_Inv, 852, StageType::FriendChallenge);
        // Zeroed for each row, so the totals checked below are this row's gains alone.
        m_Inv->challengePoint = 0;
        m_Inv->challengeCrystal = 0;
        UIFriendChallengeEndPanel* panel = Scene();
        m_App->StepFrame(1.0 / 60.0);
        EXPECT_FALSE(panel->gameObject()->activeSelf());  // hidden at its first frame
        m_Driver->m_GameState = c.state;
        m_Driver->m_TimeLimitSecond = c.timeLeft;
        m_Driver->m_MobKillCount = c.mobs;
        m_Driver->m_CrystalKillCount = c.crystals;
        m_Driver->m_IsBossKilled = c.boss;
        // The panel is inactive by now, so its listener must work on a hidden object and show it
        // again.
        m_Driver->battleWinEvent.Invoke();
        EXPECT_TRUE(panel->gameObject()->activeSelf());
        EXPECT_EQ(panel->m_NormalPointGain->text(), c.kill);
        EXPECT_EQ(panel->m_TimePointGain->text(), c.time);
        EXPECT_EQ(panel->m_CrystalGain->text(), c.crystal);
        EXPECT_EQ(panel->m_WinningGroup->activeSelf(), c.won);
        EXPECT_EQ(panel->m_TimeupGroup->activeSelf(), !c.won);
        EXPECT_TRUE(panel->m_ExitGroup->activeSelf());
        // Kill and time gains go into one total: the first row gives 125 + 30 = 155.
        EXPECT_EQ(m_Inv->challengePoint, std::stoi(c.kill) + std::stoi(c.time));
        EXPECT_EQ(m_Inv->challengeCrystal, std::stoi(c.crystal));
        engine::Object::Destroy(panel->gameObject());
        engine::Object::Destroy(m_Driver->gameObject());
        // A frame for the destruction to take effect before the next row builds its own pair.
        m_App->StepFrame(1.0 / 60.0);
    }
}

TEST_F(UIFriendChallengeEndPanelTest, OutsideAFriendChallengeAndAfterItsDestructionNothingIsPaid) {
    // The driver is set up below for a paying win, so the stage type alone must keep the panel
    // hidden.
    m_Inv->battleStageInfo = social_defs::Stage(*m_Inv, 601, StageType::Normal);
    UIFriendChallengeEndPanel* panel = Scene();
    m_App->StepFrame(1.0 / 60.0);
    m_Driver->m_GameState = State::WINNING;
    m_Driver->m_TimeLimitSecond = 10;
    m_Driver->battleWinEvent.Invoke();
    EXPECT_FALSE(panel->gameObject()->activeSelf());
    EXPECT_EQ(m_Inv->challengeCrystal, 0);

    // The driver is still winning with 10 s left, so on this stage a listener left behind would
    // pay a crystal and fail the last check.
    m_Inv->battleStageInfo = social_defs::Stage(*m_Inv, 852, StageType::FriendChallenge);
    engine::Object::Destroy(panel->gameObject());
    m_App->StepFrame(1.0 / 60.0);
    m_Driver->battleWinEvent.Invoke();  // the panel left the event
    EXPECT_EQ(m_Inv->challengeCrystal, 0);
}

}  // namespace
}  // namespace challenge_test
