#pragma once
// A fresh engine with a content folder of its own for each test.

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <unistd.h>

#include "ContentTestTypes.h"
#include "engine/content/ContentError.h"
#include "engine/content/ContentLoader.h"
#include "engine/core/app/Application.h"
#include "engine/core/scene/SceneBuilder.h"
#include "engine/core/scene/SceneManager.h"

namespace content_test {

class ContentFixture : public ::testing::Test {
protected:
    void SetUp() override {
        static std::atomic<int> counter{0};
        m_Dir = std::filesystem::temp_directory_path() /
                ("bd_content_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
        std::filesystem::create_directories(m_Dir / "scenes");
        std::filesystem::create_directories(m_Dir / "resources");
        m_App = std::make_unique<engine::Application>();
        m_Loader = std::make_unique<engine::ContentLoader>(m_Dir.string());
        m_Loader->Install();
        Journal().clear();
    }
    void TearDown() override {
        m_Loader.reset();
        m_App.reset();
        std::filesystem::remove_all(m_Dir);
    }

    void Write(const std::string& relative, const std::string& text) {
        const auto path = m_Dir / relative;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << text;
    }
    // Writes a scene, loads it and runs the frame in which the load lands.
    void LoadScene(const std::string& name, const std::string& text) {
        Write("scenes/" + name + ".json", text);
        engine::SceneManager::LoadScene(name);
        engine::Application::StepFrame(1.0 / 60.0);
    }
    // The error a text fails with (a test failure when it builds).
    engine::ContentError BuildError(const std::string& text) {
        engine::SceneBuilder builder;
        try {
            engine::ContentLoader::BuildText(text, "t.json", builder);
        } catch (const engine::ContentError& e) {
            return e;
        }
        ADD_FAILURE() << "the text built without error: " << text;
        return engine::ContentError("", "", "");
    }

    std::filesystem::path m_Dir;                     // the test's content folder
    std::unique_ptr<engine::Application> m_App;      // the engine
    std::unique_ptr<engine::ContentLoader> m_Loader; // installed scene source
};

}  // namespace content_test
