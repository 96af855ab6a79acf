#pragma once
// The main menu scene as the game loads it: the content pack's loader, the
// UI and animation modules, a temporary data folder for the preferences and
// the save, and a profile made in code (kept across the load, as the start
// page's profile is) whose values a test sets before the menu loads.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "engine/anim/AnimationModule.h"
#include "engine/content/ContentLoader.h"
#include "engine/content/ProjectSettings.h"
#include "engine/core/app/Application.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/scene/SceneManager.h"
#include "engine/core/time/Time.h"
#include "engine/io/CredentialStore.h"
#include "engine/io/Folders.h"
#include "engine/render/Screen.h"
#include "engine/ui/UIModule.h"
#include "engine/content/Resources.h"
#include "foundation/config/GameConfig.h"
#include "foundation/text/LanguageString.h"
#include "foundation/text/TextResLang.h"
#include "menus/main/UIMainMenuBotBar.h"
#include "menus/main/UIMainMenuTopBar.h"
#include "menus/main/UIMainScene.h"
#include "menus/main/UIMiddlePanel.h"
#include "profile/Inventory.h"
#include "profile/defs/CharCompositionInfoRes.h"
#include "profile/defs/CharHelperInfoRes.h"
#include "profile/defs/CharInfo.h"
#include "profile/defs/InvItemInfo.h"
#include "profile/defs/SupporterInfo.h"
#include "ui/popups/ConfirmPanel.h"
#include "ui/popups/PopupPanel.h"

namespace menus_test {

class MainMenuFixture : public ::testing::Test {
public:
    static constexpr const char* kScene = "Brawlden_StartSceneFlat";

    void SetUp() override {
        m_Inv = nullptr;
        std::string pattern = (std::filesystem::temp_directory_path() / "bd-menu-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        m_Data = pattern;
        StartEngine();
    }
    void TearDown() override {
        StopEngine();
        std::error_code ec;
        std::filesystem::remove_all(m_Data, ec);
    }
    // A new run of the game over the same data folder: the engine stopped
    // and started again, without a profile.
    void Restart() {
        StopEngine();
        m_Inv = nullptr;
        StartEngine();
    }

    void StartEngine() {
        GameConfig::Load(std::string(BD_CONTENT_DIR) + "/config/build.json");
        GameConfig::OnlineMode = false;
        m_App = std::make_unique<engine::Application>();
        // The project's layers, as the game applies them: the platform's
        // and the ready panel's unit templates name them.
        engine::ProjectSettings::Load(std::string(BD_CONTENT_DIR) + "/config/project.json").Apply();
        m_App->AddModule<engine::AnimationModule>();
        m_Loader = std::make_unique<engine::ContentLoader>(BD_CONTENT_DIR);
        m_Loader->Install();
        m_App->AddModule<engine::UIModule>();
        engine::Screen::SetResolution(1280, 720);
        engine::Folders::SetContentRoot(BD_CONTENT_DIR);
        engine::Folders::SetPersistentDataPath(m_Data);
    }
    void StopEngine() {
        m_Loader.reset();
        m_App.reset();
        engine::CredentialStore::Reset();
    }

    static void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) engine::Application::StepFrame(1.0 / 60.0);
    }
    // Frames until `done` holds (at most `limit`; -1 when it never does).
    template <class F>
    static int FramesUntil(F done, int limit = 600) {
        for (int i = 0; i <= limit; ++i) {
            if (done()) return i;
            Step();
        }
        return -1;
    }

    // A new-game profile; `author` sets its values before it starts. The
    // live text table comes with it, as on the start page.
    Inventory* MakeProfile(const std::function<void(Inventory&)>& author = {}) {
        TextResLang::findTextResInstance(engine::Resources::Load<LanguageString>("textres/TextRes"));
        engine::GameObject* go = engine::GameObject::Create("Profile");
        go->SetActive(false);
        Inventory* inv = go->AddComponent<Inventory>();
        inv->charInfoRes = go->AddComponent<CharInfoRes>();
        inv->invItemInfoRes = go->AddComponent<InvItemInfoRes>();
        inv->supporterInfoRes = go->AddComponent<SupporterInfoRes>();
        inv->charHelperInfoRes = go->AddComponent<CharHelperInfoRes>();
        inv->charCompositionInfoRes = go->AddComponent<CharCompositionInfoRes>();
        inv->persistentInstance = true;
        inv->kingLevel = 1;
        inv->cash = 5000;
        inv->goldcoin = 100;
        inv->tutorFlags.assign(Inventory::TUTOR_LESSON_COUNT, 0);
        m_Inv = inv;
        if (author) author(*inv);
        go->SetActive(true);
        Step(2);
        return inv;
    }

    // Loads the menu; `beforeStart` runs once its objects are created and
    // before their first frame (a test removes content there).
    void LoadMenu(const std::function<void()>& beforeStart = {}) {
        if (!m_Inv) MakeProfile();
        engine::SceneManager::LoadScene(kScene);
        Step();  // the load lands at the end of this frame
        ASSERT_EQ(engine::SceneManager::GetActiveScene().name(), kScene);
        m_Scene = Find<UIMainScene>("/2DCanvas");
        m_Middle = Find<UIMiddlePanel>("/2DCanvas/MiddlePanel");
        m_Top = Find<UIMainMenuTopBar>("/2DCanvas/TopBar");
        m_Bot = Find<UIMainMenuBotBar>("/2DCanvas/BotBar");
        if (beforeStart) beforeStart();
    }
    // Loads the menu and runs it until its first screen is ready.
    void LoadMenuReady() {
        LoadMenu();
        ASSERT_GE(FramesUntil([&] { return Ready(m_Middle->ShowingPanel()); }), 0);
    }

    template <class T>
    static T* Find(const std::string& path) {
        engine::GameObject* go = engine::GameObject::Find(path);
        return go ? go->GetComponent<T>() : nullptr;
    }
    // A screen below the switcher by name (inactive ones too).
    UIFadePanel* Screen(const std::string& name) const {
        engine::Transform* t = m_Middle->transform()->Find(name);
        return t ? t->gameObject()->GetComponent<UIFadePanel>() : nullptr;
    }
    // The hub's confirmation panel, or null without a hub.
    static ConfirmPanel* Confirm() { return PopupPanel::Instance() ? PopupPanel::Instance()->GetConfirmPanel() : nullptr; }
    // The shown confirmation's text, closing it; "" when none shows.
    static std::string TakePopup() {
        ConfirmPanel* c = Confirm();
        if (!c || !c->IsDisplay()) return "";
        const std::string text = c->m_Text->text();
        c->Hide();
        Step();
        return text;
    }
    // The text of the Popup group at the index ("" for a negative index).
    static std::string PopupText(int32_t index) { return index < 0 ? "" : TextResLang::get(TextResGroupEnum::Popup, index); }
    static bool Ready(const UIFadePanel* p) { return p && p->m_IsReadyFade(); }
    static std::string NameOf(const UIFadePanel* p) { return p ? p->gameObject()->GetName() : "none"; }

    std::filesystem::path m_Data;
    std::unique_ptr<engine::Application> m_App;
    std::unique_ptr<engine::ContentLoader> m_Loader;
    Inventory* m_Inv = nullptr;
    UIMainScene* m_Scene = nullptr;
    UIMiddlePanel* m_Middle = nullptr;
    UIMainMenuTopBar* m_Top = nullptr;
    UIMainMenuBotBar* m_Bot = nullptr;
};

}  // namespace menus_test
