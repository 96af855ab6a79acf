// The merge screens over a composition table made in code: the fill of an
// owned target (stars, cost, material modes and their order), the
// maximum, the checks of the merge in their order, a merge, the index
// buttons and hints, and the target list.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../upgrade/UpgradeFixture.h"
#include "foundation/text/CompositeFormat.h"
#include "profile/defs/CharCompositionInfoRes.h"
#include "progression/merge/UIMergeIndexPanel.h"
#include "progression/merge/UIMergeMaterialSlot.h"
#include "progression/merge/UIMergePanel.h"
#include "progression/widgets/UICharRareStarBar.h"
#include "ui/popups/ConfirmPanel.h"
#include "ui/popups/MenuWalkReport.h"

namespace {

using progression_test::Child;
using Cost = CharCompositionInfoRes::CompositionRareCost;

// Checks the merge screen and its target list against a composition table built in code. Entry()
// and Own() decide what the screen can show and come before Screen(), because the start already
// fills it from the entry of the last index button: one button selects entry 0, no button selects
// nothing. The tests then read back slots, texts, popups and reported lines, and call the merge or
// selection methods to compare the inventory with the refilled screen.
class MergePanel : public upgrade_test::UpgradeFixture {
protected:
    void SetUp() override {
        UpgradeFixture::SetUp();
        m_Table = engine::GameObject::Create("Compositions")->AddComponent<CharCompositionInfoRes>();
        m_Inv->charCompositionInfoRes = m_Table;
        MenuWalkReport::Listen([this](const std::string& line) { m_Lines.push_back(line); });
    }
    void TearDown() override {
        // The listener captures this fixture, so it is removed before the fixture goes; a later
        // report would write into a destroyed m_Lines.
        MenuWalkReport::Listen({});
        UpgradeFixture::TearDown();
    }
    // An entry: target `target`, materials `materials`, the usual costs
    // (goldcoin 100, cash 1000, cash 3000 for rarities 1, 2 and 3).
    CharCompositionInfoRes::CompositionInfo& Entry(int32_t target, const std::vector<int32_t>& materials,
                                                   bool disabled = false) {
        CharCompositionInfoRes::CompositionInfo e;
        e.charInfo = Info(target);
        // A maximum of 5 lies above the three costs below, which lets a test ask for a rarity that
        // has no price.
        e.charInfo->maxRare = 5;
        e.isDisabled = disabled;
        for (int32_t m : materials) e.reqCharInfo.emplace_back(Info(m));
        // The target's current rarity is the index: at 2 it pays the third cost, 3000, and at 3
        // there is no cost left.
        e.reqCostToRare = {Cost{QuantityResourceEnum::GOLDCOIN, 100}, Cost{QuantityResourceEnum::CASH, 1000},
                           Cost{QuantityResourceEnum::CASH, 3000}};
        m_Table->compositionInfoArray.push_back(e);
        // The reference points into the vector, so a later Entry() that makes it grow leaves this
        // one dangling.
        return m_Table->compositionInfoArray.back();
    }
    // The screen with every part and `buttons` index buttons and hints, started.
    UIMergePanel* Screen(int buttons) {
        engine::GameObject* root = engine::GameObject::Create<engine::RectTransform>("MergePanel");
        // Wired while inactive, so that the start, which already picks an entry and builds slots,
        // finds its parts in place.
        root->SetActive(false);
        auto* p = root->AddComponent<UIMergePanel>();
        p->m_UnitName = Text(p, "Name");
        p->m_RareBar = StarBar(p, "Stars");
        p->m_UnitLevel = Text(p, "Level");
        p->m_UnitBattlePoint = Text(p, "BP");
        p->m_NowRareTxt = Text(p, "Now");
        p->m_NextRareTxt = Text(p, "Next");
        p->m_RareChangeGroup = Child(p, "RareChange");
        p->m_CashGroup = Child(p, "CashGroup");
        p->m_CoinGroup = Child(p, "CoinGroup");
        p->m_CostText = Text(p, "Cost");
        p->m_MergeBtn = Button(p, "Merge");
        p->m_RareUpBtn = Button(p, "RareUp");
        p->m_NormalUpgradeGroup = Child(p, "Normal");
        p->m_MaxUpgradeGroup = Child(p, "Max");
        p->m_MaterialParent = Child(p, "Materials")->transform();
        // The template sits beside the Materials parent, not in it, so that parent's child count
        // is the number of real slots.
        auto* slot = Child(p, "Template")->AddComponent<UIMergeMaterialSlot>();
        slot->m_UnitName = Text(slot, "Name");
        slot->m_UnitLevel = Text(slot, "Level");
        slot->m_LockedGroup = Child(slot, "Locked");
        slot->m_RareStarBar = StarBar(slot, "Stars");
        slot->m_BaseButton = Button(slot, "Button");
        slot->gameObject()->SetActive(false);
        p->m_MaterialTemplate = slot;
        for (int i = 0; i < buttons; ++i) {
            p->m_IndexSelectBtn.emplace_back(Button(p, "Index"));
            p->m_IndexSelectHints.emplace_back(Child(p, "Hint"));
            // Hints begin hidden, so one that the screen does not touch reads as off.
            p->m_IndexSelectHints.back()->SetActive(false);
        }
        root->SetActive(true);
        Frame();
        return p;
    }
    // Writes the slots in child order as id:stars/maximum:state, for instance
    // 2004:1/3:NEED_UPGRADE_RARE, so one comparison covers sorting, stars and state.
    static std::string Order(const UIMergePanel* p) {
        std::string out;
        engine::Transform* parent = p->m_MaterialParent.Get();
        for (size_t i = 0; i < parent->childCount(); ++i) {
            const auto* s = parent->GetChild(i)->gameObject()->GetComponent<UIMergeMaterialSlot>();
            out += (out.empty() ? "" : ",") + std::to_string(s->m_CharInfo()->charInfoId) + ":" +
                   std::to_string(s->m_RareStarBar->m_RareStar()) + "/" + std::to_string(s->m_RareStarBar->m_MaxRareStar()) +
                   ":" + MergeSlotStateName(s->m_DisplayMode());
        }
        return out;
    }
    // A missing panel and a hidden one both give the empty text, which the tests read as no
    // confirmation.
    std::string ConfirmText() const {
        ConfirmPanel* c = m_Popups->GetConfirmPanel();
        return c && c->IsDisplay() ? c->m_Text->text() : "";
    }
    // Builds the name list expected inside the refusal texts: one formatted line per name, each
    // ended by a newline, the last one included.
    static std::string Attribute7(const std::vector<std::string>& names) {
        std::string out;
        for (const auto& n : names)
            out += CompositeFormat::Format(TextResLang::get(TextResGroupEnum::Attribute, 7), n) + "\n";
        return out;
    }

