#pragma once
// Zestrun::UIShopPanel and Zestrun::UIShopSlot — the arena coin exchange
// ("ShopPanel"): six offers of coins (Cash) for gold coins (Goldcoin).
//
// The panel binds its list to m_CoinPriceArray (the prices in gold coins);
// cell i receives m_CoinResult[i] coins. A purchase with Goldcoin below the
// price does nothing; otherwise the price leaves Goldcoin, the coins are
// added in memory and the record's infoUpdated is raised (the record
// stores them when it ends). A cell whose index lies past m_CoinResult
// takes the gold coins and gives none; both tables hold six entries.
// The shop's tab is always the exchange.

#include <array>
#include <cstdint>
#include <vector>

#include "arena/ui/UIFadePanel.h"
#include "arena/ui/UIScrollItemSlotBase.h"
#include "engine/content/assets/Sprite.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/object/Ref.h"
#include "engine/core/reflect/Reflection.h"
#include "engine/ui/Image.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UIText.h"
#include "ui/widgets/LoopVerticalScrollRect.h"

namespace Zestrun {

class UIShopPanel : public UIFadePanel {
    BD_REFLECT_OBJECT(UIShopPanel)
public:
    enum class PanelType : int32_t { Coin = 0 };

    engine::Ref<LoopVerticalScrollRect> m_ScrollRect;     // the offers
    std::vector<int32_t> m_CoinPriceArray;                 // prices in gold coins, by offer
    std::vector<engine::Ref<engine::Toggle>> m_PanelToggle;  // tabs; the first is the exchange
    static inline PanelType m_PanelType = PanelType::Coin;

    void SetupPanel(PanelType type);
    void CheckToggle();
    void OnCoinToggle(bool isOn);
    void FadeInStart() override;
    void FadeInFinish() override;
};

class UIShopSlot : public UIScrollItemSlotBase {
    BD_REFLECT_OBJECT(UIShopSlot)
public:
    std::vector<engine::Ref<engine::Sprite>> m_CoinSpriteList;  // icon per offer
    engine::Ref<engine::Image> m_ItemIconImg;
    engine::Ref<engine::GameObject> m_CrystalIconObj;           // gold-coin mark beside the price
    engine::Ref<engine::UIText> m_PriceText;
    engine::Ref<engine::Sprite> m_GreenBtnSprite;               // the exchange's buy button
    engine::Ref<engine::Image> m_BuyBtn;
    UIShopPanel::PanelType m_PanelType = UIShopPanel::PanelType::Coin;
    int32_t price = 0;                                          // gold coins
    std::vector<int32_t> m_CoinResult;                          // coins received, by offer

    void SetupSlot(std::any slotData) override;
    void SetupPanelType(UIShopPanel::PanelType type);
    void OnBuyBtnPress();
};

}  // namespace Zestrun
