/*
 * Lets a test write content files, step frames and then ask what was logged. Setup makes the
 * folder, the engine, the loader and last the log capture; teardown releases them in reverse, so
 * the folder is removed only after the loader and engine that use it are gone.
 */
#pragma once
// A fresh engine with a content folder of its own for each arena asset test.

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "engine/content/ContentLoader.h"
#include "engine/core/app/Application.h"
#include "engine/core/app/Log.h"
#include "foundation/config/ZestrunGameConfig.h"

namespace arena_assets_test {

class ArenaAssetsFixture : public ::testing::Test {
protected:
    void SetUp() override {
        static std::atomic<int> counter{0};
        // The process id keeps test programs running side by side apart, and the counter separates
        // tests within one process: process 412 uses bd_arena_assets_412_0, then
        // bd_arena_assets_412_1.
        m_Dir = std::filesystem::temp_directory_path() /
                ("bd_arena_assets_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
        std::filesystem::create_directories(m_Dir / "scenes");
        std::filesystem::create_directories(m_Dir / "resources");
        m_App = std::make_unique<engine::Application>();
        m_Loader = std::make_unique<engine::ContentLoader>(m_Dir.string());
        m_Loader->Install();
        // The flag is global and outlives the fixture, so it is cleared here and again in
        // TearDown; a test that turns it on cannot affect the next.
        Zestrun::GameConfig::EnableAssetBundleMode = false;
        // Capturing begins last, so messages from the setup above are not counted.
        m_Log = std::make_unique<engine::LogCapture>();
    }
    void TearDown() override {
        Zestrun::GameConfig::EnableAssetBundleMode = false;
        m_Log.reset();
        m_Loader.reset();
        m_App.reset();
        std::filesystem::remove_all(m_Dir);
    }

    // Writes a file below the content folder ("resources/Units/Robot.json").
    void Write(const std::string& relative, const std::string& text) {
        const auto path = m_Dir / relative;
        std::filesystem::create_directories(path.parent_path());
        // The temporary stream closes at the end of this statement, so the file is complete before
        // a load can ask for it.
        std::ofstream(path, std::ios::binary) << text;
    }
    static void Frame() { engine::Application::StepFrame(1.0 / 60.0); }
    int Errors(std::string_view fragment = {}) const { return m_Log->Count(engine::LogLevel::Error, fragment); }
    int Logged() const { return static_cast<int>(m_Log->Entries().size()); }

    std::filesystem::path m_Dir;                     // the test's content folder
    std::unique_ptr<engine::Application> m_App;      // the engine
    std::unique_ptr<engine::ContentLoader> m_Loader; // installed content source
    std::unique_ptr<engine::LogCapture> m_Log;       // everything logged during the test
};

inline std::vector<uint8_t> Bytes(const std::string& s) { return {s.begin(), s.end()}; }

}  // namespace arena_assets_test
