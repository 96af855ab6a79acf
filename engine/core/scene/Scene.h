#pragma once
// engine::Scene — one loaded scene: its name and its root objects in order.
//
// Scenes are owned by the scene manager. The persistent objects (kept
// across single loads) sit in a scene of their own, always first in scene
// order; it is not one of the loaded scenes the manager lists.

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class GameObject;

class Scene {
public:
    explicit Scene(std::string name) : m_Name(std::move(name)) {}
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return m_Name; }
    bool isLoaded() const { return m_Loaded; }
    // Living, fully built root objects in order.
    std::vector<GameObject*> GetRootGameObjects() const;
    size_t rootCount() const { return GetRootGameObjects().size(); }

private:
    friend class SceneBuilder;
    friend class GameObject;
    friend class Transform;
    friend class SceneManager;

public:
    // Engine-internal state, read and changed by the frame loop.
    std::vector<GameObject*> m_Roots;  // root objects in sibling order (dormant and dying ones included)
    uint64_t m_LoadSeq = 0;            // scene order: 0 for the persistent objects, then load order
    bool m_Loaded = false;             // listed by the manager as loaded
    bool m_Persistent = false;         // the scene of the persistent objects
    bool m_RootsDirty = false;         // holds destroyed roots until the destroy batch ends

private:
    std::string m_Name;                // scene name ("" for a scene made at start-up)
};

}  // namespace engine
