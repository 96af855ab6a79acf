/*
 * Writes small scrambled CSV tables into a temporary content root and checks what
 * OfflineResourceLoader makes of them. A getter has the installed ContentLoader fetch the file,
 * undoes the scrambling, matches columns to fields by name and returns a shared list. A list that
 * was read is kept for the run of the Application, so a table must be written before the first
 * getter call that succeeds. A failed read gives null, is logged and is not kept, so the next call
 * tries again.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/content/ContentLoader.h"
#include "engine/core/app/Application.h"
#include "engine/core/app/Log.h"
#include "engine/io/Folders.h"
#include "foundation/config/GameConfig.h"
#include "foundation/tables/OfflineTable.h"
#include "profile/offline/EggPoolGroupData.h"
#include "profile/offline/ItemmallData.h"
#include "profile/offline/KeycodeData.h"
#include "profile/offline/OfflineResourceLoader.h"
#include "profile/offline/WorldBossRewardData.h"
#include "profile/rewards/AchievementQuestData.h"

namespace {

namespace fs = std::filesystem;

// A content root of its own whose offline tables each test writes,
// scrambled with the shipped configuration's byte.
class OfflineResourceLoaderTest : public ::testing::Test {
protected:
    // The order matters: the configuration supplies the byte that Write scrambles with, and the
    // content root has to be in place before the loader is installed on it.
    void SetUp() override {
        GameConfig::Load(std::string(BD_CONTENT_DIR) + "/config/build.json");
        m_App = std::make_unique<engine::Application>();
        // The process id in the name keeps test processes running at the same time apart. Clearing
        // the folder first removes what an earlier process with the same id may have left.
        m_Root = fs::temp_directory_path() / ("bd_offline_" + std::to_string(getpid()));
        fs::remove_all(m_Root);
        fs::create_directories(m_Root / "resources" / "offline");
        engine::Folders::SetContentRoot(m_Root);
        Install();
    }
    void TearDown() override {
        // Taken down in reverse order: the loader goes before the application it was installed
        // under, and the files go last.
        m_Loader.reset();
        m_App.reset();
        engine::Folders::Reset();
        fs::remove_all(m_Root);
    }

    // A negative xorBit selects the configuration's byte, while 0 leaves the text plain. The text
    // is taken by value because it is scrambled in place.
    void Write(const std::string& name, std::string plain, int xorBit = -1) {
        OfflineTable::Scramble(plain, xorBit < 0 ? OfflineResourceLoader::XorBit() : static_cast<uint8_t>(xorBit));
        // Binary mode writes the bytes unchanged, line endings included. The temporary stream
        // closes at the end of the statement, so a getter called next sees the whole file.
        std::ofstream(m_Root / "resources" / "offline" / (name + ".bytes"), std::ios::binary) << plain;
    }

    void Install() {
        m_Loader = std::make_unique<engine::ContentLoader>(m_Root.string());
        m_Loader->Install();
    }

    std::unique_ptr<engine::Application> m_App;
    std::unique_ptr<engine::ContentLoader> m_Loader;  // serves the resources folder
    fs::path m_Root;
};

TEST_F(OfflineResourceLoaderTest, ATableIsReadOnceAndSharedWithItsRows) {
    // Covers Windows line endings, a column that matches no field, and a second row that stops
    // after two cells.
    Write("eggpoolgroup", "Id,Probability1,Probability10,Unknown\r\n1,80,70,x\r\n2,20\r\n");
    const auto first = OfflineResourceLoader::GetEggPoolGroupDataList();
    ASSERT_TRUE(first);
    ASSERT_EQ(first->size(), 2u);
    EXPECT_EQ((*first)[0]->Probability10, 70);
    EXPECT_EQ((*first)[1]->Probability1, 20);
    EXPECT_EQ((*first)[1]->Probability10, 0);  // a cell the row lacks keeps the default
    // The file now holds a single row with id 9, so getting the same pointer back shows that it
    // was not opened again.
    Write("eggpoolgroup", "Id\n9\n");
    EXPECT_EQ(OfflineResourceLoader::GetEggPoolGroupDataList(), first);  // the same list, not read again
}

TEST_F(OfflineResourceLoaderTest, RowsFillTheirOwnAndTheInheritedColumns) {
    Write("achievementquest",
          "ResourceType,ItemOrCharInfoId,Qty,Quality,Rare,Level,Id,Type,Name,Desc,ReqKey1,ReqKey2,ReqCounter,SortOrder,"
          "GroupId,DisplayRequireId\n"
          "char,1002,1,2,3,4,7,FinishStage,\"A, b\",,601,5,3,9,1,6\n");
    const auto list = OfflineResourceLoader::GetAchievementQuestDataList();
    // The quoted comma must not split the name. If it did, later cells would move one column on
    // and ReqCounter would read 5 instead of 3. The empty Desc cell still takes up its column.
    ASSERT_TRUE(list && list->size() == 1);
    const AchievementQuestData& row = *(*list)[0];
    EXPECT_EQ(row.ResourceType, engine::Text("char"));
    EXPECT_EQ(row.ItemOrCharInfoId, 1002);
    EXPECT_EQ(row.Level, 4);
    EXPECT_EQ(row.Type, engine::Text("FinishStage"));
    EXPECT_EQ(row.Name, engine::Text("A, b"));
    EXPECT_EQ(row.ReqKey1, 601);
    EXPECT_EQ(row.ReqCounter, 3);
    EXPECT_EQ(row.DisplayRequireId, 6);
}

TEST_F(OfflineResourceLoaderTest, AMissingTableIsLoggedAndLookedUpAgain) {
    engine::LogCapture log;
    EXPECT_EQ(OfflineResourceLoader::GetKeycodeDataList(), nullptr);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "Cannot read file: offline/keycode"), 1);
    EXPECT_EQ(OfflineResourceLoader::GetTopWorldBossRewardDataList(), nullptr);
    Write("keycode", "Keycode,ProductGroupId,CanUseCount\nABC,2,1\n");
    // The null from the first call was not kept, so the file written in between is found.
    const auto list = OfflineResourceLoader::GetKeycodeDataList();
    ASSERT_TRUE(list && list->size() == 1);
    EXPECT_EQ((*list)[0]->Keycode, engine::Text("ABC"));
}

TEST_F(OfflineResourceLoaderTest, AHeaderAloneIsAnEmptyListThatIsKept) {
    Write("keycode", "Keycode,ProductGroupId,CanUseCount\n");
    const auto list = OfflineResourceLoader::GetKeycodeDataList();
    // Null means the table could not be read, and an empty list means it was read and has no rows.
    // Only the second is kept.
    ASSERT_TRUE(list);
    EXPECT_TRUE(list->empty());
    EXPECT_EQ(OfflineResourceLoader::GetKeycodeDataList(), list);
}

// A cell the reader cannot convert used to throw out of the getter, in the
// middle of whatever grant asked for the table.
TEST_F(OfflineResourceLoaderTest, AnUnconvertibleCellMakesTheTableMissingNotAnError) {
    // One bad cell costs the whole table: row 1 is well formed, but the result is null and not a
    // shortened list.
    Write("eggpoolgroup", "Id,Probability1,Probability10\n1,80,70\n2,lots,5\n");
    engine::LogCapture log;
    EXPECT_NO_THROW(EXPECT_EQ(OfflineResourceLoader::GetEggPoolGroupDataList(), nullptr));
    EXPECT_NO_THROW(EXPECT_EQ(OfflineResourceLoader::GetEggPoolGroupDataList(), nullptr));
    // Not cached: each call tried the table again and said why.
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "Cannot read table offline/eggpoolgroup"), 2);

    Write("worldBossAccReward", "ResourceType,Qty,Damage\ncash,1,99999999999\n");  // out of range
    EXPECT_NO_THROW(EXPECT_EQ(OfflineResourceLoader::GetAccWorldBossRewardDataList(), nullptr));
}

// A byte-order mark used to stay part of the first column's name, which then
// named no field: every row lost its first value.
TEST_F(OfflineResourceLoaderTest, AByteOrderMarkIsDroppedAfterUnscrambling) {
    Write("eggpoolgroup", "\xEF\xBB\xBFId,Probability1,Probability10\n4,1,2\n");
    const auto list = OfflineResourceLoader::GetEggPoolGroupDataList();
    ASSERT_TRUE(list && list->size() == 1);
    EXPECT_EQ((*list)[0]->Id, 4);
}

TEST_F(OfflineResourceLoaderTest, ATableScrambledWithAnotherByteIsRefused) {
    // XOR with a nonzero value always changes the byte, so this differs from the configured one
    // whatever that is.
    Write("eggpoolgroup", "Id,Probability1,Probability10\n4,1,2\n", OfflineResourceLoader::XorBit() ^ 0x21);
    engine::LogCapture log;
    EXPECT_EQ(OfflineResourceLoader::GetEggPoolGroupDataList(), nullptr);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "offline/eggpoolgroup"), 1);
    // Nor is a plain table taken for a scrambled one.
    Write("keycode", "Keycode,ProductGroupId,CanUseCount\nABC,2,1\n", 0);
    EXPECT_EQ(OfflineResourceLoader::GetKeycodeDataList(), nullptr);
}

TEST_F(OfflineResourceLoaderTest, TheItemMallKeepsTheRowsOfTheRunningEdition) {
    const GameConfig::BuildTarget saved = GameConfig::GameBuildTarget;
    GameConfig::GameBuildTarget = GameConfig::BuildTarget::PAVIK_CHANNEL_4;
    // The edition's bit has the value 4: flags 4 and 6 contain it and stay, 0 and 2 do not and are
    // dropped, and -1 has every bit set.
    Write("itemmall", "Id,BuildTargetBitFlag\n1,-1\n2,0\n3,4\n4,2\n5,6\n6,-2\n");
    const auto list = OfflineResourceLoader::GetItemmallDataList();
    // Put back before the first ASSERT, since a failing one returns at once and would leave the
    // changed edition to later tests.
    GameConfig::GameBuildTarget = saved;
    ASSERT_TRUE(list);
    std::vector<int32_t> ids;
    for (const auto& row : *list) ids.push_back(row->Id);
    EXPECT_EQ(ids, (std::vector<int32_t>{1, 3, 5, 6}));  // -2 has every bit but the first
}

TEST_F(OfflineResourceLoaderTest, WorldBossRewardsGroupByThresholdInOrderOfFirstAppearance) {
    Write("worldBossTopReward", "ResourceType,Qty,Damage\ncash,1,100\ncash,2,50\ncash,3,100\n");
    const auto map = OfflineResourceLoader::GetTopWorldBossRewardDataList();
    ASSERT_TRUE(map);
    ASSERT_EQ(map->size(), 2u);
    // The thresholds arrive as 100, 50, 100. The third row joins the first group, and 100 stays
    // ahead of 50; a map sorted by key would turn them round.
    EXPECT_EQ((*map)[0].first, 100);
    ASSERT_EQ((*map)[0].second.size(), 2u);
    EXPECT_EQ((*map)[0].second[0]->Qty, 1);
    EXPECT_EQ((*map)[0].second[1]->Qty, 3);
    EXPECT_EQ((*map)[1].first, 50);
    EXPECT_EQ((*map)[1].second[0]->Qty, 2);
    EXPECT_EQ(OfflineResourceLoader::GetTopWorldBossRewardDataList(), map);
}

TEST_F(OfflineResourceLoaderTest, TheCacheBelongsToOneRun) {
    Write("keycode", "Keycode,ProductGroupId,CanUseCount\nABC,2,1\n");
    ASSERT_TRUE(OfflineResourceLoader::GetKeycodeDataList());
    m_Loader.reset();
    // The old application is destroyed before the next one is made, so the two never exist
    // together. With it goes the kept list, which is why the added DEF row is seen here, unlike a
    // rewrite within one run.
    m_App.reset();
    m_App = std::make_unique<engine::Application>();
    Install();
    Write("keycode", "Keycode,ProductGroupId,CanUseCount\nABC,2,1\nDEF,3,1\n");
    EXPECT_EQ(OfflineResourceLoader::GetKeycodeDataList()->size(), 2u);
}

}  // namespace
