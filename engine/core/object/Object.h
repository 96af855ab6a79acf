#pragma once
// engine::Object — base of every engine object: game objects, components,
// engine-managed data objects and assets.
//
// Each object has a 32-bit signed instance id, never 0 and never reused
// within an Application, and a name. Liveness lives in a slot table: every
// living object owns one slot, and a handle is (slot index, generation).
// Marking an object destroyed bumps its slot's generation, so every handle
// taken earlier (and every Ref<T>, which holds one) tests false at once,
// without touching the object's memory and without a map lookup.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/app/MainThread.h"

namespace engine {

class Type;  // reflection registry entry (engine/core/Type.h)
class Object;

namespace detail {
class World;
}

namespace detail {

// One slot of the liveness table. A slot's generation changes whenever its
// object is marked destroyed, so a handle matches only its own object.
struct ObjectSlot {
    Object* object = nullptr;  // living object in this slot, or null when free
    uint32_t generation = 1;         // current generation; handles with another one are stale
};

// The table itself (slot 0 is never used, so a zero handle is null).
extern std::vector<ObjectSlot> g_ObjectSlots;

}  // namespace detail

// How the object shows in editing tools and whether it is saved with its
// scene; a set of bits. The headless engine keeps the flags for the code
// that reads them back (pools mark their parked copies) and acts on none.
enum class HideFlags : int32_t {
    None = 0,
    HideInHierarchy = 1,        // not listed in the hierarchy view
    HideInInspector = 2,        // its fields are not shown
    DontSaveInEditor = 4,       // not saved with its scene
    NotEditable = 8,            // shown read-only
    DontSaveInBuild = 16,       // not included in a build
    DontUnloadUnusedAsset = 32, // not unloaded by an unused-asset sweep
    DontSave = 52,              // DontSaveInEditor | DontSaveInBuild | DontUnloadUnusedAsset
    HideAndDontSave = 61,       // HideInHierarchy | DontSave | NotEditable
};
constexpr HideFlags operator|(HideFlags a, HideFlags b) {
    return static_cast<HideFlags>(static_cast<int32_t>(a) | static_cast<int32_t>(b));
}
constexpr HideFlags operator&(HideFlags a, HideFlags b) {
    return static_cast<HideFlags>(static_cast<int32_t>(a) & static_cast<int32_t>(b));
}
constexpr HideFlags operator~(HideFlags a) { return static_cast<HideFlags>(~static_cast<int32_t>(a)); }
constexpr HideFlags& operator|=(HideFlags& a, HideFlags b) { return a = a | b; }
constexpr HideFlags& operator&=(HideFlags& a, HideFlags b) { return a = a & b; }

// Opaque reference to an object's liveness slot; zero = none.
struct ObjectHandle {
    uint32_t index = 0;       // slot index (0 = none)
    uint32_t generation = 0;  // generation the slot had when the object lived in it

    // True while the object this handle was taken from lives (is not marked destroyed).
    bool IsLive() const {
        return index != 0 && index < detail::g_ObjectSlots.size() &&
               detail::g_ObjectSlots[index].generation == generation;
    }
    Object* Get() const { return IsLive() ? detail::g_ObjectSlots[index].object : nullptr; }
};

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    int32_t GetInstanceID() const { return m_InstanceID; }

    HideFlags hideFlags = HideFlags::None;  // editor visibility and saving bits; kept, not acted on

    const std::string& GetName() const { return m_Name; }
    // Virtual: a game object and its components share one name.
    virtual void SetName(std::string name) {
        MainThread::Check("Object::SetName");
        m_Name = std::move(name);
    }

    // False from the moment the object is marked destroyed.
    bool IsAlive() const {
        MainThread::Check("Object::IsAlive");
        return m_Handle.IsLive();
    }

    // The liveness handle of this object (stale once it is marked destroyed).
    ObjectHandle GetHandle() const { return m_Handle; }

    // The run-time type in the reflection registry; null for a type that
    // was never registered.
    virtual const Type* GetType() const { return nullptr; }

    // Destroys a game object (with its subtree), a component or another
    // engine object: at once, or after `seconds` of scaled game time, it is
    // marked (Refs test false, finds and queries skip it); OnDisabled and
    // OnDestroyed follow at the end of the frame, children before parents.
    static void Destroy(Object* target, float seconds = 0);
    // The same with every callback delivered inside the call.
    static void DestroyImmediate(Object* target);

    // True while an object with this instance id exists and is not marked destroyed.
    static bool IsAliveId(int32_t instanceId);
    // The living object with this id, or null.
    static Object* FindById(int32_t instanceId);

    // Number of objects alive (not marked destroyed).
    static size_t LiveCount();
    // Restarts instance ids at 1 when no object is alive; the Application
    // calls it at start-up so two runs in one process give the same ids.
    static void RestartIdsIfEmpty();

protected:
    // Marks the object destroyed: every Ref to it tests false from now on.
    // The memory stays valid until its owner deletes it.
    void MarkDestroyed();

private:
    friend class detail::World;  // marks objects destroyed
    void ReleaseSlot();

    int32_t m_InstanceID;    // unique within the Application, never 0
    std::string m_Name;      // object name (game objects and assets show it)
    ObjectHandle m_Handle;   // liveness slot; stale once marked destroyed
};

}  // namespace engine
