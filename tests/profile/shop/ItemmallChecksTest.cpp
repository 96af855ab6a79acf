// The item mall's own rules that its purchases and screens rely on: a
// product with both prices, and a VIP period bought again after it ended.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "profile/offline/ItemmallData.h"
#include "profile/offline/OfflineResourceLoader.h"
#include "profile/shop/ItemmallAgent.h"
#include "tests/profile/shop/GrantsFixture.h"

namespace profile_test {
namespace {

using ItemmallChecks = GrantsFixture;

TEST_F(ItemmallChecks, AProductWithBothPricesTestsAndChargesBoth) {
    const auto rows = OfflineResourceLoader::GetItemmallDataList();
    ASSERT_TRUE(rows);
    for (const auto& r : *rows)
        if (r->Id == 1) r->CostCash = 200;  // the cash pack, 10 gold coins, now also 200 cash
    struct Case {
        int32_t cash, goldcoin;
        ItemmallStatus want;
    };
    const Case cases[] = {
        {199, 10, ItemmallStatus::CashNotEnough},
        {200, 9, ItemmallStatus::GoldcoinNotEnough},
        {200, 10, ItemmallStatus::Ok},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.cash) + " cash, " + std::to_string(c.goldcoin) + " goldcoin");
        m_Inv->cash = c.cash;
        m_Inv->goldcoin = c.goldcoin;
        EXPECT_EQ(ItemmallAgent(1).CheckBuyStatus(), c.want);
    }
    ItemmallAgent agent(1);
    agent.DeductBuyRequire();
    EXPECT_EQ(m_Inv->cash, 0);
    EXPECT_EQ(m_Inv->goldcoin, 0);
}

TEST_F(ItemmallChecks, AVipPeriodBoughtAfterItEndedStartsTodayAndReopensTheGiftTracks) {
    const engine::DateTime today = engine::DateTime::Today();
    m_Inv->vipLevelSave = 2;
    m_Inv->vipLevelAvailableTime = today.AddDays(-3);
    m_Inv->lastGotVip2LoginGiftDate = today;
    ASSERT_EQ(m_Inv->vipLevel(), 0);
    VipAgent vip(1);
    ASSERT_EQ(vip.CheckBuyStatus(), ItemmallStatus::Ok);
    vip.BuyOk();
    EXPECT_EQ(m_Inv->buyVipDate, today);
    EXPECT_EQ(m_Inv->vipLevelAvailableTime, today.AddDays(30));
    EXPECT_EQ(m_Inv->lastGotVip2LoginGiftDate, engine::DateTime(1970, 1, 1, 0, 0, 0, engine::DateTimeKind::Local));
    EXPECT_EQ(m_Inv->GetIntFlag(IntFlagEnum::ValidDayVipPurchasedFlag) & 1, 1);
    EXPECT_EQ(m_Inv->vipLevel(), 1);  // the ended level does not come back
}

}  // namespace
}  // namespace profile_test
