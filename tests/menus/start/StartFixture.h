#pragma once
// The start page and the loading scene as the game runs them: the content
// pack's scenes and resources through the real loader, a temporary data
// folder for the profile's save and preferences, the UI and animation
// modules, and the publisher SDK's stand-in. The scenes a start page or a
// loading scene go on to (the main menu, the battle of the tutorial stage)
// are small stand-ins of a temporary content folder that links the pack's
// own scenes, resources and settings.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include "engine/android/AndroidJava.h"
#include "engine/android/AndroidStandIns.h"
#include "engine/anim/AnimationModule.h"
#include "engine/content/ContentLoader.h"
#include "engine/content/Resources.h"
#include "engine/core/app/Application.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/object/Transform.h"
#include "engine/core/scene/SceneManager.h"
#include "engine/core/time/Time.h"
#include "engine/io/CredentialStore.h"
#include "engine/io/Folders.h"
#include "engine/render/Screen.h"
#include "engine/ui/UIModule.h"
#include "foundation/config/GameConfig.h"
#include "menus/start/UILoadingScene.h"
#include "menus/start/UISceneStartPage.h"
#include "profile/Inventory.h"
#include "profile/defs/StageInfo.h"

namespace menus_test {

class StartFixture : public ::testing::Test {
protected:
    static constexpr double kFrame = 1.0 / 60.0;
    static constexpr const char* kLoading = UISceneStartPage::LoadingSceneName;
    static constexpr const char* kMainMenu = UILoadingScene::MainMenuSceneName;

    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "bd-menus-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        m_Root = pattern;
        m_Content = m_Root / "content";
        m_Data = m_Root / "data";
        const std::filesystem::path pack = BD_CONTENT_DIR;
        std::filesystem::create_directories(m_Content / "scenes");
        std::filesystem::create_directory_symlink(pack / "resources", m_Content / "resources");
        std::filesystem::create_directory_symlink(pack / "config", m_Content / "config");
        std::filesystem::create_symlink(pack / "scenes" / (std::string(kLoading) + ".json"),
                                        m_Content / "scenes" / (std::string(kLoading) + ".json"));
        // The pack's start scene without the game's own report of the
        // profile (a component of the game binary, not of the menus).
        std::string start = engine::ContentLoader::ReadFile((pack / "scenes" / "StartPageScene.json").string());
        const std::string report = R"({
   "name": "ProfileReport",
   "components": [
    {
     "type": "ProfileReport"
    }
   ]
  },
  )";
        const size_t at = start.find(report);
        ASSERT_NE(at, std::string::npos) << "the start scene's report object";
        start.erase(at, report.size());
        std::ofstream(m_Content / "scenes" / "StartPageScene.json") << start;
        ASSERT_NE(engine::TypeOf<UILoadingScene>(), nullptr);  // the loading scene names it
        m_Target = GameConfig::GameBuildTarget;
        GameConfig::Load((pack / "config" / "build.json").string());
        Start();
        ASSERT_NE(TutorStage(), nullptr);
        WriteScene(kMainMenu);
        WriteScene(TutorStage()->levelName);
        WriteScene("Slow");
    }
    void TearDown() override {
        m_Loader.reset();
        m_App.reset();
        engine::CredentialStore::Reset();
        GameConfig::GameBuildTarget = m_Target;
        std::error_code ec;
        std::filesystem::remove_all(m_Root, ec);
    }

    // Starts the engine (again: a new run of the game) over the same data folder.
    void Start() {
        m_Loader.reset();
        m_App.reset();
        engine::CredentialStore::Reset();
        m_App = std::make_unique<engine::Application>();
        m_App->AddModule<engine::AnimationModule>();
        m_App->AddModule<engine::UIModule>();
        engine::Screen::SetResolution(1280, 720);
        m_Loader = std::make_unique<engine::ContentLoader>(m_Content.string());
        m_Loader->Install();
        engine::Folders::SetContentRoot(m_Content);
        engine::Folders::SetPersistentDataPath(m_Data);
        GameConfig::OnlineMode = false;
        engine::PavikSdkStandIn::Install();
    }

    // A scene of one object named after it.
    void WriteScene(const std::string& name) const {
        std::ofstream(m_Content / "scenes" / (name + ".json")) << R"({"objects": [{"name": ")" << name << R"("}]})";
    }

    static void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) engine::Application::StepFrame(kFrame);
    }
    static void StepSeconds(double seconds) { Step(static_cast<int>(seconds / kFrame + 0.5)); }
    // Steps until `done` holds, at most `seconds`; whether it held.
    static bool StepUntil(const std::function<bool()>& done, double seconds) {
        for (double t = 0; t < seconds; t += kFrame) {
            if (done()) return true;
            Step();
        }
        return done();
    }

    static std::string ActiveScene() { return engine::SceneManager::GetActiveScene().name(); }
    static Inventory* Profile() { return Inventory::mainInstance(); }

    template <class T>
    static T* Find(const char* object) {
        engine::GameObject* go = engine::GameObject::Find(object);
        return go ? go->GetComponent<T>() : nullptr;
    }

    // Loads a scene; `author` runs on the built tree before any of its
    // creation callbacks, where a scene's author would have set the fields.
    template <class T>
    static T* LoadScene(const std::string& scene, const char* object, const std::function<void(T&)>& author = {}) {
        const int listener = engine::SceneManager::AddSceneLoadedListener([&](engine::Scene, engine::LoadSceneMode) {
            if (T* c = Find<T>(object); c && author) author(*c);
        });
        engine::SceneManager::LoadScene(scene);
        Step();
        engine::SceneManager::RemoveSceneLoadedListener(listener);
        return Find<T>(object);
    }
    static UISceneStartPage* LoadStartPage(const std::function<void(UISceneStartPage&)>& author = {}) {
        return LoadScene<UISceneStartPage>("StartPageScene", "/UISceneStartPage", author);
    }
    static UILoadingScene* LoadLoadingScene(const std::function<void(UILoadingScene&)>& author = {}) {
        return LoadScene<UILoadingScene>(kLoading, "/UILoadingScene", author);
    }

    // The content pack's first normal stage, the tutorial stage a fixture gives the page.
    static StageInfo* TutorStage() {
        engine::GameObject* table = engine::Resources::Load("Data/StageInfoRes");
        engine::Transform* stage = table ? table->transform()->Find("Ch1Normal1") : nullptr;
        return stage ? stage->gameObject()->GetComponent<StageInfo>() : nullptr;
    }

    // Analytics events logged so far, described.
    static std::vector<std::string> FlurryEvents() {
        std::vector<std::string> out;
        for (const auto& call : engine::AndroidBridge::CallsOf("com.flurry.android.FlurryAgent"))
            if (call.method == "logEvent") out.push_back(engine::AndroidBridge::Describe(call));
        return out;
    }

    std::filesystem::path m_Root;     // the temporary folder
    std::filesystem::path m_Content;  // its content folder
    std::filesystem::path m_Data;     // its persistent-data folder
    std::unique_ptr<engine::Application> m_App;
    std::unique_ptr<engine::ContentLoader> m_Loader;
    GameConfig::BuildTarget m_Target{};
};

}  // namespace menus_test
