// The content's server data against the stand-in backend: both card
// switches on, and the free login gift 7001 with its downloaded picture and
// its two item rewards (no currency), stored once the picture arrived.
#include <gtest/gtest.h>

#include "profile/shop/FreeLoginGiftData.h"
#include "tests/profile/services/ServerRoadFixture.h"

namespace {

using GiftRoadTest = server_road_test::ServerRoadFixture;

TEST_F(GiftRoadTest, TheContentsServerDataSwitchesTheCardsOnAndStoresTheFreeLoginGift) {
    Profile();
    ConnectionManager* manager = Manager();
    for (int i = 0; i < 60 && !manager->FreeLoginGiftDataFormatted; ++i) Frames(1);
    ASSERT_TRUE(manager->loadServerDataOk);
    EXPECT_TRUE(manager->enableMonthCard);
    EXPECT_TRUE(manager->enableMemberCard);
    ASSERT_NE(manager->FreeLoginGiftDataFormatted, nullptr);
    EXPECT_EQ(manager->FreeLoginGiftDataFormatted->m_FreeLoginGiftData->UniqueId, 7001);
    ASSERT_TRUE(manager->FreeLoginGiftDataFormatted->m_Texture);
    ASSERT_TRUE(manager->FreeLoginGiftResourceDataList.has_value());
    std::vector<std::string> rewards;
    for (const auto& r : *manager->FreeLoginGiftResourceDataList)
        rewards.push_back(r->ResourceType.value_or("?") + " " + std::to_string(r->ItemOrCharInfoId) + " " +
                          std::to_string(r->Qty));
    EXPECT_EQ(rewards, (std::vector<std::string>{"item 4002 2", "item 4003 1"}));
}

}  // namespace
