// The friends hub's challenge picker in the real main menu: rows without
// the friends taken along and the leaderless, the choice of two, and the
// start: the stage draw, the guests, the cool-down and the play spent,
// whatever the plays left; a drawn stage that cannot be played spends
// nothing.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/core/scene/SceneManager.h"
#include "foundation/text/CompositeFormat.h"
#include "tests/social/challenge/ChallengeFixture.h"

namespace challenge_test {
namespace {

class UIFriendChallengePanelTest : public ChallengeFixture {
protected:
    void Open() {
        OpenHub(&UIFriendPanel::SwitchToChallengePanel);
        m_Picker = Below<UIFriendChallengePanel>("ChallengePage");
        ASSERT_NE(m_Picker, nullptr);
        m_Leader = Def(1001, "Leader");
    }
    std::vector<UIFriendSelectBox*> PickerRows() const override { return m_Picker->Rows(); }

    UIFriendChallengePanel* m_Picker = nullptr;
};

TEST_F(UIFriendChallengePanelTest, RowsLeaveOutTheTakenAndTheLeaderlessAndTheChoiceHoldsTwo) {
    Open();
    m_Inv->friendChallengeCoolDownList = {std::string("3"), std::string(" 4")};
    Players({Led("Nova", "1"), Friend("Bare", "2"), Led("Taken", "3"), Led("Rook", "4")}, {Led("Brisk", "5")});
    EXPECT_EQ(RowNames(m_Picker->Rows()), (std::vector<std::string>{"Brisk", "Nova", "Rook"}));
    EXPECT_FALSE(Shown(m_Picker->m_AddFriendHints));
    EXPECT_EQ(m_Lines.back(), "challenge: picker rows 3, chosen 0/2");
    Press("Nova");
    Press("Brisk");
    Press("Rook");  // a third: ignored
    EXPECT_EQ(RowNames(m_Picker->Chosen()), (std::vector<std::string>{"Nova", "Brisk"}));
    Press("Nova");  // again: unchosen
    EXPECT_EQ(RowNames(m_Picker->Chosen()), (std::vector<std::string>{"Brisk"}));
    EXPECT_EQ(m_Picker->m_SelectMemberText->text(), CompositeFormat::Format(Extra(28), 1, 2));
    EXPECT_EQ(m_Lines.back(), "challenge: picker rows 3, chosen 1/2");

    Players({Friend("Bare", "2"), Led("Taken", "3")});
    EXPECT_TRUE(m_Picker->Rows().empty());
    EXPECT_TRUE(Shown(m_Picker->m_AddFriendHints));
    m_Picker->StartChallenge();
    EXPECT_EQ(TakePopup(), PopupText(UIFriendChallengePanel::kNobodyText));
    EXPECT_EQ(m_Inv->friendChallengeCount, 0);
}

TEST_F(UIFriendChallengePanelTest, AStartDrawsTheStageAndSpendsThePlayWhateverIsLeft) {
    Open();
    for (int32_t id = 852; id <= 856; ++id) social_defs::Stage(*m_Inv, id, StageType::FriendChallenge);
    Players({Led("Nova", "1"), Led("Rook", "2")});
    m_Inv->friendChallengeCount = 5;  // beyond any MaxPlayCount: the picker does not look
    Press("Rook");
    Press("Nova");
    m_Script->Then(3);
    m_Picker->StartChallenge();
    ASSERT_TRUE(m_Inv->battleStageInfo);
    EXPECT_EQ(m_Inv->battleStageInfo->stageId, 854);
    EXPECT_EQ(m_Inv->friendChallengeCount, 6);
    ASSERT_EQ(m_Inv->battleFriendChallengeCharArray.size(), 2u);
    EXPECT_EQ(m_Inv->battleFriendChallengeCharArray[0]->m_PlayerName, "Rook");  // choice order
    EXPECT_EQ(m_Inv->friendChallengeCoolDownList,
              (std::vector<engine::Text>{std::string("2"), std::string("1")}));
    const Inventory* saved = Saved();  // spent before the battle loads
    EXPECT_EQ(saved->friendChallengeCount, 6);
    EXPECT_EQ(saved->friendChallengeCoolDownList, m_Inv->friendChallengeCoolDownList);
    Step(2);
    EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), UIFriendChallengePanel::kLoadingScene);
}

TEST_F(UIFriendChallengePanelTest, ADrawnStageThatCannotBePlayedSpendsNothing) {
    Open();
    social_defs::Stage(*m_Inv, 852, StageType::FriendChallenge);
    social_defs::Stage(*m_Inv, 853, StageType::Normal);  // another type; 854 missing
    Players({Led("Nova", "1")});
    for (int r : {2, 3}) {
        SCOPED_TRACE(r);
        if (m_Picker->Chosen().empty()) Press("Nova");
        m_Script->Then(r);
        m_Picker->StartChallenge();
        EXPECT_FALSE(m_Inv->battleStageInfo);
        EXPECT_EQ(m_Inv->friendChallengeCount, 0);
        EXPECT_TRUE(m_Inv->friendChallengeCoolDownList.empty());
        EXPECT_TRUE(m_Inv->battleFriendChallengeCharArray.empty());
    }
    Step(2);
    EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), kScene);
}

// The engine's own generator: 10,000 draws stay within 852 to 856 and reach each.
TEST_F(UIFriendChallengePanelTest, TheStageDrawStaysWithin852To856) {
    engine::Random::SetSource(nullptr);
    std::set<int32_t> seen;
    for (int i = 0; i < 10000; ++i) {
        const int32_t id = UIFriendChallengePanel::DrawStageId();
        ASSERT_GE(id, 852);
        ASSERT_LE(id, 856);
        seen.insert(id);
    }
    EXPECT_EQ(seen.size(), 5u);
}

}  // namespace
}  // namespace challenge_test
