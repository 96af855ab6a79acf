/*
 * Checks the top-up reward popup from the event's data to the player's profile: how rewards group
 * into tiers, which tiers are open, what a claim pays and what survives a restart. Event writes
 * the rewards to the server state, Open shows the popup through the hub, and Rows returns the
 * slots it built, whose claim method the tests call directly. The spent total is kept in
 * hundredths, so 5000 reaches the tier of 50. The restart test works without a hub and drives a
 * single slot by itself.
 */
#include <memory>
#include <string>
#include <vector>

#include "foundation/text/CompositeFormat.h"
#include "foundation/text/TextResLang.h"
#include "profile/shop/RmbRewardData.h"
#include "profile/shop/RmbRewardEventDetailData.h"
#include "shop/popups/PopupRmbRewardEventPanel.h"
#include "shop/popups/UIRmbRewardSlot.h"
#include "tests/shop/ShopFixture.h"
#include "tests/shop/ShopTexts.h"

namespace {

using shop_test::Popups;
using shop_test::ShopFixture;

class TopUpPopupTest : public ShopFixture {
protected:
    // The popup's alreadyPoped flag is static and outlives a test, so it is cleared both here and
    // in TearDown.
    void SetUp() override {
        ShopFixture::SetUp();
        shop_test::LoadTexts();
        *PopupRmbRewardEventPanel::alreadyPoped = false;
        // The rewards of type "item" name this id, so the item has to be defined before a claim
        // can grant it.
        Item(4002, InvItemClass::MATERIAL, 999);
    }
    void TearDown() override {
        *PopupRmbRewardEventPanel::alreadyPoped = false;
        ShopFixture::TearDown();
    }
    // Builds the popup by hand with the fields these tests use, and hands it to the base fixture
    // along with the row it copies for each tier.
    std::vector<PopupBase*> MoreTemplates() override {
        auto* popup = Popups::Template<PopupRmbRewardEventPanel>("RmbRewardEventPanel");
        engine::GameObject* root = popup->gameObject();
        popup->m_EventTime = engine::Ref<engine::UIText>(Text("Time", root));
        // Rows holds only built slots: the template row below sits beside it under the root, so
        // counting the children of Rows gives the number of tiers.
        popup->m_RewardParent = engine::Ref<engine::Transform>(Rect("Rows", root)->transform());
        engine::GameObject* row = Rect("Row", root);
        // The template itself stays hidden.
        row->SetActive(false);
        auto* slot = row->AddComponent<UIRmbRewardSlot>();
        slot->m_ReqRmbText = engine::Ref<engine::UIText>(Text("Req", row));
        slot->m_CurRmbText = engine::Ref<engine::UIText>(Text("Cur", row));
        // Starts without children, so Icons counts just the reward icons made for the tier.
        slot->m_RewardItemParent = engine::Ref<engine::Transform>(Rect("Icons", row)->transform());
        slot->m_RewardItemTemplate = engine::Ref<UIInvItemSlot>(IconTemplate(row));
        engine::GameObject* button = Rect("Claim", row);
        slot->m_GetRewardBtn = engine::Ref<engine::Button>(button->AddComponent<engine::Button>());
        slot->m_ButtonText = engine::Ref<engine::UIText>(Text("Caption", button));
        slot->m_GetRewardHints = engine::Ref<engine::GameObject>(Rect("Hint", row));
        popup->m_RewardSlotTemplate = engine::Ref<UIRmbRewardSlot>(slot);
        return {popup};
    }
    // The event with rewards (requirement, type, id, qty) in the order given.
    void Event(const std::vector<std::tuple<int32_t, const char*, int32_t, int32_t>>& rewards,
               const char* start = "2026-12-01", const char* end = "2027-01-15") {
        auto event = std::make_shared<RmbRewardEventDetailData>();
        // The same id that the restart test stores in the profile as rmbRewardEventId.
        event->Id = 9;
        event->StartTime = std::string(start);
        event->EndTime = std::string(end);
        m_Server->RmbRewardEventDetail = event;
        // Starts a new list, so a later Event call in the same test replaces the earlier rewards.
        m_Server->RmbRewardDataList.emplace();
        for (const auto& [req, type, id, qty] : rewards) {
            auto reward = std::make_shared<RmbRewardData>();
            reward->ReqAccRMB = req;
            reward->ResourceType = std::string(type);
            reward->ItemOrCharInfoId = id;
            reward->Qty = qty;
            m_Server->RmbRewardDataList->push_back(reward);
        }
    }
    // Returns the panel even when there was nothing to show, so callers check IsDisplay before
    // relying on its contents.
    PopupRmbRewardEventPanel* Open() {
        m_Hub->PopupRmbRewardEventPanel();
        return m_Hub->GetRmbRewardEventPanel();
    }
    // The popup's rows in order.
    std::vector<UIRmbRewardSlot*> Rows() {
        std::vector<UIRmbRewardSlot*> rows;
        engine::Transform* parent = m_Hub->GetRmbRewardEventPanel()->m_RewardParent.Get();
        for (size_t i = 0; i < parent->childCount(); ++i)
            rows.push_back(parent->GetChild(i)->gameObject()->GetComponent<UIRmbRewardSlot>());
        return rows;
    }
    static size_t Icons(UIRmbRewardSlot* row) { return row->m_RewardItemParent->childCount(); }
    static std::string Extra(int32_t index) { return TextResLang::get(TextResGroupEnum::Extra, index); }
};

TEST_F(TopUpPopupTest, TiersGroupByRequirementAndOpenAtTheTotalInWholeUnits) {
    // The three rewards for 50 are not adjacent and 99 comes after 100. Tiers must therefore
    // gather by requirement and keep the order of first appearance, not sort.
    Event({{50, "cash", 0, 10}, {100, "cash", 0, 5}, {50, "goldcoin", 0, 20}, {50, "item", 4002, 2}, {99, "cash", 0, 1}});
    // One hundredth short of 100: rounding up instead of cutting off would open the 100 tier.
    m_Inv->rmbAccCount = 9999;  // 99 whole units
    PopupRmbRewardEventPanel* popup = Open();
    ASSERT_TRUE(popup->IsDisplay());
    EXPECT_TRUE(*PopupRmbRewardEventPanel::alreadyPoped);
    // The dates arrive with dashes and are shown with dots.
    EXPECT_EQ(Shown(popup->m_EventTime), CompositeFormat::Format(Extra(81), std::string("2026.12.01"), std::string("2027.01.15")));
    const std::vector<UIRmbRewardSlot*> rows = Rows();
    // An ASSERT, because the loop below indexes the expected rows by the same number.
    ASSERT_EQ(rows.size(), 3u);
    // Without the table, both sides of the later comparisons could hold the same missing-text name
    // and pass for nothing.
    ASSERT_EQ(Extra(78), "{0}/{1}") << "the texts compared below come from the text table";
    struct Row {
        int32_t req;
        size_t icons;
        int32_t shownTotal;  // never above the requirement
        bool claimable;
    };
    // The shown total is the smaller of 99 and the requirement, so the rows read 50/50, 99/100 and
    // 99/99. A tier is claimable once 99 reaches its requirement, equality included.
    const Row expected[] = {{50, 3, 50, true}, {100, 1, 99, false}, {99, 1, 99, true}};
    for (size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(expected[i].req);
        EXPECT_EQ(rows[i]->m_ReqRmb, expected[i].req);
        EXPECT_EQ(Icons(rows[i]), expected[i].icons);
        EXPECT_EQ(Shown(rows[i]->m_ReqRmbText), CompositeFormat::Format(Extra(77), expected[i].req));
        EXPECT_EQ(Shown(rows[i]->m_CurRmbText), CompositeFormat::Format(Extra(78), expected[i].shownTotal, expected[i].req));
        EXPECT_EQ(Active(rows[i]->m_GetRewardHints.Get()), expected[i].claimable);
        // The button stays pressable on a closed tier too, since pressing it is what brings up the
        // explanation in Popup 30. Only the hint tells open tiers apart.
        EXPECT_TRUE(rows[i]->m_GetRewardBtn->interactable());
    }
    EXPECT_TRUE(PopupRmbRewardEventPanel::CanGetReward());
    // Showing again rebuilds the rows rather than adding to them.
    popup->Hide();
    Open();
    EXPECT_EQ(Rows().size(), 3u);
}

TEST_F(TopUpPopupTest, AClaimPaysItsTierOnceAndBelowTheRequirementShowsPopup30) {
    Event({{50, "cash", 0, 10}, {50, "goldcoin", 0, 20}, {50, "item", 4002, 2}, {100, "cash", 0, 5}});
    // Exactly 50 whole units: the first tier is just reached, the second is not.
    m_Inv->rmbAccCount = 5000;
    Open();
    const std::vector<UIRmbRewardSlot*> rows = Rows();
    ASSERT_EQ(rows.size(), 2u);
    // Item gains are measured from here, while cash and gold coins are compared as totals.
    const int32_t items = m_Inv->getItemQtyX(4002);

    rows[1]->OnGetRewardPressed();  // 100 is not reached
    EXPECT_EQ(Confirmed(), TextResLang::get(TextResGroupEnum::Popup, 30));
    EXPECT_EQ(m_Inv->cash, 0);
    CloseConfirm();

    // Cleared so that the dirty flag checked below can only come from the claim.
    m_Inv->IsDirty(false);
    rows[0]->OnGetRewardPressed();
    EXPECT_EQ(m_Inv->cash, 10);
    EXPECT_EQ(m_Inv->goldcoin, 20);
    EXPECT_EQ(m_Inv->getItemQtyX(4002), items + 2);
    // A claim is remembered by the tier's requirement, 50, not by its row number, and once for the
    // tier rather than once per reward.
    EXPECT_EQ(m_Inv->rmbRewardGainArray, (std::vector<int32_t>{50}));
    EXPECT_TRUE(m_Inv->IsDirty());
    EXPECT_EQ(Listed(), (std::vector<std::string>{"cash 0 10", "goldcoin 0 20", "item 4002 2"}));
    EXPECT_FALSE(rows[0]->m_GetRewardBtn->interactable());
    EXPECT_EQ(Shown(rows[0]->m_ButtonText), Extra(80));
    EXPECT_FALSE(Active(rows[0]->m_GetRewardHints.Get()));
    // The unclaimed tier keeps its own caption; claiming one row leaves the other as it was.
    EXPECT_EQ(Shown(rows[1]->m_ButtonText), Extra(79));
    EXPECT_FALSE(PopupRmbRewardEventPanel::CanGetReward()) << "only the 100 tier is left, and it is closed";
    // Closes the reward list, so that the empty text expected after the second press proves
    // nothing new opened.
    CloseConfirm();

    // The direct call goes past the disabled button, so the slot itself has to refuse a tier
    // already claimed.
    rows[0]->OnGetRewardPressed();  // a second press does nothing
    EXPECT_EQ(m_Inv->cash, 10);
    EXPECT_EQ(m_Inv->rmbRewardGainArray.size(), 1u);
    EXPECT_EQ(Confirmed(), "");

    // 10000 is 100 whole units, which opens the remaining tier; the 50 tier is already claimed and
    // cannot be what makes this true.
    m_Inv->rmbAccCount = 10000;
    EXPECT_TRUE(PopupRmbRewardEventPanel::CanGetReward());
}

TEST_F(TopUpPopupTest, TheEventRunsWhateverItsDatesAndDatesThatAreNoDatesShowEmpty) {
    // No event has been set yet, so nothing runs, and opening the popup leaves it hidden.
    EXPECT_FALSE(PopupRmbRewardEventPanel::IsRunningActivity());
    EXPECT_FALSE(Open()->IsDisplay());
    Event({});
    EXPECT_FALSE(PopupRmbRewardEventPanel::IsRunningActivity()) << "no reward";
    Event({{50, "cash", 0, 1}}, "2001-01-01", "2001-01-02");  // long past: the dates are only shown
    EXPECT_TRUE(PopupRmbRewardEventPanel::IsRunningActivity());
    // Only the unreadable start turns into an empty text; the end date is still formatted and the
    // tier still gets its row.
    Event({{50, "cash", 0, 1}}, "soon", "2027-01-15");
    PopupRmbRewardEventPanel* popup = Open();
    ASSERT_TRUE(popup->IsDisplay());
    EXPECT_EQ(Shown(popup->m_EventTime), CompositeFormat::Format(Extra(81), std::string(), std::string("2027.01.15")));
    EXPECT_EQ(Rows().size(), 1u);
}

TEST_F(TopUpPopupTest, AClaimedTierAndItsRewardsAreReadBackAfterARestart) {
    Restart();  // a profile that loads and writes its save file
    m_Inv = MakeProfile([](Inventory& p) { p.initLoadGame = true; });
    Frame();
    // The restart replaced the earlier run's objects, so the server pointer is fetched again
    // before Event writes through it.
    m_Server = ConnectionManager::Instance();
    Event({{50, "cash", 0, 10}, {50, "goldcoin", 0, 20}, {100, "cash", 0, 5}});
    m_Inv->rmbRewardEventId = 9;
    m_Inv->rmbAccCount = 5000;
    // A loaded profile may already hold money, so the gains are compared with these amounts.
    const int32_t cash = m_Inv->cash;
    const int32_t goldcoin = m_Inv->goldcoin;
    auto* row = Rect("Row")->AddComponent<UIRmbRewardSlot>();  // no hub in this run: no popups
    // The first tier is the 50 one, with its cash and gold coin rewards; 5000 covers it.
    row->SetupSlot(50, PopupRmbRewardEventPanel::Tiers().front().GiftList);
    row->OnGetRewardPressed();
    // This frame has to come before the restart, or the claim would not reach the save file.
    Frame();  // the profile saves once this frame

    // The second restart drops what is in memory, so the values below can only come from the save.
    // The claimed tier must come back with its money, or it could be paid twice.
    Restart();
    m_Inv = MakeProfile([](Inventory& p) { p.initLoadGame = true; });
    Frame();
    EXPECT_EQ(m_Inv->rmbRewardEventId, 9);
    EXPECT_EQ(m_Inv->rmbAccCount, 5000);
    EXPECT_EQ(m_Inv->rmbRewardGainArray, (std::vector<int32_t>{50}));
    EXPECT_EQ(m_Inv->cash, cash + 10);
    EXPECT_EQ(m_Inv->goldcoin, goldcoin + 20);
}

}  // namespace
