#pragma once
// UIShopBuyItemSlot — one item offer of the shop's item page: its icon,
// name, quantity, price, a bought mark and the buy button.
//
// At creation the slot copies its icon template under m_ItemPos (at its
// position and rotation, local scale 1, pivot (0, 0.5)); before its first
// frame the bought mark reads text Extra 1. DataChanged shows the offer: the
// icon without its own name, the granted thing's name, "x<Qty>", the prices
// as on the character slot, the buy button while the offer was never bought
// and the bought mark once it was (also for a consumable offer).
//
// The buy button runs ShopAgent's check; a refusal charges nothing. An
// accepted purchase charges, records and grants the offer (reason
// "ShopBuyItem"); either way the slot refreshes and its callback gets the
// status with the offer (Ok) or none.

#include <memory>
#include <optional>

#include "engine/core/events/Event.h"
#include "engine/core/object/Component.h"
#include "engine/core/object/Ref.h"
#include "engine/core/object/Transform.h"
#include "engine/core/reflect/Reflection.h"
#include "engine/ui/UIText.h"
#include "profile/shop/ShopAgent.h"

class ResourceData;
class UIInvItemSlot;

class UIShopBuyItemSlot : public engine::Component {
    BD_REFLECT_OBJECT(UIShopBuyItemSlot)
public:
    engine::Event<UIShopBuyItemSlot*, ItemmallStatus, const std::shared_ptr<ResourceData>&> m_BuyItemmallCallBack;  // after each purchase attempt
    std::optional<ShopAgent> m_ShopAgent;                 // the offer; none until given
    engine::Ref<UIInvItemSlot> m_ItemTemplate;            // the icon template
    engine::Ref<engine::Transform> m_ItemPos;             // where the icon goes
    engine::Ref<engine::UIText> m_ItemName;               // the granted thing's name
    engine::Ref<engine::GameObject> m_GoldcoinImg;        // goldcoin price icon
    engine::Ref<engine::UIText> m_GoldcoinText;           // goldcoin price text
    engine::Ref<engine::GameObject> m_CashImg;            // cash price icon
    engine::Ref<engine::UIText> m_CashText;               // cash price text
    engine::Ref<engine::UIText> m_Qty;                    // "x<Qty>"
    engine::Ref<engine::UIText> m_Purchased;              // the bought mark
    engine::Ref<engine::GameObject> m_Buy;                // the buy button
    engine::Ref<UIInvItemSlot> m_Item;                    // the icon made from the template

    void DataChanged();
    void OnBuyButtonClicked();
    void BuyItemmallCallBack(ItemmallStatus status, const std::shared_ptr<ResourceData>& resource);

    void OnCreated() override;
    void OnStarted() override;
};
