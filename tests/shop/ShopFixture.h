/*
 * Gives each test a fresh profile with no recorded purchases and no currency, plus a popup hub,
 * and supplies static builders that put shop templates together by hand. A builder switches its
 * template off before adding the component and filling its references; a test then hands the
 * template to a page that is itself still inactive, and switches the page on last. Small readers
 * turn the resulting UI state into strings and flags that a test can compare. Network reachability
 * is shared by the whole process, so it is read during setup and written back at teardown.
 */
#pragma once
// A profile over the content pack's catalogue, the grant and server-state
// managers, a popup hub (confirmation, buy popup) and a recording top bar;
// builders for the shop's pages and slots as a scene authors them.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/object/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UIText.h"
#include "profile/rewards/OfflineManager.h"
#include "profile/services/ConnectionManager.h"
#include "progression/cards/UICardPanel.h"
#include "shop/mall/UIShopBuyItemSlot.h"
#include "shop/mall/UIShopBuySlot.h"
#include "shop/popups/PopupBuyPanel.h"
#include "tests/profile/inventory/InventoryFixture.h"
#include "tests/ui/PopupFixture.h"
#include "ui/popups/PopupPanel.h"
#include "ui/widgets/UIInvItemSlot.h"

namespace shop_test {

// The popup tests' builders, reachable from this fixture.
struct Popups : popups_test::PopupFixture {
    using PopupFixture::ConfirmTemplate;
    using PopupFixture::Hub;
    using PopupFixture::Rect;
    using PopupFixture::Template;
    using PopupFixture::TopBar;
};

// A derived fixture calls this SetUp before its own steps, because those steps rely on the profile
// and on the saved reachability.
class ShopFixture : public profile_test::InventoryFixture {
protected:
    void SetUp() override {
        InventoryFixture::SetUp();
        m_Inv = MakeProfile();
        // The frame runs before the lines below, so the cleared purchases and zero balances are
        // set after anything the profile does in its first frame.
        Frame();
        m_Inv->purchasedItemmallArray.clear();
        m_Inv->cash = 0;
        m_Inv->goldcoin = 0;
        m_Grants = OfflineManager::Instance();
        m_Server = ConnectionManager::Instance();
        std::vector<PopupBase*> templates{Popups::ConfirmTemplate(), Popups::Template<PopupBuyPanel>("BuyPanel")};
        // The virtual call reaches a derived fixture's override because it is made from SetUp and
        // not from a constructor.
        for (PopupBase* extra : MoreTemplates()) templates.push_back(extra);
        m_Hub = Popups::Hub(templates);
        // Taken before the test body runs, so a test may change the reachability without restoring
        // it.
        m_Saved = engine::Application::internetReachability();
    }
    void TearDown() override {
        engine::Application::SetInternetReachability(m_Saved);
        InventoryFixture::TearDown();
    }

    // Templates a test's hub holds besides the confirmation and the buy popup.
    virtual std::vector<PopupBase*> MoreTemplates() { return {}; }

    static engine::GameObject* Rect(const std::string& name, engine::GameObject* parent = nullptr) {
        return Popups::Rect(name, parent);
    }
    static engine::UIText* Text(const std::string& name, engine::GameObject* parent) {
        return Rect(name, parent)->AddComponent<engine::UIText>();
    }
    // A scroll list with its content.
    static engine::ScrollRect* Grid(engine::GameObject* parent) {
        engine::GameObject* view = Rect("Grid", parent);
        auto* scroll = view->AddComponent<engine::ScrollRect>();
        // The cast is unchecked and relies on Rect giving each object a RectTransform as its
        // transform.
        scroll->SetContent(static_cast<engine::RectTransform*>(Rect("Content", view)->transform()));
        return scroll;
    }

