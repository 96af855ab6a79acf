/*
 * Browses a list of character definitions with wrapping arrows and starts a demonstration battle
 * for the selected one. SetSelectedCharInfo and SetLightMode rebuild m_CharInfoList, from the
 * selection boxes of a grid or from the ad list, while the arrows only shift m_CurrentIndex. All
 * of them end in RefreshDetail, which resolves the entry through GetTargetAttrib and hands it to
 * the cards and the unlock panel. OnGoDemonstrationPressed passes the selected id's definition to
 * StartDemonstration, which writes the battle setup into the inventory and loads the next scene.
 */
#include "progression/unlock/UICharacterUnlockGroup.h"

#include <memory>

#include "engine/core/scene/SceneManager.h"
#include "foundation/config/GameConfig.h"
#include "profile/Inventory.h"
#include "profile/defs/CharInfo.h"
#include "profile/defs/StageInfo.h"
#include "profile/records/CharAttrib.h"
#include "profile/records/InvItemData.h"
#include "profile/services/FlurryPluginHelper.h"
#include "progression/boxes/UICharSelectBox.h"
#include "progression/cards/UICardBackPanel.h"
#include "progression/cards/UICardPanel.h"
#include "progression/unlock/UICharacterUnlockPanel.h"

BD_REGISTER_TYPE(UICharacterUnlockGroup)

void UICharacterUnlockGroup::Reflect(engine::TypeBuilder<UICharacterUnlockGroup>& type) {
    type.Base<engine::Component>()
        .Field("m_CardPanel", &UICharacterUnlockGroup::m_CardPanel)
        .Field("m_CardBackPanel", &UICharacterUnlockGroup::m_CardBackPanel)
        .Field("m_UnlockPanel", &UICharacterUnlockGroup::m_UnlockPanel)
        .Field("m_TryUseBtn", &UICharacterUnlockGroup::m_TryUseBtn)
        .Field("m_CharNotOwnedCharPanel", &UICharacterUnlockGroup::m_CharNotOwnedCharPanel)
        .Field("m_CharOwnedCharPanel", &UICharacterUnlockGroup::m_CharOwnedCharPanel)
        .Field("m_LeftRigthBtnGroup", &UICharacterUnlockGroup::m_LeftRigthBtnGroup)
        .Method("SetSelectedCharInfo", &UICharacterUnlockGroup::SetSelectedCharInfo)
        .Method("SetSelectedCharInfo_AdTarvo", &UICharacterUnlockGroup::SetSelectedCharInfo_AdTarvo)
        .Method("OnPrevUnitBtnPress", &UICharacterUnlockGroup::OnPrevUnitBtnPress)
        .Method("OnNextUnitBtnPress", &UICharacterUnlockGroup::OnNextUnitBtnPress)
        .Method("Show", &UICharacterUnlockGroup::Show)
        .Method("OnCloseBtnPress", &UICharacterUnlockGroup::OnCloseBtnPress)
        .Method("OnGoDemonstrationPressed", &UICharacterUnlockGroup::OnGoDemonstrationPressed);
}

namespace {

// Switches the part's whole game object, not just the component. A null part is accepted, so
// callers can pass the result of Get() directly.
void ShowPart(engine::Component* part, bool shown) {
    if (part) part->gameObject()->SetActive(shown);
}

}  // namespace

// Appends to m_CharInfoList in child order, so the arrows follow the order of the grid; callers
// clear the list first. If no box holds charInfoId, m_CurrentIndex keeps its old value and
// GetTargetAttrib brings it into range.
void UICharacterUnlockGroup::ReadBoxes(engine::Transform* grid, int32_t charInfoId) {
    if (!grid) return;
    for (size_t i = 0; i < grid->childCount(); ++i) {
        auto* box = grid->GetChild(i)->gameObject()->GetComponent<UICharSelectBox>();
        CharInfo* info = box ? box->m_CharInfo() : nullptr;
        if (!info) continue;
        // The size before the append is the index this entry is about to get. Children without a
        // box or definition are skipped, so it can differ from i: with one skipped before it,
        // child 4 becomes entry 3.
        if (info->charInfoId == charInfoId) m_CurrentIndex = static_cast<int32_t>(m_CharInfoList.size());
        m_CharInfoList.emplace_back(info);
    }
}

