#pragma once
// Zestrun::SceneUnloadTracker — runs its callbacks once when a named scene
// is unloaded, over the engine's scene-unloaded notice.
//
// While attached, each unloaded-notice first checks the tracked scene: when
// no loaded scene of that name exists at that moment, sceneLostUnloadCount
// (1 at construction) drops by one. The callbacks run when the unloaded
// scene has the tracked name, or once the count is below 0; so a tracker
// whose scene is not there fires at the second notice after it attached.
// Firing takes the callbacks out and detaches before running them, so a
// callback may destroy the tracker or attach it again.
//
// A plain object (no component): the one that owns it detaches it, or its
// destructor does; a tracker kept past its Application's end detaches
// without touching the next one. Main thread only, as the notice is.

#include <cstdint>
#include <string>

#include "engine/core/events/Event.h"
#include "engine/core/scene/Scene.h"

namespace Zestrun {

class SceneUnloadTracker {
public:
    explicit SceneUnloadTracker(std::string name = std::string()) : sceneName(std::move(name)) {}
    ~SceneUnloadTracker() { detach(); }
    SceneUnloadTracker(const SceneUnloadTracker&) = delete;
    SceneUnloadTracker& operator=(const SceneUnloadTracker&) = delete;

    std::string sceneName;               // the scene whose unload is awaited
    engine::Event<> unloadAction;        // the callbacks to run (add and remove)
    int32_t sceneLostUnloadCount = 1;    // notices left to see while the scene is missing

    // Subscribes to the scene-unloaded notice (a second attach changes nothing).
    void attach();
    // Unsubscribes; the callbacks stay.
    void detach();
    bool attached() const { return m_ListenerId != 0; }

    void onLevelWasUnloaded(engine::Scene scene);

private:
    int m_ListenerId = 0;  // the notice's listener id while attached, else 0
    uint64_t m_Epoch = 0;  // the Application the listener was added in
};

}  // namespace Zestrun
