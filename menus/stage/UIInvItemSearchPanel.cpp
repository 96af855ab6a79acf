/*
 * Finds where an item can be got and turns the result into visible groups, stage buttons and one
 * go target. SetItemInfo drives a build: ResetPanel clears the old result, the id and amount are
 * stored, and RefreshPanel scans the profile's stages and the lucky-draw tables. The chosen stage
 * waits in m_TargetStage until OnGoStagePressed uses it. While the panel is enabled, a change of
 * the searched item runs the same path again through Rebuild.
 */
#include "menus/stage/UIInvItemSearchPanel.h"

#include <string>
#include <vector>

#include "engine/content/Instantiate.h"
#include "engine/core/events/Delegate.h"
#include "engine/core/object/Object.h"
#include "engine/core/object/Transform.h"
#include "profile/defs/InvItemInfo.h"
#include "profile/records/RewardItemRec.h"
#include "profile/services/ConnectionManager.h"
#include "profile/shop/LuckyDrawDetailData.h"
#include "profile/shop/LuckyDrawItemData.h"

BD_REGISTER_TYPE(UIInvItemSearchPanel)

void UIInvItemSearchPanel::Reflect(engine::TypeBuilder<UIInvItemSearchPanel>& type) {
    type.Base<engine::Component>()
        .Field("m_ItemName", &UIInvItemSearchPanel::m_ItemName)
        .Field("m_ItemCount", &UIInvItemSearchPanel::m_ItemCount)
        .Field("m_BtnTemplate", &UIInvItemSearchPanel::m_BtnTemplate)
        .Field("m_DropStageParent", &UIInvItemSearchPanel::m_DropStageParent)
        .Field("m_NotImplementedGroup", &UIInvItemSearchPanel::m_NotImplementedGroup)
        .Field("m_LuckyDrawGroup", &UIInvItemSearchPanel::m_LuckyDrawGroup)
        .Field("m_LadderGroup", &UIInvItemSearchPanel::m_LadderGroup)
        .Field("m_FriendChallengeGroup", &UIInvItemSearchPanel::m_FriendChallengeGroup)
        .Field("m_GachaUnlockGroup", &UIInvItemSearchPanel::m_GachaUnlockGroup)
        .Field("m_ShopUnlockGroup", &UIInvItemSearchPanel::m_ShopUnlockGroup)
        .Field("m_StageGroup", &UIInvItemSearchPanel::m_StageGroup)
        .Field("m_StagePanel", &UIInvItemSearchPanel::m_StagePanel)
        .Field("m_BossChallengeBtn", &UIInvItemSearchPanel::m_BossChallengeBtn)
        .Field("m_StageInfoBtn", &UIInvItemSearchPanel::m_StageInfoBtn)
        .Field("m_SelectedItemInfoId", &UIInvItemSearchPanel::m_SelectedItemInfoId)
        .Field("m_RequireAmount", &UIInvItemSearchPanel::m_RequireAmount)
        .Method("OnGoStagePressed", &UIInvItemSearchPanel::OnGoStagePressed)
        .Method("OnChangeMenu", &UIInvItemSearchPanel::OnChangeMenu);
}

namespace {

void Show(const engine::Ref<engine::GameObject>& go, bool on) {
    if (engine::GameObject* g = go.Get()) g->SetActive(on);
}

void SetText(const engine::Ref<engine::UIText>& label, std::string text) {
    if (engine::UIText* l = label.Get()) l->SetText(std::move(text));
}

// Both kinds of boss challenge are treated alike: they compete for the same target slot and lead
// to the same menu button.
bool IsChallenge(const StageInfo* stage) {
    return StageInfo::IsBossChallengeStage(stage) || StageInfo::IsTimedBossChallengeStage(stage);
}

// Some prize group of the server's lucky draw offers the item: the groups
// of the settings rows, in row order, each looked up in the prize tables.
bool OfferedByLuckyDraw(const InvItemInfo* info) {
    const ConnectionManager* connection = ConnectionManager::Registered();
    // Until the connection, the settings rows and the prize tables are all present, the item
    // counts as not offered.
    if (!connection || !connection->LuckyDrawDataList || !connection->LuckyDrawDetail) return false;
    const auto& groups = *connection->LuckyDrawDataList;
    for (const std::shared_ptr<LuckyDrawDetailData>& row : *connection->LuckyDrawDetail) {
        if (!row) continue;
        const auto group = groups.find(row->ItemGroupId);
        // A row whose group has no prize table is passed over, so the rows after it are still
        // searched.
        if (group == groups.end()) continue;
        for (const std::shared_ptr<LuckyDrawItemData>& prize : group->second)
            if (prize && prize->GetItemInfo() == info) return true;
    }
    return false;
}

}  // namespace

// The values are stored between the two calls because ResetPanel zeroes them and RefreshPanel
// reads them. They arrive by value, so Rebuild can pass the members themselves.
void UIInvItemSearchPanel::SetItemInfo(int32_t itemInfoId, int32_t requireAmount) {
    ResetPanel();
    m_SelectedItemInfoId = itemInfoId;
    m_RequireAmount = requireAmount;
    RefreshPanel();
}

void UIInvItemSearchPanel::OnEnabled() {
    Subscribe(true);
    // Changes made while the panel was disabled were not heard, so a chosen item is built anew; an
    // id below 1 means there is none.
    if (m_SelectedItemInfoId >= 1) Rebuild();
}

void UIInvItemSearchPanel::OnDisabled() { Subscribe(false); }

