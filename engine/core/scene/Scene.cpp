/*
 * Each query resolves the handle to its SceneState again after a main-thread check and keeps
 * nothing between calls, so an answer holds only for the moment it is given; a failed lookup
 * becomes the empty default.
 */
#include "engine/core/scene/Scene.h"

#include "engine/core/app/MainThread.h"
#include "engine/core/internal/SceneState.h"
#include "engine/core/object/GameObject.h"

namespace engine {

bool Scene::IsValid() const {
    MainThread::Check("Scene::IsValid");
    return detail::SceneState::Of(*this) != nullptr;
}

bool Scene::isLoaded() const {
    MainThread::Check("Scene::isLoaded");
    const detail::SceneState* s = detail::SceneState::Of(*this);
    return s && s->m_Loaded;
}

int Scene::buildIndex() const {
    MainThread::Check("Scene::buildIndex");
    const detail::SceneState* s = detail::SceneState::Of(*this);
    return s ? s->m_BuildIndex : -1;
}

std::string Scene::name() const {
    MainThread::Check("Scene::name");
    const detail::SceneState* s = detail::SceneState::Of(*this);
    return s ? s->name() : std::string();
}

std::vector<GameObject*> Scene::GetRootGameObjects() const {
    MainThread::Check("Scene::GetRootGameObjects");
    std::vector<GameObject*> out;
    const detail::SceneState* s = detail::SceneState::Of(*this);
    if (!s) return out;
    // m_Roots can also hold roots that are destroyed or still being built, so both are filtered
    // out here. The result is a separate vector, so changes to m_Roots do not disturb a caller's
    // loop.
    for (GameObject* go : s->m_Roots)
        if (go->IsAlive() && go->isBuilt()) out.push_back(go);
    return out;
}

}  // namespace engine
