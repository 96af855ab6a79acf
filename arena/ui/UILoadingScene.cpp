#include "arena/ui/UILoadingScene.h"

#include "engine/core/app/Log.h"
#include "engine/core/scene/SceneManager.h"
#include "realtime/client/ArenaSeam.h"

BD_REGISTER_TYPE(Zestrun::UILoadingScene)

namespace Zestrun {

engine::Static<std::string> UILoadingScene::m_LoadingScene;
engine::Static<engine::Text> UILoadingScene::m_LoadingBattleScene;

void UILoadingScene::Reflect(engine::TypeBuilder<UILoadingScene>& type) { type.Base<engine::Component>(); }

void UILoadingScene::LoadScene(const std::string& sceneName) {
    *m_LoadingScene = sceneName;
    *m_LoadingBattleScene = engine::Text();
    engine::SceneManager::LoadScene(LoadingSceneName);
}

void UILoadingScene::LoadWithBattleScene(const std::string& sceneName, const std::optional<std::string>& battleSceneName) {
    *m_LoadingScene = sceneName;
    *m_LoadingBattleScene = engine::Text(battleSceneName.value_or(BattleSceneName));
    engine::SceneManager::LoadScene(LoadingSceneName);
}

void UILoadingScene::LoadMainScene() {
    if (IRoomReplica* replica = ArenaSeam::Replica()) replica->CleanUp();
    engine::SceneManager::LoadScene(MainSceneName);
}

void UILoadingScene::OnStarted() {
    if (m_LoadingScene->empty()) {
        engine::Log::Error("LoadingScene: no scene to load");
        return;
    }
    engine::SceneManager::LoadScene(*m_LoadingScene);
    if (m_LoadingBattleScene->has_value())
        engine::SceneManager::LoadScene(**m_LoadingBattleScene, engine::LoadSceneMode::Additive);
}

void UILoadingScene::LoadGameStart() { engine::SceneManager::LoadScene(GameStartSceneName); }

}  // namespace Zestrun
