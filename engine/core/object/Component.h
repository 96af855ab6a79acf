#pragma once
// engine::Component — a behaviour attached to a GameObject.
//
// The engine calls the lifecycle virtuals below; a component overrides the
// ones it needs. The order rules (tree order at creation, pending starts,
// the frame's phases, class order) live in the frame loop. A class that
// must run before or after others of the same callback kind overrides
// ClassOrder() (default 0; lower runs first).
//
// Where a creation step has a result, the override stays void and calls a
// protected helper of the class that returns it.
//
// A component's memory stays valid until the end of the frame in which it
// was destroyed, so a raw pointer held within one call is safe; keep a
// Ref<T> for anything longer.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/app/MainThread.h"
#include "engine/core/object/Object.h"
#include "engine/core/routine/Routine.h"
#include "engine/core/routine/RoutineHandle.h"
#include "engine/core/reflect/TypeMethod.h"

namespace engine {

class GameObject;
class Transform;

namespace detail {
class World;
class CallbackList;
class RoutineScheduler;
class DelayedCalls;
}  // namespace detail

// Kinds of per-step callbacks kept in ordered lists by the frame loop.
enum class UpdateKind : uint8_t { PhysicsStep = 0, Frame = 1, LateFrame = 2 };

class Component : public Object {
public:
    Component();
    ~Component() override;

    GameObject* gameObject() const { return m_GameObject; }
    // The object's transform, kept here so per-frame code reaches it
    // without a trip through the object.
    Transform* transform() const { return m_Transform; }

    // A component is named after its object: renaming one renames both.
    void SetName(std::string name) override;

    // The enabled flag; changing it delivers OnEnabled / OnDisabled while
    // the object is active in the hierarchy.
    bool enabled() const {
        MainThread::Check("Component::enabled");
        return m_Enabled;
    }
    void SetEnabled(bool value);
    // Enabled, alive and on an object active in the hierarchy.
    bool isActiveAndEnabled() const;

    // Class order within each callback kind (lower first); read once when
    // the component is added.
    virtual int ClassOrder() const { return 0; }

    // Why this component cannot live on `owner` (a UI component on an
    // object without a RectTransform), or "" when it can. Adding it is then
    // refused: AddComponent logs the reason and returns null, and a content
    // file fails at the component's place.
    virtual std::string RefusedOn(const GameObject& owner) const {
        (void)owner;
        return {};
    }

    // Creation order within the Application: taken when the component is
    // added to its object (a Transform: when its object is made; scene
    // loads and copies add in tree order), never repeated, larger for later
    // components; 0 before it is added. Results that must not depend on
    // memory layout (overlaps, raycast ties) are ordered by it.
    uint64_t creationOrder() const { return m_CreationSeq; }

    // --- lifecycle ------------------------------------------------------
    virtual void OnCreated() {}
    virtual void OnEnabled() {}
    virtual void OnStarted() {}
    // The three per-step callbacks: a class that does not override one is
    // dropped from that kind's list after its first call, so it costs nothing.
    // An override must not call these base versions.
    virtual void OnPhysicsStep();
    virtual void OnFrame();
    virtual void OnLateFrame();
    virtual void OnDisabled() {}
    virtual void OnDestroyed() {}
    virtual void OnAppQuit() {}
    virtual void OnAppPause(bool paused) { (void)paused; }

    // --- routines -------------------------------------------------------
    // Starts `routine` hosted by this component; its first step runs inside
    // the call. On an inactive object (or a destroyed component) it logs an
    // error and returns an empty handle.
    RoutineHandle StartRoutine(Routine routine);
    // Stops a routine this component hosts.
    void StopRoutine(RoutineHandle handle);
    void StopAllRoutines();

    // --- calls by name --------------------------------------------------
    // Calls the registered method `name` once after `seconds` of scaled
    // game time, in the frame's delayed-call phase.
    void Invoke(const std::string& name, float seconds);
    void CancelInvoke(const std::string& name);
    void CancelInvoke();
    bool IsInvoking(const std::string& name) const;
    bool IsInvoking() const;
    // SendMessage on this component's object.
    void SendMessage(const std::string& name, const MethodArg& argument = {});

    // The object's path ("/Root/Child") and class, for error messages.
    std::string DescribeForLog() const;

private:
    friend class GameObject;
    friend class detail::World;
    friend class detail::CallbackList;
    friend class detail::RoutineScheduler;
    friend class detail::DelayedCalls;

    GameObject* m_GameObject = nullptr;  // owner; set when added
    Transform* m_Transform = nullptr;    // the owner's transform (an object keeps one for life)
    uint64_t m_CreationSeq = 0;          // creation order within the Application
    int m_ClassOrder = 0;                // ClassOrder(), cached when added
    int32_t m_ListSlot[3] = {-1, -1, -1};  // index in each per-step list, -1 = not listed
    std::vector<uint32_t> m_Routines;    // scheduler slots of routines hosted here
    int32_t m_PendingInvokes = 0;        // delayed calls waiting for this component
    bool m_Enabled = true;               // the enabled flag
    bool m_Created = false;              // OnCreated has been called (or is running)
    bool m_Notified = false;             // OnEnabled delivered and not yet undone by OnDisabled
    bool m_Started = false;              // OnStarted has been called
    bool m_StartQueued = false;          // waiting in the pending-start list
    bool m_Finalized = false;            // destroy callbacks delivered
    bool m_IsTransform = false;          // the object's Transform: no lifecycle calls
};

}  // namespace engine
