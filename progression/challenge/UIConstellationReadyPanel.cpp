/*
 * Drives the panel shown before a constellation battle: choosing the difficulty, showing party,
 * guest and rewards, and starting the stage. UIConstellationPanel fills m_StageInfo and then
 * enables the panel, which subscribes to the inventory's events and selects the hard stage. A
 * selection writes inventory battleStageInfo, and the title, the rewards and StartStage all read
 * the stage from there, so it has to be set before they run. Inventory events later refresh single
 * parts without a new selection.
 */
#include "progression/challenge/UIConstellationReadyPanel.h"

#include <algorithm>
#include <string>

#include "engine/core/events/Delegate.h"
#include "engine/core/object/Object.h"
#include "engine/core/scene/SceneManager.h"
#include "engine/content/Instantiate.h"
#include "foundation/text/TextResLang.h"
#include "menus/stage/UIStageReadyPanel.h"
#include "profile/Inventory.h"
#include "profile/defs/InvItemInfo.h"
#include "profile/defs/StageInfo.h"
#include "profile/records/ResourceData.h"
#include "profile/records/RewardItemRec.h"
#include "ui/popups/PopupPanel.h"

BD_REGISTER_TYPE(UIConstellationReadyPanel)

void UIConstellationReadyPanel::Reflect(engine::TypeBuilder<UIConstellationReadyPanel>& type) {
    type.Base<engine::Component>()
        .Field("m_StageName", &UIConstellationReadyPanel::m_StageName)
        .Field("m_PassedIndicator", &UIConstellationReadyPanel::m_PassedIndicator)
        .Field("m_PartyLeaderIcon", &UIConstellationReadyPanel::m_PartyLeaderIcon)
        .Field("m_GuestIcon", &UIConstellationReadyPanel::m_GuestIcon)
        .Field("m_PartyIndexImage", &UIConstellationReadyPanel::m_PartyIndexImage)
        .Field("m_PartyIndexSprite", &UIConstellationReadyPanel::m_PartyIndexSprite)
        .Field("m_GuestVIPFlash", &UIConstellationReadyPanel::m_GuestVIPFlash)
        .Field("m_VIPHints", &UIConstellationReadyPanel::m_VIPHints)
        .Field("m_RewardExp", &UIConstellationReadyPanel::m_RewardExp)
        .Field("m_RewardCash", &UIConstellationReadyPanel::m_RewardCash)
        .Field("m_RewardItemGroup", &UIConstellationReadyPanel::m_RewardItemGroup)
        .Field("m_ItemTemplate", &UIConstellationReadyPanel::m_ItemTemplate)
        .Field("m_HardBtn", &UIConstellationReadyPanel::m_HardBtn)
        .Field("m_HellBtn", &UIConstellationReadyPanel::m_HellBtn)
        .Field("m_ReqPowerGp", &UIConstellationReadyPanel::m_ReqPowerGp)
        .Field("m_ReqPowerText", &UIConstellationReadyPanel::m_ReqPowerText)
        .Field("m_CurrPowerText", &UIConstellationReadyPanel::m_CurrPowerText)
        .Method("UpdateSelectingStage", &UIConstellationReadyPanel::UpdateSelectingStage)
        .Method("OnBattleGuestPressed", &UIConstellationReadyPanel::OnBattleGuestPressed)
        .Method("OnClosePressed", &UIConstellationReadyPanel::OnClosePressed)
        .Method("Hide", &UIConstellationReadyPanel::Hide)
        .Method("StartStage", &UIConstellationReadyPanel::StartStage);
}

namespace {

const engine::Color kWhite(1, 1, 1, 1);
const engine::Color kGrey(0.5f, 0.5f, 0.5f, 1);

// The chosen difficulty's button is white and the other one half grey; UpdateSelectingStage calls
// this for both so that they never look selected together.
void Tint(const engine::Ref<engine::Image>& image, bool selected) {
    if (engine::Image* i = image.Get()) i->SetColor(selected ? kWhite : kGrey);
}

// Builds a record for one reward icon. It describes what to display and grants nothing; cash and
// experience have no item of their own, so they pass id 0.
std::shared_ptr<ResourceData> Resource(const char* type, int32_t id, int32_t qty) {
    auto data = std::make_shared<ResourceData>();
    data->ResourceType = std::string(type);
    data->ItemOrCharInfoId = id;
    data->Qty = qty;
    return data;
}

}  // namespace

