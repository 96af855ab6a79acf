#pragma once
// UIShopBuySlot — one character product of the shop's character page: the
// character's card, the price icons and amount, and the buy button.
//
// At creation the slot copies its card template under m_CardPanelPos (at its
// position and rotation, local scale 1, pivot at the centre). DataChanged
// shows the product: a product granting a character puts a display copy of
// it (the product's quality, rarity and level) on the card; each price icon
// and text shows while that price is above 0, and the amount is written into
// the goldcoin text when there is a goldcoin price, else into the cash text;
// a product whose HideFlag is above 0 deactivates the slot's object.
//
// The buy button buys through OfflineManager::BuyItemmall; the answer
// refreshes the slot and then goes to m_BuyItemmallCallBack.

#include <optional>

#include "engine/core/events/Event.h"
#include "engine/core/object/Component.h"
#include "engine/core/object/Ref.h"
#include "engine/core/object/Transform.h"
#include "engine/core/reflect/Reflection.h"
#include "engine/ui/UIText.h"
#include "profile/shop/ItemmallAgent.h"

class UICardPanel;

class UIShopBuySlot : public engine::Component {
    BD_REFLECT_OBJECT(UIShopBuySlot)
public:
    engine::Event<UIShopBuySlot*, ItemmallStatus, const BuyItemmallResultInfo*> m_BuyItemmallCallBack;  // after each purchase attempt
    std::optional<ItemmallAgent> m_ItemmallAgent;          // the product; none until given
    engine::Ref<UICardPanel> m_CardPanelTemplate;          // the card template
    engine::Ref<engine::Transform> m_CardPanelPos;         // where the card goes
    engine::Ref<engine::GameObject> m_GoldcoinImg;         // goldcoin price icon
    engine::Ref<engine::UIText> m_GoldcoinText;            // goldcoin price text
    engine::Ref<engine::GameObject> m_CashImg;             // cash price icon
    engine::Ref<engine::UIText> m_CashText;                // cash price text
    engine::Ref<UICardPanel> m_CardPanel;                  // the card made from the template

    void DataChanged();
    void OnBuyButtonClicked();
    void BuyItemmallCallBack(ItemmallStatus status, const BuyItemmallResultInfo* result);

    void OnCreated() override;
};
