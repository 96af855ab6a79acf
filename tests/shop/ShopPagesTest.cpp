// The character page (built once, sorted, hidden products kept) and the item
// page (server offers, reused in place or rebuilt, no request without
// network), with their slots' prices, bought marks and purchases.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/app/Application.h"
#include "foundation/text/TextResLang.h"
#include "profile/offline/ItemmallData.h"
#include "profile/offline/OfflineResourceLoader.h"
#include "profile/rewards/ItemmallPurchased.h"
#include "profile/services/sections/ShopData.h"
#include "profile/shop/ItemmallAgent.h"
#include "profile/shop/ShopAgent.h"
#include "shop/mall/UIShopCharPanel.h"
#include "shop/mall/UIShopItemPanel.h"
#include "tests/shop/ShopFixture.h"

namespace shop_test {
namespace {

// Expected texts are looked up by index, so the checks hold whatever the wording in the table is.
std::string Popup(int32_t index) { return TextResLang::get(TextResGroupEnum::Popup, index); }
std::string Extra(int32_t index) { return TextResLang::get(TextResGroupEnum::Extra, index); }

// Rewrites catalogue rows so that products 2, 3 and 1 are what the page sells, in that order.
// Tests index ShopBuyList by position, so slot 0 is product 2, slot 1 is product 3 and slot 2 is
// product 1.
class CharPage : public ShopFixture {
protected:
    void SetUp() override {
        ShopFixture::SetUp();
        // The characters are defined before any page is built, since a row whose character has no
        // definition gets no slot.
        Char(1003);
        Char(1004);
        Char(1005);
        Char(1006);
        // The catalogue's exchange rows 1 and 2 become characters: 1 sorts
        // last, 2 (hidden, both prices) ties with 3 and goes first by its id;
        // its other character rows leave the page.
        Row(1, [](ItemmallData& r) { Sell(r, 1005, 9, 2500, 0); });
        Row(2, [](ItemmallData& r) { Sell(r, 1006, 3, 2000, 20); r.HideFlag = 1; });
        Row(3, [](ItemmallData& r) { r.SortOrder = 3; });
        Row(11, [](ItemmallData& r) { Sell(r, 1004, 0, 10, 0); r.Type = std::string("store"); });  // not sold here
        Row(12, [](ItemmallData& r) { Sell(r, 0, 0, 10, 0); r.Type = std::string("exchange"); });  // no definition
        Row(4, [](ItemmallData& r) { r.Type = std::string("store"); });
        Row(8, [](ItemmallData& r) { r.Type = std::string("store"); });
    }
    // Turns a row into a character product but leaves its Type alone, so an exchange row stays one
    // unless the caller changes it. A price of 0 means the product is not sold in that currency.
    static void Sell(ItemmallData& r, int32_t charId, int32_t sortOrder, int32_t cash, int32_t goldcoin) {
        r.ResourceType = std::string("char");
        r.ItemOrCharInfoId = charId;
        r.SortOrder = sortOrder;
        r.CostCash = cash;
        r.CostGoldcoin = goldcoin;
    }
    template <class F>
    static void Row(int32_t id, F change) {
        // The rows are changed in place through their pointers, so a page built later reads the
        // new values. An id that matches no row changes nothing and reports nothing.
        const auto rows = OfflineResourceLoader::GetItemmallDataList();
        ASSERT_TRUE(rows);
        for (const auto& r : *rows)
            if (r->Id == id) change(*r);
    }
    UIShopCharPanel* Page() {
        engine::GameObject* go = Rect("ShopChar");
        // The page stays inactive until its grid and slot template are set, because enabling it
        // starts the work that needs them.
        go->SetActive(false);
        auto* page = go->AddComponent<UIShopCharPanel>();
        page->m_ShopCharSlotGrid = engine::Ref<engine::ScrollRect>(Grid(go));
        page->m_ShopBuySlotTemplate = engine::Ref<UIShopBuySlot>(CharSlotTemplate(go));
        go->SetActive(true);
        // One frame passes so that the page has finished its start before a test reads the list.
        Frame();
        return page;
    }
    static std::vector<int32_t> Ids(const UIShopCharPanel& page) {
        std::vector<int32_t> out;
        for (const auto& slot : page.ShopBuyList) out.push_back(slot->m_ItemmallAgent->Id());
        return out;
    }
};

TEST_F(CharPage, SellableCharactersAreBuiltOnceSortedAndAHiddenOneStaysInTheList) {
    UIShopCharPanel* page = Page();
    // The sort orders are 3, 3 and 9, and the tie is settled by id. An assertion is used because
    // later lines index the list directly.
    ASSERT_EQ(Ids(*page), (std::vector<int32_t>{2, 3, 1}));
    for (size_t i = 0; i < page->ShopBuyList.size(); ++i) {
        UIShopBuySlot* slot = page->ShopBuyList[i].Get();
        SCOPED_TRACE(slot->m_ItemmallAgent->Id());
        // The position under the content equals the position in the list, so the hidden slot still
        // takes up place 0 and nothing else sits among the slots.
        EXPECT_EQ(slot->transform()->GetSiblingIndex(), int(i));
        EXPECT_EQ(slot->transform()->parent(), page->m_ShopCharSlotGrid->content());
        ASSERT_TRUE(slot->m_CardPanel);
        EXPECT_EQ(slot->m_CardPanel->transform()->parent(), slot->m_CardPanelPos.Get());
    }
    EXPECT_FALSE(page->ShopBuyList[0]->gameObject()->activeSelf());  // HideFlag 1
    EXPECT_TRUE(page->ShopBuyList[1]->gameObject()->activeSelf());
    // Switching the page off and on must not build again; a second build on top of the first would
    // leave six entries.
    page->gameObject()->SetActive(false);
    page->gameObject()->SetActive(true);
    Frame();
    EXPECT_EQ(page->ShopBuyList.size(), 3u);
}

TEST_F(CharPage, ASlotShowsEachPriceAboveZeroAndWritesOneAmount) {
    UIShopCharPanel* page = Page();
    struct Case {
        size_t slot;
        bool goldcoinShown, cashShown;
        const char* goldcoinText;
        const char* cashText;
    };
    // Slot 0 costs 2000 cash and 20 goldcoin: both images light up, yet only "20" is written and
    // the cash text stays empty. Slot 1 keeps the catalogue's own cash price of 3000.
    const Case cases[] = {
        {0, true, true, "20", ""},     // both prices: the amount only in the goldcoin text
        {1, false, true, "", "3000"},  // cash only
        {2, false, true, "", "2500"},  // cash only
    };
    for (const Case& c : cases) {
        UIShopBuySlot* slot = page->ShopBuyList[c.slot].Get();
        SCOPED_TRACE(slot->m_ItemmallAgent->Id());
        EXPECT_EQ(Active(slot->m_GoldcoinImg.Get()), c.goldcoinShown);
        EXPECT_EQ(Active(slot->m_CashImg.Get()), c.cashShown);
        EXPECT_EQ(Shown(slot->m_GoldcoinText), c.goldcoinText);
        EXPECT_EQ(Shown(slot->m_CashText), c.cashText);
    }
}

TEST_F(CharPage, ABuyChecksCurrenciesFirstAndShowsTheStatus) {
    UIShopCharPanel* page = Page();
    UIShopBuySlot* robot = page->ShopBuyList[1].Get();  // product 3, 3000 cash, not consumable
    // The record makes product 3 look bought once while cash is still 0. Both refusals apply at
    // this point, so the popup that opens tells which check runs first.
    m_Inv->purchasedItemmallArray.push_back(std::make_shared<ItemmallPurchased>(3));
    m_Inv->purchasedItemmallArray.back()->_purchasedCount = 1;
    robot->OnBuyButtonClicked();  // bought before and short of cash: the currency answers
    EXPECT_EQ(m_Inv->purchasedItemmallArray.back()->_purchasedCount, 1);
    EXPECT_TRUE(m_Hub->GetBuyPanel()->IsDisplay());  // CashNotEnough opens the buy popup
    // Closed here so that the last check of this test sees a popup opened by the second refusal
    // and not this one left over.
    m_Hub->GetBuyPanel()->Hide();

    // Exactly the price: 2500 - 2500 leaves 0, so a balance equal to the cost is enough.
    m_Inv->cash = 2500;
    UIShopBuySlot* last = page->ShopBuyList[2].Get();  // product 1, 2500 cash
    last->OnBuyButtonClicked();
    EXPECT_EQ(m_Inv->cash, 0);
    EXPECT_NE(m_Inv->getCharAttrib(1005), nullptr);
    EXPECT_EQ(Confirmed(), Popup(6));
    // With 0 of 2500 cash left the purchase is refused for the currency, although having bought
    // the product before would not block it.
    last->OnBuyButtonClicked();  // consumable, no cash left
    EXPECT_TRUE(m_Hub->GetBuyPanel()->IsDisplay());
}

// Drives the item page, whose offers come from the connection manager and not from the catalogue.
// Most tests open it without network and then pass replies in by hand, which keeps them free of
// request timing.
class ItemPage : public ShopFixture {
protected:
    // The page, active. Without `network` its enabling asks nothing (and
    // the notice it shows is closed), so a test hands it replies itself.
    UIShopItemPanel* Page(bool network) {
        // Set before the page is switched on, since enabling is the moment it would send its
        // request. It stays unreachable for the rest of the test, until TearDown restores it.
        if (!network) engine::Application::SetInternetReachability(engine::NetworkReachability::NotReachable);
        engine::GameObject* go = Rect("ShopItem");
        go->SetActive(false);
        auto* page = go->AddComponent<UIShopItemPanel>();
        page->m_ShopCharSlotGrid = engine::Ref<engine::ScrollRect>(Grid(go));
        page->m_ShopBuyItemSlotTemplate = engine::Ref<UIShopBuyItemSlot>(ItemSlotTemplate(go));
        page->m_Tips = engine::Ref<engine::UIText>(Text("Tips", go));
        go->SetActive(true);
        // Goes through Instance() and not m_Hub, because the restart test runs this with m_Hub
        // cleared and possibly no hub at all.
        if (!network && PopupPanel::Instance()) PopupPanel::Instance()->GetConfirmPanel()->Hide();
        return page;
    }
    static std::shared_ptr<ShopData> Offer(int32_t id, const char* type, const char* grants, int32_t infoId,
                                           int32_t cash, int32_t goldcoin, bool consumable) {
        auto o = std::make_shared<ShopData>();
        o->UniqueId = id;
        o->Type = std::string(type);
        o->ResourceType = std::string(grants);
        o->ItemOrCharInfoId = infoId;
        // Fixed for every offer: the slot shows it as "x5" and a purchase grants 5 items.
        o->Qty = 5;
        o->CostCash = cash;
        o->CostGoldcoin = goldcoin;
        o->Consumable = consumable;
        return o;
    }
    // The reply's offers reach the page as a loaded reply does.
    void Reply(UIShopItemPanel* page, std::vector<std::shared_ptr<ShopData>> offers) {
        // The list goes in first, then the page is pointed at the manager, and only then told that
        // the data is loaded. A page opened without network has not taken the manager itself, so
        // the second step is needed before it can read the offers.
        m_Server->ShopDataList = std::move(offers);
        page->m_CMInstance = engine::Ref<ConnectionManager>(m_Server);
        page->OnShopDataLoaded(true);
    }
    static std::vector<int32_t> Ids(const UIShopItemPanel& page) {
        std::vector<int32_t> out;
        for (const auto& slot : page.ShopBuyList) out.push_back(slot->m_ShopAgent->shopData()->UniqueId);
        return out;
    }
};

TEST_F(ItemPage, OnlyExchangeItemOffersGetSlotsInServerOrder) {
    Item(4001, InvItemClass::MATERIAL, 999);
    UIShopItemPanel* page = Page(false);
    // Each rejected offer breaks one rule: 503 is not an exchange, 504 grants a character and 505
    // names item 0. Offer 502 comes before 501 to show that the server's order is kept and ids are
    // not sorted.
    Reply(page, {Offer(503, "sale", "item", 4001, 0, 10, true), Offer(502, "exchange", "item", 4001, 0, 10, true),
                 Offer(504, "exchange", "char", 1004, 0, 10, true), Offer(505, "exchange", "item", 0, 0, 10, true),
                 Offer(501, "exchange", "item", 4001, 500, 0, false)});
    EXPECT_EQ(Ids(*page), (std::vector<int32_t>{502, 501}));
    EXPECT_EQ(Shown(page->m_Tips), Extra(0));
    UIShopBuyItemSlot* slot = page->ShopBuyList[1].Get();
    EXPECT_EQ(Shown(slot->m_Qty), "x5");
    EXPECT_EQ(Shown(slot->m_CashText), "500");
    // The goldcoin price is 0, so its image is off while the cash side is shown.
    EXPECT_FALSE(Active(slot->m_GoldcoinImg.Get()));
    EXPECT_TRUE(Active(slot->m_Buy.Get()));
    EXPECT_FALSE(Active(slot->m_Purchased->gameObject()));
    ASSERT_TRUE(slot->m_Item);
    // The icon's own name text is switched off; the slot template has a separate text for the item
    // name.
    EXPECT_FALSE(slot->m_Item->m_ItemName->gameObject()->activeSelf());
}

TEST_F(ItemPage, ABoughtOfferHidesItsBuyButtonEvenWhenConsumable) {
    Item(4001, InvItemClass::MATERIAL, 999);
    UIShopItemPanel* page = Page(false);
    Reply(page, {Offer(502, "exchange", "item", 4001, 0, 10, true), Offer(501, "exchange", "item", 4001, 500, 0, false)});
    // Enough for two purchases at 10 each: after the first one 10 is left, which is why the status
    // check further down can still answer Ok.
    m_Inv->goldcoin = 20;
    m_Inv->cash = 400;
    UIShopBuyItemSlot* consumable = page->ShopBuyList[0].Get();
    consumable->OnBuyButtonClicked();
    EXPECT_EQ(m_Inv->goldcoin, 10);
    EXPECT_EQ(m_Inv->getItemQtyX(4001), 5);
    // The button and the purchased mark follow the purchase record alone, so they swap even though
    // the offer can be bought again.
    EXPECT_FALSE(Active(consumable->m_Buy.Get()));
    EXPECT_TRUE(Active(consumable->m_Purchased->gameObject()));
    EXPECT_EQ(consumable->m_ShopAgent->CheckBuyStatus(), ItemmallStatus::Ok);  // it still sells
    EXPECT_NE(Confirmed(), Popup(6));  // the granted goods stay on screen

    m_Hub->GetConfirmPanel()->Hide();
    page->ShopBuyList[1]->OnBuyButtonClicked();  // 400 of 500 cash
    // A refused purchase takes nothing, so the balance stays at 400.
    EXPECT_EQ(m_Inv->cash, 400);
    EXPECT_TRUE(m_Hub->GetBuyPanel()->IsDisplay());
}

TEST_F(ItemPage, TheSameCountReusesTheSlotsAndAnotherCountRebuildsThem) {
    Item(4001, InvItemClass::MATERIAL, 999);
    UIShopItemPanel* page = Page(false);
    Reply(page, {Offer(501, "exchange", "item", 4001, 500, 0, false), Offer(502, "exchange", "item", 4001, 0, 10, true)});
    // A copy of the references, so the later checks can tell reused slots from new ones and see
    // when the old ones are destroyed.
    const std::vector<engine::Ref<UIShopBuyItemSlot>> first = page->ShopBuyList;
    // Recorded before the second reply arrives, so the reused slot has to look up the state of
    // offer 601 and not keep that of 501.
    m_Inv->purchasedItemmallArray.push_back(std::make_shared<ItemmallPurchased>(601));
    m_Inv->purchasedItemmallArray.back()->_purchasedCount = 1;

    Reply(page, {Offer(601, "exchange", "item", 4001, 0, 10, false), Offer(602, "exchange", "item", 4001, 0, 10, true)});
    // Two offers replace two, so the same slot objects are filled again and the references compare
    // equal.
    EXPECT_EQ(page->ShopBuyList, first);
    EXPECT_EQ(Ids(*page), (std::vector<int32_t>{601, 602}));
    EXPECT_FALSE(Active(first[0]->m_Buy.Get()));  // the new offer's own record
    EXPECT_TRUE(Active(first[1]->m_Buy.Get()));

    Reply(page, {Offer(701, "exchange", "item", 4001, 0, 10, true)});
    // One offer instead of two forces a rebuild. The frame lets the old slots' destruction
    // complete, after which references to them test false.
    Frame();
    EXPECT_EQ(Ids(*page), (std::vector<int32_t>{701}));
    EXPECT_FALSE(first[0]);
    EXPECT_FALSE(first[1]);

    page->OnShopDataLoaded(false);  // a failed reply keeps the slots
    EXPECT_EQ(Shown(page->m_Tips), Extra(23));
    EXPECT_EQ(Ids(*page), (std::vector<int32_t>{701}));
}

TEST_F(ItemPage, PurchasesOfOffersAndProductsAreReadBackAfterARestart) {
    Restart();  // a profile that loads and writes its save file
    m_Inv = MakeProfile([](Inventory& p) { p.initLoadGame = true; });
    Frame();
    ASSERT_NE(m_Inv->gameLocalUid, 0);
    m_Server = ConnectionManager::Instance();
    m_Hub = nullptr;  // the hub went with the first run
    m_Grants = OfflineManager::Instance();
    Item(4001, InvItemClass::MATERIAL, 999);
    UIShopItemPanel* page = Page(false);
    Reply(page, {Offer(501, "exchange", "item", 4001, 500, 0, false)});
    // The offer takes all 500 cash, then the catalogue pack takes 10 goldcoin and adds 1000 cash.
    // The expected balances after the restart are therefore 1000 and 0.
    m_Inv->cash = 500;
    m_Inv->goldcoin = 10;
    page->ShopBuyList[0]->OnBuyButtonClicked();
    ASSERT_TRUE(m_Grants->BuyItemmall(1));  // the catalogue's first cash pack: 1 000 cash for 10 goldcoin
    Frame();                                // the profile saves once this frame

    Restart();
    // The definition is added inside the setup callback, so it exists by the time the saved
    // inventory is loaded.
    m_Inv = MakeProfile([this](Inventory& p) {
        p.initLoadGame = true;
        Item(4001, InvItemClass::MATERIAL, 999);  // the bought items' definition, as the tables hold it
    });
    Frame();
    EXPECT_EQ(m_Inv->getItemQtyX(4001), 5);
    EXPECT_EQ(m_Inv->cash, 1000);
    EXPECT_EQ(m_Inv->goldcoin, 0);
    // The agent is built from a new offer object with the same id, so the answer can only come
    // from the purchase record that was loaded.
    EXPECT_EQ(ShopAgent(Offer(501, "exchange", "item", 4001, 500, 0, false)).CheckBuyStatus(),
              ItemmallStatus::AlreadyPurchased);
    EXPECT_EQ(ItemmallAgent(1).PurchasedCount(), 1);
}

TEST_F(ItemPage, WithoutNetworkThePageAsksNothingAndSaysSo) {
    engine::Application::SetInternetReachability(engine::NetworkReachability::NotReachable);
    engine::GameObject* go = Rect("ShopItem");
    go->SetActive(false);
    auto* page = go->AddComponent<UIShopItemPanel>();
    // Only the tips text is set; without network the page gets by without a grid or slot template.
    page->m_Tips = engine::Ref<engine::UIText>(Text("Tips", go));
    go->SetActive(true);
    EXPECT_EQ(Confirmed(), Popup(47));
    EXPECT_EQ(Shown(page->m_Tips), Extra(0));
    // The reference stays empty because the page did not reach the point of taking the connection
    // manager.
    EXPECT_FALSE(page->m_CMInstance);
}

}  // namespace
}  // namespace shop_test
