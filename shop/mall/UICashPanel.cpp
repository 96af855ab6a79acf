/*
 * Sells the cash packs in two steps joined by callbacks: the popup hub confirms, then
 * OfflineManager answers the purchase. Each callback holds an engine::Ref to the page and does
 * nothing when that no longer resolves. The agent made for the chosen index travels by value
 * through both steps, so what was confirmed is what gets bought. The agents in m_ItemmallAgentList
 * serve the marker instead.
 */
#include "shop/mall/UICashPanel.h"

#include <memory>
#include <string>

#include "engine/core/object/GameObject.h"
#include "profile/rewards/OfflineManager.h"
#include "ui/base/UIMainMenuTopBarBase.h"
#include "ui/popups/PopupPanel.h"

BD_REGISTER_TYPE(UICashPanel)

void UICashPanel::Reflect(engine::TypeBuilder<UICashPanel>& type) {
    type.Base<engine::Component>()
        .Field("m_BigSlotFirstBuyImage", &UICashPanel::m_BigSlotFirstBuyImage)
        .Method("BuyItemmall", &UICashPanel::BuyItemmall);
}

namespace {
// Numbers count from 1 while indexes count from 0, so index 4 passes 5 and gives "cash5".
engine::Text PackIdentifier(int32_t number) { return engine::Text("cash" + std::to_string(number)); }
}  // namespace

void UICashPanel::OnStarted() {
    // The optionals are empty until this loop fills them, so it has to come before UpdateDisplay,
    // which reads the last one.
    for (int32_t i = 0; i < PACK_COUNT; ++i) m_ItemmallAgentList[i].emplace(PackIdentifier(i + 1), engine::Text(std::string()));
    UpdateDisplay();
}

void UICashPanel::UpdateDisplay() {
    std::optional<ItemmallAgent>& fifth = m_ItemmallAgentList[PACK_COUNT - 1];
    // An agent that is not made yet hides the marker, the same as a pack already bought.
    if (engine::GameObject* mark = m_BigSlotFirstBuyImage.Get()) mark->SetActive(fifth && fifth->PurchasedCount() == 0);
}

void UICashPanel::BuyItemmall(int32_t index) {
    if (index < 0 || index >= PACK_COUNT) return;
    PopupPanel* hub = PopupPanel::Instance();
    if (!hub) return;
    ItemmallAgent agent(PackIdentifier(index + 1), engine::Text(std::string()));
    engine::Ref<UICashPanel> self(this);
    hub->ConfirmBuyResources(agent.ConvertToResourceDataList(), PopupPanel::Action([self, agent]() {
                                 if (UICashPanel* page = self.Get()) page->BuyConfirmed(agent);
                             }));
}

void UICashPanel::BuyConfirmed(ItemmallAgent agent) {
    if (UIMainMenuTopBarBase* bar = UIMainMenuTopBarBase::Instance()) bar->PauseUIUpdate(TOP_BAR_PAUSE);
    engine::Ref<UICashPanel> self(this);
    OfflineManager::Instance()->BuyItemmall(agent, [self](ItemmallStatus status, const BuyItemmallResultInfo* result) {
        UICashPanel* page = self.Get();
        if (!page) return;
        UIMainMenuTopBarBase* bar = UIMainMenuTopBarBase::Instance();
        if (status == ItemmallStatus::Ok) {
            page->UpdateDisplay();
            if (bar) bar->ResumeUIUpdate(TOP_BAR_RESUME);
            // The list is built now and moved into the routine, which resumes a frame later and so
            // cannot rely on the result pointer. A null result gives an empty list.
            page->StartRoutine(page->ShowResultNextFrame(result ? result->ConvertToResourceDataList() : PopupPanel::ResourceList{}));
            return;
        }
        if (PopupPanel* hub = PopupPanel::Instance()) hub->ConfirmItemmallStatus(status, PopupPanel::ResourceList{});
        if (bar) bar->ForceUIUpdate();
    });
}

engine::Routine UICashPanel::ShowResultNextFrame(std::vector<std::shared_ptr<ResourceData>> granted) {
    co_yield nullptr;
    if (PopupPanel* hub = PopupPanel::Instance()) hub->ConfirmItemmallStatus(ItemmallStatus::Ok, std::move(granted));
}
