/*
 * Gives each achievement test an application, a content loader and a private folder tree, and
 * undoes them afterwards. A test first writes its offline table, then creates the profile and adds
 * server definitions as needed; the helpers read counters back from the profile and completed ids
 * from the recorded Java calls.
 */
#pragma once
// A run with a profile, a resources folder of its own holding the offline
// achievement table the test writes, and the analytics front switched on.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/android/AndroidJava.h"
#include "engine/content/ContentLoader.h"
#include "engine/core/app/Application.h"
#include "engine/core/object/GameObject.h"
#include "engine/io/Folders.h"
#include "foundation/config/GameConfig.h"
#include "foundation/tables/OfflineTable.h"
#include "profile/Inventory.h"
#include "profile/offline/OfflineResourceLoader.h"
#include "profile/rewards/AchievementQuest.h"
#include "profile/rewards/AchievementQuestData.h"
#include "profile/services/ConnectionManager.h"
#include "profile/services/FlurryPluginHelper.h"

namespace profile_test {

class AchievementFixture : public ::testing::Test {
protected:
    static constexpr const char* kHeader = "Id,Type,ReqKey1,ReqKey2,ReqCounter,GroupId\n";

    void SetUp() override {
        GameConfig::Load(std::string(BD_CONTENT_DIR) + "/config/build.json");
        m_SavedFlurry = GameConfig::EnableFlurry;
        GameConfig::EnableFlurry = true;
        m_App = std::make_unique<engine::Application>();
        // The process id keeps test processes running side by side apart. Tests within one process
        // reuse the path, so leftovers are removed before the folders are made.
        m_Root = std::filesystem::temp_directory_path() / ("bd_achievements_" + std::to_string(getpid()));
        std::filesystem::remove_all(m_Root);
        std::filesystem::create_directories(m_Root / "resources" / "offline");
        std::filesystem::create_directories(m_Root / "data");
        engine::Folders::SetContentRoot(m_Root);
        engine::Folders::SetPersistentDataPath(m_Root / "data");
        m_Loader = std::make_unique<engine::ContentLoader>(m_Root.string());
        m_Loader->Install();
        FlurryPluginHelper::Init("test-key");
    }
    void TearDown() override {
        // The loader goes before the application it was created after, and both go before the
        // folder they worked on is deleted.
        m_Loader.reset();
        m_App.reset();
        engine::Folders::Reset();
        std::filesystem::remove_all(m_Root);
        GameConfig::EnableFlurry = m_SavedFlurry;
    }

    // The offline achievement table: rows after kHeader's columns.
    void Table(const std::string& rows) {
        std::string bytes = kHeader + rows;
        // Scrambles the bytes in place with the loader's own key, so this must come before the
        // write. The temporary stream below closes at the end of its statement, leaving the file
        // complete on return.
        OfflineTable::Scramble(bytes, OfflineResourceLoader::XorBit());
        std::ofstream(m_Root / "resources" / "offline" / "achievementquest.bytes", std::ios::binary) << bytes;
    }

    Inventory* Profile() {
        if (!m_Inv) m_Inv = engine::GameObject::Create("Profile")->AddComponent<Inventory>();
        return m_Inv;
    }

    // A server definition held by the server-state manager.
    std::shared_ptr<AchievementQuestData> Server(int32_t id, const char* type, int32_t reqCounter) {
        auto data = std::make_shared<AchievementQuestData>();
        data->Id = id;
        data->Type = std::string(type);
        data->ReqCounter = reqCounter;
        ConnectionManager* manager = ConnectionManager::Instance();
        // The list is optional and made only when absent, so repeated calls append to the same
        // one. The returned pointer shares the listed definition.
        if (!manager->NetAchievementDataList) manager->NetAchievementDataList.emplace();
        manager->NetAchievementDataList->push_back(data);
        return data;
    }

    // Reading has side effects: it creates the profile if there is none, and looking up an id
    // without a record adds one.
    int32_t Counter(int32_t id) { return Profile()->getAchievementQuest(id)->_counter; }

    // The ids reported to analytics as completed, in order.
    static std::vector<std::string> ReportedCompleted() {
        std::vector<std::string> out;
        for (const auto& call : engine::AndroidBridge::Calls()) {
            if (call.method != "logEvent" || call.args.size() < 2) continue;
            if (call.args[0] != engine::JavaValue(std::string("Achievement"))) continue;
            // The arguments are a name and a string map, so {"Completed": "1"} under "Achievement"
            // adds "1". Other keys, such as a reward's, are passed over.
            for (const auto& [key, value] : std::get<engine::JavaStringMap>(call.args[1]).pairs)
                if (key == "Completed") out.push_back(value);
        }
        return out;
    }

    // Declared before the loader so that, even without TearDown, members are destroyed in the same
    // order: loader first, then application.
    std::unique_ptr<engine::Application> m_App;
    std::unique_ptr<engine::ContentLoader> m_Loader;
    std::filesystem::path m_Root;
    Inventory* m_Inv = nullptr;
    bool m_SavedFlurry = false;
};

}  // namespace profile_test
