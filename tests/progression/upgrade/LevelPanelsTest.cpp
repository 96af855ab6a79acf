// The character and weapon level tabs: the fill at a cash and a goldcoin
// step, single and auto upgrades, the cap, the shortages, and a character
// without a default weapon.

#include <gtest/gtest.h>

#include "UpgradeFixture.h"
#include "foundation/text/CompositeFormat.h"
#include "profile/records/InvItemData.h"

namespace {

// Shows the character and weapon level tabs and checks what they display, what an upgrade spends
// and when it is refused. Show makes the character first, then the tab, and UpdateDetails ties the
// two together. ExecuteUpgrade takes one step and ExecuteAutoUpgrade takes as many cash steps as
// it can. Money is set directly on the profile, and most tests read it back to prove that nothing
// else was spent.
class LevelPanel : public upgrade_test::UpgradeFixture {
protected:
    // The tab shown on its own for a character at `level`.
    std::shared_ptr<CharAttrib> Show(int32_t level) {
        auto c = Own(1001, level);
        m_Level = MakeLevelPanel<UIUpgradeCharLevelPanel>("Level");
        m_Level->UpdateDetails(c);
        return c;
    }
};

TEST_F(LevelPanel, ACashStepAndAGoldcoinStep) {
    struct Case {
        int32_t level;
        bool cashIcon;
        bool crystalIcon;
        bool autoOn;
    };
    m_Inv->cash = 100000;
    m_Inv->goldcoin = 1000;
    // Level 1 is paid with cash and level 4 with goldcoin. Auto upgrade is off at the goldcoin
    // step because it spends cash only.
    for (const Case c : {Case{1, true, false, true}, Case{4, false, true, false}}) {
        SCOPED_TRACE(c.level);
        auto ch = Show(c.level);
        EXPECT_EQ(m_Level->m_CashIcon->activeSelf(), c.cashIcon);
        EXPECT_EQ(m_Level->m_CrystalIcon->activeSelf(), c.crystalIcon);
        EXPECT_EQ(m_Level->m_AutoLevelUpBtn->interactable(), c.autoOn);
        EXPECT_EQ(m_Level->m_NowLevel->text(), std::to_string(c.level) + "/20");
        EXPECT_EQ(m_Level->m_NextLevel->text(), std::to_string(c.level + 1) + "/20");
        // The expected cost comes from the character itself, so the test follows the cost tables
        // when they change.
        const int32_t cost = c.cashIcon ? ch->nextLevelCashCost() : ch->nextLevelCrystalCost();
        EXPECT_EQ(m_Level->m_CostText->text(), std::to_string(cost));
        m_Level->ExecuteUpgrade();  // a single upgrade at either step
        EXPECT_EQ(ch->level, c.level + 1);
        // Removed so that the next case can own 1001 again at a different level.
        m_Inv->removeCharAttrib(ch);
    }
    // Only the goldcoin step may have touched this balance: the upgrade from level 1 took none.
    EXPECT_EQ(m_Inv->goldcoin, 1000 - CharAttrib::GetLevelUpCrystalCost(4));
}

// The next battle point a tab shows is the one its upgrade gives, and
// showing it changes nothing in the character.
TEST_F(LevelPanel, TheNextBattlePointIsTheOneTheUpgradeGives) {
    // Striker as the content defines it: its battle point grows with both levels.
    auto* table = engine::Resources::Load<CharInfoRes>("Data/CharInfoRes");
    ASSERT_NE(table, nullptr);
    CharInfo* striker = table->getCharInfo(1001);
    ASSERT_NE(striker, nullptr);
    m_Inv->cash = 100000;
    // Starts at level 2, a cash step, so the one upgrade made by the level tab needs no goldcoin.
    auto ch = m_Inv->addCharAttrib(striker, 1, 0, 2, false);
    ASSERT_TRUE(ch && ch->defaultWeaponData);
    UIUpgradeLevelPanelBase* tabs[] = {MakeLevelPanel<UIUpgradeCharLevelPanel>("Level"),
                                      MakeLevelPanel<UIUpgradeWeaponLevelPanel>("Weapon")};
    // Both tabs work on the same character in turn, so the weapon tab starts from the level 3 that
    // the first one left.
    for (UIUpgradeLevelPanelBase* tab : tabs) {
        SCOPED_TRACE(tab->gameObject()->GetName());
        // Taken before UpdateDetails, because working out the next battle point could leave a
        // raised level behind in the character.
        const int32_t level = ch->level, weapon = ch->defaultWeaponData->modLevel, bp = ch->GetBattlePoint();
        tab->UpdateDetails(ch);
        EXPECT_EQ(ch->level, level);
        EXPECT_EQ(ch->defaultWeaponData->modLevel, weapon);
        EXPECT_EQ(ch->GetBattlePoint(), bp);
        // The text is copied before the upgrade, which redraws the tab and puts the following
        // step's value in its place.
        const std::string next = tab->m_NextBattlePoint->text();
        tab->ExecuteUpgrade();
        // The value has to grow, or a tab that just repeated the current battle point would pass
        // the comparison below.
        EXPECT_GT(ch->GetBattlePoint(), bp);
        EXPECT_EQ(std::to_string(ch->GetBattlePoint()), next);
    }
    EXPECT_EQ(ch->level, 3);
    EXPECT_EQ(ch->defaultWeaponData->modLevel, 2);
}

TEST_F(LevelPanel, AutoUpgradeStopsBeforeTheGoldcoinStepWithOneChangeEvent) {
    m_Inv->cash = 100000;
    m_Inv->goldcoin = 1000;
    auto ch = Show(1);
    m_Level->gameObject()->SetActive(false);
    m_Level->gameObject()->SetActive(true);  // attached to the profile's events
    const int32_t bp1 = ch->GetBattlePoint();
    // Setting up the character may already have raised events, so counting starts from zero right
    // before the upgrade.
    m_ChangeEvents = 0;
    m_Level->ExecuteAutoUpgrade();
    // Three cash steps, 1 to 2, 2 to 3 and 3 to 4, and then it stops, since the step from 4 needs
    // goldcoin. The three steps are announced by one event.
    EXPECT_EQ(ch->level, 4);
    EXPECT_EQ(m_ChangeEvents, 1);
    EXPECT_EQ(m_Inv->goldcoin, 1000);  // never spends goldcoin
    EXPECT_TRUE(m_Level->m_LevelUpTips->activeSelf());
    // The tip gives the gain over all three steps together and not that of the last one.
    EXPECT_EQ(m_Level->m_BPUpTips->text(), CompositeFormat::Format(Popup(14), ch->GetBattlePoint() - bp1));
    EXPECT_FALSE(m_Level->m_AutoLevelUpBtn->interactable());
    m_Level->ExecuteAutoUpgrade();  // at the goldcoin step: nothing
    EXPECT_EQ(ch->level, 4);
}

TEST_F(LevelPanel, TheCapAndTheShortagesRefuseWithTheirPopups) {
    struct Case {
        const char* name;
        int32_t level;
        int32_t cash;
        int32_t goldcoin;
        bool king;
        bool buy;
    };
    // At level 20 the cap refuses although there is money for a step. At level 2 the cash step
    // fails with both currencies at 0, and that opens the buy popup. At level 4 only goldcoin is
    // short, and neither of the two popups opens.
    const Case cases[] = {
        {"at the king level", 20, 100000, 1000, true, false},
        {"cash and goldcoin short", 2, 0, 0, false, true},
        {"goldcoin short at a goldcoin step", 4, 100000, 0, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_Inv->cash = c.cash;
        m_Inv->goldcoin = c.goldcoin;
        auto ch = Show(c.level);
        // At the cap the next level, 21, is past the limit of 20 and is shown in red.
        if (c.king) EXPECT_EQ(m_Level->m_NextLevel->text(), "<color=red>21</color>/20");
        m_Level->ExecuteUpgrade();
        // A refusal must leave the level and both balances exactly as they were.
        EXPECT_EQ(ch->level, c.level);
        EXPECT_EQ(m_Inv->cash, c.cash);
        EXPECT_EQ(m_Inv->goldcoin, c.goldcoin);
        EXPECT_EQ(KingPopup(), c.king);
        if (c.king) EXPECT_EQ(KingText(), Popup(13));
        EXPECT_EQ(BuyPopup(), c.buy);
        // Both popups are closed again, so one opened in this case can't be taken for the answer
        // of the next.
        m_Popups->GetKingLevelBuyPanel()->Hide();
        m_Popups->GetBuyPanel()->Hide();
        m_CashClicks = 0;
        m_Inv->removeCharAttrib(ch);
    }
}

TEST_F(LevelPanel, OnlyTheCharacterPanelForcesTheTopBar) {
    Info(1001)->defaultWeaponInfo = Item(4300);
    m_Inv->cash = 100000;
    auto ch = Own(1001);
    m_Level = MakeLevelPanel<UIUpgradeCharLevelPanel>("Level");
    m_Weapon = MakeLevelPanel<UIUpgradeWeaponLevelPanel>("Weapon");
    m_Level->UpdateDetails(ch);
    m_Weapon->UpdateDetails(ch);
    const int32_t mod = ch->defaultWeaponData->modLevel;
    // The weapon goes first, while the count of forced updates is still 0. The single update at
    // the end can then only come from the character tab.
    m_Weapon->ExecuteUpgrade();
    EXPECT_EQ(ch->defaultWeaponData->modLevel, mod + 1);
    EXPECT_EQ(m_Bar->forceUpdates, 0);
    m_Level->ExecuteUpgrade();
    EXPECT_EQ(ch->level, 2);
    EXPECT_EQ(m_Bar->forceUpdates, 1);
}

class WeaponLevelPanel : public upgrade_test::UpgradeFixture {};

// A definition without a default weapon made the weapon tab read a record
// that does not exist.
TEST_F(WeaponLevelPanel, NoDefaultWeapon) {
    // Plenty of both currencies, so a refusal below can't be put down to a shortage.
    m_Inv->cash = 100000;
    m_Inv->goldcoin = 1000;
    auto ch = Own(1001);
    // Makes sure of the premise: a definition without a default weapon gives a character without a
    // weapon record.
    ASSERT_EQ(ch->defaultWeaponData, nullptr);
    Hub({ch});
    m_Hub->SetSelectedCharInfo(1001);
    m_Hub->SwitchToWeaponLevelUpPanel();
    EXPECT_TRUE(m_Weapon->gameObject()->activeSelf());
    // With no weapon the tab looks as it does at the maximum level: no upgrade group, no cost icon
    // and no auto upgrade.
    EXPECT_TRUE(m_Weapon->m_MaxLevelGroup->activeSelf());
    EXPECT_FALSE(m_Weapon->m_UpgradeGroup->activeSelf());
    EXPECT_FALSE(m_Weapon->m_CashIcon->activeSelf());
    EXPECT_FALSE(m_Weapon->m_CrystalIcon->activeSelf());
    EXPECT_FALSE(m_Weapon->m_AutoLevelUpBtn->interactable());
    EXPECT_FALSE(m_Weapon->m_CanUpgrade());
    EXPECT_EQ(Hints(), "level");  // no weapon hint
    // The attempt reports failure and explains itself with popup text 24, which differs from text
    // 13 used at the level cap.
    EXPECT_FALSE(m_Weapon->SelectedWeaponLevelUp(true));
    EXPECT_TRUE(KingPopup());
    EXPECT_EQ(KingText(), Popup(24));
    // Auto upgrade has to cope with the missing record too, and the balances below show that it
    // spent nothing.
    m_Weapon->ExecuteAutoUpgrade();
    EXPECT_EQ(m_Inv->cash, 100000);
    EXPECT_EQ(m_Inv->goldcoin, 1000);
}

}  // namespace
