#pragma once
// A fresh engine with a content folder of its own for each asset test, and
// a host component that runs load routines the way holders do.

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <unistd.h>

#include "engine/content/ContentLoader.h"
#include "engine/core/app/Application.h"
#include "engine/core/object/Component.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/reflect/Reflection.h"
#include "engine/core/routine/Routine.h"

namespace assets_test {

// Hosts the routines a test runs.
class RoutineHost : public engine::Component {
    BD_REFLECT_OBJECT(RoutineHost)
};

class AssetsFixture : public ::testing::Test {
protected:
    void SetUp() override {
        static std::atomic<int> counter{0};
        m_Dir = std::filesystem::temp_directory_path() /
                ("bd_assets_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
        std::filesystem::create_directories(m_Dir / "resources");
        std::filesystem::create_directories(m_Dir / "scenes");
        m_App = std::make_unique<engine::Application>();
        m_Loader = std::make_unique<engine::ContentLoader>(m_Dir.string());
        m_Loader->Install();
        m_Host = engine::GameObject::Create("Host")->AddComponent<RoutineHost>();
    }
    void TearDown() override {
        m_Loader.reset();
        m_App.reset();
        std::filesystem::remove_all(m_Dir);
    }

    void Write(const std::string& relative, const std::string& bytes) {
        const auto path = m_Dir / relative;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << bytes;
    }
    void Write(const std::string& relative, const std::vector<uint8_t>& bytes) {
        Write(relative, std::string(bytes.begin(), bytes.end()));
    }
    static void Frame() { engine::Application::StepFrame(1.0 / 60.0); }

    // Starts a load on the host and steps frames until it ends (at most
    // `frames`); true when it ended.
    bool RunToEnd(engine::Routine routine, int frames = 10) {
        engine::RoutineHandle h = m_Host->StartRoutine(std::move(routine));
        for (int i = 0; i < frames && h.IsRunning(); ++i) Frame();
        return !h.IsRunning();
    }

    std::filesystem::path m_Dir;                      // the test's content folder
    std::unique_ptr<engine::Application> m_App;       // the engine
    std::unique_ptr<engine::ContentLoader> m_Loader;  // installed content folder
    RoutineHost* m_Host = nullptr;                    // runs load routines
};

}  // namespace assets_test
