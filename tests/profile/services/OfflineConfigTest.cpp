/*
 * Checks the reading of two Base64 JSON files, one naming characters to hide and one holding
 * function switches, first through each agent alone and then through ConnectionManager. Agent
 * tests write bytes to a file, run the agent on its path, and look at the callback result, the
 * optional list and the logged errors. Manager tests fill and set the streaming folder before the
 * manager is created, because it reads both files by itself, and then wait for its two Info lines.
 * An unset list means that no read succeeded, and nothing is hidden then.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "engine/core/app/Log.h"
#include "engine/io/Folders.h"
#include "foundation/config/GameConfig.h"
#include "foundation/crypto/Base64.h"
#include "profile/services/ConnectionManager.h"
#include "profile/services/agents/OfflineChannelFeatureLimit.h"
#include "profile/services/agents/OfflineFunctionEnableAgent.h"
#include "tests/profile/services/AgentFixture.h"

namespace {

using agents_test::AgentFixture;

// Keeps the process-wide settings these tests change, the streaming folder and the build target,
// from reaching the next test, and captures the log for the whole test.
class OfflineConfigTest : public AgentFixture {
protected:
    void TearDown() override {
        engine::Folders::SetStreamingAssetsPath({});
        GameConfig::GameBuildTarget = m_Target;
        AgentFixture::TearDown();
    }

    // Runs an agent of the kind on a file holding the bytes.
    template <class Agent>
    std::optional<bool> RunOnFile(const std::shared_ptr<Agent>& agent, const std::string& bytes) {
        // The counter gives each run its own file (config0.txt, config1.txt and so on), so a case
        // never reads bytes left by the one before.
        const std::filesystem::path path = m_Dir / ("config" + std::to_string(m_Files++) + ".txt");
        // The stream is a temporary that closes at the end of this statement, so the bytes are
        // written out before Run opens the file. Binary mode keeps line ends as given.
        std::ofstream(path, std::ios::binary) << bytes;
        return Run(agent, path.string());
    }

    // A manager started over a streaming folder; steps until both files were read.
    ConnectionManager* StartManager(const std::filesystem::path& streaming) {
        // The folder must be set before the manager exists, since its reads start without a
        // further call.
        engine::Folders::SetStreamingAssetsPath(streaming);
        auto* manager = engine::GameObject::Create("ConnectionManager")->AddComponent<ConnectionManager>();
        EXPECT_TRUE(StepUntil([&] {
            // The texts are matched without their True or False ending, so the wait ends for
            // failed reads as well as good ones.
            return m_Log.Count(engine::LogLevel::Info, "Offline Channel Feature Limit data: ") == 1 &&
                   m_Log.Count(engine::LogLevel::Info, "Offline function enable data: ") == 1;
        }));
        return manager;
    }

    engine::LogCapture m_Log;
    // This initializer runs when the fixture is built, before a test body can change the target,
    // so TearDown restores the value from before the test.
    GameConfig::BuildTarget m_Target = GameConfig::GameBuildTarget;
    int m_Files = 0;
};

// The first row names the column. One id is a number and the other a string, and both must be read
// as integers.
const std::string kLimit = R"({"status":"ok","disableList":[["CharInfoId"],[1003],["1005"]]})";
// Enable likewise comes once as a number and once as a string, and must give 1 and 0.
const std::string kSwitches = R"({"status":"ok","dataList":[["Type","Enable"],["Social",1],["Ads","0"]]})";

TEST_F(OfflineConfigTest, EachFileIsABase64DocumentWithItsOwnTable) {
    auto limit = std::make_shared<OfflineChannelFeatureLimit>();
    // Comparing with an engaged optional demands an answer of true; an empty result fails just as
    // false does.
    ASSERT_EQ(RunOnFile(limit, Base64::Encode(kLimit)), std::optional<bool>(true));
    ASSERT_TRUE(limit->disableCharInfoArray.has_value());
    ASSERT_EQ(limit->disableCharInfoArray->size(), 2u);
    EXPECT_EQ((*limit->disableCharInfoArray)[0].CharInfoId, 1003);
    EXPECT_EQ((*limit->disableCharInfoArray)[1].CharInfoId, 1005);

    auto switches = std::make_shared<OfflineFunctionEnableAgent>();
    // Base64 wrapped over lines, as an editor may leave it, still reads.
    std::string wrapped = Base64::Encode(kSwitches);
    // The break falls after 20 characters, which is five whole groups of four, and another line
    // end follows the last group. The decoder must skip both.
    wrapped.insert(20, "\r\n");
    ASSERT_EQ(RunOnFile(switches, wrapped + "\n"), std::optional<bool>(true));
    ASSERT_TRUE(switches->FunctionEnableDataList.has_value());
    ASSERT_EQ(switches->FunctionEnableDataList->size(), 2u);
    EXPECT_EQ((*switches->FunctionEnableDataList)[0].Type, engine::Text("Social"));
    EXPECT_EQ((*switches->FunctionEnableDataList)[0].Enable, 1);
    EXPECT_EQ((*switches->FunctionEnableDataList)[1].Enable, 0);
    EXPECT_EQ(m_Log.Count(engine::LogLevel::Error), 0);
}

TEST_F(OfflineConfigTest, EveryBadFileIsAFailedReadThatKeepsNothing) {
    // The error count separates two kinds of failure. Bytes that do not decode to a JSON document
    // log one error line, while an empty file, or a well-formed document with the wrong status,
    // shape or table, fails without any.
    struct Case {
        const char* what;
        std::string bytes;
        int errors;  // error lines it logs
    } cases[] = {
        {"plain JSON", kLimit, 1},
        {"not Base64", "not base64!", 1},
        {"Base64 cut short", Base64::Encode(kLimit).substr(1), 1},
        {"Base64 of no JSON", Base64::Encode(R"({"status" "ok"})"), 1},
        {"an empty file", "", 0},
        {"Base64 of a signed reply", Base64::Encode(Signed(kLimit)), 1},
        {"another status", Base64::Encode(R"({"status":"fail","disableList":[["CharInfoId"],[1003]]})"), 0},
        {"no status", Base64::Encode(R"({"disableList":[["CharInfoId"],[1003]]})"), 0},
        {"only the header row", Base64::Encode(R"({"status":"ok","disableList":[["CharInfoId"]]})"), 0},
        {"the other file's table", Base64::Encode(kSwitches), 0},
        {"an array document", Base64::Encode(R"([["CharInfoId"],[1003]])"), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The capture spans the whole test, so it is emptied to count the errors of this case
        // alone.
        m_Log.Clear();
        auto agent = std::make_shared<OfflineChannelFeatureLimit>();
        EXPECT_EQ(RunOnFile(agent, c.bytes), std::optional<bool>(false));
        EXPECT_FALSE(agent->disableCharInfoArray.has_value());
        EXPECT_EQ(m_Log.Count(engine::LogLevel::Error), c.errors);
    }
    // A file that does not exist ends like a bad one: the callback gets false and the list stays
    // unset.
    auto missing = std::make_shared<OfflineFunctionEnableAgent>();
    EXPECT_EQ(Run(missing, (m_Dir / "absent.txt").string()), std::optional<bool>(false));
    EXPECT_FALSE(missing->FunctionEnableDataList.has_value());
}

// A folder name with a blank, '#' or '%' stays part of the file's path.
TEST_F(OfflineConfigTest, ALocationBecomesTheFileUrlOfItsPath) {
    // Blank, '#' and '%' become %20, %23 and %25, while the slashes stay. Left as they are, '#'
    // would begin a URL fragment and "%/x" would be a broken escape.
    EXPECT_EQ(OfflineConfigAgent::LocationUrl("/srv/a b#1%/x.txt"), "file:///srv/a%20b%231%25/x.txt");
    EXPECT_EQ(OfflineConfigAgent::LocationUrl("jar:file:///app.apk!/assets/x.txt"), "jar:file:///app.apk!/assets/x.txt");
    const std::filesystem::path folder = m_Dir / "a b#1%";
    std::filesystem::create_directories(folder);
    // Written and read through a folder with those characters, to show that the escaped address
    // leads back to the real file.
    std::ofstream(folder / "limit.txt") << Base64::Encode(kLimit);
    auto agent = std::make_shared<OfflineChannelFeatureLimit>();
    EXPECT_EQ(Run(agent, (folder / "limit.txt").string()), std::optional<bool>(true));
}

TEST_F(OfflineConfigTest, TheManagerKeepsBothListsAndLogsEachRead) {
    // Both files must be in place before StartManager, which returns only after the reads were
    // logged or the wait failed.
    std::ofstream(m_Dir / OfflineChannelFeatureLimit::FILE_NAME) << Base64::Encode(kLimit);
    std::ofstream(m_Dir / OfflineFunctionEnableAgent::FILE_NAME) << Base64::Encode(kSwitches);
    ConnectionManager* manager = StartManager(m_Dir);
    EXPECT_EQ(m_Log.Count(engine::LogLevel::Info, "Offline Channel Feature Limit data: True"), 1);
    EXPECT_EQ(m_Log.Count(engine::LogLevel::Info, "Offline function enable data: True"), 1);
    ASSERT_TRUE(manager->CharInfoLimitDataList.has_value());
    EXPECT_EQ(manager->CharInfoLimitDataList->size(), 2u);
    ASSERT_TRUE(manager->FunctionEnableDataList.has_value());
    EXPECT_EQ(manager->FunctionEnableDataList->size(), 2u);
    // 1003 is one of the two ids in kLimit; 1004 lies between them and is not listed, so it stays
    // visible.
    EXPECT_TRUE(OfflineChannelFeatureLimit::IsHidden(manager->CharInfoLimitDataList, 1003));
    EXPECT_FALSE(OfflineChannelFeatureLimit::IsHidden(manager->CharInfoLimitDataList, 1004));
    // A DEBUG build shows every character whatever the channel lists.
    GameConfig::GameBuildTarget = GameConfig::BuildTarget::DEBUG;
    // The same list and id gave true just above, so only the build target makes the difference.
    // TearDown restores it.
    EXPECT_FALSE(OfflineChannelFeatureLimit::IsHidden(manager->CharInfoLimitDataList, 1003));
    EXPECT_EQ(m_Log.Count(engine::LogLevel::Error), 0);
}

TEST_F(OfflineConfigTest, WithoutTheFilesTheManagerHidesNothing) {
    // This test does not create the folder, so both reads fail. The manager still logs each one,
    // which is what ends the wait.
    ConnectionManager* manager = StartManager(m_Dir / "empty");
    EXPECT_EQ(m_Log.Count(engine::LogLevel::Info, "Offline Channel Feature Limit data: False"), 1);
    EXPECT_EQ(m_Log.Count(engine::LogLevel::Info, "Offline function enable data: False"), 1);
    EXPECT_FALSE(manager->CharInfoLimitDataList.has_value());
    EXPECT_FALSE(manager->FunctionEnableDataList.has_value());
    // IsHidden takes the unset list as it is and answers false, so a caller needs no check of its
    // own.
    EXPECT_FALSE(OfflineChannelFeatureLimit::IsHidden(manager->CharInfoLimitDataList, 1003));
    // A second manager destroys itself and reads nothing.
    engine::GameObject::Create("Copy")->AddComponent<ConnectionManager>();
    // A few frames give the copy the chance to read, had it stayed alive; the count of 1 is the
    // first manager's line.
    for (int i = 0; i < 5; ++i) engine::Application::StepFrame(0.002);
    EXPECT_EQ(m_Log.Count(engine::LogLevel::Info, "Offline Channel Feature Limit data: "), 1);
}

// The build's own files (written by offlinetables from content/offline/config).
TEST_F(OfflineConfigTest, TheShippedFilesRead) {
    // The folder comes from a build-time macro. The checks ask that the files read, not which rows
    // they hold, so their content can change without touching this test.
    ConnectionManager* manager = StartManager(BD_CONTENT_DIR "/streaming");
    EXPECT_EQ(m_Log.Count(engine::LogLevel::Info, "Offline Channel Feature Limit data: True"), 1);
    EXPECT_EQ(m_Log.Count(engine::LogLevel::Info, "Offline function enable data: True"), 1);
    EXPECT_TRUE(manager->CharInfoLimitDataList.has_value());
    EXPECT_TRUE(manager->FunctionEnableDataList.has_value());
}

}  // namespace
