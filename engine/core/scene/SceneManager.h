#pragma once
// engine::SceneManager — the loaded scenes, the active scene, and scene
// load requests.
//
// Requests take effect at the end of the frame in which they were made, in
// request order (a background load held at 0.9 keeps the requests behind
// it waiting); a request made while they apply waits for the next frame.
// The scene is built by the registered ISceneSource, dormant, before
// anything is torn down: a build that fails is logged and changes nothing.
//
// A single load, once built, runs in this order:
//   1. the old scenes stop counting as loaded, and the new scene is loaded
//      and active (an object made by any callback below lands there);
//   2. every non-persistent old object gets OnDisabled then OnDestroyed,
//      children first, scene by scene;
//   3. each old scene's unloaded notice, in load order; its handles are
//      stale afterwards;
//   4. the new tree wakes (finds and GetRootGameObjects see it) and the
//      loaded notice runs with (scene, Single): no component of the new
//      scene has had OnCreated yet;
//   5. the new tree gets OnCreated / OnEnabled in tree order (OnStarted
//      comes in the next frame, as for any new component).
// An additive load runs 4 and 5 beside the other scenes; the active scene
// stays. An unload: the scene stops counting as loaded, and if it was the
// active one, the first remaining loaded scene becomes active; then 2 and
// 3 for that scene. The persistent objects' scene is never made active.
//
// Scenes are handed out as Scene handles, which stay safe to read after
// their scene is unloaded (see Scene.h).

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/scene/Scene.h"
#include "engine/core/scene/SceneLoadOperation.h"

namespace engine {

class ISceneSource;

class SceneManager {
public:
    static void LoadScene(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single);
    static std::shared_ptr<SceneLoadOperation> LoadSceneAsync(const std::string& name,
                                                              LoadSceneMode mode = LoadSceneMode::Single);
    // Unloads the first loaded scene of that name (not the last loaded scene).
    static std::shared_ptr<SceneLoadOperation> UnloadSceneAsync(const std::string& name);

    // Always a loaded scene.
    static Scene GetActiveScene();
    // Makes a loaded scene the active one (new objects go there); false for
    // a stale or unloaded handle and for the persistent objects' scene.
    static bool SetActiveScene(Scene scene);
    // The first loaded scene of that name, or none.
    static Scene GetSceneByName(const std::string& name);
    static int sceneCount();
    // The loaded scene at `index` in load order, or none.
    static Scene GetSceneAt(int index);
    // Every scene that exists, loaded or not (IsValid is true for each):
    // the loaded ones in load order, those whose unload is under way, and
    // one being built, last. The persistent objects' scene is not listed.
    // Scenes become loaded within one frame step, so a scene that is not
    // loaded is seen only by code its build or its unload runs.
    static std::vector<Scene> GetKnownScenes();
    // The scene of the persistent objects.
    static Scene GetPersistentScene();

    // Installs the current Application's builder of scenes by name; returns
    // the previous one. The source is not owned; it belongs to that
    // Application only (the next one starts with none).
    static ISceneSource* SetSceneSource(ISceneSource* source);

    // The two notices keep their listeners per Application. Each listener
    // is guarded (an exception is logged and the next listener still runs);
    // one added during a notice is first called by the next notice, one
    // removed during it is not called after its removal. Each Add returns
    // an id for removal.
    //
    // Scene-unloaded notice: called with each unloaded scene after its
    // objects are destroyed (step 3 above); the handle is valid but not
    // loaded during the call.
    static int AddSceneUnloadedListener(std::function<void(Scene)> listener);
    static void RemoveSceneUnloadedListener(int id);
    // Scene-loaded notice: called with each loaded scene and its load mode
    // once its tree is built and awake, before any of its OnCreated (step 4).
    static int AddSceneLoadedListener(std::function<void(Scene, LoadSceneMode)> listener);
    static void RemoveSceneLoadedListener(int id);
};

}  // namespace engine