// Subscribes before looking at the stages, so that what OnDisabled removes was added even when the
// panel has nothing to show.
void UIConstellationReadyPanel::OnEnabled() {
    if (Inventory* inv = Inventory::mainInstance()) {
        inv->selectedPartyChanged.Add(engine::Delegate<void()>(this, &UIConstellationReadyPanel::RefreshPartyGroupDetail));
        inv->selectedHelperChanged.Add(engine::Delegate<void()>(this, &UIConstellationReadyPanel::RefreshGuestUnitDetail));
        inv->dirtyUpdateEvent.Add(engine::Delegate<void()>(this, &UIConstellationReadyPanel::RefreshRewardDetail));
    }
    // Without two stages the panel is not marked as open and selects nothing, so battleStageInfo
    // keeps its earlier value.
    if (!HasStages()) return;
    m_NeedResume = true;
    UpdateSelectingStage(0);
}

// The delegates are built anew from the same object and methods, so this list must mirror the one
// in OnEnabled. m_NeedResume is left alone on purpose of the reopening: a panel disabled without
// being closed is shown again by UIConstellationPanel::Show.
void UIConstellationReadyPanel::OnDisabled() {
    if (Inventory* inv = Inventory::mainInstance()) {
        inv->selectedPartyChanged.Remove(engine::Delegate<void()>(this, &UIConstellationReadyPanel::RefreshPartyGroupDetail));
        inv->selectedHelperChanged.Remove(engine::Delegate<void()>(this, &UIConstellationReadyPanel::RefreshGuestUnitDetail));
        inv->dirtyUpdateEvent.Remove(engine::Delegate<void()>(this, &UIConstellationReadyPanel::RefreshRewardDetail));
    }
}

void UIConstellationReadyPanel::OnDestroyed() { m_NeedResume = false; }

// Clears the mark but does not hide the panel; Hide does that. Hide alone would leave the mark
// set, and the page would reopen the panel at its next showing.
void UIConstellationReadyPanel::OnClosePressed() { m_NeedResume = false; }

// Makes one of the two stages the battle stage and redraws the panel for it. The argument is
// clamped, so -1 selects hard and 5 selects hell. Nothing changes without two stages and an
// inventory.
void UIConstellationReadyPanel::UpdateSelectingStage(int32_t difficult) {
    Inventory* inv = Inventory::mainInstance();
    if (!HasStages() || !inv) return;
    m_Diffcult = std::clamp(difficult, 0, 1);
    Tint(m_HardBtn, m_Diffcult == 0);
    Tint(m_HellBtn, m_Diffcult == 1);
    if (engine::GameObject* group = m_ReqPowerGp.Get()) group->SetActive(m_Diffcult == 1);
    // The power figures are filled in only for hell, as their group is hidden for hard. The
    // party's power comes back through the argument.
    if (m_Diffcult == 1) {
        int32_t power = 0;
        inv->calcTeamTotalPower(power);
        if (engine::UIText* t = m_CurrPowerText.Get()) t->SetText(std::to_string(power));
        // HasStages counts entries but does not look inside them, so the stage reference itself is
        // tested before its value is read.
        if (engine::UIText* t = m_ReqPowerText.Get(); t && m_StageInfo[1])
            t->SetText(std::to_string(m_StageInfo[1]->starStageRecommandBattlePoint));
    }
    // Has to precede RefreshDetails, which takes the stage from the inventory and not from
    // m_StageInfo.
    inv->battleStageInfo = m_StageInfo[static_cast<size_t>(m_Diffcult)];
    RefreshDetails();
}

// Redraws everything for the current battle stage. It does nothing while the panel is inactive or
// when the selected entry holds no stage.
void UIConstellationReadyPanel::RefreshDetails() {
    Inventory* inv = Inventory::mainInstance();
    StageInfo* stage = inv ? inv->battleStageInfo.Get() : nullptr;
    if (!HasStages() || !isActiveAndEnabled() || !stage) return;
    if (engine::UIText* title = m_StageName.Get()) {
        title->SetText(stage->DisplayName());
        title->SetColor(stage->DisplayColor());
    }
    RefreshPartyGroupDetail();
    RefreshGuestUnitDetail();
    RefreshRewardDetail();
    if (engine::GameObject* passed = m_PassedIndicator.Get()) passed->SetActive(false);
}

// Also runs on selectedPartyChanged, so a party change updates the leader and number without
// selecting the stage again.
void UIConstellationReadyPanel::RefreshPartyGroupDetail() {
    UIStageReadyPanel::ShowPartyLeader(m_PartyLeaderIcon.Get(), m_PartyIndexImage.Get(), m_PartyIndexSprite);
}

void UIConstellationReadyPanel::RefreshGuestUnitDetail() {
    UIStageReadyPanel::ShowGuest(m_GuestIcon.Get(), m_GuestVIPFlash.Get());
}

