/*
 * Shows one character product and passes its purchase to OfflineManager. DataChanged looks the
 * product up through the agent at each call, fills the card and the prices, and may hide the slot,
 * so the owner has to set m_ItemmallAgent before calling it. The purchase answer comes back
 * through a lambda holding an engine::Ref, and is dropped if the slot no longer resolves.
 */
#include "shop/mall/UIShopBuySlot.h"

#include "profile/defs/CharInfo.h"
#include "profile/offline/ItemmallData.h"
#include "profile/records/CharAttrib.h"
#include "profile/rewards/OfflineManager.h"
#include "progression/cards/UICardPanel.h"
#include "shop/mall/ShopSlotParts.h"

BD_REGISTER_TYPE(UIShopBuySlot)

void UIShopBuySlot::Reflect(engine::TypeBuilder<UIShopBuySlot>& type) {
    type.Base<engine::Component>()
        .Field("m_CardPanelTemplate", &UIShopBuySlot::m_CardPanelTemplate)
        .Field("m_CardPanelPos", &UIShopBuySlot::m_CardPanelPos)
        .Field("m_GoldcoinImg", &UIShopBuySlot::m_GoldcoinImg)
        .Field("m_GoldcoinText", &UIShopBuySlot::m_GoldcoinText)
        .Field("m_CashImg", &UIShopBuySlot::m_CashImg)
        .Field("m_CashText", &UIShopBuySlot::m_CashText)
        .Method("OnBuyButtonClicked", &UIShopBuySlot::OnBuyButtonClicked);
}

void UIShopBuySlot::OnCreated() {
    m_CardPanel = CopyShopSlotPicture(m_CardPanelTemplate.Get(), m_CardPanelPos.Get(), engine::Vector2(0.5f, 0.5f));
}

void UIShopBuySlot::DataChanged() {
    if (!m_ItemmallAgent) return;
    const auto data = m_ItemmallAgent->itemmallData();
    if (!data) return;
    // A product without a character definition leaves the card as it was, but the prices and the
    // hiding below still apply.
    if (CharInfo* info = m_ItemmallAgent->GetCharInfo()) {
        if (const std::shared_ptr<CharAttrib> shown = CharAttrib::createCharAttrib(info, info->initQuality)) {
            // The copy starts from the definition's initial quality and then takes the product's
            // values: with initQuality 1 and Quality 3, the card is given 3.
            shown->charQuality = data->Quality;
            shown->charRare = data->Rare;
            shown->level = data->Level;
            if (UICardPanel* card = m_CardPanel.Get()) card->SetCardDetail(shown.get(), false);
        }
    }
    ShowShopSlotPrice(data->CostCash, data->CostGoldcoin, m_CashImg.Get(), m_CashText.Get(), m_GoldcoinImg.Get(),
                      m_GoldcoinText.Get());
    // This method can hide the slot but does not show it again, so an owner that activates the
    // slot has to do so before calling DataChanged.
    if (data->HideFlag > 0) gameObject()->SetActive(false);
}

void UIShopBuySlot::OnBuyButtonClicked() {
    if (!m_ItemmallAgent) return;
    engine::Ref<UIShopBuySlot> self(this);
    OfflineManager::Instance()->BuyItemmall(*m_ItemmallAgent, [self](ItemmallStatus status, const BuyItemmallResultInfo* result) {
        if (UIShopBuySlot* slot = self.Get()) slot->BuyItemmallCallBack(status, result);
    });
}

void UIShopBuySlot::BuyItemmallCallBack(ItemmallStatus status, const BuyItemmallResultInfo* result) {
    // The refresh comes first, so listeners see the updated slot. The result is handed on as
    // received and can be null.
    DataChanged();
    m_BuyItemmallCallBack.Invoke(this, status, result);
}
