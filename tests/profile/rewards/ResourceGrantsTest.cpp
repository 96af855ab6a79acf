// Grants of ResourceData records with their analytics, the month and
// member cards, and the reading of product identifiers from outside.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "engine/android/AndroidJava.h"
#include "profile/records/ResourceData.h"
#include "profile/rewards/OfflineManager.h"
#include "profile/services/ConnectionManager.h"
#include "profile/services/FlurryPluginHelper.h"
#include "tests/profile/inventory/InventoryFixture.h"

namespace profile_test {
namespace {

// Runs grants against a real profile with analytics switched on. Each test calls m_Grants, then
// compares m_Inv with what the Android bridge recorded, so a grant and its report are checked
// together.
class ResourceGrants : public InventoryFixture {
protected:
    // The order matters: the lists and cash are emptied after the profile's first frame, so sizes
    // and sums start from nothing, and the bridge is cleared last, so calls made during the set-up
    // never show up in Reported().
    void SetUp() override {
        InventoryFixture::SetUp();
        // EnableFlurry is static and outlives the test, so its old value is kept here for TearDown
        // to put back.
        m_SavedFlurry = GameConfig::EnableFlurry;
        GameConfig::EnableFlurry = true;
        FlurryPluginHelper::Init("test-key");
        m_Inv = MakeProfile();
        Frame();
        m_Inv->charAttribArray.clear();
        m_Inv->invItemDataArray.clear();
        m_Inv->helperAttribArray.clear();
        m_Inv->cash = 0;
        m_Grants = OfflineManager::Instance();
        engine::AndroidBridge::Clear();
    }
    void TearDown() override {
        GameConfig::EnableFlurry = m_SavedFlurry;
        engine::AndroidBridge::Clear();
        InventoryFixture::TearDown();
    }
    static ResourceData Rec(const char* type, int32_t id, int32_t qty, int32_t quality = 0) {
        ResourceData r;
        r.ResourceType = std::string(type);
        r.ItemOrCharInfoId = id;
        r.Qty = qty;
        r.Quality = quality;
        return r;
    }
    // The parameters of every AddResourceData event, "key=value", in order.
    static std::vector<std::string> Reported() {
        std::vector<std::string> out;
        for (const auto& call : engine::AndroidBridge::Calls()) {
            // The argument count is checked before args[1] is touched, because std::get below
            // throws if that value is not a string map.
            if (call.method != "logEvent" || call.args.size() < 2) continue;
            if (call.args[0] != engine::JavaValue(std::string("AddResourceData"))) continue;
            for (const auto& [key, value] : std::get<engine::JavaStringMap>(call.args[1]).pairs)
                out.push_back(key + "=" + value);
        }
        return out;
    }
    OfflineManager* m_Grants = nullptr;
    bool m_SavedFlurry = false;
};

// A Qty of 0 is raised to 1, both in the profile and in the report: cash with Qty 0 gives 1 and
// "AddCash=Test;1", while goldcoin with Qty 7 stays 7.
TEST_F(ResourceGrants, CountedKindsGrantAtLeastOneAndReportIt) {
    ResourceData cash = Rec("cash", 0, 0);
    m_Grants->AddResourceData(&cash, std::string("Test"), true);
    EXPECT_EQ(m_Inv->cash, 1);
    ResourceData coins = Rec("goldcoin", 0, 7);
    m_Inv->goldcoin = 0;
    m_Grants->AddResourceData(&coins, std::string("Test"), true);
    EXPECT_EQ(m_Inv->goldcoin, 7);
    EXPECT_EQ(Reported(), (std::vector<std::string>{"AddCash=Test;1", "AddGoldcoin=Test;7"}));

    // "none", unknown words, unknown ids: nothing granted or reported, the profile still marked.
    for (ResourceData r : {Rec("none", 0, 0), Rec("gems", 0, 5), Rec("item", 9999, 2), Rec("char", 9999, 1),
                           Rec("helper", 9999, 1)}) {
        // Reset on each round, so a true flag afterwards can come only from this grant and not
        // from the one before.
        m_Inv->IsDirty(false);
        m_Grants->AddResourceData(&r, std::string("Test"), true);
        EXPECT_TRUE(m_Inv->IsDirty()) << *r.ResourceType;
    }
    // The two reports are the cash and goldcoin ones from above; the five records in the loop
    // added none.
    EXPECT_EQ(Reported().size(), 2u);
    EXPECT_TRUE(m_Inv->charAttribArray.empty());
}

// An equipment item (not a quantity class) is reported but not added; a
// helper passes a use count of 0 whatever its Qty, so no guest is added,
// and reports a count of 1.
TEST_F(ResourceGrants, EquipmentItemsAndHelpersAreReportedButAddNothing) {
    Item(4700, InvItemClass::EQUIP);
    Item(4701, InvItemClass::MATERIAL, 99);
    Char(1101);
    ResourceData sword = Rec("item", 4700, 2, 3);
    ResourceData ore = Rec("item", 4701, 5);
    ResourceData chars = Rec("char", 1101, 3);
    ResourceData helper = Rec("helper", 1101, 3);
    // Taken just before the sword's grant, so an unchanged size shows that no record was added for
    // it.
    const size_t itemsBefore = m_Inv->invItemDataArray.size();
    m_Grants->AddResourceData(&sword, std::string("Shop"), true);
    EXPECT_EQ(m_Inv->invItemDataArray.size(), itemsBefore);
    m_Grants->AddResourceData(&ore, std::string("Shop"), true);
    m_Grants->AddResourceData(&chars, std::string("Shop"), true);
    m_Grants->AddResourceData(&helper, std::string("Shop"), true);

    for (const auto& item : m_Inv->invItemDataArray)
        EXPECT_FALSE(item && item->itemInfo && item->itemInfo->itemId == 4700) << "no equipment record";
    EXPECT_EQ(m_Inv->getItemQtyX(4701), 5);
    EXPECT_EQ(m_Inv->charAttribArray.size(), 1u);  // the second and third copies became shards
    EXPECT_TRUE(m_Inv->helperAttribArray.empty());
    // The id follows the source, Quality is the fourth value and the count the last: the sword
    // with Quality 3 and Qty 2 gives "Shop;4700;0;3;2".
    EXPECT_EQ(Reported(), (std::vector<std::string>{"AddItem=Shop;4700;0;3;2", "AddItem=Shop;4701;0;0;5",
                                                    "AddChar=Shop;1101;0;0;3", "AddHelper=Shop;1101;0;0;1"}));

    // The null entry is skipped and the rest of the list still granted, so cash ends at exactly 4.
    std::vector<std::shared_ptr<ResourceData>> list = {std::make_shared<ResourceData>(Rec("cash", 0, 4)), nullptr};
    m_Grants->AddResourceData(&list, std::string("List"));
    EXPECT_EQ(m_Inv->cash, 4);
    // The cast picks the list overload; a bare nullptr would fit the single-record pointer as well
    // and not compile.
    m_Grants->AddResourceData(static_cast<std::vector<std::shared_ptr<ResourceData>>*>(nullptr), std::string("List"));
    EXPECT_EQ(m_Inv->cash, 4);
}

TEST_F(ResourceGrants, CardsRunThirtyDaysFromTheServerDateOrTheirCurrentEnd) {
    ConnectionManager* connection = ConnectionManager::Instance();
    connection->loadServerDataOk = true;
    connection->ServerDate = engine::DateTime(2027, 3, 12, 0, 0, 0, engine::DateTimeKind::Local);
    // An end date long past makes the first purchase count from the server date instead of from
    // the card's end.
    m_Inv->monthCardAvailableDate = engine::DateTime(2000, 1, 1, 0, 0, 0, engine::DateTimeKind::Local);
    int32_t raised = 0;
    m_Inv->monthCardStatusChanged.Add(engine::Delegate<void()>([&] { ++raised; }));
    m_Grants->BuyMonthCardOk();
    // 12 March 2027 plus 30 days is 11 April; the second purchase below adds 30 more to that end
    // and gives 11 May.
    EXPECT_EQ(m_Inv->monthCardAvailableDate, connection->ServerDate.AddDays(30));
    EXPECT_EQ(m_Inv->monthCardLastGainGiftDate, connection->ServerDate.AddDays(-1));
    m_Grants->BuyMonthCardOk();  // still running: extended from its end
    EXPECT_EQ(m_Inv->monthCardAvailableDate, connection->ServerDate.AddDays(60));
    // Extending the card does not move the gift date along with the end; it stays on 11 March, the
    // day before the server date.
    EXPECT_EQ(m_Inv->monthCardLastGainGiftDate, connection->ServerDate.AddDays(-1));
    EXPECT_EQ(raised, 2);

    // ServerDate still holds 12 March 2027, so the expected result shows that the flag decides
    // which date is used.
    connection->loadServerDataOk = false;  // before the server data: today's local date
    m_Inv->memberCardAvailableDate = engine::DateTime(2000, 1, 1, 0, 0, 0, engine::DateTimeKind::Local);
    m_Grants->BuyMemberCardOk();
    EXPECT_EQ(m_Inv->memberCardAvailableDate, engine::DateTime::Today().AddDays(30));
}

// Words match without regard to case. Anything that begins with "vip" is of kind Vip, but its
// level counts only if the rest is plain digits from 1 to MAX_VIP_LEVEL; otherwise it is 0, which
// callers must read as no level. The card names must match as a whole.
TEST_F(ResourceGrants, ProductIdentifiersFromOutsideAreReadWithinBounds) {
    using K = OfflineManager::ProductDelivery::Kind;
    struct Case {
        engine::Text id;
        K kind;
        int32_t level;
    };
    const int32_t top = GameConfig::MAX_VIP_LEVEL;
    // The long run of digits does not fit an int32_t and gives level 0 instead of a wrapped
    // number. The last id passes its length of 5 so that the zero character stays inside the
    // string; cut there, it would be just "v".
    const Case cases[] = {
        {std::string("vip1"), K::Vip, 1},
        {std::string("VIP") + std::to_string(top), K::Vip, top},
        {std::string("vip") + std::to_string(top + 1), K::Vip, 0},
        {std::string("vip0"), K::Vip, 0},
        {std::string("vip-1"), K::Vip, 0},
        {std::string("vip+2"), K::Vip, 0},
        {std::string("vip2x"), K::Vip, 0},
        {std::string("vip"), K::Vip, 0},
        {std::string("vip99999999999999999999"), K::Vip, 0},
        {std::string("MonthCard"), K::MonthCard, 0},
        {std::string("MEMBERCARD"), K::MemberCard, 0},
        {std::string("monthcard2"), K::Other, 0},
        {std::string("vi"), K::Other, 0},
        {std::string(""), K::Other, 0},
        {std::nullopt, K::Other, 0},
        {std::string("v\0ip3", 5), K::Other, 0},
    };
    for (const Case& c : cases) {
        const auto got = OfflineManager::ParseProductIdentifier(c.id);
        EXPECT_EQ(got.kind, c.kind) << c.id.value_or("<null>");
        EXPECT_EQ(got.vipLevel, c.level) << c.id.value_or("<null>");
    }
}

}  // namespace
}  // namespace profile_test