// Moves on to the next guest if there is a current helper or the VIP level is above 0. No redraw
// is needed here, since RefreshGuestUnitDetail listens to selectedHelperChanged.
void UIConstellationReadyPanel::OnBattleGuestPressed() {
    Inventory* inv = Inventory::mainInstance();
    if (inv && (inv->GetCurHelperAttrib(false) || inv->vipLevel() > 0)) inv->HelperUnitNextAdvance();
}

// Rebuilds the reward values and icons from the battle stage. It also runs on the inventory's
// dirty event, so it may be called many times while the panel is open and must clear its old icons
// first.
void UIConstellationReadyPanel::RefreshRewardDetail() {
    Inventory* inv = Inventory::mainInstance();
    StageInfo* stage = inv ? inv->battleStageInfo.Get() : nullptr;
    if (!stage) return;
    UIStageReadyPanel::ShowRewardValues(*stage, inv->vipStageRewardModifier(), m_VIPHints.Get(), m_RewardExp.Get(),
                                        m_RewardCash.Get());
    engine::GameObject* group = m_RewardItemGroup.Get();
    if (!group) return;
    // The old icons leave the group now, so this rebuild counts only its own.
    for (UIInvItemSlot* slot : group->GetComponentsInChildren<UIInvItemSlot>(true)) {
        // The loop removes every item slot found under the group, so m_ItemTemplate has to sit
        // outside it; otherwise the template would be destroyed with the old icons.
        slot->gameObject()->SetActive(false);
        slot->transform()->SetParent(nullptr, false);
        engine::Object::Destroy(slot->gameObject());
    }
    AddIcon(Resource("cash", 0, stage->rewardCash));
    AddIcon(Resource("exp", 0, stage->rewardExp));
    // Remembers the items already shown, compared by pointer. Records for A, B, A give two icons
    // after cash and experience, and A shows the minimum quantity of its first record. Empty
    // records and records without an item are skipped.
    std::vector<const InvItemInfo*> listed;
    for (const std::shared_ptr<RewardItemRec>& rec : stage->rewardRandomItems) {
        const InvItemInfo* item = rec ? rec->itemInfo.Get() : nullptr;
        if (!item || std::find(listed.begin(), listed.end(), item) != listed.end()) continue;
        listed.push_back(item);
        AddIcon(Resource("item", item->itemId, rec->qtyMin));
    }
}

// Clones the template under the reward group. Without a template or group no icon is made.
void UIConstellationReadyPanel::AddIcon(const std::shared_ptr<ResourceData>& data) {
    UIInvItemSlot* tmpl = m_ItemTemplate.Get();
    engine::GameObject* group = m_RewardItemGroup.Get();
    if (!tmpl || !group) return;
    UIInvItemSlot* slot = engine::Instantiate(tmpl, group->transform());
    // Takes the scale from the template, so the icon keeps the authored size under its new parent.
    slot->transform()->SetLocalScale(tmpl->transform()->localScale());
    slot->gameObject()->SetActive(true);
    slot->SetItemInfo(data, false);
}

// Checks the requirements, then the leader, and only then counts the play and loads the battle. A
// failure at either check leaves the play counter as it was.
void UIConstellationReadyPanel::StartStage() {
    Inventory* inv = Inventory::mainInstance();
    if (!HasStages() || !inv) return;
    StageInfo* stage = inv->battleStageInfo.Get();
    const int32_t code = inv->isStageRequirementPass(stage);
    if (code < 1) {
        // The order of the tests does not matter, as each code matches one branch. Codes without a
        // branch, such as 0 or -3, fall through to OTHER_TEXT.
        const int32_t text = code == -8               ? PLAYS_USED_TEXT
                             : code == -7             ? POWER_SHORT_TEXT
                             : code == -6 || code == -4 ? REQUIREMENT_TEXT
                             : code == -2             ? KING_LEVEL_TEXT
                                                      : OTHER_TEXT;
        if (PopupPanel* popups = PopupPanel::Instance()) popups->Confirm(TextResLang::get(TextResGroupEnum::Popup, text));
        return;
    }
    if (!stage || !UIStageReadyPanel::LeaderAndStartEvent(*inv, *stage)) return;
    // The play is counted at the start, before the outcome is known. Going from 2 to 3 here makes
    // the page's next slot press show the popup about used plays.
    ++inv->starChallengePlayCount;
    inv->IsDirty(true);
    inv->battleEndLevelName = engine::Text();
    engine::SceneManager::LoadScene(LoadingSceneName);
}
