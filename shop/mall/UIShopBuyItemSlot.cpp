/*
 * Shows one item offer and carries out its purchase within the click itself. DataChanged is where
 * the offer reaches the widgets, so it has to run after m_ShopAgent is filled and again whenever
 * the offer or its purchase count changes. Refused and accepted purchases both end in
 * BuyItemmallCallBack, which refreshes first and then notifies the listeners. The icon made at
 * creation is optional: without it the other widgets still update.
 */
#include "shop/mall/UIShopBuyItemSlot.h"

#include <string>

#include "foundation/text/TextResLang.h"
#include "profile/rewards/OfflineManager.h"
#include "profile/services/sections/ShopData.h"
#include "shop/mall/ShopSlotParts.h"
#include "ui/widgets/UIInvItemSlot.h"

BD_REGISTER_TYPE(UIShopBuyItemSlot)

void UIShopBuyItemSlot::Reflect(engine::TypeBuilder<UIShopBuyItemSlot>& type) {
    type.Base<engine::Component>()
        .Field("m_ItemTemplate", &UIShopBuyItemSlot::m_ItemTemplate)
        .Field("m_ItemPos", &UIShopBuyItemSlot::m_ItemPos)
        .Field("m_ItemName", &UIShopBuyItemSlot::m_ItemName)
        .Field("m_GoldcoinImg", &UIShopBuyItemSlot::m_GoldcoinImg)
        .Field("m_GoldcoinText", &UIShopBuyItemSlot::m_GoldcoinText)
        .Field("m_CashImg", &UIShopBuyItemSlot::m_CashImg)
        .Field("m_CashText", &UIShopBuyItemSlot::m_CashText)
        .Field("m_Qty", &UIShopBuyItemSlot::m_Qty)
        .Field("m_Purchased", &UIShopBuyItemSlot::m_Purchased)
        .Field("m_Buy", &UIShopBuyItemSlot::m_Buy)
        .Method("OnBuyButtonClicked", &UIShopBuyItemSlot::OnBuyButtonClicked);
}

void UIShopBuyItemSlot::OnCreated() {
    m_Item = CopyShopSlotPicture(m_ItemTemplate.Get(), m_ItemPos.Get(), engine::Vector2(0.0f, 0.5f));
}

void UIShopBuyItemSlot::OnStarted() {
    if (engine::UIText* mark = m_Purchased.Get()) mark->SetText(TextResLang::get(TextResGroupEnum::Extra, 1));
}

void UIShopBuyItemSlot::DataChanged() {
    // Without an agent or an offer the widgets keep what they last showed.
    if (!m_ShopAgent || !m_ShopAgent->shopData()) return;
    const std::shared_ptr<ShopData>& offer = m_ShopAgent->shopData();
    if (UIInvItemSlot* icon = m_Item.Get()) {
        icon->SetItemInfo(offer, false);
        // The name is written into the slot's own m_ItemName below, so the icon's label is
        // switched off after each fill.
        if (engine::UIText* name = icon->m_ItemName.Get()) name->gameObject()->SetActive(false);
    }
    if (engine::UIText* name = m_ItemName.Get()) name->SetText(offer->GetDisplayName());
    ShowShopSlotPrice(offer->CostCash, offer->CostGoldcoin, m_CashImg.Get(), m_CashText.Get(), m_GoldcoinImg.Get(),
                      m_GoldcoinText.Get());
    // The two tests below are opposites: a count of 0 shows the button and hides the mark, and a
    // count of 1 or more does the reverse.
    const int32_t bought = m_ShopAgent->PurchasedCount();
    if (engine::GameObject* buy = m_Buy.Get()) buy->SetActive(bought < 1);
    if (engine::UIText* mark = m_Purchased.Get()) mark->gameObject()->SetActive(bought > 0);
    if (engine::UIText* qty = m_Qty.Get()) qty->SetText("x" + std::to_string(offer->Qty));
}

void UIShopBuyItemSlot::OnBuyButtonClicked() {
    if (!m_ShopAgent) return;
    const ItemmallStatus status = m_ShopAgent->CheckBuyStatus();
    if (status != ItemmallStatus::Ok) {
        BuyItemmallCallBack(status, nullptr);
        return;
    }
    // The status check above is this method's one exit for a refusal; from here on it charges,
    // records and grants without another branch.
    m_ShopAgent->DeductBuyRequire();
    m_ShopAgent->BuyOk();
    // This copy of the shared pointer keeps the offer alive through the grant and the callback,
    // even if a listener gives the agent another offer.
    const std::shared_ptr<ShopData> offer = m_ShopAgent->shopData();
    OfflineManager::Instance()->AddResourceData(offer.get(), std::string("ShopBuyItem"), true);
    BuyItemmallCallBack(ItemmallStatus::Ok, offer);
}

void UIShopBuyItemSlot::BuyItemmallCallBack(ItemmallStatus status, const std::shared_ptr<ResourceData>& resource) {
    // Refreshing first means listeners find the slot already showing the new purchase count.
    DataChanged();
    m_BuyItemmallCallBack.Invoke(this, status, resource);
}
