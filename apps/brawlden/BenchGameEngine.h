#pragma once
// The game's engine as brawlden starts it, for the benchmarks that play the
// game's own scenes: a 1280 x 720 screen, the content's build and project
// settings, the platform stand-ins, the animation (and, for the arena, the
// navigation) module, the content pack's loader and the UI module. Log
// lines are dropped; errors are counted and the first is shown on stderr.
// It sits beside the app whose start-up it copies, and a benchmark that uses
// it has apps/brawlden on its include path.

#include <cstdio>
#include <memory>
#include <string>

#include "DeviceStandIns.h"
#include "engine/anim/AnimationModule.h"
#include "engine/content/ContentLoader.h"
#include "engine/content/ProjectSettings.h"
#include "engine/core/app/Application.h"
#include "engine/core/app/Log.h"
#include "engine/io/CredentialStore.h"
#include "engine/io/Folders.h"
#include "engine/nav/NavigationModule.h"
#include "engine/render/Screen.h"
#include "engine/ui/UIModule.h"
#include "foundation/config/GameConfig.h"

namespace bench {

struct GameEngine {
    std::unique_ptr<engine::Application> app;
    std::unique_ptr<engine::ContentLoader> loader;
    int errors = 0;

    // An empty dataPath keeps the default persistent folder.
    GameEngine(const std::string& content, const std::string& dataPath, bool navigation) {
        engine::Log::SetSink([this](const engine::LogEntry& e) {
            if (e.level != engine::LogLevel::Error) return;
            if (errors++ == 0) std::fprintf(stderr, "first error: %s\n", e.text.c_str());
        });
        app = std::make_unique<engine::Application>();
        engine::Screen::SetResolution(1280, 720);
        engine::Folders::SetContentRoot(content);
        if (!dataPath.empty()) engine::Folders::SetPersistentDataPath(dataPath);
        GameConfig::Load(content + "/config/build.json");
        engine::ProjectSettings::Load(content + "/config/project.json").Apply();
        InstallDeviceStandIns();
        if (navigation) app->AddModule<engine::NavigationModule>();
        app->AddModule<engine::AnimationModule>();
        loader = std::make_unique<engine::ContentLoader>(content);
        loader->Install();
        app->AddModule<engine::UIModule>();
    }
    ~GameEngine() {
        engine::Application::Quit();
        loader.reset();
        app.reset();
        engine::CredentialStore::Reset();
        engine::Log::SetSink({});
    }
    GameEngine(const GameEngine&) = delete;
    GameEngine& operator=(const GameEngine&) = delete;

    // Frames of 1/60 s of simulated time.
    static void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) engine::Application::StepFrame(1.0 / 60.0);
    }
};

}  // namespace bench
