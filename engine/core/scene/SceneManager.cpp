/*
 * A static front for the current Application's World, which holds the scene lists, the source and
 * the listeners. Queries read the World directly and wrap what they find in Scene handles, so
 * callers do not receive a SceneState pointer. Loads and unloads share another path: a
 * SceneLoadOperation is queued and the call returns before the request has been applied.
 */
#include "engine/core/scene/SceneManager.h"

#include "engine/core/app/Application.h"
#include "engine/core/app/MainThread.h"
#include "engine/core/internal/SceneState.h"
#include "engine/core/internal/World.h"

namespace engine {

ISceneSource* SceneManager::SetSceneSource(ISceneSource* source) {
    MainThread::Check("SceneManager::SetSceneSource");
    detail::World& world = Application::World();
    ISceneSource* previous = world.sceneSource;
    world.sceneSource = source;
    return previous;
}

void SceneManager::LoadScene(const std::string& name, LoadSceneMode mode) {
    MainThread::Check("SceneManager::LoadScene");
    // The operation is dropped, so the caller cannot follow progress, read an error or hold
    // activation back.
    LoadSceneAsync(name, mode);
}

std::shared_ptr<SceneLoadOperation> SceneManager::LoadSceneAsync(const std::string& name, LoadSceneMode mode) {
    MainThread::Check("SceneManager::LoadSceneAsync");
    auto op = std::make_shared<SceneLoadOperation>(SceneLoadOperation::Action::Load, name, mode);
    // The queue and the caller share one operation: the caller sees progress and failure on it,
    // and an allowSceneActivation it sets reaches the pending request.
    Application::World().QueueSceneRequest(op);
    return op;
}

std::shared_ptr<SceneLoadOperation> SceneManager::UnloadSceneAsync(const std::string& name) {
    MainThread::Check("SceneManager::UnloadSceneAsync");
    // The mode only fills the constructor's parameter; mode() means nothing for an unload, so
    // check action() first.
    auto op = std::make_shared<SceneLoadOperation>(SceneLoadOperation::Action::Unload, name, LoadSceneMode::Single);
    Application::World().QueueSceneRequest(op);
    return op;
}

Scene SceneManager::GetActiveScene() {
    MainThread::Check("SceneManager::GetActiveScene");
    // Relies on the World having an active scene at every moment, even while scenes are being
    // replaced.
    return Application::World().activeScene()->handle();
}

bool SceneManager::SetActiveScene(Scene scene) {
    MainThread::Check("SceneManager::SetActiveScene");
    detail::SceneState* s = detail::SceneState::Of(scene);
    return s && Application::World().SetActiveScene(s);
}

Scene SceneManager::GetSceneByName(const std::string& name) {
    MainThread::Check("SceneManager::GetSceneByName");
    // Names need not be unique; of two loaded scenes with the same name, the one earlier in the
    // list is returned.
    for (detail::SceneState* s : Application::World().LoadedScenes())
        if (s->name() == name) return s->handle();
    return Scene();
}

int SceneManager::sceneCount() {
    MainThread::Check("SceneManager::sceneCount");
    return static_cast<int>(Application::World().LoadedScenes().size());
}

Scene SceneManager::GetSceneAt(int index) {
    MainThread::Check("SceneManager::GetSceneAt");
    // The list is taken once, so the range test and the access agree. With two scenes loaded, 0
    // and 1 give a handle, while -1 and 2 give the empty one.
    const auto loaded = Application::World().LoadedScenes();
    return index >= 0 && static_cast<size_t>(index) < loaded.size() ? loaded[static_cast<size_t>(index)]->handle()
                                                                    : Scene();
}

std::vector<Scene> SceneManager::GetKnownScenes() {
    MainThread::Check("SceneManager::GetKnownScenes");
    std::vector<Scene> out;
    for (detail::SceneState* s : Application::World().KnownScenes()) out.push_back(s->handle());
    return out;
}

Scene SceneManager::GetPersistentScene() {
    MainThread::Check("SceneManager::GetPersistentScene");
    return Application::World().persistentScene()->handle();
}

int SceneManager::AddSceneUnloadedListener(std::function<void(Scene)> listener) {
    MainThread::Check("SceneManager::AddSceneUnloadedListener");
    // Whatever the listener captures must outlive its registration. The two notices register and
    // remove through separate World calls, so an id belongs only to the Remove function of its own
    // notice.
    return Application::World().AddUnloadedListener(std::move(listener));
}

void SceneManager::RemoveSceneUnloadedListener(int id) {
    MainThread::Check("SceneManager::RemoveSceneUnloadedListener");
    Application::World().RemoveUnloadedListener(id);
}

int SceneManager::AddSceneLoadedListener(std::function<void(Scene, LoadSceneMode)> listener) {
    MainThread::Check("SceneManager::AddSceneLoadedListener");
    return Application::World().AddLoadedListener(std::move(listener));
}

void SceneManager::RemoveSceneLoadedListener(int id) {
    MainThread::Check("SceneManager::RemoveSceneLoadedListener");
    Application::World().RemoveLoadedListener(id);
}

}  // namespace engine
