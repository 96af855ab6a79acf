// The unlock detail's browsing and its try-use button.

#include <memory>

#include "UnlockFixture.h"
#include "foundation/config/GameConfig.h"
#include "profile/records/InvItemData.h"

namespace progression_test {
namespace {

// Checks how the unlock group picks the characters it browses and hands the selected one to its
// panel. Normal browsing walks the boxes under the unlock grid, so a test calls Boxes before it
// selects an id. Free-shard mode walks the robot list instead and skips owned ones, and light mode
// shows a single character without arrows. The try-use button writes a temporary character and the
// demonstration stage into the inventory's battle fields.
class UnlockGroup : public UnlockFixture {
protected:
    // One unlock view box per id, in order.
    void Boxes(std::initializer_list<int32_t> ids) {
        // The order of the ids becomes the browsing order, because each box is added as the grid's
        // next child. Def also creates the definition, so the ids need no set-up of their own.
        for (const int32_t id : ids) {
            UICharSelectBox* box = NewSelectBox();
            box->transform()->SetParent(m_Grid, false);
            box->m_CharInfo(Def(id, 3));
        }
    }
};

TEST_F(UnlockGroup, EmptyListShowsNothing) {
    Def(1001, 3);
    // The character has a definition, so the missing box is the reason nothing gets selected.
    m_Group->SetSelectedCharInfo(1001);  // the unlock view holds no box
    EXPECT_EQ(m_Group->GetTargetAttrib(), nullptr);
    EXPECT_EQ(m_Group->m_SelectedCharInfoId, 0);
    EXPECT_FALSE(m_Panel->gameObject()->activeSelf());
    EXPECT_FALSE(m_Group->m_LeftRigthBtnGroup->activeSelf());
    EXPECT_FALSE(m_Group->m_TryUseBtn->activeSelf());
    // Stepping through an empty list must leave the selection at 0 instead of wrapping to an index
    // that does not exist.
    m_Group->OnNextUnitBtnPress();
    m_Group->OnPrevUnitBtnPress();
    EXPECT_EQ(m_Group->m_SelectedCharInfoId, 0);
    // Free-shard mode with every listed robot owned browses nothing as well.
    for (const int32_t id : UICharacterUnlockPanelBase::adFreeRobotList)
        m_Inv->addCharAttrib(Def(id, 3), -1, -1, 1, false);
    m_Group->SetSelectedCharInfo_AdTarvo(1057);
    EXPECT_EQ(m_Group->m_SelectedCharInfoId, 0);
    EXPECT_FALSE(m_Panel->gameObject()->activeSelf());
}

TEST_F(UnlockGroup, BrowsingWrapsAroundBothEnds) {
    Boxes({1001, 1002, 1003});
    m_Group->SetSelectedCharInfo(1001);
    EXPECT_EQ(m_Group->m_CurrentIndex, 0);
    EXPECT_TRUE(m_Panel->gameObject()->activeSelf());
    // Starting at index 0, one step back wraps to 1003 at index 2, and the next step wraps forward
    // to 1001. Two more steps reach 1003 again, and the last one wraps once more.
    const std::pair<bool, int32_t> steps[] = {{false, 1003}, {true, 1001}, {true, 1002}, {true, 1003}, {true, 1001}};
    for (const auto& [next, id] : steps) {
        if (next) m_Group->OnNextUnitBtnPress();
        else m_Group->OnPrevUnitBtnPress();
        EXPECT_EQ(m_Group->m_SelectedCharInfoId, id);
        EXPECT_EQ(m_Panel->m_SelectedCharInfoId, id);
    }
    // Selecting by id has to move the index as well: 1003 is the third box, so later steps start
    // from 2.
    m_Group->SetSelectedCharInfo(1003);
    EXPECT_EQ(m_Group->m_CurrentIndex, 2);
}

TEST_F(UnlockGroup, FreeShardModeBrowsesTheNotOwnedListedRobotsFromTheFirst) {
    for (const int32_t id : {1057, 1082, 1074}) Def(id, 3);
    m_Inv->addCharAttrib(m_Inv->charInfoRes->getCharInfo(1057), -1, -1, 1, false);
    // No boxes are made here, since this mode takes its ids from the robot list. The requested id
    // is owned, so the first one not owned is selected in its place.
    m_Group->SetSelectedCharInfo_AdTarvo(1057);
    EXPECT_EQ(m_Group->m_SelectedCharInfoId, 1082);  // 1057 is owned
    m_Group->OnNextUnitBtnPress();
    EXPECT_EQ(m_Group->m_SelectedCharInfoId, 1074);
    m_Group->OnCloseBtnPress();
    // The mode has to end with the closing, or the next normal selection would still browse the
    // robot list.
    EXPECT_FALSE(m_Group->m_AdTarvoMode);
    EXPECT_FALSE(m_Group->gameObject()->activeSelf());
}

TEST_F(UnlockGroup, LightModeOfAnOwnedCharacterWithItsNextRarityShardsShowsNoGroup) {
    engine::Transform* owned = Child(m_Group, "OwnedGrid")->transform();
    m_Group->m_CharOwnedCharPanel = owned;
    UICharSelectBox* box = NewSelectBox();
    box->transform()->SetParent(owned, false);
    // The box sits in the grid of owned characters, while the unlock grid stays empty, so light
    // mode has to find the character there.
    box->m_CharInfo(Def(1001, 3));
    m_Inv->addCharAttrib(m_Inv->charInfoRes->getCharInfo(1001), 3, 0, 1, false);
    // Exactly the needed amount, so the label reads 80/80 and there is no shortage for which a
    // source group would be shown.
    Shards(80);  // what rarity 3 needs for the next
    m_Group->SetLightMode(1001);
    m_Group->ShowLightMode();
    EXPECT_EQ(m_Panel->m_SelectedCharInfoId, 1001);
    EXPECT_EQ(Shown(), "-");
    EXPECT_FALSE(m_Panel->m_ShardUnlockGroup->activeSelf());
    EXPECT_EQ(Text(m_Panel->m_ShardCount), "80/80");
    EXPECT_FALSE(m_Group->m_LeftRigthBtnGroup->activeSelf());
    EXPECT_TRUE(m_Panel->gameObject()->activeSelf());
}

TEST_F(UnlockGroup, TryUseMakesAStrongUnownedCopyAndTheDemonstrationStageTheBattle) {
    Boxes({1001});
    CharInfo* d = m_Inv->charInfoRes->getCharInfo(1001);
    // The initial rarity differs from the 3 expected on the copy, so that value cannot come from
    // the definition.
    d->initRare = 1;
    d->canTryUse = true;
    d->defaultWeaponInfo = Item(4501, InvItemClass::EQUIP);
    m_Group->SetSelectedCharInfo(1001);
    EXPECT_TRUE(m_Group->m_TryUseBtn->activeSelf());
    const size_t owned = m_Inv->charAttribArray.size();
    // A missing or mistyped demonstration stage does nothing.
    m_Group->OnGoDemonstrationPressed();
    // The first press found no stage at all; this one has the right id but the wrong type, and
    // both must leave the battle array empty.
    StageInfo* stage = Stage(GameConfig::DEMONSTRATION_STAGE_ID, StageType::Normal, nullptr);
    m_Group->OnGoDemonstrationPressed();
    EXPECT_TRUE(m_Inv->battleDemonstrationCharArray.empty());
    stage->stageType = StageType::CharacterDemonstration;
    m_Group->OnGoDemonstrationPressed();
    ASSERT_EQ(m_Inv->battleDemonstrationCharArray.size(), 1u);
    const std::shared_ptr<CharAttrib>& demo = m_Inv->battleDemonstrationCharArray.front();
    EXPECT_EQ(demo->charInfo.Get(), d);
    EXPECT_EQ(demo->level, 20);
    EXPECT_EQ(demo->charRare, 3);
    EXPECT_EQ(demo->charQuality, 3);
    ASSERT_NE(demo->defaultWeaponData, nullptr);
    EXPECT_EQ(demo->defaultWeaponData->modLevel, 50);
    EXPECT_EQ(m_Inv->battleStageInfo.Get(), stage);
    // The copy belongs to the battle array alone. The player's own list keeps its size, and the
    // character still counts as not owned.
    EXPECT_EQ(m_Inv->charAttribArray.size(), owned);
    EXPECT_EQ(m_Inv->getCharAttrib(1001), nullptr);
}

}  // namespace
}  // namespace progression_test
