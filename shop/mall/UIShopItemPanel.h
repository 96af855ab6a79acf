#pragma once
// UIShopItemPanel — the shop's item page: the server's item offers
// ("exchange" offers granting "item" with a definition id above 0, in the
// server's order), asked for anew at each enabling.
//
// Enabling: the status text reads Extra 0; without network the page shows
// text Popup 47 and asks nothing. Otherwise it subscribes to the registered
// connection manager's OnShopDataLoaded, shows Extra 22 and calls loadShop;
// disabling unsubscribes from that manager. Until the reply the page keeps
// the slots of the previous reply; a failed reply shows Extra 23 and leaves
// them. A reply with as many offers as there are slots reuses the slots in
// place (each gets its new offer and refreshes); another count rebuilds.

#include <memory>
#include <vector>

#include "engine/core/object/Component.h"
#include "engine/core/object/Ref.h"
#include "engine/core/reflect/Reflection.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UIText.h"
#include "shop/mall/UIShopBuyItemSlot.h"

class ConnectionManager;

class UIShopItemPanel : public engine::Component {
    BD_REFLECT_OBJECT(UIShopItemPanel)
public:
    engine::Ref<engine::ScrollRect> m_ShopCharSlotGrid;       // the list; its content holds the slots
    engine::Ref<UIShopBuyItemSlot> m_ShopBuyItemSlotTemplate; // the slot template
    engine::Ref<engine::UIText> m_Tips;                       // status text
    bool m_Loaded = false;                                    // slots were built once
    engine::Ref<ConnectionManager> m_CMInstance;              // the manager subscribed to
    std::vector<engine::Ref<UIShopBuyItemSlot>> ShopBuyList;  // the slots, server order

    void OnShopDataLoaded(bool ok);
    void InitShopBuyList();
    void BuyItemmallCallBack(UIShopBuyItemSlot* slot, ItemmallStatus status, const std::shared_ptr<ResourceData>& resource);

    void OnEnabled() override;
    void OnDisabled() override;

private:
    void SetTips(int32_t extraIndex);
};
