// The content pack's offline tables, as the build scrambled them: every
// table reads, and the rows hold what the game's rules need of them.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "engine/content/ContentLoader.h"
#include "engine/core/app/Application.h"
#include "engine/core/app/Log.h"
#include "foundation/config/GameConfig.h"
#include "foundation/tables/BanNameData.h"
#include "profile/offline/DayGiftData.h"
#include "profile/offline/EggPoolData.h"
#include "profile/offline/EggPoolGroupData.h"
#include "profile/offline/ItemmallData.h"
#include "profile/offline/ItemmallGiftData.h"
#include "profile/offline/KeycodeData.h"
#include "profile/offline/KeycodeProductData.h"
#include "profile/offline/OfflineResourceLoader.h"
#include "profile/offline/RandomNameData.h"
#include "profile/offline/WorldBossRewardData.h"
#include "profile/rewards/AchievementQuestData.h"
#include "profile/rewards/AchievementTypeEnum.h"

namespace {

// Reads the real content folder and writes nothing, so a failure here points at the data or at the
// byte in the configuration. Loader and application are again taken down in reverse order.
class ShippedOfflineTablesTest : public ::testing::Test {
protected:
    void SetUp() override {
        GameConfig::Load(std::string(BD_CONTENT_DIR) + "/config/build.json");
        m_App = std::make_unique<engine::Application>();
        m_Loader = std::make_unique<engine::ContentLoader>(BD_CONTENT_DIR);
        m_Loader->Install();
    }
    void TearDown() override {
        m_Loader.reset();
        m_App.reset();
    }
    std::unique_ptr<engine::Application> m_App;
    std::unique_ptr<engine::ContentLoader> m_Loader;
};

TEST_F(ShippedOfflineTablesTest, EveryTableReadsWithRows) {
    engine::LogCapture log;
    using L = OfflineResourceLoader;
    EXPECT_FALSE(L::GetEggPoolDataList()->empty());
    EXPECT_FALSE(L::GetEggPoolGroupDataList()->empty());
    EXPECT_FALSE(L::GetAchievementQuestDataList()->empty());
    for (const auto& days : {L::GetDayGiftDataLoginList(), L::GetDayGiftDataVip1List(), L::GetDayGiftDataVip2List(),
                             L::GetDayGiftDataVip3List(), L::GetDayGiftDataVip4List()}) {
        ASSERT_TRUE(days && !days->empty());
        // Row i must hold day i + 1, so the days start at 1 with no gap or swap: 1, 2, 4 fails at
        // i = 2, where 3 is expected.
        for (size_t i = 0; i < days->size(); ++i) EXPECT_EQ((*days)[i]->Day, int32_t(i + 1));
    }
    EXPECT_FALSE(L::GetItemmallGiftDataList()->empty());
    EXPECT_FALSE(L::GetItemmallDataList()->empty());
    EXPECT_FALSE(L::GetKeycodeDataList()->empty());
    EXPECT_FALSE(L::GetKeycodeProductDataList()->empty());
    EXPECT_FALSE(L::GetBanNameDataList()->empty());
    EXPECT_FALSE(L::GetPreRandomNameDataList()->empty());
    EXPECT_FALSE(L::GetPostRandomNameDataList()->empty());
    EXPECT_FALSE(L::GetTopWorldBossRewardDataList()->empty());
    EXPECT_FALSE(L::GetAccWorldBossRewardDataList()->empty());
    // Without a text, every message at error level counts, so a complaint logged by a getter fails
    // the test even if its list has rows.
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
}

// Sorts the definitions by group: 10 holds the boxes, six named groups are the daily pools, and
// other positive groups form the common pool, with UnitRareUp left out.
TEST_F(ShippedOfflineTablesTest, AchievementsFillEveryDailyPool) {
    std::map<int32_t, int> pools;  // group -> drawable definitions
    int rest = 0, boxes = 0;
    std::set<int32_t> ids;
    for (const auto& row : *OfflineResourceLoader::GetAchievementQuestDataList()) {
        EXPECT_TRUE(ids.insert(row->Id).second) << "id " << row->Id << " twice";
        EXPECT_GT(row->ReqCounter, 0) << row->Id;
        int64_t kind = 0;
        // The parsed value itself is not used; only whether the name belongs to the enum matters.
        // The check for a missing type comes first because the text is dereferenced after it.
        EXPECT_TRUE(row->Type && engine::TypeOf<AchievementTypeEnum>()->ParseEnum(*row->Type, kind)) << row->Id;
        // Rows without a group are drawn from no pool, but they have already passed the checks on
        // id, counter and type above.
        if (row->GroupId <= 0) continue;
        if (row->GroupId == 10) {
            EXPECT_EQ(row->Type, engine::Text("CompleteDailyMission"));
            ++boxes;
        } else if (std::set<int32_t>{1, 2, 4, 7, 8, 9}.count(row->GroupId)) {
            ++pools[row->GroupId];
        } else if (row->Type != engine::Text("UnitRareUp")) {
            ++rest;
        }
    }
    // Indexing the map adds a zero for a group that had no rows, so an absent pool fails the check
    // like an empty one.
    for (int32_t group : {1, 2, 4, 7, 8, 9}) EXPECT_GE(pools[group], 1) << "daily pool " << group;
    // Six pools with one draw each leave two places of the eight, hence at least two here.
    EXPECT_GE(rest, 2) << "the common pool tops the day up to eight";
    EXPECT_GE(boxes, 1);
}

// The getter keeps only rows for the configured edition, so a product that is listed for other
// editions alone counts as absent. Rows without an identifier are skipped.
TEST_F(ShippedOfflineTablesTest, TheItemMallNamesTheProductsTheGameLooksFor) {
    std::set<std::string> products;
    for (const auto& row : *OfflineResourceLoader::GetItemmallDataList())
        if (row->ProductIdentifier) products.insert(*row->ProductIdentifier);
    for (const char* name : {"vip1", "vip2", "vip3", "vip4", "monthcard", "membercard"})
        EXPECT_TRUE(products.count(name)) << name;
}

TEST_F(ShippedOfflineTablesTest, EveryKeycodeAndEggGroupHasRows) {
    const auto products = OfflineResourceLoader::GetKeycodeProductDataList();
    for (const auto& code : *OfflineResourceLoader::GetKeycodeDataList()) {
        // A code leads to its products through ProductGroupId, so a group with no product rows
        // would leave the code with nothing to give. The egg groups below are checked against the
        // pool in the same way.
        EXPECT_TRUE(std::any_of(products->begin(), products->end(),
                                [&](const auto& p) { return p->ProductGroupId == code->ProductGroupId; }))
            << *code->Keycode;
        EXPECT_GT(code->CanUseCount, 0);
    }
    const auto pool = OfflineResourceLoader::GetEggPoolDataList();
    for (const auto& group : *OfflineResourceLoader::GetEggPoolGroupDataList())
        EXPECT_TRUE(std::any_of(pool->begin(), pool->end(), [&](const auto& e) { return e->GroupId == group->Id; }))
            << "egg group " << group->Id;
}

TEST_F(ShippedOfflineTablesTest, WorldBossThresholdsAscend) {
    for (const auto& map : {OfflineResourceLoader::GetTopWorldBossRewardDataList(),
                            OfflineResourceLoader::GetAccWorldBossRewardDataList()}) {
        // Groups keep the order of first appearance, so this tests the order of the rows in the
        // table. Thresholds 50, 100, 50 pass, since the last row joins the first group, while 100,
        // 50 fails.
        for (size_t i = 1; i < map->size(); ++i) EXPECT_LT((*map)[i - 1].first, (*map)[i].first);
    }
}

}  // namespace
