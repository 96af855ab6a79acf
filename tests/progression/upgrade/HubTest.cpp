// The upgrade hub: the owned list and its wrap-around, the arrows, the
// tabs and what survives, the hints and the first-visit flags.

#include <gtest/gtest.h>

#include "UpgradeFixture.h"
#include "profile/records/InvItemData.h"

namespace {

// Opens the upgrade hub on a list of boxes and checks how it moves between characters, which tab
// stays open, and when hints and first-visit panels appear. Hub takes the owned characters, with
// nullptr standing for a locked box, and SetSelectedCharInfo then picks one by id. Definitions,
// weapons and items have to exist before the character or the hub that uses them is made. The save
// test goes further and restarts the application to read the profile back.
class UpgradeHub : public upgrade_test::UpgradeFixture {};

TEST_F(UpgradeHub, StepsThroughTheOwnedBoxesWrappingBothWays) {
    Hub({Own(1001), nullptr, Own(1002), Own(1003)}, 1009);
    m_Hub->SetSelectedCharInfo(1001);
    EXPECT_EQ(m_Hub->m_CharAttribList.size(), 3u);  // the locked box is skipped
    // 1001 is first in the list, so stepping back wraps to the last owned one, 1003, and stepping
    // forward returns.
    m_Hub->SwitchToPrevChar();
    EXPECT_EQ(CurrentId(), 1003);
    m_Hub->SwitchToNextChar();
    EXPECT_EQ(CurrentId(), 1001);
    m_Hub->SetSelectedCharInfo(1003);
    m_Hub->SwitchToNextChar();
    EXPECT_EQ(CurrentId(), 1001);
    for (const int32_t id : {1009, 4242}) {  // locked, and held by no box
        SCOPED_TRACE(id);
        // An id that can't be selected leaves the current character in place and doesn't clear the
        // selection.
        m_Hub->SetSelectedCharInfo(id);
        EXPECT_EQ(CurrentId(), 1001);
    }
}

TEST_F(UpgradeHub, ArrowsNeedTwoCharacters) {
    struct Case {
        int owned;
        bool arrows;
    };
    for (const Case c : {Case{1, false}, Case{2, true}}) {
        SCOPED_TRACE(c.owned);
        std::vector<std::shared_ptr<CharAttrib>> list;
        // The ids depend on the case, 1011 for one character and 1021 and 1022 for two, so the
        // cases never share a character.
        for (int i = 0; i < c.owned; ++i) list.push_back(Own(1001 + 10 * c.owned + i));
        Hub(list);
        m_Hub->SetSelectedCharInfo(list[0]->charInfo->charInfoId);
        EXPECT_EQ(m_Hub->m_PrevUnitBtn->activeSelf(), c.arrows);
        EXPECT_EQ(m_Hub->m_NextUnitBtn->activeSelf(), c.arrows);
    }
}

TEST_F(UpgradeHub, AnEmptyListChangesNothing) {
    Hub({nullptr}, 1009);
    // Switched on by hand beforehand: a hub that still updated its arrows for an empty list would
    // turn this off and be noticed.
    m_Hub->m_PrevUnitBtn->SetActive(true);
    m_Hub->SetSelectedCharInfo(1009);
    EXPECT_EQ(m_Hub->GetTargetAttrib(), nullptr);
    EXPECT_TRUE(m_Hub->m_PrevUnitBtn->activeSelf());
}

TEST_F(UpgradeHub, TheOpenTabSurvivesHidingCharacterChangesAndReselection) {
    InvItemInfo* weapon = Item(4300);
    // The default weapon must be on the definition before Own makes the character, because the
    // weapon record comes from it.
    Info(1001)->defaultWeaponInfo = weapon;
    Hub({Own(1001), Own(1002)});
    m_Hub->SetSelectedCharInfo(1001);
    EXPECT_TRUE(m_Hub->m_UnitIndexPanel->gameObject()->activeSelf());
    // The button of the open tab is off, so the tab can't be chosen again while it is showing.
    EXPECT_FALSE(m_Hub->m_UnitIndexBtn->interactable());
    m_Hub->SwitchToWeaponLevelUpPanel();
    // Three things that could reset the tab follow one another: hiding and showing the hub, moving
    // to another character, and selecting one by id. The checks come after all three.
    m_Hub->gameObject()->SetActive(false);
    m_Hub->gameObject()->SetActive(true);
    m_Hub->SwitchToNextChar();
    m_Hub->SetSelectedCharInfo(1001);
    EXPECT_EQ(m_Hub->m_PanelType, UIUpgradePanel::UPGRADE_PANEL_TYPE::WEAPON_LEVEL_UP);
    EXPECT_TRUE(m_Weapon->gameObject()->activeSelf());
    EXPECT_FALSE(m_Level->gameObject()->activeSelf());
    EXPECT_FALSE(m_Hub->m_UnitIndexPanel->gameObject()->activeSelf());
    EXPECT_TRUE(m_Hub->m_UnitCGPanel->m_WeaponCG->gameObject()->activeSelf());  // the card front in weapon mode
    EXPECT_FALSE(m_Hub->m_UnitWeaponLevelUpBtn->interactable());
    EXPECT_TRUE(m_Hub->m_UnitIndexBtn->interactable());
    m_Hub->SwitchToGemUpPanel();
    EXPECT_FALSE(m_Hub->m_UnitCGPanel->gameObject()->activeSelf());  // the model shows instead
    EXPECT_TRUE(m_Gem->gameObject()->activeSelf());
}

// A flag set without marking the profile dirty was lost when the run ended
// before another change was saved.
TEST_F(UpgradeHub, FirstVisitFlagSaved) {
    Hub({Own(1001)});
    m_Hub->SetSelectedCharInfo(1001);
    // Saving first leaves the profile clean, so if it is dirty later, the two tab visits caused
    // it.
    m_Inv->saveGame();
    ASSERT_FALSE(m_Inv->IsDirty());
    m_Hub->SwitchToGemUpPanel();
    EXPECT_TRUE(m_Hub->m_GemHintPanel->activeSelf());
    m_Hub->SwitchToSuperTransformUpPanel();
    EXPECT_TRUE(m_Hub->m_STHintPanel->activeSelf());
    EXPECT_TRUE(m_Inv->IsDirty());
    Frame();  // the frame's save, and nothing else changes

    Restart();
    m_App->AddModule<engine::UIModule>();
    // The definitions gathered before the restart are dropped, and the one needed is made again
    // while the profile loads.
    m_Infos.clear();
    MakeProfile([this](Inventory& p) {  // loads the save; the character's definition exists first
        p.initLoadGame = true;
        m_Shard = Item(4207, InvItemClass::MATERIAL, 9999);
        Info(1001);
    });
    Frame();
    // Stops here if the save did not load, since the flags below would then say nothing about
    // saving.
    ASSERT_TRUE(m_Inv->getCharAttrib(1001));  // the save was loaded
    EXPECT_EQ(m_Inv->GetIntFlag(IntFlagEnum::GemHintShown), 1);
    EXPECT_EQ(m_Inv->GetIntFlag(IntFlagEnum::SuperTransformHintShown), 1);
    Hub({m_Inv->getCharAttrib(1001)});
    m_Hub->SetSelectedCharInfo(1001);
    // The same two visits as before the restart. This time the stored flags must keep both
    // explanations closed.
    m_Hub->SwitchToGemUpPanel();
    m_Hub->SwitchToSuperTransformUpPanel();
    EXPECT_FALSE(m_Hub->m_GemHintPanel->activeSelf());
    EXPECT_FALSE(m_Hub->m_STHintPanel->activeSelf());
}

TEST_F(UpgradeHub, HintsFollowTheProfileRulesAndCharacterChangesOnly) {
    InvItemInfo* weapon = Item(4300);
    Info(1001)->defaultWeaponInfo = weapon;
    InvItemInfo* hpGem = Item(4144, InvItemClass::MATERIAL, 999);
    struct Case {
        const char* name;
        int32_t level;
        int32_t cash;
        int32_t hpGemLevel;
        int32_t gems;
        const char* hints;
    };
    // Level 4 is a goldcoin step, and its hint appears with neither cash nor goldcoin owned. Level
    // 20 is the cap, so only the weapon hint is left despite the cash. Two gem items are exactly
    // the cost of the step from level 0, while 500 of them give no hint at level 60.
    const Case cases[] = {
        {"nothing owned", 1, 0, 0, 0, "-"},
        {"cash covers level and weapon", 1, 100000, 0, 0, "weapon,level"},
        {"the level cap", 20, 100000, 0, 0, "weapon"},
        {"a goldcoin step needs no goldcoin", 4, 0, 0, 0, "level"},
        {"two gem items at level 0", 1, 0, 0, 2, "gem"},
        {"a level-60 gem", 1, 0, 60, 500, "-"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto ch = Own(1001, c.level);
        // The other three gems are already at 60, so a gem hint can come only from the first one.
        ch->charGemLevel = {c.hpGemLevel, 60, 60, 60};
        m_Inv->cash = c.cash;
        const int32_t have = m_Inv->getItemQtyX(4144);
        // Brings the gem count back to zero, so that the items of one case don't carry over into
        // the next.
        if (have) m_Inv->removeInvItemQty(hpGem, have);
        if (c.gems) m_Inv->addInvItemQty(hpGem, c.gems);
        // A new hub for each case, so the hints are drawn from the state just set up.
        Hub({ch});
        m_Hub->SetSelectedCharInfo(1001);
        EXPECT_EQ(Hints(), c.hints);
        m_Inv->removeCharAttrib(ch);
    }
}

TEST_F(UpgradeHub, ACurrencyChangeAloneDoesNotRedrawTheHints) {
    auto ch = Own(1001);
    Hub({ch});
    m_Hub->SetSelectedCharInfo(1001);
    m_Hub->gameObject()->SetActive(false);  // the first enabling came before the start and attached nothing
    m_Hub->gameObject()->SetActive(true);
    EXPECT_EQ(Hints(), "-");
    // Enough for a level, so the hint is due from here on and only a redraw is missing. The small
    // addition that follows announces a currency change.
    m_Inv->cash = 100000;
    m_Inv->addQuantityResource(QuantityResourceEnum::CASH, 1, std::string("test"));
    EXPECT_EQ(Hints(), "-");
    // A character change does redraw the hints. Only "level" appears, because this character has
    // no default weapon.
    m_Inv->forceUpdateCharAttrib(1001);
    EXPECT_EQ(Hints(), "level");
}

}  // namespace
