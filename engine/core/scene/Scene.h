#pragma once
// engine::Scene — a value handle to one scene: slot index and generation,
// like the liveness handle inside Ref<T>.
//
// The scene itself (its roots, its place in scene order) belongs to the
// scene manager and is freed when the scene is unloaded. A handle never
// owns or dangles: it may be copied, kept across frames, across the unload
// of its scene and across Applications, and every read of a stale handle
// answers safely:
//
//   - IsValid() is true from the scene's creation until its unloaded
//     notices have run; isLoaded() is true while the manager lists the
//     scene as loaded (so during its unloaded notices a handle is valid but
//     no longer loaded, and its name and roots can still be read).
//   - Once the scene is gone, IsValid() and isLoaded() are false, name() is
//     empty and GetRootGameObjects() is empty. The slot is reused only with
//     a new generation, so an old handle never names a newer scene.
//
// Two handles are equal when they name the same scene (stale ones compare
// equal to their own copies, never to a living scene). A default handle is
// none. Handles are main-thread only, like every engine object.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class GameObject;

namespace detail {
class SceneState;
}

class Scene {
public:
    Scene() = default;  // no scene

    // The scene exists (loaded, or being unloaded while its notices run).
    bool IsValid() const;
    explicit operator bool() const { return IsValid(); }
    // Listed by the manager as loaded.
    bool isLoaded() const;
    // The scene's place in the content's scene list (the scene made at
    // start-up is 0); -1 for a scene built from a bundle, the persistent
    // objects' scene, and a stale handle.
    int buildIndex() const;
    // The scene's name ("" for the scene made at start-up, and for a stale handle).
    std::string name() const;
    // Living, fully built root objects in order (none for a stale handle).
    std::vector<GameObject*> GetRootGameObjects() const;
    size_t rootCount() const { return GetRootGameObjects().size(); }

    friend bool operator==(Scene a, Scene b) { return a.m_Index == b.m_Index && a.m_Generation == b.m_Generation; }

private:
    friend class detail::SceneState;  // makes handles and resolves them
    Scene(uint32_t index, uint32_t generation) : m_Index(index), m_Generation(generation) {}

    uint32_t m_Index = 0;       // slot in the scene table (0 = none)
    uint32_t m_Generation = 0;  // generation of the slot when the handle was made
};

}  // namespace engine