void UICharacterUnlockGroup::SetSelectedCharInfo(int32_t charInfoId) {
    m_CharInfoList.clear();
    // In this mode charInfoId is not used: the list holds the ad characters that are not owned and
    // have a definition, and browsing starts at the first.
    if (m_AdTarvoMode) {
        const Inventory* inv = Inventory::mainInstance();
        if (inv && inv->charInfoRes)
            for (const int32_t id : UICharacterUnlockPanelBase::adFreeRobotList)
                if (!inv->getCharAttrib(id))
                    if (CharInfo* info = inv->charInfoRes->getCharInfo(id)) m_CharInfoList.emplace_back(info);
        m_CurrentIndex = 0;
        m_SelectedCharInfoId = m_CharInfoList.empty() ? 0 : m_CharInfoList.front()->charInfoId;
    } else {
        ReadBoxes(m_CharNotOwnedCharPanel.Get(), charInfoId);
        // Only provisional: RefreshDetail replaces it with the id of the entry it resolves, or
        // with 0 when the list is empty.
        m_SelectedCharInfoId = charInfoId;
    }
    RefreshDetail();
}

void UICharacterUnlockGroup::SetSelectedCharInfo_AdTarvo(int32_t charInfoId) {
    // Set before the call, which branches on it. It stays set until OnCloseBtnPress, so plain
    // SetSelectedCharInfo calls until then build the ad list too.
    m_AdTarvoMode = true;
    SetSelectedCharInfo(charInfoId);
}

// Browses the owned grid instead and neither reads nor changes m_AdTarvoMode.
void UICharacterUnlockGroup::SetLightMode(int32_t charInfoId) {
    m_CharInfoList.clear();
    ReadBoxes(m_CharOwnedCharPanel.Get(), charInfoId);
    m_SelectedCharInfoId = charInfoId;
    RefreshDetail();
}

// Leaves the unlock panel as the only part not hidden. It has to follow SetLightMode, because
// RefreshDetail turns the cards and arrows on again for any entry it finds.
void UICharacterUnlockGroup::ShowLightMode() {
    ShowPart(m_CardPanel.Get(), false);
    ShowPart(m_CardBackPanel.Get(), false);
    if (engine::GameObject* arrows = m_LeftRigthBtnGroup.Get()) arrows->SetActive(false);
}

CharInfo* UICharacterUnlockGroup::GetTargetAttrib() {
    if (m_CharInfoList.empty()) return nullptr;
    const auto n = static_cast<int32_t>(m_CharInfoList.size());
    // Wraps and stores the index, so the next arrow press continues from the entry shown: with 5
    // entries, 5 becomes 0 and -1 becomes 4. An index left from a longer list starts over at 0.
    if (m_CurrentIndex >= n) m_CurrentIndex = 0;
    if (m_CurrentIndex < 0) m_CurrentIndex = n - 1;
    return m_CharInfoList[size_t(m_CurrentIndex)].Get();
}

void UICharacterUnlockGroup::ShowParts(bool shown) {
    ShowPart(m_CardPanel.Get(), shown);
    ShowPart(m_CardBackPanel.Get(), shown);
    ShowPart(m_UnlockPanel.Get(), shown);
    if (engine::GameObject* arrows = m_LeftRigthBtnGroup.Get()) arrows->SetActive(shown);
}

