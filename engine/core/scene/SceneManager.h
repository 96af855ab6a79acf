#pragma once
// engine::SceneManager — the loaded scenes, the active scene, and scene
// load requests.
//
// Requests take effect at the end of the frame in which they were made, in
// request order (a background load held at 0.9 keeps the requests behind
// it waiting). Single: every non-persistent object gets OnDisabled then
// OnDestroyed, the old scenes are unloaded (each raising the unloaded
// notice), then the new scene is activated and becomes the active scene.
// Additive: the new scene is activated beside the others; the active scene
// stays. The scene is built by the registered ISceneSource before anything
// is torn down: a build that fails is logged and changes nothing.

#include <functional>
#include <memory>
#include <string>

#include "engine/core/scene/SceneLoadOperation.h"

namespace engine {

class Scene;
class ISceneSource;

class SceneManager {
public:
    static void LoadScene(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single);
    static std::shared_ptr<SceneLoadOperation> LoadSceneAsync(const std::string& name,
                                                              LoadSceneMode mode = LoadSceneMode::Single);
    // Unloads the first loaded scene of that name (not the last loaded scene).
    static std::shared_ptr<SceneLoadOperation> UnloadSceneAsync(const std::string& name);

    static Scene* GetActiveScene();
    // Makes a loaded scene the active one (new objects go there); false otherwise.
    static bool SetActiveScene(Scene* scene);
    static Scene* GetSceneByName(const std::string& name);
    static int sceneCount();
    static Scene* GetSceneAt(int index);
    // The scene of the persistent objects.
    static Scene* GetPersistentScene();

    // Installs the current Application's builder of scenes by name; returns
    // the previous one. The source is not owned; it belongs to that
    // Application only (the next one starts with none).
    static ISceneSource* SetSceneSource(ISceneSource* source);

    // Scene-unloaded notice: called with each scene after its objects are
    // destroyed. Returns an id for removal.
    static int AddSceneUnloadedListener(std::function<void(const Scene&)> listener);
    static void RemoveSceneUnloadedListener(int id);
};

}  // namespace engine
