// Item-mall purchases with in-game currency and store deliveries, over the
// content pack's catalogue: statuses, charges, records, grants, analytics,
// VIP levels (known and unknown) and composition orders.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/android/AndroidJava.h"
#include "profile/defs/CharCompositionInfoRes.h"
#include "profile/offline/ItemmallData.h"
#include "profile/offline/OfflineResourceLoader.h"
#include "profile/rewards/ItemmallPurchased.h"
#include "profile/rewards/OfflineManager.h"
#include "profile/services/FlurryPluginHelper.h"
#include "profile/shop/ItemmallAgent.h"
#include "tests/profile/inventory/InventoryFixture.h"

namespace profile_test {
namespace {

// Each test starts with no purchases, no VIP level, no cash and 100 gold coins, and gathers the
// callbacks' statuses in the order they arrive.
class Itemmall : public InventoryFixture {
protected:
    void SetUp() override {
        InventoryFixture::SetUp();
        // The switch is static and outlives the test, so its old value is kept here and put back
        // in TearDown.
        m_SavedFlurry = GameConfig::EnableFlurry;
        GameConfig::EnableFlurry = true;
        FlurryPluginHelper::Init("test-key");
        m_Inv = MakeProfile();
        Frame();
        // Resetting after Frame() also removes what the new profile may have received during that
        // frame.
        m_Inv->purchasedItemmallArray.clear();
        m_Inv->vipLevelSave = 0;
        m_Inv->cash = 0;
        m_Inv->goldcoin = 100;
        m_Grants = OfflineManager::Instance();
        // Clearing last keeps events sent during the setup out of the tests' counts.
        engine::AndroidBridge::Clear();
    }
    void TearDown() override {
        GameConfig::EnableFlurry = m_SavedFlurry;
        engine::AndroidBridge::Clear();
        InventoryFixture::TearDown();
    }
    std::vector<ItemmallStatus> m_Statuses;
    // The callback holds this, so it must not be called after the fixture is gone.
    OfflineManager::ItemmallCallback Record() {
        return [this](ItemmallStatus s, const BuyItemmallResultInfo*) { m_Statuses.push_back(s); };
    }
    static std::vector<std::string> Events(const char* name) {
        std::vector<std::string> out;
        for (const auto& call : engine::AndroidBridge::Calls()) {
            if (call.method != "logEvent" || call.args.size() < 2) continue;
            // Comparing whole JavaValues lets a first argument of another type simply differ. The
            // std::get below is stricter: an event of this name whose second argument is not a
            // string map throws and fails the test.
            if (call.args[0] != engine::JavaValue(std::string(name))) continue;
            for (const auto& [key, value] : std::get<engine::JavaStringMap>(call.args[1]).pairs)
                out.push_back(key + "=" + value);
        }
        return out;
    }
    OfflineManager* m_Grants = nullptr;
    bool m_SavedFlurry = false;
};

TEST_F(Itemmall, AConsumableEntrySellsAgainAndEachPurchaseIsCountedAndReported) {
    EXPECT_TRUE(m_Grants->BuyItemmall(1, Record()));  // 1 000 cash for 10 gold coins
    EXPECT_TRUE(m_Grants->BuyItemmall(1, Record()));
    EXPECT_EQ(m_Inv->cash, 2000);
    // 100 - 10 - 10.
    EXPECT_EQ(m_Inv->goldcoin, 80);
    // The second purchase raises the count in the existing record instead of adding another.
    ASSERT_EQ(m_Inv->purchasedItemmallArray.size(), 1u);
    EXPECT_EQ(m_Inv->purchasedItemmallArray[0]->_purchasedCount, 2);
    EXPECT_EQ(m_Statuses, (std::vector<ItemmallStatus>{ItemmallStatus::Ok, ItemmallStatus::Ok}));
    EXPECT_EQ(Events("BuyItemall"), (std::vector<std::string>{"ItemmallId=1", "ItemmallId=1"}));
    // Events returns one entry per parameter, not per event, so this size would change if the
    // event gained a parameter.
    EXPECT_EQ(Events("ChannelBuyItemmall").size(), 2u);
}

TEST_F(Itemmall, RefusedPurchasesChargeAndRecordNothing) {
    Char(1003);
    // One short of the price.
    m_Inv->cash = 2999;
    EXPECT_FALSE(m_Grants->BuyItemmall(3, Record()));  // a character for 3 000 cash
    // Enough for two, so the refusal of the repeat below comes from the earlier purchase and not
    // from missing cash.
    m_Inv->cash = 6000;
    EXPECT_TRUE(m_Grants->BuyItemmall(3, Record()));
    EXPECT_FALSE(m_Grants->BuyItemmall(3, Record()));  // not consumable
    EXPECT_FALSE(m_Grants->BuyItemmall(9999, Record()));
    EXPECT_FALSE(m_Grants->BuyItemmall(21, Record()));  // a store product, not an exchange
    // Five calls, five statuses: refused purchases run the callback too, including the one with an
    // unknown product.
    EXPECT_EQ(m_Statuses, (std::vector<ItemmallStatus>{ItemmallStatus::CashNotEnough, ItemmallStatus::Ok,
                                                       ItemmallStatus::AlreadyPurchased, ItemmallStatus::NoItemmallFound,
                                                       ItemmallStatus::NotSupportedType}));
    // 6000 - 3000: charged once, and the three refusals after it took nothing.
    EXPECT_EQ(m_Inv->cash, 3000);
    EXPECT_NE(m_Inv->getCharAttrib(1003), nullptr);
}

TEST_F(Itemmall, AVipProductGrantsItsLevelAndAnUnknownLevelGrantsNone) {
    ItemmallAgent vip2(22);
    EXPECT_TRUE(m_Grants->PayItemmallResultOK(vip2, Record()));
    EXPECT_EQ(m_Inv->vipLevel(), 2);
    EXPECT_EQ(m_Inv->vipLevelAvailableTime, engine::DateTime::Today().AddDays(30));
    // Compared as a whole: 2 is the second bit alone, so the first bit, which a VIP 1 purchase
    // sets, stays clear.
    EXPECT_EQ(m_Inv->GetIntFlag(IntFlagEnum::ValidDayVipPurchasedFlag), 2);
    m_Grants->PayItemmallResultOK(vip2, Record());  // running: extended from its end
    // 30 + 30 days. Counting from today instead would leave it at 30 and lose the time already
    // paid for.
    EXPECT_EQ(m_Inv->vipLevelAvailableTime, engine::DateTime::Today().AddDays(60));

    // Identifiers whose level is no known level: no VIP level, the rest delivered.
    const auto rows = OfflineResourceLoader::GetItemmallDataList();
    ASSERT_TRUE(rows);
    std::shared_ptr<ItemmallData> row;
    for (const auto& r : *rows)
        if (r->Id == 23) row = r;
    ASSERT_TRUE(row);
    // The level 2 bought above has to go, or a level left over could not be told from one wrongly
    // granted.
    m_Inv->vipLevelSave = 0;
    // In turn: a number above the known levels, a known level with a suffix, a negative number,
    // and one beyond the int32_t maximum of 2147483647, which must neither wrap into a level nor
    // throw.
    for (const char* id : {"vip9", "vip1_Cm", "VIP-3", "vip99999999999"}) {
        row->ProductIdentifier = std::string(id);
        ItemmallAgent agent(23);
        // Read anew in each round, because the earlier rounds have already raised the count of the
        // same product.
        const int32_t before = agent.PurchasedCount();
        EXPECT_TRUE(m_Grants->PayItemmallResultOK(agent, Record()));
        EXPECT_EQ(m_Inv->vipLevelSave, 0) << id;
        EXPECT_EQ(ItemmallAgent(23).PurchasedCount(), before + 1) << id;  // the entry is still delivered
    }
    // Here the agent is built from text that no catalogue row has, so there is nothing to buy,
    // unlike the rows edited above.
    VipAgent unknown(std::string("vipX"));
    EXPECT_EQ(unknown.VipLevel(), 0);
    EXPECT_EQ(unknown.CheckBuyStatus(), ItemmallStatus::NoItemmallFound);
}

TEST_F(Itemmall, ACompositionOrderMergesItsCharacterBeforeTheEntryIsGranted) {
    // The merge looks for its recipe in this component, so it must be attached to the profile
    // before the order is delivered.
    auto* recipes = m_Inv->gameObject()->AddComponent<CharCompositionInfoRes>();
    m_Inv->charCompositionInfoRes = recipes;
    CharInfo* merged = Char(1110);
    merged->charType = CharType::Composition;
    CharCompositionInfoRes::CompositionInfo entry;
    entry.charInfo = merged;
    // A single requirement of type NONE and amount 0 makes the merge free, so the empty purse does
    // not stop it.
    entry.reqCostToRare = {{QuantityResourceEnum::NONE, 0}};
    recipes->compositionInfoArray.push_back(entry);
    const auto rows = OfflineResourceLoader::GetItemmallDataList();
    ASSERT_TRUE(rows);
    std::shared_ptr<ItemmallData> row;
    for (const auto& r : *rows)
        if (r->Id == 24) row = r;
    ASSERT_TRUE(row);
    // The edit precedes the agent, so the agent sees a composition product in place of the row's
    // own identifier.
    row->ProductIdentifier = std::string("composition");
    ItemmallAgent agent(24);
    OfflineManager::CompositionOrder order{1110};
    // One entry is added per call, so its size also tells how often the callback ran.
    std::vector<size_t> ownedAtCallback;
    EXPECT_TRUE(m_Grants->PayItemmallResultOK(
        agent, [&](ItemmallStatus, const BuyItemmallResultInfo*) { ownedAtCallback.push_back(m_Inv->charAttribArray.size()); },
        &order));
    ASSERT_NE(m_Inv->getCharAttrib(1110), nullptr);
    EXPECT_EQ(ownedAtCallback.size(), 1u);
    EXPECT_EQ(m_Inv->vipLevelSave, 0);  // no VIP level for a composition product
    OfflineManager::CompositionOrder unknown{9999};
    // An empty callback is accepted, and an order without a recipe does not fail the delivery.
    EXPECT_TRUE(m_Grants->PayItemmallResultOK(agent, {}, &unknown));  // nothing merged, the entry still counted
    // One for the merged order and one for the unknown one.
    EXPECT_EQ(ItemmallAgent(24).PurchasedCount(), 2);
}

}  // namespace
}  // namespace profile_test
