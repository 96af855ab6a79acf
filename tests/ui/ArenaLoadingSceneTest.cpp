// The arena's scene switch through its loading scene: the target is kept
// for the loading scene, and a plain load adds no battle scene.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "arena/ui/UILoadingScene.h"
#include "engine/core/app/Application.h"
#include "engine/core/scene/ISceneSource.h"
#include "engine/core/scene/SceneManager.h"

namespace {

// Every scene name loads an empty scene; the names asked for are kept.
class RecordedScenes : public engine::ISceneSource {
public:
    RecordedScenes() { m_Previous = engine::SceneManager::SetSceneSource(this); }
    ~RecordedScenes() override { engine::SceneManager::SetSceneSource(m_Previous); }
    bool Build(const std::string& name, engine::SceneBuilder&, std::string&) override {
        built.push_back(name);
        return true;
    }
    std::vector<std::string> built;  // scene names built, in order

private:
    engine::ISceneSource* m_Previous = nullptr;  // the source before this one
};

TEST(ArenaLoadingSceneTest, LoadSceneGoesThroughTheLoadingSceneWithTheTargetKept) {
    engine::Application app;
    RecordedScenes scenes;
    *Zestrun::UILoadingScene::m_LoadingBattleScene = "BattleScene";  // left by an earlier match
    Zestrun::UILoadingScene::LoadScene("GameStart");
    engine::Application::StepFrame(1.0 / 60.0);
    EXPECT_EQ(scenes.built, std::vector<std::string>{"LoadingScene"});
    EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), "LoadingScene");
    EXPECT_EQ(*Zestrun::UILoadingScene::m_LoadingScene, "GameStart");
    EXPECT_FALSE(Zestrun::UILoadingScene::m_LoadingBattleScene->has_value());
}

}  // namespace