void UIInvItemSearchPanel::Subscribe(bool on) {
    const engine::Delegate<void(int32_t)> handler(this, &UIInvItemSearchPanel::OnItemChanged);
    // The handler is taken off the profile it was added to, which need not be the current main
    // instance any more. Removing first also keeps a repeated Subscribe(true) from adding it
    // twice.
    if (Inventory* was = m_Subscribed.Get()) was->invItemDataChanged.Remove(handler);
    m_Subscribed = {};
    if (!on) return;
    if (Inventory* profile = Inventory::mainInstance()) {
        profile->invItemDataChanged.Add(handler);
        m_Subscribed = profile;
    }
}

void UIInvItemSearchPanel::OnItemChanged(int32_t itemId) {
    if (itemId == m_SelectedItemInfoId) Rebuild();
}

void UIInvItemSearchPanel::Rebuild() {
    // ResetPanel clears the stored values; the rebuild keeps them.
    SetItemInfo(m_SelectedItemInfoId, m_RequireAmount);
}

// Called alone, it leaves the panel without an item or a go target; the name and count labels keep
// their last text.
void UIInvItemSearchPanel::ResetPanel() {
    m_TargetStage = {};
    m_SelectedItemInfoId = 0;
    m_RequireAmount = 0;
    for (const engine::Ref<engine::GameObject>* group :
         {&m_NotImplementedGroup, &m_LuckyDrawGroup, &m_LadderGroup, &m_FriendChallengeGroup, &m_GachaUnlockGroup,
          &m_ShopUnlockGroup, &m_StageGroup})
        Show(*group, false);
    engine::GameObject* parent = m_DropStageParent.Get();
    if (!parent) return;
    const UIStageBtn* templ = m_BtnTemplate.Get();
    for (UIStageBtn* button : parent->GetComponentsInChildren<UIStageBtn>(true))
        // A template kept below the parent stays: every later refresh copies it.
        if (button != templ) engine::Object::Destroy(button->gameObject());
}

void UIInvItemSearchPanel::RefreshPanel() {
    Inventory* inv = Inventory::mainInstance();
    InvItemInfo* info = inv && inv->invItemInfoRes ? inv->invItemInfoRes->getItemInfo(m_SelectedItemInfoId) : nullptr;
    // For an unknown item, or without a profile or item table, all groups stay hidden as
    // ResetPanel left them.
    if (!info) return;
    // A definition whose own object is switched off counts as not implemented. The labels are not
    // written and no stage is searched, so the go button has no target.
    if (!info->gameObject()->activeSelf()) {
        Show(m_NotImplementedGroup, true);
        return;
    }
    SetText(m_ItemName, info->DisplayName());
    // With 3 owned and 10 needed the label reads "3/10".
    SetText(m_ItemCount, std::to_string(inv->getItemQtyX(m_SelectedItemInfoId)) + "/" + std::to_string(m_RequireAmount));

    // Suppose normal stage A, normal stage B and challenge C drop the item, in table order. If A
    // and C are playable, the target is A; if only C is, it is C; if none is, the fallback A is
    // taken.
    StageInfo* fallback = nullptr;
    StageInfo* latestNormal = nullptr;
    StageInfo* latestChallenge = nullptr;
    engine::GameObject* parent = m_DropStageParent.Get();
    UIStageBtn* templ = m_BtnTemplate.Get();
    if (inv->stageInfoRes) {
        for (const engine::Ref<StageInfo>& entry : inv->stageInfoRes->stageInfoArray) {
            StageInfo* stage = entry.Get();
            if (!stage || !(stage->stageType == StageType::Normal || IsChallenge(stage))) continue;
            bool drops = false;
            for (const std::shared_ptr<RewardItemRec>& reward : stage->rewardRandomItems)
                if (reward && reward->itemInfo.Get() == info) {
                    drops = true;
                    break;
                }
            if (!drops) continue;
            // A missing template or parent costs only the buttons; the search for the go target
            // goes on.
            if (templ && parent) {
                // Under the parent the copy keeps the template's local values, not its world position.
                if (UIStageBtn* button = engine::Instantiate(templ, parent->transform())) {
                    button->m_IsMiniMode = true;
                    button->stageInfo(stage);  // draws it once, in mini mode
                    // RefreshDisplay does not switch the button's own object on, so a copy of an
                    // inactive template has to be activated here.
                    button->gameObject()->SetActive(true);
                }
            }
            if (!fallback) fallback = stage;
            // Each playable stage overwrites the one before it, which is how the last in table
            // order wins.
            if (inv->isStageRequirementPass(stage) >= 1) (IsChallenge(stage) ? latestChallenge : latestNormal) = stage;
        }
    }
    StageInfo* target = latestNormal ? latestNormal : latestChallenge ? latestChallenge : fallback;
    // The target is stored before the lucky-draw check, so it is set even when the stage group
    // stays hidden.
    m_TargetStage = engine::Ref<StageInfo>(target);

    if (OfferedByLuckyDraw(info)) {
        Show(m_LuckyDrawGroup, true);
        return;
    }
    if (target) Show(m_StageGroup, true);
}

void UIInvItemSearchPanel::OnGoStagePressed() {
    StageInfo* stage = m_TargetStage.Get();
    if (!stage) return;
    // For a challenge only the menu button is pressed; the stage itself is not passed on.
    if (IsChallenge(stage)) {
        if (engine::Button* boss = m_BossChallengeBtn.Get()) boss->onClick().Invoke();
        return;
    }
    // The menu button's handlers run first, and ShowStage then picks the stage on the panel.
    if (engine::Button* open = m_StageInfoBtn.Get()) open->onClick().Invoke();
    if (UIStagePanel* panel = m_StagePanel.Get()) panel->ShowStage(stage);
}