    // The character slot template (inactive), with its card template.
    static UIShopBuySlot* CharSlotTemplate(engine::GameObject* parent) {
        engine::GameObject* go = Rect("CharSlot", parent);
        // The object is inactive before the component arrives, so the slot is not enabled while
        // its references are still empty. The card below follows the same order.
        go->SetActive(false);
        auto* slot = go->AddComponent<UIShopBuySlot>();
        engine::GameObject* card = Rect("Card", go);
        card->SetActive(false);
        slot->m_CardPanelTemplate = engine::Ref<UICardPanel>(card->AddComponent<UICardPanel>());
        slot->m_CardPanelPos = engine::Ref<engine::Transform>(Rect("CardPos", go)->transform());
        Prices(slot, go);
        return slot;
    }
    // A reward icon template (inactive) with its name text.
    static UIInvItemSlot* IconTemplate(engine::GameObject* parent) {
        engine::GameObject* icon = Rect("Icon", parent);
        icon->SetActive(false);
        auto* inv = icon->AddComponent<UIInvItemSlot>();
        inv->m_ItemName = engine::Ref<engine::UIText>(Text("Name", icon));
        return inv;
    }
    // The item slot template (inactive), with its icon template.
    static UIShopBuyItemSlot* ItemSlotTemplate(engine::GameObject* parent) {
        engine::GameObject* go = Rect("ItemSlot", parent);
        go->SetActive(false);
        auto* slot = go->AddComponent<UIShopBuyItemSlot>();
        slot->m_ItemTemplate = engine::Ref<UIInvItemSlot>(IconTemplate(go));
        slot->m_ItemPos = engine::Ref<engine::Transform>(Rect("ItemPos", go)->transform());
        slot->m_ItemName = engine::Ref<engine::UIText>(Text("ItemName", go));
        slot->m_Qty = engine::Ref<engine::UIText>(Text("Qty", go));
        slot->m_Purchased = engine::Ref<engine::UIText>(Text("Purchased", go));
        slot->m_Buy = engine::Ref<engine::GameObject>(Rect("Buy", go));
        Prices(slot, go);
        return slot;
    }
    // Works for a slot type that has these four members; both the character and the item slot
    // templates go through it.
    template <class Slot>
    static void Prices(Slot* slot, engine::GameObject* go) {
        slot->m_GoldcoinImg = engine::Ref<engine::GameObject>(Rect("GoldcoinImg", go));
        slot->m_GoldcoinText = engine::Ref<engine::UIText>(Text("GoldcoinText", go));
        slot->m_CashImg = engine::Ref<engine::GameObject>(Rect("CashImg", go));
        slot->m_CashText = engine::Ref<engine::UIText>(Text("CashText", go));
    }

    // A missing reference reads as "(none)" and not as an empty string, so a check for "" fails
    // when the text object was never set.
    static std::string Shown(const engine::Ref<engine::UIText>& text) { return text ? text->text() : std::string("(none)"); }
    // Reads the object's own switch only, so an inactive parent does not matter; null counts as
    // inactive.
    static bool Active(engine::GameObject* go) { return go && go->activeSelf(); }
    // The confirmation's message, or empty while it is hidden.
    std::string Confirmed() const {
        ConfirmPanel* confirm = m_Hub->GetConfirmPanel();
        return confirm && confirm->IsDisplay() ? confirm->m_Text->text() : std::string();
    }

    void CloseConfirm() {
        // Does nothing when no confirmation is shown, so it can be called between steps without
        // checking first.
        if (ConfirmPanel* confirm = m_Hub->GetConfirmPanel(); confirm && confirm->IsDisplay()) confirm->Hide();
    }
    // The entries the shown confirmation lists, as "type id qty".
    std::vector<std::string> Listed() const {
        std::vector<std::string> out;
        ConfirmPanel* confirm = m_Hub->GetConfirmPanel();
        if (!confirm || !confirm->IsDisplay()) return out;
        // Icons that are gone, switched off or without data are skipped, so the result holds only
        // what the player sees. An entry of type "item", id 4001 and quantity 5 reads "item 4001
        // 5"; a missing type reads "?".
        for (const auto& ref : confirm->m_InvItemSlotList)
            if (UIInvItemSlot* icon = ref.Get(); icon && icon->gameObject()->activeSelf() && icon->m_Data)
                out.push_back(icon->m_Data->ResourceType.value_or("?") + " " + std::to_string(icon->m_Data->ItemOrCharInfoId) +
                              " " + std::to_string(icon->m_Data->Qty));
        return out;
    }

    // These two are borrowed from their Instance() calls and not owned. A test that restarts the
    // profile has to fetch them again.
    OfflineManager* m_Grants = nullptr;
    ConnectionManager* m_Server = nullptr;
    // The confirmation readers go through this pointer without a null check, so a test that clears
    // it must not call them afterwards.
    PopupPanel* m_Hub = nullptr;
    engine::NetworkReachability m_Saved{};
};

}  // namespace shop_test
