#pragma once
// engine::detail::SceneState — what the World keeps for one scene: its name,
// its root objects and its place in scene order. Engine-internal: game code
// holds engine::Scene handles, which name a state through a slot table.
//
// Each state owns one slot for its whole life. The World gives the slot up
// (its generation moves on) after the scene's unloaded notices have run,
// and the destructor gives it up for scenes freed with their World; from
// then on every handle to it is stale.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/scene/Scene.h"

namespace engine::detail {

class SceneState {
public:
    explicit SceneState(std::string name);
    ~SceneState();
    SceneState(const SceneState&) = delete;
    SceneState& operator=(const SceneState&) = delete;

    const std::string& name() const { return m_Name; }
    // A handle to this scene (stale once the slot is released).
    Scene handle() const { return Scene(m_Index, m_Generation); }
    // The state a handle names, or null when the handle is none or stale.
    static SceneState* Of(Scene scene);
    // Makes every handle to this scene stale; later calls do nothing.
    void ReleaseSlot();

    std::vector<GameObject*> m_Roots;  // root objects in sibling order (dormant and dying ones included)
    uint64_t m_LoadSeq = 0;            // scene order: 0 for the persistent objects, then load order
    bool m_Loaded = false;             // listed by the manager as loaded
    bool m_Persistent = false;         // the scene of the persistent objects
    bool m_Unloading = false;          // being torn down: new roots go to the active scene instead
    bool m_RootsDirty = false;         // holds destroyed roots until the destroy batch ends
    int m_BuildIndex = 0;              // place among the content's scenes; -1 for a bundle's scene

private:
    std::string m_Name;         // scene name ("" for a scene made at start-up)
    uint32_t m_Index = 0;       // slot in the scene table
    uint32_t m_Generation = 0;  // the slot's generation while this scene holds it
};

}  // namespace engine::detail
