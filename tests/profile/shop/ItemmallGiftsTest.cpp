// What comes with an item-mall purchase over the content pack's catalogue:
// the double first gain, gifts of the first and of every purchase, the
// server's rebate, the lists shown before and after, and the server's
// override of a product's gifts.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "profile/offline/ItemmallData.h"
#include "profile/offline/ItemmallGiftData.h"
#include "profile/offline/OfflineResourceLoader.h"
#include "profile/records/InvItemData.h"
#include "profile/services/DownloadItemmallData.h"
#include "profile/shop/ItemmallAgent.h"
#include "profile/shop/ItemmallManager.h"
#include "profile/shop/ShopRebateData.h"
#include "tests/profile/shop/GrantsFixture.h"

namespace profile_test {
namespace {

using Granted = std::vector<std::shared_ptr<ResourceData>>;

// "type:qty" of each record, in order.
std::vector<std::string> Describe(const Granted& list) {
    std::vector<std::string> out;
    // A record without a type prints as "null". Item ids are left out, so "item:1" tells the
    // quantity but not which item; order is kept, so the comparisons check order as well.
    for (const auto& r : list) out.push_back(r->ResourceType.value_or("null") + ":" + std::to_string(r->Qty));
    return out;
}

// The inventory starts empty, so item quantities read back later come from the deliveries alone.
class ItemmallGifts : public GrantsFixture {
protected:
    void SetUp() override {
        GrantsFixture::SetUp();
        m_Inv->invItemDataArray.clear();
        m_Item = Item(4001, InvItemClass::MATERIAL, 999);
    }
    // Delivers a store product as the store does; the result's list.
    Granted Deliver(int32_t id) {
        // The callback writes to a local by reference, so it has to run before PayItemmallResultOK
        // returns; a later call would leave the returned list empty and write to a dead variable.
        ItemmallAgent agent(id);
        Granted granted;
        EXPECT_TRUE(m_Grants->PayItemmallResultOK(agent, [&](ItemmallStatus status, const BuyItemmallResultInfo* result) {
            EXPECT_EQ(status, ItemmallStatus::Ok);
            // Without a result the list stays empty, and the caller's comparison fails instead of
            // the test crashing on a null pointer.
            if (result) granted = result->ConvertToResourceDataList();
        }));
        return granted;
    }
    // In purchasedCount, -1 attaches the row to every purchase, and a positive number to the
    // purchase with that number: a row with 2 is absent from the first delivery and present in the
    // second.
    static std::shared_ptr<DownloadItemmallData> ServerRow(const char* type, int32_t qty, int32_t purchasedCount) {
        auto row = std::make_shared<DownloadItemmallData>();
        row->ResourceType = std::string(type);
        row->Qty = qty;
        row->PurchasedCount = purchasedCount;
        return row;
    }
    InvItemInfo* m_Item = nullptr;
};

TEST_F(ItemmallGifts, TheFirstPurchaseGainsDoubleAndBringsItsOwnGift) {
    // Product 12: 300 gold coins, double first gain, a 5000-cash gift with the first purchase only.
    ItemmallAgent before(12);
    EXPECT_TRUE(before.CanDoubleGain());
    // The list shows what the next purchase would bring. The gold coins stand at their plain 300
    // although the gain will be doubled, so a screen has to show the doubling from CanDoubleGain.
    EXPECT_EQ(Describe(before.ConvertToResourceDataList()), (std::vector<std::string>{"goldcoin:300", "cash:5000"}));

    EXPECT_EQ(Describe(Deliver(12)), (std::vector<std::string>{"goldcoin:300", "cash:5000"}));
    // 300 from the product plus 300 from the double first gain; the delivered list above still
    // says 300.
    EXPECT_EQ(m_Inv->goldcoin, 600);
    EXPECT_EQ(m_Inv->cash, 5000);
    // The gift's value joins the product number and the number of the purchase that brought it,
    // here purchase 1.
    EXPECT_EQ(Events("BuyItemall"), (std::vector<std::string>{"ItemmallId=12", "ItemmallDoubleGain=12", "ItemmallGift=12;1"}));
    // The doubled part is reported as a grant with its own source, so there are two entries of 300
    // rather than one of 600.
    EXPECT_EQ(Events("AddResourceData"),
              (std::vector<std::string>{"AddGoldcoin=ItemmallData;300", "AddGoldcoin=ItemmallDataDoubleGain;300",
                                        "AddCash=ItemmallGiftDataList;5000"}));

    ItemmallAgent after(12);
    EXPECT_FALSE(after.CanDoubleGain());
    // The next purchase would be the second, and the cash gift belongs to purchase 1, so nothing
    // is left to show.
    EXPECT_TRUE(after.ItemmallGiftViewDataList().empty());
    // Dropping the first delivery's events lets the check below see the second one alone.
    engine::AndroidBridge::Clear();
    EXPECT_EQ(Describe(Deliver(12)), std::vector<std::string>{"goldcoin:300"});
    // 600 + 300: no doubling this time.
    EXPECT_EQ(m_Inv->goldcoin, 900);
    EXPECT_EQ(m_Inv->cash, 5000);
    EXPECT_EQ(Events("BuyItemall"), std::vector<std::string>{"ItemmallId=12"});
}

TEST_F(ItemmallGifts, AGiftForEveryPurchaseComesEachTimeWithTheRebate) {
    // Product 11: 60 gold coins, double first gain, one item 4001 with every purchase.
    auto rebate = std::make_shared<ShopRebateData>();
    rebate->ItemmallId = 11;
    rebate->ResourceType = std::string("cash");
    rebate->Qty = 77;
    // The map key 1 is not the product number; ItemmallId in the record carries that.
    m_Server->ShopRebateDataList.emplace(1, rebate);

    EXPECT_EQ(Describe(Deliver(11)), (std::vector<std::string>{"goldcoin:60", "item:1", "cash:77"}));
    EXPECT_EQ(Describe(Deliver(11)), (std::vector<std::string>{"goldcoin:60", "item:1", "cash:77"}));
    // 60 doubled on the first purchase, then 60 plain: 120 + 60. The two lists above are equal
    // because doubling does not show in them.
    EXPECT_EQ(m_Inv->goldcoin, 180);
    EXPECT_EQ(m_Inv->getItemQtyX(4001), 2);
    EXPECT_EQ(m_Inv->cash, 154);
    const auto reported = Events("BuyItemall");
    // The rebate's value has no purchase number, so the same text comes twice, while the gift's
    // text differs for each purchase. Counting keeps the check independent of the other parameters
    // in the event.
    EXPECT_EQ(std::count(reported.begin(), reported.end(), "ShopRebate=11"), 2);
    EXPECT_EQ(std::count(reported.begin(), reported.end(), "ItemmallGift=11;1"), 1);
    EXPECT_EQ(std::count(reported.begin(), reported.end(), "ItemmallGift=11;2"), 1);
}

TEST_F(ItemmallGifts, AProductGrantingNoneListsOnlyItsGifts) {
    // Product 21, VIP 1: grants "none" itself, 30 gold coins with every purchase.
    EXPECT_EQ(Describe(ItemmallAgent(21).ConvertToResourceDataList()), std::vector<std::string>{"goldcoin:30"});
    // The "none" grant adds no record of its own, not even one with quantity zero.
    EXPECT_EQ(Describe(Deliver(21)), std::vector<std::string>{"goldcoin:30"});
    EXPECT_TRUE(ItemmallAgent(9999).ConvertToResourceDataList().empty());
}

TEST_F(ItemmallGifts, TheServersGroupReplacesAProductsGrantAndGifts) {
    ItemmallManager::FormatedDict groups;
    auto group = std::make_shared<DownloadItemmallDataFormated>();
    group->ProductIdentifier = std::string("GoldCoin300");
    // Rows without an ItemmallId: the product is found through the group's key, and the update
    // gives the gift rows its number.
    group->m_DownloadItemmallDataList = {ServerRow("cash", 10, -1), ServerRow("goldcoin", 5, 2)};
    groups["GoldCoin300"] = group;  // the catalogue writes goldcoin300
    // The same rows under an unknown key must attach to no product; if they did, the count of
    // other gifts below would exceed 2.
    groups["nosuchproduct"] = group;
    groups["goldcoin60"] = nullptr;  // a group without rows: the product keeps no gifts
    ItemmallManager::UpdateItemmall(groups);

    const auto gifts = OfflineResourceLoader::GetItemmallGiftDataList();
    ASSERT_TRUE(gifts);
    std::vector<std::string> forTwelve;
    size_t forEleven = 0, others = 0;
    for (const auto& g : *gifts) {
        if (g->ItemmallId == 12) forTwelve.push_back(std::to_string(g->Id) + "/" + *g->ResourceType + "/" + std::to_string(g->PurchasedCount));
        else if (g->ItemmallId == 11) ++forEleven;
        else ++others;
    }
    // Gifts from the server carry Id 0 and keep the order of their group, in place of the
    // catalogue's 5000-cash gift.
    EXPECT_EQ(forTwelve, (std::vector<std::string>{"0/cash/-1", "0/goldcoin/2"}));
    EXPECT_EQ(forEleven, 0u);
    EXPECT_EQ(others, 2u);  // the gifts of 21 and 32 stay

    EXPECT_EQ(Describe(Deliver(12)), std::vector<std::string>{"cash:10"});  // its own 300 gold coins are gone
    EXPECT_EQ(m_Inv->goldcoin, 0);
    // The second purchase matches the row with count 2, so the 5 gold coins join the cash.
    EXPECT_EQ(Describe(Deliver(12)), (std::vector<std::string>{"cash:10", "goldcoin:5"}));
    // 10 + 10: the double first gain does not extend to gifts, so the first delivery brought 10
    // and not 20.
    EXPECT_EQ(m_Inv->cash, 20);
    EXPECT_EQ(m_Inv->goldcoin, 5);

    ItemmallManager::UpdateItemmall(std::nullopt);  // no server section: nothing changes
    // The list fetched before the call must still be the current one.
    EXPECT_EQ(OfflineResourceLoader::GetItemmallGiftDataList(), gifts);
}

TEST_F(ItemmallGifts, AProductNamesTheDefinitionOfWhatItGrants) {
    // The definition has to be registered in the fixture for the agent to find it by the number in
    // the product's row.
    CharInfo* robot = Char(1003);
    EXPECT_EQ(ItemmallAgent(3).GetCharInfo(), robot);  // "char" 1003
    EXPECT_EQ(ItemmallAgent(3).GetItemInfo(), nullptr);
    EXPECT_EQ(ItemmallAgent(1).GetCharInfo(), nullptr);  // cash
    EXPECT_EQ(ItemmallAgent(9999).GetCharInfo(), nullptr);
    const auto rows = OfflineResourceLoader::GetItemmallDataList();
    ASSERT_TRUE(rows);
    // Rows are shared with the loader, so editing one changes what agents built afterwards read.
    // ItemOrCharInfoId serves items and characters alike, and ResourceType decides which look-up
    // applies.
    for (const auto& r : *rows)
        if (r->Id == 1) {
            r->ResourceType = std::string("item");
            r->ItemOrCharInfoId = 4001;
        }
    EXPECT_EQ(ItemmallAgent(1).GetItemInfo(), m_Item);
}

TEST_F(ItemmallGifts, IdentifiersReadAsProductNumbersIgnoringCase) {
    struct Case {
        engine::Text text;
        ProductIdEnum expected;
    };
    // The whole text must match: a trailing space, a bare prefix, or a number past the last known
    // gift gives none, as do empty, absent and very long texts.
    const Case cases[] = {
        {std::string("vip1"), ProductIdEnum::vip1},
        {std::string("VIP1"), ProductIdEnum::vip1},
        {std::string("MonthCard"), ProductIdEnum::monthcard},
        {std::string("composition"), ProductIdEnum::composition},
        {std::string("GIFT1_CM"), ProductIdEnum::gift1_Cm},
        {std::string("vip4_Cm"), ProductIdEnum::vip4_Cm},
        {std::string("gift75"), ProductIdEnum::gift75},
        {std::string("membercard3"), ProductIdEnum::membercard3},
        {std::string("none"), ProductIdEnum::none},
        {std::string("gift76"), ProductIdEnum::none},
        {std::string("vip1 "), ProductIdEnum::none},
        {std::string("vip"), ProductIdEnum::none},
        {std::string(), ProductIdEnum::none},
        {std::nullopt, ProductIdEnum::none},
        {std::string(100000, 'v'), ProductIdEnum::none},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ItemmallManager::ProductIdentifierToProductIdEnum(c.text), c.expected) << c.text.value_or("null");
    // The numbers the store's texts are keyed by.
    EXPECT_EQ(int32_t(ProductIdEnum::vip1) + 10, 16);
    // vip4 is 9, so its text is 19. Inserting or reordering enum values would shift these numbers
    // and pick other texts.
    EXPECT_EQ(int32_t(ProductIdEnum::vip4) + 10, 19);
    // This one is checked as the plain enum value, without the offset of 10.
    EXPECT_EQ(int32_t(ProductIdEnum::gift59), 82);
    // The catalogue's own look-up is exact.
    EXPECT_EQ(ItemmallAgent(std::string("VIP1"), std::string()).itemmallData(), nullptr);
    // So "VIP1" converts to ProductIdEnum::vip1 yet finds no row; text that converts is not proof
    // that the catalogue has the product under that spelling.
    EXPECT_NE(ItemmallAgent(std::string("vip1"), std::string()).itemmallData(), nullptr);
}

}  // namespace
}  // namespace profile_test
