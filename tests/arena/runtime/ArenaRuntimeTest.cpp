/*
 * Tests the server clock with its daily reset, and the player's record with its store. The fixture
 * gives a test a new Application over an empty folder; the test then sets the static clock or the
 * preferences, steps frames by hand and reads the result back. Stored values have to be in place
 * before the frame in which the record loads. Currencies go back to the store when the record
 * ends, so a test that looks for them destroys the record or restarts the application.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>
#include <sstream>
#include <string>

#include "arena/runtime/InventoryNet.h"
#include "arena/runtime/RuntimeDataManager.h"
#include "engine/core/app/Application.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/time/Time.h"
#include "engine/io/Folders.h"
#include "engine/io/Preferences.h"

namespace {

using engine::DateTime;
using engine::TimeSpan;
using Zestrun::InventoryNet;
using Zestrun::RuntimeDataManager;

// The folder outlives the application on both sides: it is set before the application is made and
// removed after it has gone.
class ArenaRuntimeTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes that run side by side out of one another's folder.
        m_DataDir = std::filesystem::temp_directory_path() / ("bd_arena_runtime_" + std::to_string(::getpid()));
        std::filesystem::remove_all(m_DataDir);
        engine::Folders::SetPersistentDataPath(m_DataDir);
        m_App = std::make_unique<engine::Application>();
    }
    void TearDown() override {
        // The application goes first because the record's end still writes its currencies, and
        // they belong in the test's folder.
        m_App.reset();
        engine::Folders::Reset();
        std::filesystem::remove_all(m_DataDir);
    }
    // Ends the run (the record's end) and starts the next one on the same store.
    void Restart() {
        // The old application must be gone before the new one is built. The assignment alone would
        // construct the new one first, while the old one still ran and had stored nothing.
        m_App.reset();
        m_App = std::make_unique<engine::Application>();
    }
    // Reads the file on disk, not the preferences in memory, so it shows what would survive a
    // crash. A file that does not exist gives an empty string.
    std::string StoredFile() const {
        std::ifstream in(m_DataDir / engine::Preferences::kFileName);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    std::filesystem::path m_DataDir;
    std::unique_ptr<engine::Application> m_App;
};

TEST_F(ArenaRuntimeTest, NextResetIsTheFirstThreeOClockAfterTheServerTime) {
    const struct {
        DateTime server;
        DateTime reset;
    } cases[] = {
        {DateTime(2026, 5, 5, 2, 30, 0), DateTime(2026, 5, 5, 3, 0, 0)},
        {DateTime(2026, 5, 5, 3, 0, 0), DateTime(2026, 5, 6, 3, 0, 0)},
        {DateTime(2026, 5, 5, 23, 0, 0), DateTime(2026, 5, 6, 3, 0, 0)},
        {DateTime(2026, 5, 5, 0, 0, 0), DateTime(2026, 5, 5, 3, 0, 0)},
        {DateTime(2026, 12, 31, 3, 0, 1), DateTime(2027, 1, 1, 3, 0, 0)},
    };
    // Three o'clock itself counts as passed: 03:00:00 waits a full 24 hours, while 02:30 waits 30
    // minutes. The last case waits 23:59:59 and crosses the year.
    for (const auto& c : cases) {
        *RuntimeDataManager::ServerDateTime = c.server;
        RuntimeDataManager::StartServerTimer();
        EXPECT_EQ(*RuntimeDataManager::NextResetTimeSpan, c.reset - c.server) << c.server.ToString();
    }
}

TEST_F(ArenaRuntimeTest, ServerClockFollowsRealTimeAndMovesTheResetOnceItPasses) {
    engine::Time::SetTimeScale(0.0f);  // game time stands still; the clock does not
    *RuntimeDataManager::ServerDateTime = DateTime(2026, 5, 5, 2, 59, 59);
    RuntimeDataManager::StartServerTimer();
    RuntimeDataManager::StartServerTimer();  // a second start does not make it run twice as fast
    EXPECT_EQ(*RuntimeDataManager::NextResetTimeSpan, TimeSpan::FromSeconds(1));
    // The clock goes from 02:59:59 to about 03:00:02, over the reset, so the time left jumps from
    // under a second to about 23:59:58.
    engine::Application::StepFrame(3.0);  // one long frame: nothing is lost
    const TimeSpan gained = *RuntimeDataManager::ServerDateTime - DateTime(2026, 5, 5, 2, 59, 59);
    EXPECT_NEAR(gained.TotalSeconds(), 3.0, 0.01);
    const DateTime next(2026, 5, 6, 3, 0, 0);
    EXPECT_EQ(*RuntimeDataManager::NextResetTimeSpan, next - *RuntimeDataManager::ServerDateTime)
        << "past the reset, the next one is a day later";

    RuntimeDataManager::Reset();
    EXPECT_EQ(*RuntimeDataManager::ServerDateTime, DateTime());
    engine::Application::StepFrame(2.0);
    EXPECT_EQ(*RuntimeDataManager::ServerDateTime, DateTime()) << "no clock after the reset";
}

TEST_F(ArenaRuntimeTest, FirstStartWithAnEmptyStoreGivesTheDefaultRecord) {
    InventoryNet* record = InventoryNet::I();
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->gameObject()->GetName(), "InventoryNet");
    int updates = 0;
    // Added before the first frame, so an update raised too early, during the load, would be
    // counted.
    record->playerInfo->infoUpdated.Add([&] { ++updates; });
    engine::Application::StepFrame(0.02);
    EXPECT_TRUE(record->loadFinished());
    const auto& player = *record->playerInfo;
    EXPECT_EQ(player.Nickname, "");
    EXPECT_EQ(player.Cash, 800);
    EXPECT_EQ(player.Goldcoin, 20);
    EXPECT_EQ(player.CharInfoId, 10006);
    EXPECT_GE(player.Id, 10000);
    EXPECT_LE(player.Id, 999998);
    EXPECT_EQ(updates, 0) << "the record is told one frame after its load";
    engine::Application::StepFrame(0.02);
    EXPECT_EQ(updates, 1);
}

// Cash is stored as text and GoldCoin as a float, and both fall back to 800 and 20 without
// conversion. NickName has the right type and shows that the store was read at all.
TEST_F(ArenaRuntimeTest, StoredValuesOfAnotherTypeReadAsTheirDefaults) {
    engine::Preferences::SetString("Cash", "5000");
    engine::Preferences::SetFloat("GoldCoin", 7.0f);
    engine::Preferences::SetString("NickName", "Rin");
    InventoryNet* record = InventoryNet::I();
    engine::Application::StepFrame(0.02);
    EXPECT_EQ(record->playerInfo->Cash, 800);
    EXPECT_EQ(record->playerInfo->Goldcoin, 20);
    EXPECT_EQ(record->playerInfo->Nickname, "Rin");
}

TEST_F(ArenaRuntimeTest, CurrenciesReachTheStoreOnlyWhenTheRecordEnds) {
    InventoryNet* record = InventoryNet::I();
    engine::Application::StepFrame(0.02);
    record->playerInfo->Goldcoin = 5;
    record->playerInfo->Cash = 750;
    // Without a changed preference the file might not be written, and the missing GoldCoin would
    // prove nothing.
    engine::Preferences::SetInt("FreeForAllTopScore", 1);  // something to write at the frame's end
    engine::Application::StepFrame(0.02);
    EXPECT_EQ(StoredFile().find("GoldCoin"), std::string::npos) << "a crash now keeps the old values";

    Restart();
    // The restart destroyed the old record, so the pointer has to be fetched again.
    record = InventoryNet::I();
    engine::Application::StepFrame(0.02);
    EXPECT_EQ(record->playerInfo->Goldcoin, 5);
    EXPECT_EQ(record->playerInfo->Cash, 750);
}

TEST_F(ArenaRuntimeTest, RecordIsNotMadeAgainOnceDestroyedAndASecondOneRemovesItself) {
    InventoryNet* record = InventoryNet::I();
    engine::GameObject* second = engine::GameObject::Create("Second");
    second->AddComponent<InventoryNet>();
    engine::Application::StepFrame(0.02);
    EXPECT_EQ(InventoryNet::I(), record);
    EXPECT_FALSE(InventoryNet::IsDestroy());
    engine::Object::Destroy(record->gameObject());
    engine::Application::StepFrame(0.02);
    // Once destroyed, the record is not created by asking for it, so callers get null from here
    // on.
    EXPECT_EQ(InventoryNet::I(), nullptr);
    EXPECT_TRUE(InventoryNet::IsDestroy());
    // The fallback is 0, so reading 800 shows that the key was really written.
    EXPECT_EQ(engine::Preferences::GetInt("Cash", 0), 800) << "the end stored the currencies";
}

TEST_F(ArenaRuntimeTest, TopScoreIsStoredOnlyWhenGreaterAndAsThirtyTwoBits) {
    const struct {
        int64_t score;
        int32_t stored;
    } cases[] = {{120, 150}, {150, 150}, {151, 151}, {int64_t{1} << 40, std::numeric_limits<int32_t>::max()}};
    // The stored score goes back to 150 before each case. A score of 2 to the power 40 must clamp
    // to 2147483647; cut to its low 32 bits it would be 0.
    for (const auto& c : cases) {
        engine::Preferences::SetInt(InventoryNet::kFreeForAllTopScoreKey, 150);
        InventoryNet::StoreTopScore(InventoryNet::kFreeForAllTopScoreKey, c.score);
        EXPECT_EQ(engine::Preferences::GetInt(InventoryNet::kFreeForAllTopScoreKey), c.stored) << c.score;
    }
}

}  // namespace
