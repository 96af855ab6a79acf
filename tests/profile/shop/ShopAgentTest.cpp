// The shop offer's agent: its check order (the purchase check before the
// prices, unlike the item mall's), its charges, and the one purchase list
// it shares with the item mall.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "profile/rewards/ItemmallPurchased.h"
#include "profile/services/sections/ShopData.h"
#include "profile/shop/ItemmallAgent.h"
#include "profile/shop/ShopAgent.h"
#include "tests/profile/shop/GrantsFixture.h"

namespace profile_test {
namespace {

std::shared_ptr<ShopData> Offer(int32_t id, int32_t cash, int32_t goldcoin, bool consumable, const char* type = "exchange") {
    auto offer = std::make_shared<ShopData>();
    offer->UniqueId = id;
    offer->Type = std::string(type);
    offer->ResourceType = std::string("item");
    offer->ItemOrCharInfoId = 4001;
    offer->Qty = 5;
    offer->CostCash = cash;
    offer->CostGoldcoin = goldcoin;
    offer->Consumable = consumable;
    return offer;
}

using ShopAgentTest = GrantsFixture;

TEST_F(ShopAgentTest, TheFirstRuleThatAppliesDecides) {
    struct Case {
        const char* name;
        std::shared_ptr<ShopData> offer;
        bool boughtBefore;
        int32_t cash, goldcoin;
        ItemmallStatus want;
    };
    const Case cases[] = {
        {"no offer", nullptr, false, 9999, 9999, ItemmallStatus::NoItemmallFound},
        {"not for sale", Offer(700, 0, 0, true, "sale"), false, 9999, 9999, ItemmallStatus::NotSupportedType},
        {"bought once, short of both prices", Offer(701, 500, 10, false), true, 0, 0, ItemmallStatus::AlreadyPurchased},
        {"short of cash and goldcoin", Offer(702, 500, 10, false), false, 499, 9, ItemmallStatus::CashNotEnough},
        {"short of goldcoin", Offer(703, 500, 10, false), false, 500, 9, ItemmallStatus::GoldcoinNotEnough},
        {"consumable bought before", Offer(704, 500, 0, true), true, 500, 0, ItemmallStatus::Ok},
        {"a negative price counts as none", Offer(705, -5, -5, true), false, 0, 0, ItemmallStatus::Ok},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_Inv->purchasedItemmallArray.clear();
        if (c.boughtBefore) m_Inv->purchasedItemmallArray.push_back(std::make_shared<ItemmallPurchased>(c.offer->UniqueId));
        m_Inv->cash = c.cash;
        m_Inv->goldcoin = c.goldcoin;
        ShopAgent agent(c.offer);
        EXPECT_EQ(agent.CheckBuyStatus(), c.want);
    }
}

TEST_F(ShopAgentTest, APurchaseChargesBothPricesAndCountsInTheItemMallsList) {
    m_Inv->cash = 1000;
    m_Inv->goldcoin = 30;
    ShopAgent agent(Offer(3, 500, 10, true));  // the id of the catalogue's character product
    ASSERT_EQ(agent.CheckBuyStatus(), ItemmallStatus::Ok);
    agent.DeductBuyRequire();
    agent.BuyOk();
    EXPECT_EQ(m_Inv->cash, 500);
    EXPECT_EQ(m_Inv->goldcoin, 20);
    EXPECT_TRUE(m_Inv->IsDirty());
    ASSERT_EQ(m_Inv->purchasedItemmallArray.size(), 1u);
    EXPECT_EQ(m_Inv->purchasedItemmallArray[0]->_itemmallId, 3);
    EXPECT_EQ(ItemmallAgent(3).PurchasedCount(), 1);  // one count for the product and the offer
    agent.BuyOk();
    EXPECT_EQ(m_Inv->purchasedItemmallArray.size(), 1u);
    EXPECT_EQ(ItemmallAgent(3).PurchasedCount(), 2);

    // The same situation, bought and short of the price (the catalogue's
    // character costs 3 000 cash): the shop refuses as bought, the item mall
    // as short of cash.
    m_Inv->cash = 0;
    EXPECT_EQ(ShopAgent(Offer(3, 3000, 0, false)).CheckBuyStatus(), ItemmallStatus::AlreadyPurchased);
    EXPECT_EQ(ItemmallAgent(3).CheckBuyStatus(), ItemmallStatus::CashNotEnough);
}

TEST_F(ShopAgentTest, ANewOfferLooksItsOwnRecordUp) {
    m_Inv->purchasedItemmallArray.push_back(std::make_shared<ItemmallPurchased>(801));
    m_Inv->purchasedItemmallArray.back()->_purchasedCount = 4;
    ShopAgent agent(Offer(801, 0, 0, true));
    EXPECT_EQ(agent.PurchasedCount(), 4);
    agent.shopData(Offer(802, 0, 0, true));
    EXPECT_EQ(agent.PurchasedCount(), 0);
    agent.BuyOk();
    EXPECT_EQ(agent.PurchasedCount(), 1);
    EXPECT_EQ(m_Inv->purchasedItemmallArray.back()->_itemmallId, 802);
}

}  // namespace
}  // namespace profile_test
