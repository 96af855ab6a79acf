/*
 * Lists the coin offers and carries out purchases on the player record. SetupPanel gives the
 * prices to the list along with two cell callbacks; a cell takes its price in SetupSlot and its
 * look in SetupPanelType. OnBuyBtnPress relies on the price, index and type left by that set-up,
 * changes both coin counts and then raises infoUpdated.
 */
#include "arena/menus/panels/UIShopPanel.h"

#include "arena/menus/MenuPanelParts.h"
#include "engine/core/app/Log.h"

#include <algorithm>
#include <limits>

BD_REGISTER_TYPE(Zestrun::UIShopPanel)
BD_REGISTER_TYPE(Zestrun::UIShopSlot)

namespace Zestrun {

void UIShopPanel::Reflect(engine::TypeBuilder<UIShopPanel>& type) {
    type.Base<UIFadePanel>()
        .Field("m_ScrollRect", &UIShopPanel::m_ScrollRect)
        .Field("m_CoinPriceArray", &UIShopPanel::m_CoinPriceArray)
        .Field("m_PanelToggle", &UIShopPanel::m_PanelToggle)
        .Method("OnCoinToggle", &UIShopPanel::OnCoinToggle);
}

void UIShopPanel::SetupPanel(PanelType type) {
    m_PanelType = type;
    LoopVerticalScrollRect* list = m_ScrollRect.Get();
    if (!list) return;
    // Both callbacks are assigned before SetupScrollRect, so they are in place when it sets up
    // cells. The type is captured by value because the lambda outlives this call.
    list->OnSetupItemStart = LoopScrollRect::SlotAction([type](UIScrollItemSlotBase* cell) {
        if (auto* slot = dynamic_cast<UIShopSlot*>(cell)) slot->SetupPanelType(type);
    });
    // Each cell is named after its offer, so that a walk can press a given one.
    list->OnSetupItemFinish = LoopScrollRect::SlotAction(
        [](UIScrollItemSlotBase* cell) { cell->gameObject()->SetName("Offer " + std::to_string(cell->Index())); });
    list->SetupScrollRect(m_CoinPriceArray, {}, false, true);
}

void UIShopPanel::CheckToggle() {
    if (!m_PanelToggle.empty())
        if (engine::Toggle* coin = m_PanelToggle.front().Get()) coin->SetIsOn(true);
}

void UIShopPanel::OnCoinToggle(bool isOn) {
    if (isOn) SetupPanel(PanelType::Coin);
}

void UIShopPanel::FadeInStart() { ShowPanelTitle(kShopTitle); }

// The offers are bound directly, so they appear even when there is no toggle to turn on.
void UIShopPanel::FadeInFinish() {
    SetupPanel(PanelType::Coin);
    CheckToggle();
}

void UIShopSlot::Reflect(engine::TypeBuilder<UIShopSlot>& type) {
    type.Base<UIScrollItemSlotBase>()
        .Field("m_CoinSpriteList", &UIShopSlot::m_CoinSpriteList)
        .Field("m_ItemIconImg", &UIShopSlot::m_ItemIconImg)
        .Field("m_CrystalIconObj", &UIShopSlot::m_CrystalIconObj)
        .Field("m_PriceText", &UIShopSlot::m_PriceText)
        .Field("m_GreenBtnSprite", &UIShopSlot::m_GreenBtnSprite)
        .Field("m_BuyBtn", &UIShopSlot::m_BuyBtn)
        .Field("m_CoinResult", &UIShopSlot::m_CoinResult)
        .Method("OnBuyBtnPress", &UIShopSlot::OnBuyBtnPress);
}

void UIShopSlot::SetupSlot(std::any slotData) {
    // Reset first, so a cell set up again with an empty or wrong record does not keep the previous
    // offer's price.
    price = 0;
    // The pointer form gives null on a mismatch instead of throwing, and the type must match
    // exactly: an int64_t is reported as an error.
    if (const auto* value = std::any_cast<int32_t>(&slotData)) price = *value;
    else if (slotData.has_value()) engine::Log::Error("UIShopSlot: the cell's record is not a price at " + gameObject()->GetName());
    // The record is moved away here, so the price has to be read before this call.
    UIScrollItemSlotBase::SetupSlot(std::move(slotData));
    if (engine::UIText* text = m_PriceText.Get()) text->SetText(std::to_string(price));
}

void UIShopSlot::SetupPanelType(UIShopPanel::PanelType type) {
    m_PanelType = type;
    if (type != UIShopPanel::PanelType::Coin) return;
    if (m_CrystalIconObj) m_CrystalIconObj->SetActive(true);
    if (engine::Image* button = m_BuyBtn.Get()) button->SetSprite(m_GreenBtnSprite.Get());
    // An offer without an entry in the list keeps the picture the image already had.
    if (engine::Image* icon = m_ItemIconImg.Get(); icon && m_Index >= 0 && size_t(m_Index) < m_CoinSpriteList.size())
        icon->SetSprite(m_CoinSpriteList[size_t(m_Index)].Get());
}

void UIShopSlot::OnBuyBtnPress() {
    if (m_PanelType != UIShopPanel::PanelType::Coin) return;
    NetPlayerInfo* player = ArenaPlayer();
    // An exact amount is enough: 50 gold coins buy an offer priced 50 and leave 0.
    if (!player || player->Goldcoin < price) return;
    player->Goldcoin -= price;
    if (m_Index >= 0 && size_t(m_Index) < m_CoinResult.size()) {
        // Coins stop at the greatest 32-bit count rather than wrapping to a debt.
        const int64_t cash = int64_t(player->Cash) + m_CoinResult[size_t(m_Index)];
        // With 2147483000 coins, an offer of 1000 sums to 2147484000 in 64 bits and is stored as
        // 2147483647.
        player->Cash = int32_t(std::clamp<int64_t>(cash, 0, std::numeric_limits<int32_t>::max()));
    }
    player->infoUpdated.Invoke();
}

}  // namespace Zestrun