    CharCompositionInfoRes* m_Table = nullptr;
    std::vector<std::string> m_Lines;
};

// An owned target of rarity 2 (maximum 5): 2 -> 3, the cash group and
// 3000; the materials sort missing first, then needing rarity (lowest
// first), then ready; the walk hears the fill.
TEST_F(MergePanel, TheRarity2TargetShowsItsStepAndSortedMaterials) {
    Entry(2100, {2001, 2002, 2003, 2004});
    Own(2100, 1, 2);
    Own(2001, 1, 3);
    Own(2002, 1, 2);
    Own(2004, 1, 1);
    UIMergePanel* p = Screen(1);
    ASSERT_NE(p->m_MergeInfo(), nullptr);
    EXPECT_EQ(p->m_NowRareTxt->text(), "2");
    EXPECT_EQ(p->m_NextRareTxt->text(), "3");
    EXPECT_TRUE(p->m_RareChangeGroup->activeSelf());
    EXPECT_TRUE(p->m_CashGroup->activeSelf());
    EXPECT_FALSE(p->m_CoinGroup->activeSelf());
    EXPECT_EQ(p->m_CostText->text(), "3000");
    EXPECT_EQ(p->m_RareBar->m_RareStar(), 2);
    EXPECT_EQ(p->m_RareBar->m_MaxRareStar(), 5);
    // The target is already owned, so the rarity button takes the place of the merge button.
    EXPECT_FALSE(p->m_MergeBtn->gameObject()->activeSelf());
    EXPECT_TRUE(p->m_RareUpBtn->gameObject()->activeSelf());
    EXPECT_TRUE(p->m_NormalUpgradeGroup->activeSelf());
    EXPECT_FALSE(p->m_MaxUpgradeGroup->activeSelf());
    // The number after the slash is the rarity needed, here 3. 2003 is not owned, 2004 at 1 and
    // 2002 at 2 fall short, and 2001 at 3 is ready, so the expected order differs from the entry's
    // own.
    EXPECT_EQ(Order(p), "2003:0/3:NEED_UNLOCK,2004:1/3:NEED_UPGRADE_RARE,2002:2/3:NEED_UPGRADE_RARE,2001:3/3:READY_TO_MERGE");
    ASSERT_FALSE(m_Lines.empty());
    EXPECT_EQ(m_Lines.back(), "merge: 2100 rare=2->3 cost=CASH 3000 slots=2003:NEED_UNLOCK,2004:NEED_UPGRADE_RARE,"
                              "2002:NEED_UPGRADE_RARE,2001:READY_TO_MERGE");
    // A refill in the same frame leaves one set of slots.
    p->SetMergeInfoByTargetCharInfoId(2100);
    // Four, not eight: the old slots must leave the parent within the call, as no Frame() runs
    // before the count.
    EXPECT_EQ(p->m_MaterialParent->childCount(), 4u);
}

TEST_F(MergePanel, TheChecksOfAMergeInTheirOrder) {
    struct Case {
        const char* name;
        int32_t targetRare;               // 0: not owned
        std::vector<int32_t> materialRare;  // per material, 0: not owned
        int32_t cash;
        std::string confirm;  // the confirmation shown, "" none
        bool buy;             // the buy-cash popup shows
        int32_t rareAfter;
    };
    const std::string names[] = {Info(2001)->DisplayName(), Info(2002)->DisplayName(), Info(2003)->DisplayName()};
    const std::string p27 = TextResLang::get(TextResGroupEnum::Popup, 27);
    const std::string p28 = TextResLang::get(TextResGroupEnum::Popup, 28);
    // Rows that fail several checks at once fix the order: 10 cash with materials missing opens
    // the buy popup, and two missing with one weak names just the missing pair. The second row is
    // refused like the maximum, because rarity 3 of 5 would need a fourth cost.
    const Case cases[] = {
        {"at the maximum", 5, {5, 5, 5}, 100000, Popup(29), false, 5},
        {"no cost for the next rarity", 3, {4, 4, 4}, 100000, Popup(29), false, 3},
        {"cash short before the materials", 2, {0, 0, 1}, 10, "", true, 2},
        {"two missing and one weak", 2, {0, 1, 0}, 100000,
         CompositeFormat::Format(p27, Attribute7({names[0], names[2]})), false, 2},
        {"one weak", 2, {3, 1, 3}, 100000, CompositeFormat::Format(p28, Attribute7({names[1]}), 3), false, 2},
        {"the first merge is not made here", 0, {1, 1, 1}, 100000, "", false, 0},
        {"merged", 2, {3, 3, 4}, 3000, "", false, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // One inventory serves all the rows, so each starts from an empty table and removes its
        // own characters at the end.
        m_Table->compositionInfoArray.clear();
        Entry(2100, {2001, 2002, 2003});
        std::vector<std::shared_ptr<CharAttrib>> mine;
        if (c.targetRare) mine.push_back(Own(2100, 1, c.targetRare));
        // Material i is character 2001 + i, so {0, 1, 0} adds only 2002, at rarity 1.
        for (size_t i = 0; i < 3; ++i)
            if (c.materialRare[i]) mine.push_back(Own(2001 + int32_t(i), 1, c.materialRare[i]));
        m_Inv->cash = c.cash;
        UIMergePanel* p = Screen(1);
        p->ExecuteMergeShard();
        EXPECT_EQ(ConfirmText(), c.confirm);
        EXPECT_EQ(BuyPopup(), c.buy);
        const auto target = m_Inv->getCharAttrib(2100);
        EXPECT_EQ(target ? target->charRare : 0, c.rareAfter);
        // Only the row going from 2 to 3 pays, 3000 out of 3000. The row that starts and stays at
        // 3 keeps its cash, hence the test of both rarities.
        EXPECT_EQ(m_Inv->cash, c.rareAfter == 3 && c.targetRare == 2 ? 0 : c.cash);
        if (c.rareAfter == 3) EXPECT_EQ(p->m_NowRareTxt->text(), "3") << "the change event refilled the screen";
        // Hidden again so that a popup of this row cannot be taken for one of the next.
        if (ConfirmPanel* confirm = m_Popups->GetConfirmPanel()) confirm->Hide();
        m_Popups->GetBuyPanel()->Hide();
        m_CashClicks = 0;
        engine::Object::Destroy(p->gameObject());
        for (const auto& ch : mine) m_Inv->removeCharAttrib(ch);
        Frame();
    }
}

// A material owned at rarity 1 whose own maximum is 1 is ready (1 of 1),
// but the profile needs every material at the rarity the target reaches:
// the merge does nothing and shows nothing.
TEST_F(MergePanel, AMaterialReadyAtItsOwnMaximumIsRefusedByTheProfile) {
    Entry(2100, {2001, 2002});
    // This caps the rarity shown as needed for 2001 at 1, so its slot reads 1/1 although the
    // target is going to 3.
    Info(2001)->maxRare = 1;
    Own(2100, 1, 2);
    Own(2001, 1, 1);
    Own(2002, 1, 3);
    m_Inv->cash = 100000;
    UIMergePanel* p = Screen(1);
    EXPECT_EQ(Order(p), "2001:1/1:READY_TO_MERGE,2002:3/3:READY_TO_MERGE");
    p->ExecuteMergeShard();
    EXPECT_EQ(ConfirmText(), "");
    EXPECT_EQ(m_Inv->getCharAttrib(2100)->charRare, 2);
    // The price of 3000 was affordable, so the full 100000 shows that the refused merge charged
    // nothing.
    EXPECT_EQ(m_Inv->cash, 100000);
}

// The start selected "the last index button's entry": -1 without buttons,
// which read before the table. Any index outside the table is refused.
TEST_F(MergePanel, NegativeIndexRefused) {
    Entry(2100, {2001});
    UIMergePanel* p = Screen(0);
    EXPECT_EQ(p->m_MergeInfo(), nullptr);
    EXPECT_EQ(p->m_MaterialParent->childCount(), 0u);
    // The table has one entry, so 1 is the first index past its end.
    for (int32_t index : {-1, -7, 1}) {
        p->SetMergeInfoByIndex(index);
        EXPECT_EQ(p->m_MergeInfo(), nullptr) << index;
    }
    p->SetMergeInfoByIndex(0);
    EXPECT_NE(p->m_MergeInfo(), nullptr);
}

// Index buttons select by index (the chosen one not interactable); a
// disabled entry and one without target get no hint, and extra buttons
// stay inert.
TEST_F(MergePanel, IndexButtonsAndHints) {
    Entry(2100, {2001});
    Entry(2101, {2002}, true);
    Entry(2102, {2002});
    Own(2001, 1, 1);
    Own(2002, 1, 1);
    // Four buttons stand over three entries, so the start picks index 3 and the screen begins
    // without an entry.
    UIMergePanel* p = Screen(4);
    EXPECT_EQ(p->m_MergeInfo(), nullptr) << "the last button names no entry";
    p->m_IndexSelectBtn[0]->onClick().Invoke();
    ASSERT_NE(p->m_MergeInfo(), nullptr);
    EXPECT_EQ(p->m_MergeInfo()->charInfo->charInfoId, 2100);
    EXPECT_FALSE(p->m_IndexSelectBtn[0]->interactable());
    EXPECT_TRUE(p->m_IndexSelectBtn[2]->interactable());
    std::string hints;
    for (const auto& h : p->m_IndexSelectHints) hints += h->activeSelf() ? "1" : "0";
    // Entries 0 and 2 have targets not yet owned, and their single material is owned at rarity 1,
    // which is enough for a hint.
    EXPECT_EQ(hints, "1010") << "the disabled entry has none, the extra stays as it was";
}

TEST_F(MergePanel, TheTargetListHasOneButtonPerEnabledEntry) {
    Entry(2100, {2001});
    Entry(2101, {2002}, true);
    Entry(2102, {2002});
    // With only 2002 owned, 2102 can be made and shows its hint, while 2100 still lacks 2001.
    Own(2002, 1, 1);
    // Without index buttons the merge screen starts with no entry, so the one it holds at the end
    // must come from the list.
    UIMergePanel* merge = Screen(0);
    engine::GameObject* root = engine::GameObject::Create<engine::RectTransform>("MergeIndexPanel");
    root->SetActive(false);
    auto* list = root->AddComponent<UIMergeIndexPanel>();
    list->m_ButtonParent = Child(list, "Buttons")->transform();
    auto* tmpl = Child(list, "Template")->AddComponent<UIMergeButtonSlot>();
    tmpl->gameObject()->AddComponent<engine::Image>();
    tmpl->gameObject()->AddComponent<engine::Button>();
    tmpl->m_CharName = Text(tmpl, "Name");
    tmpl->m_NewHints = Child(tmpl, "Hint");
    tmpl->gameObject()->SetActive(false);
    list->m_ButtonTemplate = tmpl;
    list->m_MergePanel = merge;
    int pressed = 0;
    list->onMergeButtonPressed.AddListener([&] { ++pressed; });
    root->SetActive(true);
    Frame();
    ASSERT_EQ(list->m_ButtonParent->childCount(), 2u);
    std::string shown;
    for (size_t i = 0; i < 2; ++i) {
        auto* b = list->m_ButtonParent->GetChild(i)->gameObject()->GetComponent<UIMergeButtonSlot>();
        shown += std::to_string(b->m_CharInfo()->charInfoId) + (b->m_NewHints->activeSelf() ? "+" : "-") + " ";
    }
    EXPECT_EQ(shown, "2100- 2102+ ");
    // The disabled 2101 has no button, so the second button stands for table index 2; taking its
    // position as the index would select the wrong entry.
    list->m_ButtonParent->GetChild(1)->gameObject()->GetComponent<engine::Button>()->onClick().Invoke();
    EXPECT_EQ(pressed, 1);
    ASSERT_NE(merge->m_MergeInfo(), nullptr);
    EXPECT_EQ(merge->m_MergeInfo()->charInfo->charInfoId, 2102);
}

}  // namespace
