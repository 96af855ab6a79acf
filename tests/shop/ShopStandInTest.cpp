// The item page against the stand-in backend's "loadshop.php": the offers of
// its shop document, a request at each opening, a failed reply and no
// request without network.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/app/Application.h"
#include "foundation/text/TextResLang.h"
#include "profile/services/sections/ShopData.h"
#include "shop/mall/UIShopItemPanel.h"
#include "tests/profile/services/ServerRoadFixture.h"
#include "tests/shop/ShopFixture.h"

namespace shop_test {
namespace {

using backendpeer::BackendServer;

// Runs the item page through real requests to a backend kept by the server fixture, in place of
// replies handed over by the test. The shop builders are borrowed through a nested type that is
// never created, so only one fixture sets up an engine.
class ShopStandIn : public server_road_test::ServerRoadFixture {
protected:
    // The builders of the shop fixture, without its own engine.
    struct Builders : ShopFixture {
        using ShopFixture::Grid;
        using ShopFixture::ItemSlotTemplate;
        using ShopFixture::Rect;
        using ShopFixture::Text;
    };
    static engine::ScrollRect* Grid(engine::GameObject* parent) { return Builders::Grid(parent); }
    static UIShopBuyItemSlot* ItemSlotTemplate(engine::GameObject* parent) { return Builders::ItemSlotTemplate(parent); }

    void SetUp() override {
        ServerRoadFixture::SetUp();
        // Read before the next line overwrites it, so TearDown restores the value from before the
        // test.
        m_Saved = engine::Application::internetReachability();
        // Forced to reachable so that the requests go out whatever network the machine running the
        // tests has.
        engine::Application::SetInternetReachability(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
        // The items are defined inside the setup callback, so they are known before any offer that
        // grants them is turned into a slot.
        m_Inv = MakeProfile([this](Inventory& p) {
            p.initLoadGame = true;
            Item(4001, InvItemClass::MATERIAL, 999);
            Item(4200, InvItemClass::CHAR_SHARD, 999);
        });
        m_Server = Manager();
        m_Hub = Popups::Hub({Popups::ConfirmTemplate()});
        Frames(4);  // the server data's own request and reply
    }
    void TearDown() override {
        engine::Application::SetInternetReachability(m_Saved);
        ServerRoadFixture::TearDown();
    }
    // The page is returned still inactive, so the first Reopen is also its first enabling and
    // accounts for the first counted request.
    UIShopItemPanel* Page() {
        engine::GameObject* go = Builders::Rect("ShopItem");
        go->SetActive(false);
        auto* page = go->AddComponent<UIShopItemPanel>();
        page->m_ShopCharSlotGrid = engine::Ref<engine::ScrollRect>(Grid(go));
        page->m_ShopBuyItemSlotTemplate = engine::Ref<UIShopBuyItemSlot>(ItemSlotTemplate(go));
        page->m_Tips = engine::Ref<engine::UIText>(Builders::Text("Tips", go));
        return page;
    }
    // Opens the page (closing it first) and lets the reply land.
    static void Reopen(UIShopItemPanel* page) {
        // On a page that was never opened this changes nothing; on an open one it makes the next
        // line a real enabling, which is what sends a request.
        page->gameObject()->SetActive(false);
        page->gameObject()->SetActive(true);
        Frames(4);
    }
    static std::vector<int32_t> Ids(const UIShopItemPanel& page) {
        std::vector<int32_t> out;
        for (const auto& slot : page.ShopBuyList) out.push_back(slot->m_ShopAgent->shopData()->UniqueId);
        return out;
    }
    static std::string Tips(const UIShopItemPanel& page) { return page.m_Tips->text(); }
    static std::string Extra(int32_t index) { return TextResLang::get(TextResGroupEnum::Extra, index); }

    ConnectionManager* m_Server = nullptr;
    PopupPanel* m_Hub = nullptr;
    engine::NetworkReachability m_Saved{};
};

TEST_F(ShopStandIn, EachOpeningAsksAgainAndTheExchangeItemOffersFillThePage) {
    UIShopItemPanel* page = Page();
    Reopen(page);
    // The count is exact, so a second request sent by the same opening would fail here.
    EXPECT_EQ(server->CountOf(BackendServer::kShop), 1u);
    EXPECT_EQ(Ids(*page), (std::vector<int32_t>{501, 502}));
    EXPECT_EQ(Tips(*page), Extra(0));
    // Copied so that the two later openings can be compared with the slots built by the first.
    const std::vector<engine::Ref<UIShopBuyItemSlot>> first = page->ShopBuyList;

    Reopen(page);
    EXPECT_EQ(server->CountOf(BackendServer::kShop), 2u);
    EXPECT_EQ(page->ShopBuyList, first);  // the same offers: the slots reused

    // The server still receives and counts the third request; only its reply reports failure. The
    // page then changes its tips text and leaves the slots alone.
    server->SetReplyFault(BackendServer::kShop, backendpeer::ReplyFault::StatusNotOk);
    Reopen(page);
    EXPECT_EQ(server->CountOf(BackendServer::kShop), 3u);
    EXPECT_EQ(Tips(*page), Extra(23));
    EXPECT_EQ(page->ShopBuyList, first);
}

TEST_F(ShopStandIn, WithoutNetworkNoRequestReachesTheServer) {
    // Overrides the reachable state from SetUp before the page is enabled for the first time.
    engine::Application::SetInternetReachability(engine::NetworkReachability::NotReachable);
    UIShopItemPanel* page = Page();
    Reopen(page);
    EXPECT_EQ(server->CountOf(BackendServer::kShop), 0u);
    EXPECT_EQ(m_Hub->GetConfirmPanel()->m_Text->text(), TextResLang::get(TextResGroupEnum::Popup, 47));
    // No earlier reply filled this page, so its list is still empty.
    EXPECT_TRUE(page->ShopBuyList.empty());
}

}  // namespace
}  // namespace shop_test
