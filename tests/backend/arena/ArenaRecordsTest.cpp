/*
 * Checks the arena's data records without a server: JSON text is parsed and read into player, unit
 * and activity records, and the tests look at the fields, at the groups that hold units by
 * character id, and at how often listeners are told. The static tables and the server clock are
 * shared by the process, so a test sets what it needs before it reads or asks. Each test gets its
 * own engine and an emptied data folder.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include <memory>
#include <string>
#include <vector>

#include "arena/data/StaticResManager.h"
#include "arena/runtime/InventoryNet.h"
#include "arena/runtime/RuntimeDataManager.h"
#include "backend/arena/ActivityDataWithPrizeBase.h"
#include "backend/arena/CmdHelper.h"
#include "backend/arenarecords/NetObjectGroup.h"
#include "backend/arenarecords/NetPlayerInfo.h"
#include "backend/arenarecords/NetUnitInfo.h"
#include "engine/core/app/Application.h"
#include "engine/core/app/Log.h"
#include "engine/io/Folders.h"
#include "foundation/json/JSONObjectParser.h"

namespace {

using Zestrun::NetObjectGroup;
using Zestrun::NetUnitInfo;

JSONObjectPtr Json(const std::string& text) { return JSONObjectParser::parseJSONObject(text); }

class ArenaRecordsTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_App = std::make_unique<engine::Application>();
        // The process id keeps test processes running side by side out of each other's folder; the
        // removal that follows clears what an earlier process with the same id left.
        m_DataDir = std::filesystem::temp_directory_path() / ("bd_arena_records_" + std::to_string(::getpid()));
        std::filesystem::remove_all(m_DataDir);
        engine::Folders::SetPersistentDataPath(m_DataDir);  // the player record stores its currencies at the end
    }
    void TearDown() override {
        // The engine has to go first: ending it makes the player record store its currencies,
        // which must land in the test folder before the path is reset and the folder deleted.
        m_App.reset();
        engine::Folders::Reset();
        std::filesystem::remove_all(m_DataDir);
    }

    static std::shared_ptr<NetUnitInfo> Unit(int id, int level = 1) {
        auto unit = std::make_shared<NetUnitInfo>();
        unit->CharInfoId = id;
        unit->Level = level;
        return unit;
    }
    std::unique_ptr<engine::Application> m_App;
    std::filesystem::path m_DataDir;
};

TEST_F(ArenaRecordsTest, ReadFromJsonChangesOnlyTheNamedFieldsAndTellsOnce) {
    Zestrun::NetPlayerInfo player;
    player.Id = 7;
    player.Nickname = "Ann";
    player.Goldcoin = 5;
    int told = 0;
    player.infoUpdated += [&] { ++told; };
    player.ReadFromJson(Json(R"({"Cash":120,"Unknown":1})"));
    EXPECT_EQ(player.Cash, 120);
    EXPECT_EQ(player.Id, 7);
    EXPECT_EQ(player.Nickname, "Ann");
    EXPECT_EQ(player.Goldcoin, 5);
    EXPECT_EQ(told, 1);
    // A value of the wrong kind changes nothing and is an error to the caller.
    EXPECT_THROW(player.ReadFromJson(Json(R"({"Cash":"lots","Goldcoin":9})")), std::exception);
    EXPECT_EQ(player.Cash, 120);
    // Goldcoin's 9 is valid by itself, yet 5 stays: one bad value keeps the whole object from
    // being applied.
    EXPECT_EQ(player.Goldcoin, 5);
}

TEST_F(ArenaRecordsTest, GroupsRemoveAllOrNothingAndOnlyWhenAllowed) {
    struct Case {
        const char* what;
        bool canRemove;
        std::vector<int> held;
        std::vector<int> removed;
        bool result;
        size_t left;
    } cases[] = {
        {"keys 3 and 9 when only 3 is held", true, {3}, {3, 9}, false, 1},
        {"keys 3 and 9 when both are held", true, {3, 9}, {3, 9}, true, 0},
        {"a group without removal", false, {3, 9}, {3}, false, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        NetObjectGroup<NetUnitInfo> group(c.canRemove);
        for (int id : c.held) ASSERT_TRUE(group.AddNetObject(Unit(id)));
        int told = 0;
        // Attached after the units are in, so the count covers the removal alone.
        group.infoUpdated += [&] { ++told; };
        EXPECT_EQ(group.RemoveNetObject(c.removed), c.result);
        EXPECT_EQ(group.GetNetObjectCount(), c.left);
        EXPECT_EQ(told, c.result ? 1 : 0);
        // Only the first case still holds its key and may remove it: 3 survived the refused {3,
        // 9}. In the second the key is already gone and in the third removal is forbidden, so both
        // give false.
        EXPECT_EQ(group.RemoveNetObject(c.held.front()), c.canRemove && !c.result);
    }
}

TEST_F(ArenaRecordsTest, AddedRecordsTellTheGroupsListenersOfThatMoment) {
    NetObjectGroup<NetUnitInfo> group(false);
    int early = 0, late = 0;
    group.infoUpdated += [&] { ++early; };
    auto unit = Unit(3);
    ASSERT_TRUE(group.AddNetObject(unit));
    EXPECT_FALSE(group.AddNetObject(Unit(3))) << "a held key is refused";
    group.infoUpdated += [&] { ++late; };
    unit->ReadFromJson(Json(R"({"Level":4})"));
    // The unit passes its change to the listeners the group had when it was added: early goes to
    // 1, while late, attached after the add, stays at 0.
    EXPECT_EQ(early, 1);
    EXPECT_EQ(late, 0);
    // Updates replace and tell the group once, also for a sequence.
    group.UpdateNetObject(std::vector<std::shared_ptr<NetUnitInfo>>{Unit(3, 9), Unit(5)});
    EXPECT_EQ(early, 2);
    EXPECT_EQ(late, 1);
    EXPECT_EQ(group.GetNetObject(3)->Level, 9);
    group.InitList();
    EXPECT_EQ(group.GetNetObjectCount(), 0u);
    EXPECT_EQ(early, 2) << "InitList does not tell";
}

TEST_F(ArenaRecordsTest, UnitRowsOfCharactersTheTablesDoNotHoldAreDropped) {
    Zestrun::CharInfo known;
    known.charInfoId = 10006;
    // Has to come before the read, which checks each row's CharInfoId against these tables. The
    // first JSON row names the columns; 10006 is found and kept, 99999 is not and is dropped,
    // while the call still returns true.
    Zestrun::StaticResManager::SetCharInfos({known});
    Zestrun::InventoryNet& player = *Zestrun::InventoryNet::I();
    ASSERT_TRUE(Zestrun::CmdHelper::ReadJsonUpdatePlayerInfo(
        Json(R"({"PlayerUnitInfo":[["CharInfoId","Level","Star"],[10006,3,1],[99999,5,2]]})"), &player));
    ASSERT_EQ(player.unitGroup.GetNetObjectCount(), 1u);
    EXPECT_EQ(player.unitGroup.GetNetObject(10006)->Level, 3);
    EXPECT_EQ(player.unitGroup.GetNetObject(10006)->charInfo()->charInfoId, 10006);
    Zestrun::StaticResManager::ClearTables();
    EXPECT_EQ(Zestrun::StaticResManager::GetInfoByID<Zestrun::CharInfo>(10006), nullptr) << "none without tables";
}

class TestActivity : public Zestrun::ActivityDataWithPrizeBase {
public:
    int ActivityId() const override { return 12; }
};

// The start counts as inside and the end as outside: with the clock at 12:00:00, a start of
// 12:00:00 runs and an end of 12:00:00 does not.
TEST_F(ArenaRecordsTest, AnActivityRunsFromItsStartUntilBeforeItsEnd) {
    *Zestrun::RuntimeDataManager::ServerDateTime = engine::DateTime(2027, 1, 1, 12, 0, 0);
    struct Case {
        const char* what;
        std::string start, end;
        bool running;
        int warnings;
    } cases[] = {
        {"starts at the clock", "2027-01-01 12:00:00", "2027-01-02 00:00:00", true, 0},
        {"ends at the clock", "2026-12-31 00:00:00", "2027-01-01 12:00:00", false, 0},
        {"no start", "", "2027-01-02 00:00:00", false, 0},
        {"a start that is no date", "soon", "2027-01-02 00:00:00", false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto activity = std::make_shared<TestActivity>();
        activity->ReadInfo(Json(R"({"StartTime":")" + c.start + R"(","EndTime":")" + c.end + R"("})"));
        engine::LogCapture capture;
        EXPECT_EQ(activity->IsRunning(), c.running);
        // The second call shows that the warning is not repeated for the same activity: "soon"
        // gives one warning for both.
        EXPECT_EQ(activity->IsRunning(), c.running);
        EXPECT_EQ(capture.Count(engine::LogLevel::Warning), c.warnings) << "warned once";
        EXPECT_EQ(capture.Count(engine::LogLevel::Error), 0);
    }
}

// The first row names the columns. GroupIds 2, 1, 2 give two groups, 2 with Cash and Gold and then
// 1 with Char, so the ids are not sorted.
TEST_F(ArenaRecordsTest, PrizesAreGroupedInOrderOfFirstAppearance) {
    TestActivity activity;
    activity.ReadPrizes(Json(R"([["ResourceType","ResourceId","GroupId"],["Cash",1,2],["Char",10006,1],["Gold",3,2]])"));
    ASSERT_EQ(activity.PrizeDatas.size(), 2u);
    EXPECT_EQ(activity.PrizeDatas[0].GroupId, 2);
    ASSERT_EQ(activity.PrizeDatas[0].PrizeDatas.size(), 2u);
    EXPECT_EQ(activity.PrizeDatas[0].PrizeDatas[1].ResourceType, "Gold");
    EXPECT_EQ(activity.PrizeDatas[1].PrizeDatas[0].ResourceId, 10006);
    activity.ReadPrizes(nullptr);
    EXPECT_EQ(activity.PrizeDatas.size(), 2u) << "no object: the prizes stay";
}

}  // namespace