void UICharacterUnlockGroup::RefreshDetail() {
    CharInfo* d = GetTargetAttrib();
    if (!d) {
        // Nothing to browse: nothing is shown and no entry is read.
        m_SelectedCharInfoId = 0;
        if (UICharacterUnlockPanel* panel = m_UnlockPanel.Get()) panel->ResetPanel();
        ShowParts(false);
        if (engine::GameObject* tryUse = m_TryUseBtn.Get()) tryUse->SetActive(false);
        return;
    }
    m_SelectedCharInfoId = d->charInfoId;
    if (UICardPanel* front = m_CardPanel.Get()) front->SetCardDetail(d, false);
    if (UICardBackPanel* back = m_CardBackPanel.Get()) {
        // The back card takes a character record, not a definition, so a new one is made for it.
        // That record ends with this block, so the plain pointer is valid only during the call.
        const std::shared_ptr<CharAttrib> fresh = CharAttrib::createCharAttrib(d);
        back->SetCardDetail(fresh.get());
    }
    if (UICharacterUnlockPanel* panel = m_UnlockPanel.Get()) {
        panel->ResetPanel();
        // RefreshPanel takes no argument, so the id has to be in place before it, and after the
        // reset.
        panel->m_SelectedCharInfoId = d->charInfoId;
        panel->RefreshPanel();
    }
    ShowParts(true);
    const Inventory* inv = Inventory::mainInstance();
    // Offered only for a definition that allows trying and is not owned yet. Without an inventory
    // ownership can't be checked and the button stays hidden.
    if (engine::GameObject* tryUse = m_TryUseBtn.Get())
        tryUse->SetActive(d->canTryUse && inv && !inv->getCharAttrib(d->charInfoId));
}

void UICharacterUnlockGroup::OnPrevUnitBtnPress() {
    --m_CurrentIndex;
    RefreshDetail();
}

void UICharacterUnlockGroup::OnNextUnitBtnPress() {
    ++m_CurrentIndex;
    RefreshDetail();
}

void UICharacterUnlockGroup::Show() { gameObject()->SetActive(true); }

void UICharacterUnlockGroup::OnCloseBtnPress() {
    // Without this the next SetSelectedCharInfo would build the ad list again instead of reading
    // the grid.
    m_AdTarvoMode = false;
    gameObject()->SetActive(false);
}

void UICharacterUnlockGroup::OnGoDemonstrationPressed() {
    Inventory* inv = Inventory::mainInstance();
    // Looks the definition up by id, not by list position; a missing inventory or table passes
    // null, which StartDemonstration refuses.
    StartDemonstration(inv && inv->charInfoRes ? inv->charInfoRes->getCharInfo(m_SelectedCharInfoId) : nullptr);
}

// All checks come before the first write, so a false result means that the battle setup and the
// scene are as they were. True means the scene load was requested.
bool UICharacterUnlockGroup::StartDemonstration(CharInfo* d) {
    Inventory* inv = Inventory::mainInstance();
    if (!d || !inv || !inv->stageInfoRes) return false;
    StageInfo* stage = inv->stageInfoRes->getStage(GameConfig::DEMONSTRATION_STAGE_ID);
    // UICharTryFinishPanel shows its offer only for this stage type, so a stage of another type is
    // refused here.
    if (!stage || stage->stageType != StageType::CharacterDemonstration) return false;
    // A strong copy for the battle only: never an owned character.
    std::shared_ptr<CharAttrib> demo = CharAttrib::createCharAttrib(d);
    demo->level = TRY_LEVEL;
    demo->charRare = TRY_RARE;
    demo->charQuality = TRY_QUALITY;
    if (demo->defaultWeaponData) demo->defaultWeaponData->modLevel = TRY_WEAPON_LEVEL;
    // Replaces the whole list, so one entry is left from whatever an earlier try put there;
    // UICharTryFinishPanel::OnDemoEnd takes its character from the front.
    inv->battleDemonstrationCharArray = {demo};
    inv->battleStageInfo = stage;
    FlurryPluginHelper::LogEvent(
        FlurryEventEnum::StartStage,
        FlurryPluginHelper::ParamMap{
            {FlurryEventParaEnum::StageId, std::to_string(stage->stageId)},
            {FlurryEventParaEnum::StageType, engine::TypeOf<StageType>()->EnumName(static_cast<int64_t>(stage->stageType))}});
    // Comes after both battle fields are written, since the battle that follows reads them from
    // the inventory.
    engine::SceneManager::LoadScene(LOADING_SCENE);
    return true;
}
