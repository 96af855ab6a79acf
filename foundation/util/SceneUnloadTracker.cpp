#include "foundation/util/SceneUnloadTracker.h"

#include "engine/core/app/Application.h"
#include "engine/core/scene/SceneManager.h"

namespace Zestrun {

void SceneUnloadTracker::attach() {
    if (m_ListenerId != 0) return;
    m_ListenerId = engine::SceneManager::AddSceneUnloadedListener([this](engine::Scene scene) { onLevelWasUnloaded(scene); });
    m_Epoch = engine::Application::CurrentEpoch();
}

void SceneUnloadTracker::detach() {
    if (m_ListenerId == 0) return;
    // The listener belongs to the Application it was added in; once that
    // one has ended there is nothing to remove.
    if (engine::Application::Current() && engine::Application::CurrentEpoch() == m_Epoch)
        engine::SceneManager::RemoveSceneUnloadedListener(m_ListenerId);
    m_ListenerId = 0;
}

void SceneUnloadTracker::onLevelWasUnloaded(engine::Scene scene) {
    const engine::Scene tracked = engine::SceneManager::GetSceneByName(sceneName);
    if (!tracked.IsValid() || !tracked.isLoaded()) --sceneLostUnloadCount;
    if (scene.name() != sceneName && sceneLostUnloadCount >= 0) return;
    engine::Event<> actions = std::move(unloadAction);
    unloadAction.Clear();
    detach();
    actions.Invoke();
}

}  // namespace Zestrun
