/*
 * Shows one reward tier and lets the player claim it. SetupSlot stores the tier and builds its
 * icons; RefreshState then derives texts, button and mark from the popup's total and claimed
 * state, so the slot keeps no claimed flag of its own. A successful press grants, records and
 * refreshes, in that order.
 */
#include "shop/popups/UIRmbRewardSlot.h"

#include <algorithm>

#include "foundation/text/CompositeFormat.h"
#include "foundation/text/TextResLang.h"
#include "profile/Inventory.h"
#include "profile/records/ResourceData.h"
#include "profile/rewards/OfflineManager.h"
#include "profile/services/PopupHostSeam.h"
#include "shop/popups/PopupRmbRewardEventPanel.h"
#include "ui/widgets/UIInvItemSlot.h"

BD_REGISTER_TYPE(UIRmbRewardSlot)

void UIRmbRewardSlot::Reflect(engine::TypeBuilder<UIRmbRewardSlot>& type) {
    type.Base<engine::Component>()
        .Field("m_ReqRmbText", &UIRmbRewardSlot::m_ReqRmbText)
        .Field("m_CurRmbText", &UIRmbRewardSlot::m_CurRmbText)
        .Field("m_RewardItemParent", &UIRmbRewardSlot::m_RewardItemParent)
        .Field("m_RewardItemTemplate", &UIRmbRewardSlot::m_RewardItemTemplate)
        .Field("m_GetRewardBtn", &UIRmbRewardSlot::m_GetRewardBtn)
        .Field("m_ButtonText", &UIRmbRewardSlot::m_ButtonText)
        .Field("m_GetRewardHints", &UIRmbRewardSlot::m_GetRewardHints)
        .Method("OnGetRewardPressed", &UIRmbRewardSlot::OnGetRewardPressed);
}

void UIRmbRewardSlot::SetupSlot(int32_t req, std::vector<std::shared_ptr<ResourceData>> rewards) {
    m_ReqRmb = req;
    m_RewardList = std::move(rewards);
    // The result has one icon per reward, or none when the parent or the template is missing, so
    // its size bounds the loop below.
    const std::vector<UIInvItemSlot*> icons =
        rmb_reward::ReplaceChildren(m_RewardItemParent.Get(), m_RewardItemTemplate.Get(), m_RewardList.size());
    for (size_t i = 0; i < icons.size(); ++i) icons[i]->SetItemInfo(m_RewardList[i], true);
    RefreshState();
}

void UIRmbRewardSlot::RefreshState() {
    const int32_t total = PopupRmbRewardEventPanel::TotalUnits();
    if (engine::UIText* req = m_ReqRmbText.Get())
        req->SetText(CompositeFormat::Format(TextResLang::get(TextResGroupEnum::Extra, 77), m_ReqRmb));
    // With a requirement of 100, a total of 250 is passed as 100 and a total of 40 as 40.
    if (engine::UIText* cur = m_CurRmbText.Get())
        cur->SetText(CompositeFormat::Format(TextResLang::get(TextResGroupEnum::Extra, 78), std::min(total, m_ReqRmb), m_ReqRmb));
    const bool claimed = PopupRmbRewardEventPanel::IsClaimed(m_ReqRmb);
    if (engine::Button* button = m_GetRewardBtn.Get()) button->SetInteractable(!claimed);
    if (engine::UIText* caption = m_ButtonText.Get()) caption->SetText(TextResLang::get(TextResGroupEnum::Extra, claimed ? 80 : 79));
    if (engine::GameObject* hint = m_GetRewardHints.Get()) hint->SetActive(!claimed && total >= m_ReqRmb);
}

void UIRmbRewardSlot::OnGetRewardPressed() {
    Inventory* inv = Inventory::mainInstance();
    if (!inv || m_RewardList.empty() || PopupRmbRewardEventPanel::IsClaimed(m_ReqRmb)) return;
    PopupHostSeam* hub = PopupHostSeam::Host();
    // Too low a total ends the press before anything is granted or recorded; without a popup host
    // it ends silently.
    if (PopupRmbRewardEventPanel::TotalUnits() < m_ReqRmb) {
        if (hub) hub->Confirm(TextResLang::get(TextResGroupEnum::Popup, 30));
        return;
    }
    OfflineManager::Instance()->AddResourceData(&m_RewardList, engine::Text(std::string("RMB_REWARD")));
    // The tier is recorded by its requirement, so two tiers with the same requirement would count
    // as one.
    inv->rmbRewardGainArray.push_back(m_ReqRmb);
    inv->IsDirty(true);
    // Has to follow the recording, or the button would still offer the claim.
    RefreshState();
    if (hub) hub->ConfirmGotResources(m_RewardList);
}

void UIRmbRewardSlot::OnEnabled() {
    // An empty list means SetupSlot has not supplied rewards yet, so there is no tier to show.
    if (!m_RewardList.empty()) RefreshState();
}
