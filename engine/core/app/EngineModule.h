#pragma once
// engine::EngineModule — a part of the engine that one Application owns and
// the frame loop calls at named positions.
//
// Physics, navigation, animation, UI, input, rendering, audio, network, the
// platform bridge's UI thread and the preferences writer are modules. Each lives exactly as long as its
// Application: it is added to it (Application::AddModule<T>()), found by
// type (Application::GetModule<T>()), and destroyed with it. Nothing of a
// module is process-wide, so a test's Application never sees the physics
// world, the sockets or the pending input of the one before.
//
// Positions in the frame (the full order is in Application.h):
//   OnFrameStart       after the work posted by other threads, before the
//                      physics steps: input injected for this frame, HTTP
//                      transfers driven
//   OnSceneLoaded      in the scene-load phase, for each scene loaded: its
//                      tree is complete (fields set, references resolved)
//                      and awake, before the scene-loaded listeners and
//                      before any of its OnCreated: navmesh builds, event
//                      system registration
//   OnPhysicsStep      in each physics step, after the components'
//                      OnPhysicsStep and before the routines waiting for the
//                      step: the physics world advances, contacts go out
//   OnBeforeLateFrame  after the routines and delayed calls, before
//                      OnLateFrame: animation
//   OnAfterLateFrame   after OnLateFrame, before the end-of-frame routines:
//                      canvas update (layout), then cameras
//   OnEndOfFrame       last in the frame, after pending destroys, scene
//                      loads and a requested quit; once more after quitting
//                      outside a frame and when the Application ends
//                      (changed preferences written)
//
// Module order. At one position modules run in ModuleOrder, whatever order
// they were added in; an Application holds at most one module per order
// value (and one per type), so the order is total and fixed.
//
// Safety. A hook may do what a callback may: create, destroy, start
// routines on a host component, load scenes, quit. An exception that
// escapes a hook is logged with the module's name and the position, and the
// frame goes on with the next module. A hook that, directly or not, reaches
// its own position again (an end-of-frame hook that quits outside a frame)
// does not re-enter it: that run is skipped. A module added during a run is
// found by GetModule at once; it joins that run when its place in the order
// is still ahead, and hears from the next run otherwise. Keep objects in Ref<T>: a module outlives every object of its
// Application (the quit sequence delivers every OnDestroyed first, then the
// last end-of-frame run, then the modules are destroyed in reverse module
// order), so a held Ref simply tests false in its destructor.

#include <cstdint>

#include "engine/core/scene/Scene.h"
#include "engine/core/scene/SceneLoadOperation.h"

namespace engine {

enum class ModuleOrder : int {
    Input = 0,        // injected input becomes the frame's state
    Network = 1,      // HTTP transfers and the UDP socket's hand-over
    Physics = 2,      // the physics world and its contact notices
    Navigation = 3,   // navmesh builds
    Animation = 4,    // clips and controllers advance
    UI = 5,           // canvas update: scalers, layout, changed meshes
    Render = 6,       // cameras and the GUI pass
    Audio = 7,        // playing sources' state
    Platform = 8,     // the platform bridge's UI thread (no frame work)
    Preferences = 9,  // changed preferences written, last of all
};

// "Input", "Network", ... for messages.
const char* ModuleOrderName(ModuleOrder order);

class EngineModule {
public:
    explicit EngineModule(ModuleOrder order) : m_Order(order) {}
    virtual ~EngineModule() = default;
    EngineModule(const EngineModule&) = delete;
    EngineModule& operator=(const EngineModule&) = delete;

    ModuleOrder order() const { return m_Order; }

    virtual void OnFrameStart() {}
    virtual void OnPhysicsStep() {}
    virtual void OnSceneLoaded(Scene scene, LoadSceneMode mode) {
        (void)scene;
        (void)mode;
    }
    virtual void OnBeforeLateFrame() {}
    virtual void OnAfterLateFrame() {}
    virtual void OnEndOfFrame() {}

private:
    ModuleOrder m_Order;  // place among modules at every position
};

}  // namespace engine
