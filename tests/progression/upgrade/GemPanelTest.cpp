// The gem tab: the earned and previewed wing, the slots' costs, shapes and
// glow, a gem upgrade, and layouts with fewer slots or wing buttons.

#include <gtest/gtest.h>

#include "UpgradeFixture.h"
#include "foundation/text/CompositeFormat.h"

namespace {

// Shows the gem tab for one character and checks the wing it has earned, the wing it previews, and
// the cost and look of each slot. Show sets the gem levels before UpdateDetails fills the panel,
// and ExecuteUpgrade then spends items and redraws it. Items and levels are both indexed by gem
// type, 0 to 3. Tests that loop remove the character after each pass, so the next one begins with
// a new record.
class GemTab : public upgrade_test::UpgradeFixture {
protected:
    void SetUp() override {
        UpgradeFixture::SetUp();
        // Gem type t uses item 4144 + t, so type 0 is 4144 and type 3 is 4147. Have relies on the
        // same rule.
        for (int t = 0; t < 4; ++t) m_Gems[t] = Item(4144 + t, InvItemClass::MATERIAL, 999);
    }
    std::shared_ptr<CharAttrib> Show(std::array<int32_t, 4> levels, int wings = 4) {
        auto c = Own(1001);
        c->charGemLevel = levels;
        m_Gem = GemPanel(wings);
        m_Gem->UpdateDetails(c);
        return c;
    }
    void Have(int type, int32_t qty) {
        const int32_t now = m_Inv->getItemQtyX(4144 + type);
        // Takes away everything owned before adding, so the result is exactly qty and not a sum
        // with the last case. Zero amounts are skipped on both sides.
        if (now) m_Inv->removeInvItemQty(m_Gems[type], now);
        if (qty) m_Inv->addInvItemQty(m_Gems[type], qty);
    }
    std::string WingTexts() const {
        std::string out;
        for (const auto& t : m_Gem->m_WingDesc) out += (out.empty() ? "" : ",") + t->text();
        return out;
    }
    static std::string Extra(int id) { return TextResLang::get(TextResGroupEnum::Extra, id); }
    std::array<InvItemInfo*, 4> m_Gems{};
};

TEST_F(GemTab, TheLowestGemGivesTheWingAndThePreviewShowsTheNext) {
    auto c = Show({4, 10, 30, 60});
    // The lowest of the four levels decides. Here it is 4, one short of the first wing, so none is
    // earned (-1) and the preview shows wing 0.
    EXPECT_EQ(m_Gem->m_CurrWingIndex, -1);
    EXPECT_EQ(m_Gem->m_ShowingWingIndex, 0);
    EXPECT_EQ(WingTexts(), Extra(58) + "," + Extra(59) + "," + Extra(60) + "," + Extra(61));
    // The button of the wing already being previewed is off, and the others can be pressed.
    EXPECT_FALSE(m_Gem->m_WingButton[0]->interactable());
    EXPECT_TRUE(m_Gem->m_WingButton[1]->interactable());

    // A step costs 2 * (level + 1) items, so going from 4 to 5 takes all 10.
    Have(0, 10);
    // Read before the upgrade, because the tip checked at the end shows the difference between the
    // two values.
    const int32_t bp = c->GetBattlePoint();
    m_Gem->ExecuteUpgrade(0);  // HP 4 -> 5
    EXPECT_EQ(c->charGemLevel[0], 5);
    EXPECT_EQ(m_Inv->getItemQtyX(4144), 0);
    EXPECT_EQ(m_Gem->m_CurrWingIndex, 0);
    EXPECT_EQ(m_Gem->m_ShowingWingIndex, 1);
    // Each wing has four texts in a row: wing 0 starts at 58, so wing 1 starts at 58 + 4 = 62.
    EXPECT_EQ(m_Gem->m_WingDesc[0]->text(), Extra(62));
    EXPECT_EQ(m_Gem->m_BPUpTips->text(), CompositeFormat::Format(Popup(14), c->GetBattlePoint() - bp));
}

TEST_F(GemTab, AllAtSixtyPreviewsTheLastWingButton) {
    struct Case {
        int wings;
        int32_t showing;
    };
    // The last wing is earned in both layouts, so there is no next one to preview. The preview
    // stops at the last button there is: 3 with four buttons, 1 with two.
    for (const Case w : {Case{4, 3}, Case{2, 1}}) {
        SCOPED_TRACE(w.wings);
        auto c = Show({60, 60, 60, 60}, w.wings);
        EXPECT_EQ(m_Gem->m_CurrWingIndex, 3);
        EXPECT_EQ(m_Gem->m_ShowingWingIndex, w.showing);
        m_Inv->removeCharAttrib(c);
    }
}

TEST_F(GemTab, SlotsShowCostShapeAndGlow) {
    struct Case {
        int32_t level;
        int32_t owned;
        const char* count;
        size_t shape;
        bool glow;
        bool button;
    };
    // The cost follows 2 * (level + 1): 2 at level 0, 40 at 19, 42 at 20 and 120 at 59. A shortage
    // turns off the glow but not the button, which then leads to where the items are found. At 60
    // the cost disappears from the text and the button goes off, even with 500 items.
    const Case cases[] = {
        {0, 2, "<color=lime>2</color>/2", 0, true, true},      {0, 1, "<color=lime>1</color>/2", 0, false, true},
        {19, 0, "<color=lime>0</color>/40", 1, false, true},   {20, 0, "<color=lime>0</color>/42", 2, false, true},
        {40, 0, "<color=lime>0</color>/82", 3, false, true},   {59, 120, "<color=lime>120</color>/120", 3, true, true},
        {60, 500, "<color=lime>500</color>", 3, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        Have(0, c.owned);
        auto ch = Show({c.level, 0, 0, 0});
        UIGemSlot* slot = m_Gem->m_GemDetailSlot[0].Get();
        EXPECT_EQ(slot->m_GemLevel->text(), "lv " + std::to_string(c.level));
        EXPECT_EQ(slot->m_GemCount->text(), c.count);
        EXPECT_EQ(slot->m_GemShape->sprite(), slot->m_GemSprite[c.shape].Get());
        EXPECT_EQ(slot->m_CanUpgradeFX->activeSelf(), c.glow);
        EXPECT_EQ(slot->m_UpgradeBtn->interactable(), c.button);
        m_Inv->removeCharAttrib(ch);
    }
}

TEST_F(GemTab, ShortItemsKeepTheCharacterThroughTheNextDisabling) {
    Have(1, 1);
    auto c = Show({0, 60, 0, 0});
    m_Gem->ExecuteUpgrade(1);  // level 60: still the where-to-get step below 122 items
    EXPECT_EQ(c->charGemLevel[1], 60);
    EXPECT_TRUE(m_Gem->dontSetCharNull);
    // The flag set by the failed upgrade is used up here: this disabling keeps the character and
    // clears the flag.
    m_Gem->gameObject()->SetActive(false);
    EXPECT_EQ(m_Gem->m_SelectedCharacter(), c);
    EXPECT_FALSE(m_Gem->dontSetCharNull);
    // The panel must be on again for the next disabling to take effect. With the flag gone, that
    // one drops the character.
    m_Gem->gameObject()->SetActive(true);
    m_Gem->gameObject()->SetActive(false);
    EXPECT_EQ(m_Gem->m_SelectedCharacter(), nullptr);
    for (const int32_t bad : {-1, 4}) m_Gem->ExecuteUpgrade(bad);  // outside the four types: nothing
    EXPECT_EQ(m_Inv->getItemQtyX(4145), 1);
}

TEST_F(GemTab, FewerSlotsThanFourAreSkipped) {
    auto c = Own(1001);
    c->charGemLevel = {1, 2, 3, 4};
    m_Gem = GemPanel(0);
    // Cut before UpdateDetails, so the panel has four gem levels to show but only two slots to
    // show them in.
    m_Gem->m_GemDetailSlot.resize(2);
    m_Gem->UpdateDetails(c);
    EXPECT_EQ(m_Gem->m_GemDetailSlot[1]->m_GemLevel->text(), "lv 2");
    EXPECT_EQ(m_Gem->m_ShowingWingIndex, -1);  // no wing buttons: clamped to -1
}

}  // namespace
