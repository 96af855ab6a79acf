// The dig-gold page of the friends hub in the real main menu: its three
// faces and the countdown, the rows and the choice, the start with its
// bonus roll, the finish with its bonus item and its one retry, and the
// top bar's counters released whenever a finish stops.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/time/Clock.h"
#include "foundation/config/GameConfig.h"
#include "foundation/text/CompositeFormat.h"
#include "shop/popups/KingLevelBuyPanel.h"
#include "tests/social/diggold/DigGoldFixture.h"
#include "ui/popups/PopupBlockInputPanel.h"

namespace dig_gold_test {
namespace {

class UIFriendDigGoldPanelTest : public DigGoldFixture {};

TEST_F(UIFriendDigGoldPanelTest, TheRunDecidesTheFaceAndTheCountdownFillsTheGold) {
    Open();
    Players({Led("Nova", "7")});
    EXPECT_EQ(m_Page->Face(), "selection");
    EXPECT_TRUE(Shown(m_Page->m_FriendPanel));
    EXPECT_FALSE(Shown(m_Page->m_DiggingPanel));

    struct Case {
        const char* name;
        double endsIn;
        const char* gold;
        const char* face;
    } cases[] = {
        {"two hours left", 7200, "0", "digging"},
        {"half an hour left", 1800, "2000", "digging"},
        {"over, not finished", -1, "4000", "finish"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_Friends->m_DigRecordList = {DigFriends::Run("9", "9", c.endsIn, 4000)};
        m_Page->ReloadDisplay();
        Step();
        EXPECT_EQ(m_Page->Face(), c.face);
        EXPECT_EQ(Gold(), c.gold);
        EXPECT_FALSE(Shown(m_Page->m_FriendPanel));
        EXPECT_TRUE(Shown(m_Page->m_DiggingPanel));
        const bool digging = std::string(c.face) == "digging";
        EXPECT_EQ(Shown(m_Page->m_DigDurationText), digging);
        EXPECT_EQ(Shown(m_Page->m_FinishDigBtn), !digging);
        for (const auto& part : m_Page->m_FinishDigDisablePartArray) EXPECT_EQ(Shown(part), digging);
        EXPECT_EQ(m_Page->m_GoldShakeAnimation->enabled(), digging);
    }
    // Two hours left: the time text takes whole hours, minutes and seconds.
    m_Friends->m_DigRecordList = {DigFriends::Run("9", "9", 2 * 3600 + 3 * 60 + 4.5, 4000)};
    m_Page->ReloadDisplay();
    Step();
    EXPECT_EQ(m_Page->m_DigDurationText->text(), CompositeFormat::Format(Extra(27), 2, 3, 4));
    // A run ending this very moment (a TimeLeft of 0): the countdown shows it full and finishes once the clock moves.
    auto now = DigFriends::Run("9", "9", 0, 4000);
    now->m_EndTime = engine::DateTime::Now();
    m_Friends->m_DigRecordList = {now};
    m_Page->ReloadDisplay();
    EXPECT_EQ(m_Page->Face(), "digging");
    EXPECT_EQ(Gold(), "4000");
    Step();
    EXPECT_EQ(m_Page->Face(), "finish");
    // A short run: the countdown itself turns to the finish page when its end passes.
    m_Friends->m_DigRecordList = {DigFriends::Run("9", "9", 3, 4000)};
    m_Page->ReloadDisplay();
    EXPECT_GT(FramesUntil([&] { return m_Page->Face() == "finish"; }), 0);
    EXPECT_EQ(Gold(), "4000");
}

TEST_F(UIFriendDigGoldPanelTest, RowsLeaveOutCoolingAndLeaderlessPlayersAndTheChoiceHoldsTwo) {
    Open();
    m_Friends->m_DigRecordList = {DigFriends::Run("3", "3", -10, 100)};  // over but not finished: 3 still cools
    Players({Led("Nova", "1"), Friend("Bare", "2"), Led("Cooling", "3"), Led("Rook", "4")}, {Led("Brisk", "5")});
    m_Friends->m_DigRecordList = {};
    m_Page->ReloadDisplay();  // the run finished elsewhere: 3 is back
    EXPECT_EQ(RowNames(m_Page->Rows()), (std::vector<std::string>{"Brisk", "Nova", "Cooling", "Rook"}));
    m_Friends->m_DigRecordList = {DigFriends::Run("3", "3", -10, 100)};
    m_Page->ReloadDisplay();
    EXPECT_EQ(RowNames(m_Page->Rows()), (std::vector<std::string>{"Brisk", "Nova", "Rook"}));
    EXPECT_FALSE(Shown(m_Page->m_AddFriendHints));
    m_Friends->m_DigRecordList = {};
    m_Page->ReloadDisplay();
    m_Lines.clear();

    const std::string chosen = Extra(28);
    Press("Nova");
    Press("Rook");
    Press("Brisk");  // a third: ignored
    EXPECT_EQ(RowNames(m_Page->Chosen()), (std::vector<std::string>{"Nova", "Rook"}));
    EXPECT_EQ(m_Page->m_SelectDigMemberText->text(), CompositeFormat::Format(chosen, 2, 2));
    Press("Nova");  // again: unchosen
    EXPECT_EQ(RowNames(m_Page->Chosen()), (std::vector<std::string>{"Rook"}));
    EXPECT_EQ(m_Page->m_SelectDigMemberText->text(), CompositeFormat::Format(chosen, 1, 2));
    EXPECT_EQ(m_Lines.size(), 4u);  // one line a choice
    EXPECT_EQ(m_Lines.back(), "diggold: selection page, element 1, chosen 1/2, gold 0");

    // Nobody to choose: the hint, and the start asks for a friend.
    Players({Friend("Bare", "2")});
    EXPECT_TRUE(m_Page->Rows().empty());
    EXPECT_TRUE(Shown(m_Page->m_AddFriendHints));
    m_Page->StartDigGold();
    EXPECT_EQ(TakePopup(), PopupText(UIFriendDigGoldPanel::kNobodyText));
    EXPECT_TRUE(m_Dig->started.empty());
}

TEST_F(UIFriendDigGoldPanelTest, AStartBelowTheLevelShowsTheLevelPopup) {
    Open(GameConfig::DIG_GOLD_LV_LIMIT - 1);
    Players({Led("Nova", "1")});
    Press("Nova");
    m_Page->StartDigGold();
    Step();
    KingLevelBuyPanel* level = PopupPanel::Instance()->GetKingLevelBuyPanel();
    ASSERT_TRUE(level && level->IsDisplay());
    EXPECT_EQ(level->m_Text->text(), CompositeFormat::Format(PopupText(UIFriendDigGoldPanel::kLevelText),
                                                             GameConfig::DIG_GOLD_LV_LIMIT));
    EXPECT_TRUE(m_Dig->started.empty());
}

TEST_F(UIFriendDigGoldPanelTest, AStartRollsTheBonusByTheDaysRunsAndAFailureChangesNothing) {
    Open();
    Players({Led("Nova", "1"), Led("Rook", "2")});
    // One chosen friend goes as both members.
    Press("Nova");
    m_Script->Then(99);
    m_Page->StartDigGold();
    ASSERT_EQ(m_Dig->started.size(), 1u);
    EXPECT_EQ(m_Dig->started[0], std::make_pair(std::string("1"), std::string("1")));
    EXPECT_EQ(m_Page->Face(), "digging");
    EXPECT_EQ(m_Inv->friendDigGoldDailyCount, 1);

    struct Case {
        int32_t daily;
        int draw;
        int32_t canGet;
    } cases[] = {{0, 39, 1}, {0, 40, 0}, {1, 19, 1}, {1, 20, 0}, {2, 9, 1}, {2, 10, 0},
                 {3, 4, 1},  {3, 5, 0},  {4, 4, 1},  {9, 5, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "daily " << c.daily << " draw " << c.draw);
        m_Friends->m_DigRecordList = {};
        Players({Led("Nova", "1"), Led("Rook", "2")});
        Press("Nova");
        Press("Rook");
        m_Inv->friendDigGoldDailyCount = c.daily;
        m_Inv->friendDigGoldCanGetItem = 1 - c.canGet;
        m_Script->Then(c.draw);
        m_Page->StartDigGold();
        EXPECT_EQ(m_Dig->started.back(), std::make_pair(std::string("1"), std::string("2")));
        EXPECT_EQ(m_Inv->friendDigGoldCanGetItem, c.canGet);
        EXPECT_EQ(m_Inv->friendDigGoldDailyCount, c.daily + 1);
        EXPECT_EQ(Shown(m_Page->m_DigBonusGroup), c.canGet == 1);
        const Inventory* saved = Saved();
        EXPECT_EQ(saved->friendDigGoldCanGetItem, c.canGet);
        EXPECT_EQ(saved->friendDigGoldDailyCount, c.daily + 1);
    }

    // Refused: Popup 63, no roll, nothing counted.
    m_Friends->m_DigRecordList = {};
    Players({Led("Nova", "1")});
    Press("Nova");
    m_Inv->friendDigGoldDailyCount = 2;
    m_Inv->friendDigGoldCanGetItem = 0;
    m_Dig->starts = {C::NET_FAILED};
    const int draws = m_Script->Draws();
    m_Page->StartDigGold();
    EXPECT_EQ(m_Script->Draws(), draws);
    EXPECT_EQ(TakePopup(), PopupText(UIFriendDigGoldPanel::kFailedText));
    EXPECT_EQ(m_Inv->friendDigGoldDailyCount, 2);
    EXPECT_EQ(m_Inv->friendDigGoldCanGetItem, 0);
    EXPECT_EQ(m_Page->Face(), "selection");
}

TEST_F(UIFriendDigGoldPanelTest, AFinishPaysTheGoldAndAtMostThreeBonusItemsADay) {
    Open();
    const int32_t stone = GameConfig::WISHING_STONE_ITEMID;
    social_defs::Item(*m_Inv, stone);
    struct Case {
        const char* name;
        int32_t canGet, bonusCount;
        bool item;
    } cases[] = {
        {"no bonus rolled", 0, 0, false},
        {"the first of the day", 1, 0, true},
        {"the third of the day", 1, 2, true},
        {"a fourth is not given", 1, 3, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_Friends->m_DigRecordList = {DigFriends::Run("9", "9", -1, 4000)};
        Players({Led("Nova", "1")});
        ASSERT_EQ(m_Page->Face(), "finish");
        m_Inv->friendDigGoldCanGetItem = c.canGet;
        m_Inv->friendDigGoldBonusCount = c.bonusCount;
        const int32_t cash = m_Inv->cash;
        const int32_t stones = m_Inv->getItemQtyX(stone);
        m_Page->FinishDigGold();
        Step();
        EXPECT_EQ(m_Inv->cash, cash + 4000);
        EXPECT_EQ(m_Inv->getItemQtyX(stone), stones + (c.item ? 1 : 0));
        EXPECT_EQ(m_Inv->friendDigGoldBonusCount, c.bonusCount + (c.item ? 1 : 0));
        ConfirmPanel* got = Confirm();
        ASSERT_TRUE(got && got->IsDisplay());
        EXPECT_TRUE(got->m_HasResources);
        TakePopup();
        EXPECT_EQ(m_Page->Face(), "selection");
        const Inventory* saved = Saved();
        EXPECT_EQ(saved->cash, m_Inv->cash);
        EXPECT_EQ(saved->friendDigGoldBonusCount, m_Inv->friendDigGoldBonusCount);
        EXPECT_EQ(saved->getItemQtyX(stone), m_Inv->getItemQtyX(stone));
    }
}

TEST_F(UIFriendDigGoldPanelTest, AFinishFailingTwiceRetriesOnceAfterTwoSecondsThenShowsPopup63) {
    Open();
    m_Friends->m_DigRecordList = {DigFriends::Run("9", "9", -1, 4000)};
    Players({Led("Nova", "1")});
    m_Dig->ends = {C::NET_FAILED, C::NET_FAILED};
    m_Page->FinishDigGold();
    const double first = engine::Clock::ElapsedSeconds();
    EXPECT_EQ(m_Dig->endCalls, 1);
    Step();
    EXPECT_TRUE(BlockShown());  // the retry waits behind the block
    EXPECT_EQ(TakePopup(), "");
    ASSERT_GT(FramesUntil([&] { return m_Dig->endCalls == 2; }), 0);
    EXPECT_NEAR(engine::Clock::ElapsedSeconds() - first, UIFriendDigGoldPanel::kRetrySeconds, 0.1);
    Step();
    EXPECT_EQ(TakePopup(), PopupText(UIFriendDigGoldPanel::kFailedText));
    Step(200);
    EXPECT_EQ(m_Dig->endCalls, 2);
    EXPECT_EQ(TakePopup(), "");
    EXPECT_EQ(m_Page->Face(), "finish");  // the run waits on its page
}

// The top bar's counters are held from a try on; a try that stops without a
// finish must release them (and the retry's block), or the face, crystal
// and cash stay frozen for the rest of the visit.
TEST_F(UIFriendDigGoldPanelTest, EarlyStopReleasesTopBar) {
    Open();
    const auto cashShown = [&] { return m_Top->m_CashText->text(); };
    struct Case {
        const char* name;
        bool retry;    // the first try fails, and the run goes before the retry
        double endsIn;  // the run left when the try runs
    } cases[] = {
        {"no run", false, 0},
        {"a run not over yet", false, 600},
        {"the run gone before the retry", true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_Friends->m_DigRecordList = {DigFriends::Run("9", "9", -1, 4000)};
        Players({Led("Nova", "1")});
        m_Dig->ends.clear();
        if (c.retry) {
            m_Dig->ends = {C::NET_FAILED};
            m_Page->FinishDigGold();
            Step();
            ASSERT_TRUE(BlockShown());
        }
        m_Friends->m_DigRecordList.clear();
        if (c.endsIn != 0) m_Friends->m_DigRecordList = {DigFriends::Run("9", "9", c.endsIn, 4000)};
        if (!c.retry) m_Page->FinishDigGold();
        else Step(int(UIFriendDigGoldPanel::kRetrySeconds * 60) + 30);
        m_Inv->addQuantityResource(Inventory::QuantityResourceEnum::CASH, 250, "test");
        Step(240);
        EXPECT_EQ(cashShown(), std::to_string(m_Inv->cash));
        EXPECT_FALSE(BlockShown());
        EXPECT_EQ(TakePopup(), "");
    }
}

}  // namespace
}  // namespace dig_gold_test
