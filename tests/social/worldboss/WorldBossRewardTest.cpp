// The world boss reward popup in the main menu scene: the tab it opens on,
// the dots, captions and current points, the row order and reuse, and the
// grant of a tier by row type with its confirmation.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/app/Log.h"
#include "engine/ui/UIDriver.h"
#include "foundation/text/CompositeFormat.h"
#include "profile/offline/WorldBossRewardData.h"
#include "tests/social/worldboss/WorldBossFixture.h"
#include "ui/popups/MenuWalkReport.h"

namespace worldboss_test {
namespace {

constexpr const char* kPopup = "/2DCanvas/MiddlePanel/WorldBossPanel/RewardPopup";

// Each test writes its points straight into m_Inv, acts through the popup or its buttons, then
// reads back the popup's fields and the inventory. The rows are compared as short texts such as
// "100 open", so one comparison covers the threshold, the state and the order together.
class WorldBossRewardTest : public WorldBossFixture {
protected:
    // The lobby shown, the week's points set (after the menu's weekly
    // reset), then the reward button pressed.
    UIWorldBossRewardPopup* OpenPopup(int32_t top = 0, int32_t acc = 0) {
        if (!OpenLobby()) return nullptr;
        // Both counters are written between the opening of the lobby and the press, because the
        // popup works out its caption, dots and rows as it starts and nothing here asks it to
        // refresh afterwards.
        m_Inv->weeklyWorldBossTopPoint = top;
        m_Inv->weeklyWorldBossAccPoint = acc;
        const engine::UIPressResult press = engine::UIDriver::Click("/2DCanvas/MiddlePanel/WorldBossPanel/RewardButton");
        EXPECT_TRUE(press.ok) << press.error;
        // A press can succeed and still land on something lying over the button, so the path that
        // took the click is compared too, and the path that was hit is printed when they differ.
        EXPECT_EQ(press.clickedPath, "/2DCanvas/MiddlePanel/WorldBossPanel/RewardButton") << press.hitPath;
        Step();  // its start
        engine::GameObject* go = engine::UIDriver::Find(kPopup);
        // A null result stands for a lobby that did not open or a popup that was not found.
        // Callers assert on it before they touch the popup.
        return go ? go->GetComponent<UIWorldBossRewardPopup>() : nullptr;
    }
    // "threshold state" of the shown rows in their sibling order.
    static std::vector<std::string> Rows(const UIWorldBossRewardPopup* p) {
        // The sibling index comes first in the pair, so the plain sort puts the rows in their
        // order on screen. Rows under one parent have different indices, so the text never
        // decides.
        std::vector<std::pair<int, std::string>> rows;
        for (const auto& r : p->m_SlotList) {
            const UIWorldBossRewardSlot* row = r.Get();
            // Rows kept for reuse stay in m_SlotList while inactive. Counting them would report
            // tiers that the player does not see.
            if (!row || !row->gameObject()->activeSelf()) continue;
            // Taken is asked before reached because a taken tier is normally reached as well: with
            // 6000 points and the 1000 tier granted, the row has to read "taken" and not "open".
            const char* state = row->IsTaken() ? "taken" : (row->Reached() ? "open" : "locked");
            rows.emplace_back(row->transform()->GetSiblingIndex(), std::to_string(row->m_Damage) + " " + state);
        }
        std::sort(rows.begin(), rows.end());
        std::vector<std::string> out;
        for (auto& [index, text] : rows) out.push_back(text);
        return out;
    }
    // Only the type, id, quantity and threshold vary between the tests' rows. Rare and Level get
    // fixed values that no check here looks at.
    static std::shared_ptr<WorldBossRewardData> Row(const char* type, int32_t id, int32_t qty, int32_t damage) {
        auto row = std::make_shared<WorldBossRewardData>();
        row->ResourceType = std::string(type);
        row->ItemOrCharInfoId = id;
        row->Qty = qty;
        row->Rare = 2;
        row->Level = 3;
        row->Damage = damage;
        return row;
    }
};

TEST_F(WorldBossRewardTest, ItOpensOnTheAccumulatedTabAndSwitchesTabs) {
    WorldBossProfile();
    // The two totals differ so that the caption shows which one was read. Both pass the lowest
    // tier of 100 and stay under the next one (10000 for the top hit, 100000 accumulated), so each
    // tab has one open row and both dots are lit.
    UIWorldBossRewardPopup* p = OpenPopup(150, 250);
    ASSERT_NE(p, nullptr);
    EXPECT_FALSE(p->m_IsTopHit);
    EXPECT_TRUE(p->m_TopHitTab->interactable());
    EXPECT_FALSE(p->m_AccHitTab->interactable());
    EXPECT_EQ(p->m_CurText->text(), UIText(187) + "250");
    EXPECT_EQ(p->m_AccHitTabText->color(), engine::Color::white);
    EXPECT_EQ(p->m_TopHitTabText->color(), engine::Color::gray);
    EXPECT_TRUE(Shown(p->m_TopHitRedPoint.Get()));
    EXPECT_TRUE(Shown(p->m_AccHitRedPoint.Get()));
    EXPECT_EQ(Rows(p), (std::vector<std::string>{"100 open", "100000 locked", "500000 locked", "2000000 locked"}));
    // Both tabs list four tiers, so the switch needs no new row and the size of the slot list must
    // not change.
    const size_t made = p->m_SlotList.size();

    ASSERT_TRUE(engine::UIDriver::Click(std::string(kPopup) + "/TopTab").ok);
    EXPECT_TRUE(p->m_IsTopHit);
    EXPECT_FALSE(p->m_TopHitTab->interactable());
    EXPECT_TRUE(p->m_AccHitTab->interactable());
    EXPECT_EQ(p->m_CurText->text(), UIText(186) + "150");
    EXPECT_EQ(Rows(p), (std::vector<std::string>{"100 open", "10000 locked", "50000 locked", "200000 locked"}));
    EXPECT_EQ(p->m_SlotList.size(), made) << "the rows are reused";
}

TEST_F(WorldBossRewardTest, RowsShowNotTakenThenReachedThenByThresholdAndLeftoversStayHidden) {
    WorldBossProfile();
    UIWorldBossRewardPopup* p = OpenPopup();
    ASSERT_NE(p, nullptr);
    // The points are set after the opening this time, so UpdatePopup(true) is needed to move to
    // the top hit tab before the table below is laid out against them.
    m_Inv->weeklyWorldBossTopPoint = 6000;
    m_Inv->SaveWorldBossTopReward(1000);
    p->UpdatePopup(true);
    auto table = std::make_shared<std::vector<std::pair<int32_t, OfflineRows<WorldBossRewardData>>>>();
    // The thresholds go in unsorted, so the order checked next has to come from the popup. With
    // 6000 points, 5000 is reached and not taken, 20000 is not reached, and 1000 was taken above
    // and drops to the end although it is the lowest.
    for (int32_t t : {20000, 1000, 5000}) table->emplace_back(t, OfflineRows<WorldBossRewardData>{Row("cash", 0, 1, t)});
    p->SetupList(table);
    EXPECT_EQ(Rows(p), (std::vector<std::string>{"5000 open", "20000 locked", "1000 taken"}));
    const size_t made = p->m_SlotList.size();
    // Cutting the table to one entry keeps 20000, the first one put in. The two rows left over
    // must be hidden, not destroyed, which is why the list keeps its size.
    table->resize(1);
    p->SetupList(table);
    EXPECT_EQ(Rows(p), (std::vector<std::string>{"20000 locked"}));
    EXPECT_EQ(p->m_SlotList.size(), made);
    p->SetupList(nullptr);
    EXPECT_TRUE(Rows(p).empty()) << "a missing table gives no rows";
}

TEST_F(WorldBossRewardTest, TheGetButtonGrantsATierOnceByRowTypeAndShowsWhatItHeld) {
    WorldBossProfile();
    UIWorldBossRewardPopup* p = OpenPopup(0, 500);
    ASSERT_NE(p, nullptr);
    const int32_t cash = m_Inv->cash, gold = m_Inv->goldcoin;
    const int32_t item = (*m_Inv->invItemInfoRes).firstInfoId;
    InvItemInfo* itemInfo = m_Inv->invItemInfoRes->getItemInfo(item);
    ASSERT_NE(m_Inv->charInfoRes->getCharInfo(1077), nullptr);
    ASSERT_FALSE(p->m_SlotList.empty());
    UIWorldBossRewardSlot* row = p->m_SlotList[0].Get();
    ASSERT_EQ(row->m_Damage, 100);
    // Six rows share the tier. Cash, goldcoin and character 1077 can be granted, while character
    // 9999, item 987654 and the type "gems" are unknown and account for the three warnings
    // expected below.
    std::vector<std::shared_ptr<WorldBossRewardData>> rows = {
        Row("cash", 0, 40, 100), Row("goldcoin", 0, 7, 100), Row("char", 1077, 1, 100), Row("char", 9999, 1, 100),
        Row("item", 987654, 2, 100), Row("gems", 0, 5, 100)};
    // The item row is added only when the pack defines its first item; otherwise it would log a
    // fourth warning and upset the count.
    if (itemInfo) rows.push_back(Row("item", item, 2, 100));
    row->m_WorldBossRewardList = rows;
    std::vector<std::string> lines;
    MenuWalkReport::Listen([&](const std::string& line) { lines.push_back(line); });
    engine::LogCapture log;
    // The clones share one name, so the path alone does not tell which row is pressed. The cash
    // gained and tier 100 in the taken set show that it was the row prepared above.
    const engine::UIPressResult press = engine::UIDriver::Click(std::string(kPopup) + "/List/Content/RowTemplate (Clone)/GetButton");
    // The listener holds a reference to the local `lines`. It is removed before the next ASSERT,
    // which could leave the test and let a later report write to a dead vector.
    MenuWalkReport::Listen(nullptr);
    ASSERT_TRUE(press.ok) << press.error;
    EXPECT_EQ(press.clickedPath.find("GetButton") != std::string::npos, true) << press.clickedPath;
    EXPECT_EQ(m_Inv->cash, cash + 40);
    EXPECT_EQ(m_Inv->goldcoin, gold + 7);
    EXPECT_NE(m_Inv->getCharAttrib(1077), nullptr);
    EXPECT_TRUE(m_Inv->m_WorldBossAccReward.contains(100));
    // Taken tiers are held both as a set and as a string, and a grant has to update the two
    // together.
    EXPECT_EQ(m_Inv->worldBossAccReward_Str.value_or(""), "100");
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 3) << "the unknown character, item and type, one each";
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
    ConfirmPanel* confirm = Confirm();
    ASSERT_TRUE(confirm && confirm->IsDisplay());
    EXPECT_TRUE(confirm->m_HasResources) << "the rows are listed";
    EXPECT_NE(std::find(lines.begin(), lines.end(), "worldboss: tier acc 100 taken"), lines.end());
    // The row moved down among the taken tiers, its button gone.
    EXPECT_EQ(Rows(p).back(), "100 taken");
    EXPECT_FALSE(Shown(row->m_GetBtn.Get()));
    // With 500 points only the 100 tier is reached, so once it is taken nothing is left to collect
    // and the dot goes out.
    EXPECT_FALSE(Shown(p->m_AccHitRedPoint.Get()));

    // A second press grants nothing.
    confirm->Hide();
    // The button is hidden by now, so the handler is called directly. The confirmation was hidden
    // just before, so if it shows again, a second grant took place.
    row->OnGetBtnPress();
    EXPECT_EQ(m_Inv->cash, cash + 40);
    EXPECT_FALSE(confirm->IsDisplay());
    // Nor does a tier not reached.
    UIWorldBossRewardSlot* locked = p->m_SlotList[0].Get();
    // Slot 0 held the tier of 100 before the grant. Finding an unreached tier there shows that the
    // slot list itself was put in the new order, and makes sure the next call is made on a locked
    // row.
    ASSERT_FALSE(locked->Reached());
    locked->OnGetBtnPress();
    EXPECT_FALSE(m_Inv->m_WorldBossAccReward.contains(locked->m_Damage));
    EXPECT_FALSE(locked->m_GetBtn->interactable());
}

}  // namespace
}  // namespace worldboss_test
