/*
 * Fills the item page from the connection manager's offer list, loaded again at each enabling.
 * OnEnabled subscribes and starts the load, OnShopDataLoaded receives the outcome, and
 * InitShopBuyList filters the offers and then updates or rebuilds the slots. m_CMInstance links
 * these steps: it is set on subscribing, read when the reply arrives and cleared on disabling.
 * Purchases run inside the slots, and their outcome comes back here for the popups.
 */
#include "shop/mall/UIShopItemPanel.h"

#include <string>

#include "engine/content/Instantiate.h"
#include "engine/core/app/Application.h"
#include "foundation/text/TextResLang.h"
#include "profile/services/ConnectionManager.h"
#include "profile/services/sections/ShopData.h"
#include "ui/popups/PopupPanel.h"

BD_REGISTER_TYPE(UIShopItemPanel)

void UIShopItemPanel::Reflect(engine::TypeBuilder<UIShopItemPanel>& type) {
    type.Base<engine::Component>()
        .Field("m_ShopCharSlotGrid", &UIShopItemPanel::m_ShopCharSlotGrid)
        .Field("m_ShopBuyItemSlotTemplate", &UIShopItemPanel::m_ShopBuyItemSlotTemplate)
        .Field("m_Tips", &UIShopItemPanel::m_Tips);
}

namespace {
using LoadedHandler = engine::Delegate<void(bool)>;
}

void UIShopItemPanel::SetTips(int32_t extraIndex) {
    if (engine::UIText* tips = m_Tips.Get()) tips->SetText(TextResLang::get(TextResGroupEnum::Extra, extraIndex));
}

void UIShopItemPanel::OnEnabled() {
    // Set before the early returns below, so a message left from the last enabling does not remain
    // when no load starts.
    SetTips(0);
    if (engine::Application::internetReachability() == engine::NetworkReachability::NotReachable) {
        if (PopupPanel* hub = PopupPanel::Instance()) hub->Confirm(TextResLang::get(TextResGroupEnum::Popup, 47));
        return;
    }
    ConnectionManager* connection = ConnectionManager::Registered();
    if (!connection) return;
    // Keeping the manager subscribed to lets OnDisabled unsubscribe from that same one, even if
    // another has been registered since.
    m_CMInstance = engine::Ref<ConnectionManager>(connection);
    // Subscribing and setting the tip both come before loadShop, so a reply raised during that
    // call would still be received and its own tip would not be overwritten.
    connection->OnShopDataLoaded.Add(LoadedHandler(this, &UIShopItemPanel::OnShopDataLoaded));
    SetTips(22);
    connection->loadShop();
}

void UIShopItemPanel::OnDisabled() {
    // The delegate is built anew from the same object and method, and both must match those added
    // in OnEnabled. If that method returned early, the reference is empty and nothing is removed.
    if (ConnectionManager* connection = m_CMInstance.Get())
        connection->OnShopDataLoaded.Remove(LoadedHandler(this, &UIShopItemPanel::OnShopDataLoaded));
    m_CMInstance = engine::Ref<ConnectionManager>();
}

void UIShopItemPanel::OnShopDataLoaded(bool ok) {
    if (!ok) {
        SetTips(23);
        return;
    }
    SetTips(0);
    InitShopBuyList();
}

void UIShopItemPanel::InitShopBuyList() {
    ConnectionManager* connection = m_CMInstance.Get();
    // A missing or empty list leaves the current slots untouched, as does a list in which no offer
    // passes the filter below.
    if (!connection || !connection->ShopDataList || connection->ShopDataList->empty()) return;
    std::vector<std::shared_ptr<ShopData>> offers;
    for (const auto& offer : *connection->ShopDataList)
        if (offer && offer->Type == std::string("exchange") && offer->IsType("item") && offer->ItemOrCharInfoId > 0)
            offers.push_back(offer);
    if (offers.empty()) return;
    // Slots are matched by position, not by product: with 6 slots and 6 offers, slot 0 takes offer
    // 0 whatever it held before. With 5 offers, the 6 slots are destroyed and 5 are built.
    if (m_Loaded && ShopBuyList.size() == offers.size()) {
        for (size_t i = 0; i < offers.size(); ++i)
            if (UIShopBuyItemSlot* slot = ShopBuyList[i].Get()) {
                // Every slot got its agent before entering ShopBuyList, so the optional is read
                // without a test.
                slot->m_ShopAgent->shopData(offers[i]);
                slot->DataChanged();
            }
        return;
    }
    if (m_Loaded) {
        for (const engine::Ref<UIShopBuyItemSlot>& ref : ShopBuyList)
            if (UIShopBuyItemSlot* slot = ref.Get()) engine::Object::Destroy(slot->gameObject());
        ShopBuyList.clear();
    }
    UIShopBuyItemSlot* templ = m_ShopBuyItemSlotTemplate.Get();
    engine::ScrollRect* grid = m_ShopCharSlotGrid.Get();
    engine::Transform* content = grid && grid->content() ? static_cast<engine::Transform*>(grid->content()) : nullptr;
    // Set even when the template or content is missing. The list is then empty while offers is
    // not, so the next usable reply fails the size test and tries to build again.
    m_Loaded = true;
    ShopBuyList.clear();
    if (!templ || !content) return;
    for (const auto& offer : offers) {
        UIShopBuyItemSlot* slot = engine::Instantiate(templ, content);
        // The agent has to be in place before DataChanged, which does nothing without one.
        slot->m_ShopAgent.emplace(offer);
        slot->m_BuyItemmallCallBack.Add(
            engine::Delegate<void(UIShopBuyItemSlot*, ItemmallStatus, const std::shared_ptr<ResourceData>&)>(
                this, &UIShopItemPanel::BuyItemmallCallBack));
        slot->transform()->SetLocalScale(templ->transform()->localScale());
        slot->gameObject()->SetActive(true);
        slot->DataChanged();
        ShopBuyList.emplace_back(slot);
    }
}

void UIShopItemPanel::BuyItemmallCallBack(UIShopBuyItemSlot*, ItemmallStatus status,
                                          const std::shared_ptr<ResourceData>& resource) {
    PopupPanel* hub = PopupPanel::Instance();
    if (!hub) return;
    // A successful purchase makes two hub calls, the granted resource first and then the status
    // with an empty list; a refusal makes the second call alone.
    if (status == ItemmallStatus::Ok) hub->ConfirmGotResources(PopupPanel::ResourceList{resource});
    hub->ConfirmItemmallStatus(status, PopupPanel::ResourceList{});
}
