#pragma once
// A fresh engine with the build configuration loaded (so replies are checked
// under the test salt), a temporary folder for reply and configuration
// files, and a component to run agent routines on.

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "engine/core/app/Application.h"
#include "engine/core/object/GameObject.h"
#include "foundation/config/GameConfig.h"
#include "profile/services/agents/DownloadDataAgentBase.h"
#include "profile/services/agents/SignedJsonReply.h"

namespace agents_test {

// Runs the agents' routines.
class RoutineHost : public engine::Component {};

class AgentFixture : public ::testing::Test {
protected:
    void SetUp() override {
        m_App = std::make_unique<engine::Application>();
        GameConfig::Load(BD_CONTENT_DIR "/config/build.json");
        m_Dir = std::filesystem::temp_directory_path() /
                ("bd_agents_" + std::to_string(getpid()) + "_" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(m_Dir);
        std::filesystem::create_directories(m_Dir);
        m_Owner = engine::GameObject::Create("AgentOwner");
        m_Host = m_Owner->AddComponent<RoutineHost>();
    }
    void TearDown() override {
        m_App.reset();
        std::filesystem::remove_all(m_Dir);
    }

    static std::string Salt() { return DownloadDataAgentBase::MD5_KEY(); }
    // The reply a backend under the test salt sends for a JSON text.
    static std::string Signed(const std::string& json) { return SignedJsonReply::Make(json, Salt()); }

    // A file of the temporary folder holding the bytes; its file: URL.
    std::string FileUrl(const std::string& name, const std::string& bytes) {
        std::ofstream(m_Dir / name, std::ios::binary) << bytes;
        return "file://" + (m_Dir / name).string();
    }

    // Steps frames (each with the wall time it took) until `done` holds, for
    // at most five seconds.
    static bool StepUntil(const std::function<bool()>& done) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            engine::Application::StepFrame(0.002);
        }
        return true;
    }

    // Starts the agent's routine on the host with the param; steps until it
    // called back and a frame more, and returns what it called back (none when
    // it did not within the wait). Fails the test when it called back twice.
    std::optional<bool> Run(const std::shared_ptr<DownloadDataAgentBase>& agent, std::any param) {
        int calls = 0;
        bool result = false;
        m_Host->StartRoutine(agent->DoWork(std::move(param), [&](bool ok) {
            ++calls;
            result = ok;
        }));
        if (!StepUntil([&] { return calls > 0; })) return std::nullopt;
        engine::Application::StepFrame(0.002);
        EXPECT_EQ(calls, 1);
        return result;
    }

    std::unique_ptr<engine::Application> m_App;
    std::filesystem::path m_Dir;                  // this test's files
    engine::Ref<engine::GameObject> m_Owner;      // holds the host
    RoutineHost* m_Host = nullptr;                // runs the agents' routines
};

}  // namespace agents_test
