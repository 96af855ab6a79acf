#pragma once
// The arena menu scene as the content pack authors it, on a fresh data
// folder: the real navigator, panels, cells from the UI object pool, the
// arena player record and settings over the real preference file.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <unistd.h>

#include "arena/menus/home/UIIndexPanel.h"
#include "arena/menus/panels/UICharListPanel.h"
#include "arena/menus/panels/UIFriendPanel.h"
#include "arena/menus/panels/UISettingPanel.h"
#include "arena/menus/panels/UIShopPanel.h"
#include "arena/runtime/InventoryNet.h"
#include "arena/ui/UIMainScene.h"
#include "engine/anim/AnimationModule.h"
#include "engine/core/app/Application.h"
#include "engine/content/ProjectSettings.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/random/Random.h"
#include "engine/core/random/RandomScript.h"
#include "engine/core/scene/SceneManager.h"
#include "engine/io/Folders.h"
#include "engine/io/Preferences.h"
#include "engine/ui/UIDriver.h"
#include "engine/ui/UIModule.h"
#include "profile/settings/ZestrunGameConfigManager.h"
#include "shop/arena/UIQRCodePanel.h"
#include "tests/arena/ArenaScenes.h"

namespace arena_menu_test {

inline void Frame(int n = 1) {
    for (int i = 0; i < n; ++i) engine::Application::StepFrame(1.0 / 60.0);
}

class MenuFixture : public ::testing::Test {
protected:
    static constexpr const char* kMenu = "/Canvas/Menu/";

    void SetUp() override {
        // The scene names these types, which nothing else here calls: keep them linked.
        for (const engine::Type* type :
             {engine::TypeOf<Zestrun::UIIndexPanel>(), engine::TypeOf<Zestrun::UICharListPanel>(),
              engine::TypeOf<Zestrun::UICharListSlot>(), engine::TypeOf<Zestrun::UIShopPanel>(),
              engine::TypeOf<Zestrun::UIShopSlot>(), engine::TypeOf<Zestrun::UISettingPanel>(),
              engine::TypeOf<Zestrun::UIFriendPanel>(), engine::TypeOf<Zestrun::UIFriendSlot>(),
              engine::TypeOf<Zestrun::UIQRCodePanel>()})
            ASSERT_NE(type, nullptr);
        m_DataDir = std::filesystem::temp_directory_path() / ("bd_arena_menu_" + std::to_string(::getpid()));
        std::filesystem::remove_all(m_DataDir);
        engine::Folders::SetPersistentDataPath(m_DataDir);
        m_App = std::make_unique<engine::Application>();
        engine::ProjectSettings::Load(std::string(BD_CONTENT_DIR) + "/config/project.json").Apply();  // the layers
        m_App->AddModule<engine::AnimationModule>();
        m_App->AddModule<engine::UIModule>();
        m_Scenes = std::make_unique<arena_scenes::RecordedScenes>(std::set<std::string>{"MainScene"});
    }
    void TearDown() override {
        engine::Random::SetSource(nullptr);
        m_Scenes.reset();
        m_App.reset();
        engine::Folders::Reset();
        std::filesystem::remove_all(m_DataDir);
    }

    // Loads the menu and waits until its home panel is shown.
    Zestrun::UIMainScene* LoadMenu() {
        engine::SceneManager::LoadScene("MainScene");
        Frame(3);
        Settle();
        return Zestrun::UIMainScene::Instance();
    }
    // Steps until the navigator's showing panel is settled, and a frame more.
    static void Settle() {
        Frame(90);  // a fade at speed 2 lasts half a second
    }
    static void Show(const std::string& panel) {
        Zestrun::UIMainScene::Instance()->ShowPanel(panel, false);
        Settle();
    }
    static Zestrun::NetPlayerInfo& Player() { return *Zestrun::InventoryNet::I()->playerInfo; }
    static Zestrun::GameConfigManager& Settings() { return *Zestrun::GameConfigManager::I(); }
    static bool Active(const std::string& path) {
        const engine::UIReadout r = engine::UIDriver::Read(path);
        return r.found && r.active;
    }
    static std::string Text(const std::string& path) { return engine::UIDriver::Read(path).text.value_or("<none>"); }
    static void Click(const std::string& path) {
        const engine::UIPressResult r = engine::UIDriver::Click(path);
        EXPECT_TRUE(r.ok) << path << ": " << r.error;
        EXPECT_EQ(r.clickedPath, path) << "hit " << r.hitPath;
    }

    std::filesystem::path m_DataDir;
    std::unique_ptr<engine::Application> m_App;
    std::unique_ptr<arena_scenes::RecordedScenes> m_Scenes;
};

}  // namespace arena_menu_test
