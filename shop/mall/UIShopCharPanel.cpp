/*
 * Builds the character page from the catalogue table and keeps its slots in order. Each accepted
 * row gets a slot with an agent for the row's Id and a subscription to its purchase callback; the
 * slot then draws itself. Sorting runs once after the loop and orders both ShopBuyList and the
 * objects under the grid's content. Purchase answers arrive after the slot has refreshed, so the
 * page just reports them.
 */
#include "shop/mall/UIShopCharPanel.h"

#include <algorithm>
#include <memory>

#include "engine/content/Instantiate.h"
#include "profile/offline/ItemmallData.h"
#include "profile/offline/OfflineResourceLoader.h"
#include "ui/popups/PopupPanel.h"

BD_REGISTER_TYPE(UIShopCharPanel)

void UIShopCharPanel::Reflect(engine::TypeBuilder<UIShopCharPanel>& type) {
    type.Base<engine::Component>()
        .Field("m_ShopCharSlotGrid", &UIShopCharPanel::m_ShopCharSlotGrid)
        .Field("m_ShopBuySlotTemplate", &UIShopCharPanel::m_ShopBuySlotTemplate);
}

void UIShopCharPanel::OnStarted() { InitShopBuyList(); }

void UIShopCharPanel::InitShopBuyList() {
    const auto rows = OfflineResourceLoader::GetItemmallDataList();
    UIShopBuySlot* templ = m_ShopBuySlotTemplate.Get();
    engine::ScrollRect* grid = m_ShopCharSlotGrid.Get();
    engine::Transform* content = grid && grid->content() ? static_cast<engine::Transform*>(grid->content()) : nullptr;
    // If the table, the template or the grid's content is missing, the page stays without slots.
    if (!rows || !templ || !content) return;
    for (const auto& row : *rows) {
        if (!row || row->Type != std::string("exchange") || !row->IsType("char") || row->ItemOrCharInfoId <= 0) continue;
        UIShopBuySlot* slot = engine::Instantiate(templ, content);
        // DataChanged returns at once without an agent, so the agent comes first. Activation also
        // comes before it; the other way round would show a hidden product again.
        slot->m_ItemmallAgent.emplace(row->Id);
        slot->m_BuyItemmallCallBack.Add(
            engine::Delegate<void(UIShopBuySlot*, ItemmallStatus, const BuyItemmallResultInfo*)>(
                this, &UIShopCharPanel::BuyItemmallCallBack));
        slot->transform()->SetLocalScale(templ->transform()->localScale());
        slot->gameObject()->SetActive(true);
        slot->DataChanged();
        ShopBuyList.emplace_back(slot);
    }
    Sort();
}

void UIShopCharPanel::Sort() {
    if (ShopBuyList.size() < 2) return;
    // Pairs compare by SortOrder and then by Id: (10, 7), (10, 3), (5, 9) become (5, 9), (10, 3),
    // (10, 7). Missing product data counts as SortOrder 0, and a missing slot as (0, 0).
    const auto key = [](const engine::Ref<UIShopBuySlot>& ref) {
        UIShopBuySlot* slot = ref.Get();
        const auto data = slot && slot->m_ItemmallAgent ? slot->m_ItemmallAgent->itemmallData() : nullptr;
        return std::make_pair(data ? data->SortOrder : 0, slot && slot->m_ItemmallAgent ? slot->m_ItemmallAgent->Id() : 0);
    };
    std::stable_sort(ShopBuyList.begin(), ShopBuyList.end(),
                     [&key](const auto& a, const auto& b) { return key(a) < key(b); });
    // The list order alone does not move the objects, so each slot's sibling index is set to its
    // place in the list.
    for (size_t i = 0; i < ShopBuyList.size(); ++i)
        if (UIShopBuySlot* slot = ShopBuyList[i].Get()) slot->transform()->SetSiblingIndex(int(i));
}

// A null result is reported with an empty resource list.
void UIShopCharPanel::BuyItemmallCallBack(UIShopBuySlot*, ItemmallStatus status, const BuyItemmallResultInfo* result) {
    if (PopupPanel* hub = PopupPanel::Instance())
        hub->ConfirmItemmallStatus(status, result ? result->ConvertToResourceDataList() : PopupPanel::ResourceList{});
}
