// The ladder fight's result panels on the driver's end event: the win
// panel's state before the gain, its timed animation with and without a
// rank-up, the lose panel, and that neither touches the profile.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "campaign/driver/BattleLogicControllerAuto.h"
#include "social/battle/UILadderFightEndingPanel.h"
#include "social/battle/UILadderFightLosingPanel.h"
#include "tests/social/ladder/LadderFixture.h"

namespace ladder_test {
namespace {

class LadderResultPanelTest : public LadderFixture {
protected:
    // A fight scene's driver, made with the panels as a scene load makes
    // them. Without a prepared fight it switches itself off at its start
    // (and is no longer found); its event stays.
    void Driver() {
        if (m_Driver) engine::Object::Destroy(m_Driver->gameObject());
        m_Driver = engine::GameObject::Create("BattleLogicControllerAuto")->AddComponent<BattleLogicControllerAuto>();
    }

    UILadderFightEndingPanel* WinPanel() {
        engine::GameObject* go = engine::GameObject::Create<engine::RectTransform>("WinPanel");
        auto* p = go->AddComponent<UILadderFightEndingPanel>();
        p->m_RankText = Label(go, "RankText");
        p->m_RankUpEffect = Child(go, "Effect");
        p->m_RankUpEffect->SetActive(false);
        for (int i = 0; i < 3; ++i) p->m_StageQuestStar.emplace_back(Child(go, "Star" + std::to_string(i)));
        p->m_NextBtn = Child(go, "Next");
        return p;
    }
    static std::vector<bool> Lit(const UILadderFightEndingPanel* p) {
        std::vector<bool> lit;
        for (const auto& s : p->m_StageQuestStar) lit.push_back(s->activeSelf());
        return lit;
    }
    static std::string RankText(int32_t rank) {
        return CompositeFormat::Format(TextResLang::get(TextResGroupEnum::Extra, 46), rank);
    }
    // Steps frames of 10 ms for the seconds given.
    void Run(double seconds) {
        for (double t = 0; t < seconds - 1e-9; t += 0.01) m_App->StepFrame(0.01);
    }

    BattleLogicControllerAuto* m_Driver = nullptr;
};

TEST_F(LadderResultPanelTest, TheWinPanelLightsTheNewStarAndPlaysARankUpAtTheThird) {
    struct Case {
        const char* what;
        int32_t rank, stars;               // as booked when the fight was decided
        std::vector<bool> before, after;
        int32_t rankAfter;
        bool rankUp;
    };
    const Case cases[] = {
        {"1 to 2 stars at rank 15", 15, 2, {true, false, false}, {true, true, false}, 15, false},
        {"the third star at rank 15", 15, 3, {true, true, false}, {false, false, false}, 14, true},
        {"a win at rank 1", 1, 0, {true, true, true}, {true, true, true}, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_Inv->ladderRank = c.rank;
        m_Inv->ladderStar = c.stars;
        m_Inv->IsDirty(false);
        Driver();
        UILadderFightEndingPanel* p = WinPanel();
        m_App->StepFrame(0.01);  // its start: the state before the gain
        EXPECT_EQ(Lit(p), c.before);
        EXPECT_EQ(p->m_RankText->text(), RankText(c.rank));
        EXPECT_FALSE(p->m_NextBtn->activeSelf());
        p->gameObject()->SetActive(false);  // as the scene keeps it until the end

        m_Driver->battleEndEvent.Invoke(true);
        EXPECT_TRUE(p->gameObject()->activeSelf());
        Run(UILadderFightEndingPanel::START_WAIT + 3 * UILadderFightEndingPanel::STAR_WAIT - 0.05);
        EXPECT_FALSE(p->m_NextBtn->activeSelf());
        Run(0.1);
        EXPECT_EQ(p->m_NextBtn->activeSelf(), !c.rankUp);
        if (c.rankUp) {
            EXPECT_EQ(Lit(p), (std::vector<bool>{true, true, true}));
            Run(UILadderFightEndingPanel::RANK_UP_WAIT + 0.05);
        }
        EXPECT_TRUE(p->m_NextBtn->activeSelf());
        EXPECT_EQ(Lit(p), c.after);
        EXPECT_EQ(p->m_RankText->text(), RankText(c.rankAfter));
        EXPECT_EQ(p->m_RankUpEffect->activeSelf(), c.rankUp);
        EXPECT_TRUE(p->gameObject()->activeSelf());  // never hides itself
        EXPECT_EQ(m_Inv->ladderRank, c.rank);
        EXPECT_EQ(m_Inv->ladderStar, c.stars);
        EXPECT_FALSE(m_Inv->IsDirty());
        engine::Object::Destroy(p->gameObject());
        m_App->StepFrame(0.01);
    }
}

TEST_F(LadderResultPanelTest, EachPanelAnswersOnlyItsOwnResult) {
    m_Inv->ladderRank = 15;
    m_Inv->ladderStar = 2;
    Driver();
    UILadderFightEndingPanel* win = WinPanel();
    auto* lose = engine::GameObject::Create("LosePanel")->AddComponent<UILadderFightLosingPanel>();
    m_App->StepFrame(0.01);
    EXPECT_FALSE(lose->gameObject()->activeSelf());  // hidden at its start
    win->gameObject()->SetActive(false);

    m_Driver->battleEndEvent.Invoke(false);
    EXPECT_TRUE(lose->gameObject()->activeSelf());
    EXPECT_FALSE(win->gameObject()->activeSelf());
    Run(3);
    EXPECT_FALSE(win->m_NextBtn->activeSelf());
    EXPECT_EQ(m_Inv->ladderStar, 2);

    lose->gameObject()->SetActive(false);
    m_Driver->battleEndEvent.Invoke(true);
    EXPECT_FALSE(lose->gameObject()->activeSelf());
    EXPECT_TRUE(win->gameObject()->activeSelf());
}

TEST_F(LadderResultPanelTest, APanelLeavesTheEventAtItsDestruction) {
    Driver();
    UILadderFightEndingPanel* win = WinPanel();
    auto* lose = engine::GameObject::Create("LosePanel")->AddComponent<UILadderFightLosingPanel>();
    EXPECT_EQ(win->m_BattleLogicAuto.Get(), m_Driver);
    EXPECT_EQ(lose->m_BattleLogicAuto.Get(), m_Driver);
    engine::Object::Destroy(win->gameObject());
    engine::Object::Destroy(lose->gameObject());
    m_App->StepFrame(0.01);
    m_Driver->battleEndEvent.Invoke(true);  // would reach freed panels
    m_Driver->battleEndEvent.Invoke(false);
    SUCCEED();
}

}  // namespace
}  // namespace ladder_test
