/*
 * Offers cash packs for goldcoin and passes a purchase on to the offline manager. Display stores
 * the record, picks the page from its type and lets UpdateDisplay choose the packs by the player's
 * goldcoin. BuyCash works independently of the record, and its result goes to the popup host, not
 * back to this panel.
 */
#include "shop/popups/PopupBuyPanel.h"

#include "profile/Inventory.h"
#include "profile/rewards/OfflineManager.h"
#include "profile/services/PopupHostSeam.h"
#include "profile/services/TrakPluginHelper.h"
#include "profile/shop/ItemmallAgent.h"

BD_REGISTER_TYPE(PopupBuyPanel::BuyPopupInfoType)
BD_REGISTER_TYPE(PopupBuyPanel)

void Reflect(engine::EnumBuilder<PopupBuyPanel::BuyPopupInfoType>& e) { e.Value("Cash", PopupBuyPanel::BuyPopupInfoType::Cash); }

void PopupBuyPanel::Reflect(engine::TypeBuilder<PopupBuyPanel>& type) {
    type.Base<PopupBase>()
        .Field("m_PopupFadePanel", &PopupBuyPanel::m_PopupFadePanel)
        .Field("m_CashPanel", &PopupBuyPanel::m_CashPanel)
        .Field("m_Cash1", &PopupBuyPanel::m_Cash1)
        .Field("m_Cash2", &PopupBuyPanel::m_Cash2)
        .Field("m_Cash2Yellow", &PopupBuyPanel::m_Cash2Yellow)
        .Field("m_Cash4", &PopupBuyPanel::m_Cash4)
        .Method("BuyCash", &PopupBuyPanel::BuyCash);
}

namespace {
void Show(const engine::Ref<engine::GameObject>& go, bool shown) {
    if (engine::GameObject* o = go.Get()) o->SetActive(shown);
}
}  // namespace

bool PopupBuyPanel::CanDisplay(const PopupInfoPtr& info) { return PopupInfoAs<BuyPopupInfo>(info) != nullptr; }

void PopupBuyPanel::Display(const PopupInfoPtr& info) {
    if (!CanDisplay(info)) return;
    if (UIPopupFadePanel* fade = m_PopupFadePanel.Get()) fade->FadeInPanel(UIPopupFadePanel::DEFAULT_FADE_SPEED);
    m_Info = PopupInfoAs<BuyPopupInfo>(info);
    ChangeDisplayType(m_Info->m_Type);
    gameObject()->SetActive(true);
    if (!m_Info->m_Place.empty()) TrakPluginHelper::customEventFlow("PopupBuyDisplay", m_Info->m_Place, "", engine::Text(std::string()));
    UpdateDisplay();
}

void PopupBuyPanel::ChangeDisplayType(BuyPopupInfoType type) { Show(m_CashPanel, type == BuyPopupInfoType::Cash); }

// The four objects switch in opposite pairs, so one pair is on at a time: 299 goldcoin shows
// m_Cash1 and m_Cash2Yellow, 300 shows m_Cash2 and m_Cash4. A missing inventory counts as few.
void PopupBuyPanel::UpdateDisplay() {
    const Inventory* inv = Inventory::mainInstance();
    const bool few = !inv || inv->goldcoin < FEW_GOLDCOIN;
    Show(m_Cash1, few);
    Show(m_Cash2Yellow, few);
    Show(m_Cash2, !few);
    Show(m_Cash4, !few);
}

// The number becomes part of the item name, so 4 asks for "cash4"; it is not checked here.
void PopupBuyPanel::BuyCash(int32_t packNumber) {
    ItemmallAgent agent(engine::Text("cash" + std::to_string(packNumber)), engine::Text(std::string()));
    // Captures nothing and looks up the host only when the status arrives, so the answer does not
    // depend on this popup still existing.
    OfflineManager::Instance()->BuyItemmall(agent, [](ItemmallStatus status, const BuyItemmallResultInfo*) {
        if (PopupHostSeam* hub = PopupHostSeam::Host()) hub->ConfirmItemmallStatus(status, PopupHostSeam::ResourceList{});
    });
}
