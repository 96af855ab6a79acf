// The upgrade hub as the main menu scene authors it: every part of the hub
// and its six tabs wired, the owned list opening it on the tapped character,
// the super transform's "level up" leading to the level tab, and the gem
// tab's preview on a layer of its own with the wings the Striker model
// carries.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "../../menus/main/MainMenuFixture.h"
#include "engine/content/Instantiate.h"
#include "engine/content/Resources.h"
#include "engine/core/scene/SceneManager.h"
#include "engine/render/Camera.h"
#include "fx/unit/UnitGemFXEffect.h"
#include "profile/Inventory.h"
#include "profile/defs/CharInfo.h"
#include "profile/records/CharAttrib.h"
#include "progression/boxes/UICharSelectBox.h"
#include "progression/cards/UICardBackPanel.h"
#include "progression/lists/UICharacterPanel.h"
#include "progression/preview/UICharModelRTLoader.h"
#include "progression/upgrade/UIUpgradeCharGemPanel.h"
#include "progression/upgrade/UIUpgradeCharSuperTransformPanel.h"
#include "progression/upgrade/UIUpgradeLevelPanels.h"
#include "progression/upgrade/UIUpgradePanel.h"

namespace {

using UpgradeScene = menus_test::MainMenuFixture;

// Loads the real main menu scene with a profile of two owned characters and checks that the hub,
// its tabs and the gem preview are wired as the code expects. It then follows a tap on the owned
// list into the hub, and the transform tab's answer on to the level tab. The profile is filled
// before the scene loads, so the lists have characters to show. The second test checks the wings
// on the Striker model by itself.
TEST_F(UpgradeScene, TheHubAndItsTabsAreWiredAndTheOwnedListOpensItOnTheTappedCharacter) {
    MakeProfile();
    auto* table = engine::Resources::Load<CharInfoRes>("Data/CharInfoRes");
    ASSERT_NE(table, nullptr);
    // Two characters are needed because the tap below goes to the second one.
    for (const int32_t id : {1001, 1002}) {
        CharInfo* info = table->getCharInfo(id);
        ASSERT_NE(info, nullptr) << id;
        m_Inv->addCharAttrib(info, 1, 0, 1, false);
    }
    LoadMenuReady();
    UIFadePanel* screen = Screen("UpgradePanel");
    ASSERT_NE(screen, nullptr);
    auto* hub = screen->gameObject()->GetComponent<UIUpgradePanel>();
    ASSERT_NE(hub, nullptr);
    // Each reference is turned into a bool beside a readable name. The loop uses EXPECT, so a
    // single run reports all the parts that are not wired and not just the first.
    const std::vector<std::pair<const char*, bool>> parts = {
        {"card", bool(hub->m_UnitCGPanel)},           {"card back", bool(hub->m_UnitIndexPanel)},
        {"level tab", bool(hub->m_UnitLevelUpPanel)}, {"rarity tab", bool(hub->m_UnitRareUpPanel)},
        {"weapon tab", bool(hub->m_WeaponLevelUpPanel)}, {"gem tab", bool(hub->m_UnitGemUpPanel)},
        {"transform tab", bool(hub->m_UnitSTUpPanel)}, {"index button", bool(hub->m_UnitIndexBtn)},
        {"level button", bool(hub->m_UnitLevelUpBtn)}, {"rarity button", bool(hub->m_UnitRareUpBtn)},
        {"weapon button", bool(hub->m_UnitWeaponLevelUpBtn)}, {"gem button", bool(hub->m_UnitGemUpBtn)},
        {"transform button", bool(hub->m_UnitSTUpBtn)}, {"weapon hint", bool(hub->m_UnitWeaponHints)},
        {"level hint", bool(hub->m_UnitLevelHints)},  {"rarity hint", bool(hub->m_UnitRareHints)},
        {"gem hint", bool(hub->m_UnitGemHints)},      {"transform hint", bool(hub->m_UnitSTHints)},
        {"previous", bool(hub->m_PrevUnitBtn)},       {"next", bool(hub->m_NextUnitBtn)},
        {"shard panel", bool(hub->m_ShardSearchPanel)}, {"owned grid", bool(hub->m_CharOwnedCharPanel)},
        {"gem explanation", bool(hub->m_GemHintPanel)}, {"transform explanation", bool(hub->m_STHintPanel)}};
    for (const auto& [name, wired] : parts) EXPECT_TRUE(wired) << name;
    // The character and weapon tabs share a base class, so one set of checks covers the fields of
    // both. The pointer is asserted first because the next line reads through it.
    for (auto* level : std::vector<UIUpgradeLevelPanelBase*>{hub->m_UnitLevelUpPanel.Get(), hub->m_WeaponLevelUpPanel.Get()}) {
        ASSERT_NE(level, nullptr);
        EXPECT_TRUE(level->m_LevelUpBtn && level->m_AutoLevelUpBtn && level->m_CostText && level->m_CashIcon &&
                    level->m_CrystalIcon && level->m_UpgradeGroup && level->m_MaxLevelGroup && level->m_NextBattlePoint);
    }
    EXPECT_EQ(hub->m_UnitIndexPanel->m_SkillSlot.size(), 3u);
    UIUpgradeCharGemPanel* gem = hub->m_UnitGemUpPanel.Get();
    ASSERT_NE(gem, nullptr);
    // The panel copes with fewer slots or wing buttons by skipping them, so a short list in the
    // scene would go unnoticed without these counts.
    EXPECT_EQ(gem->m_GemDetailSlot.size(), 4u);
    EXPECT_EQ(gem->m_WingButton.size(), 4u);
    EXPECT_EQ(gem->m_WingDesc.size(), 4u);

    // The gem tab's preview: its model base on the loader's layer, which one camera draws alone.
    UICharModelRTLoader* model = gem->m_CharModel.Get();
    ASSERT_TRUE(model && model->m_UnitTemplate && model->m_ModelBase);
    const int layer = model->gameObject()->layer();
    // Layer 0 is the default layer, where the model would be drawn along with ordinary objects.
    EXPECT_NE(layer, 0);
    EXPECT_EQ(model->m_ModelBase->gameObject()->layer(), layer);
    int drawing = 0;
    // Inactive cameras are searched too. A camera counts only when its mask is this single bit:
    // for layer 8 that would be 256 exactly, so one that draws the layer among others is left out.
    for (engine::GameObject* root : engine::SceneManager::GetActiveScene().GetRootGameObjects())
        for (engine::Camera* cam : root->GetComponentsInChildren<engine::Camera>(true))
            if (cam->cullingMask == (1 << layer)) ++drawing;
    // With none the preview would stay blank, and with two the model would be drawn twice.
    EXPECT_EQ(drawing, 1);

    // A tap on the owned list's box of the second owned character opens the hub on it.
    UIFadePanel* characters = Screen("CharacterPanel");
    ASSERT_NE(characters, nullptr);
    m_Middle->ShowPanel(characters);
    // Waits until the screen is both showing and ready, as the change of panels takes some frames.
    // A negative result means it did not happen in time.
    ASSERT_GE(FramesUntil([&] { return Ready(m_Middle->ShowingPanel()) && m_Middle->ShowingPanel() == characters; }), 0);
    auto* list = characters->gameObject()->GetComponentInChildren<UICharacterPanel>(true);
    ASSERT_NE(list, nullptr);
    // Index 1 is the second owned character. A hub that simply opened on the start of its list
    // would fail the checks below.
    const std::shared_ptr<CharAttrib> first = m_Inv->charAttribArray.at(1);
    UICharSelectBox* tapped = nullptr;
    // The box is found by the record it holds and not by its position, so the order of the grid
    // doesn't matter. Inactive boxes are included because the hub isn't showing yet.
    for (UICharSelectBox* box : hub->m_CharOwnedCharPanel->gameObject()->GetComponentsInChildren<UICharSelectBox>(true))
        if (box->m_TargetCharAttrib == first) tapped = box;
    ASSERT_NE(tapped, nullptr);
    // Calls the handler directly with the box, so the test depends on the list's reaction and not
    // on where the box lies on the screen.
    list->OnCharSelectChanged(tapped);
    ASSERT_GE(FramesUntil([&] { return Ready(m_Middle->ShowingPanel()); }), 0);
    EXPECT_EQ(NameOf(m_Middle->ShowingPanel()), "UpgradePanel");
    ASSERT_NE(hub->GetTargetAttrib(), nullptr);
    // Compares pointers: the hub must work on the very record in the profile, since an upgrade
    // made to a copy would be lost.
    EXPECT_EQ(hub->GetTargetAttrib(), first.get());
    EXPECT_EQ(hub->m_PanelType, UIUpgradePanel::UPGRADE_PANEL_TYPE::INDEX);

    // The super transform's "level up" answer presses the level tab's button.
    hub->SwitchToSuperTransformUpPanel();
    // Raises the event the tab itself would raise, so this passes only if the hub has subscribed
    // to it.
    hub->m_UnitSTUpPanel->upgradeLevelPressed.Invoke();
    EXPECT_EQ(hub->m_PanelType, UIUpgradePanel::UPGRADE_PANEL_TYPE::LEVEL_UP);
    // The stored tab type and the visible object are checked separately, as one could change
    // without the other.
    EXPECT_TRUE(hub->m_UnitLevelUpPanel->gameObject()->activeSelf());
}

TEST_F(UpgradeScene, TheStrikerModelCarriesFourWingsAttachedByIndex) {
    LoadMenu();
    auto* model = engine::Resources::Load<UnitGemFXEffect>("Models/Striker");
    ASSERT_NE(model, nullptr);
    // Works on a copy, so that attaching wings leaves the loaded model as it was for later users.
    UnitGemFXEffect* wings = engine::Instantiate(model);
    ASSERT_NE(wings, nullptr);
    engine::GameObject* copy = wings->gameObject();
    ASSERT_EQ(wings->m_FXArray.size(), 4u);
    for (size_t i = 0; i < wings->m_FXArray.size(); ++i) EXPECT_TRUE(wings->m_FXArray[i]) << "wing " << i;
    // The wings are hung under this transform, so the parent check in the loop has no meaning
    // without it.
    ASSERT_TRUE(wings->attachTarget);
    // Goes up to the last index and back down, so an effect left over from the step before would
    // show as a wrong name.
    for (const int index : {0, 3, 1}) {
        wings->AttachFXByIndex(index);
        ASSERT_NE(wings->currentEffect(), nullptr) << index;
        EXPECT_EQ(wings->currentEffect()->parent(), wings->attachTarget.Get()) << index;
        // rfind with position 0 tests for a prefix. The name must begin with, for example,
        // "GemWing3", and whatever follows the index is ignored.
        EXPECT_EQ(wings->currentEffect()->gameObject()->GetName().rfind("GemWing" + std::to_string(index), 0), 0u) << index;
    }
    engine::Object::Destroy(copy);
    // Runs one more step so that the destruction is carried out within the test.
    Step();
}

}  // namespace
