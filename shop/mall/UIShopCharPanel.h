#pragma once
// UIShopCharPanel — the shop's character page: one slot per catalogue
// product that sells a character for in-game currency ("exchange" rows
// granting "char" with a definition id above 0), built once before the
// page's first frame in table order, then sorted by SortOrder, ties by Id,
// with the slots' sibling order following. Hidden products (HideFlag) are
// built and sorted like the rest; their slot hides itself. A purchase
// refreshes only its slot, and its status goes to the popup hub.

#include <vector>

#include "engine/core/object/Component.h"
#include "engine/core/object/Ref.h"
#include "engine/core/reflect/Reflection.h"
#include "engine/ui/ScrollRect.h"
#include "shop/mall/UIShopBuySlot.h"

class UIShopCharPanel : public engine::Component {
    BD_REFLECT_OBJECT(UIShopCharPanel)
public:
    engine::Ref<engine::ScrollRect> m_ShopCharSlotGrid;   // the list; its content holds the slots
    engine::Ref<UIShopBuySlot> m_ShopBuySlotTemplate;     // the slot template
    std::vector<engine::Ref<UIShopBuySlot>> ShopBuyList;  // the slots, display order

    void InitShopBuyList();
    void Sort();
    void BuyItemmallCallBack(UIShopBuySlot* slot, ItemmallStatus status, const BuyItemmallResultInfo* result);

    void OnStarted() override;
};
