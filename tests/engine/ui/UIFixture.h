#pragma once
// A fresh engine with the UI module and a screen of known size for each
// test, and helpers that build small UI trees in code.

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <unistd.h>

#include "engine/content/ContentLoader.h"
#include "engine/core/scene/SceneManager.h"
#include "engine/render/Screen.h"

#include "engine/core/app/Application.h"
#include "engine/core/object/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIModule.h"

namespace ui_test {

class UIFixture : public ::testing::Test {
protected:
    void SetUp() override {
        m_App = std::make_unique<engine::Application>();
        m_UI = &m_App->AddModule<engine::UIModule>();
        engine::Screen::SetResolution(1280, 720);
        engine::Screen::SetDpi(320);
    }
    void TearDown() override {
        m_Loader.reset();
        m_App.reset();
        if (!m_Dir.empty()) std::filesystem::remove_all(m_Dir);
    }

    // Writes a scene into a content folder of this test's own, loads it and
    // runs the frame in which the load lands.
    void LoadSceneText(const std::string& name, const std::string& text) {
        if (!m_Loader) {
            static std::atomic<int> counter{0};
            m_Dir = std::filesystem::temp_directory_path() /
                    ("bd_ui_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
            std::filesystem::create_directories(m_Dir / "scenes");
            m_Loader = std::make_unique<engine::ContentLoader>(m_Dir.string());
            m_Loader->Install();
        }
        std::ofstream(m_Dir / "scenes" / (name + ".json"), std::ios::binary) << text;
        engine::SceneManager::LoadScene(name);
        engine::Application::StepFrame(1.0 / 60.0);
    }

    // An overlay canvas with a raycaster covering the screen.
    engine::GameObject* MakeCanvas(const std::string& name = "Canvas", int sortingOrder = 0) {
        engine::GameObject* go = engine::GameObject::Create<engine::RectTransform>(name);
        auto* canvas = go->AddComponent<engine::Canvas>();
        canvas->SetSortingOrder(sortingOrder);
        canvas->UpdateRootRect();
        go->AddComponent<engine::GraphicRaycaster>();
        return go;
    }
    // A UI object under `parent` placed by its anchored values.
    static engine::GameObject* MakeRect(const std::string& name, engine::GameObject* parent,
                                        engine::Vector2 anchoredPosition, engine::Vector2 size,
                                        engine::Vector2 anchorMin = {0.5f, 0.5f},
                                        engine::Vector2 anchorMax = {0.5f, 0.5f},
                                        engine::Vector2 pivot = {0.5f, 0.5f}) {
        engine::GameObject* go =
            engine::GameObject::Create<engine::RectTransform>(name, parent ? parent->transform() : nullptr);
        Rect(go)->SetPlacement(anchorMin, anchorMax, pivot, anchoredPosition, size);
        return go;
    }
    // The same with an Image (a raycast target).
    static engine::GameObject* MakeImage(const std::string& name, engine::GameObject* parent,
                                         engine::Vector2 anchoredPosition, engine::Vector2 size) {
        engine::GameObject* go = MakeRect(name, parent, anchoredPosition, size);
        go->AddComponent<engine::Image>();
        return go;
    }
    static engine::RectTransform* Rect(engine::GameObject* go) {
        return static_cast<engine::RectTransform*>(go->transform());
    }

    std::unique_ptr<engine::Application> m_App;
    engine::UIModule* m_UI = nullptr;
    std::unique_ptr<engine::ContentLoader> m_Loader;  // installed by LoadSceneText
    std::filesystem::path m_Dir;                      // its content folder
};

}  // namespace ui_test
