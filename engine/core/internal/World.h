#pragma once
// The object world of one Application: scenes, the per-step lists, pending
// starts and destroys, routines, delayed calls, time, and the frame loop
// that runs them all. Engine-internal: game code goes through GameObject,
// Component, Time, SceneManager and Application.
//
// Memory rule: destroyed objects and components are detached and their
// callbacks delivered when the destroy takes effect, but their memory is
// freed only at the very end of the frame (FreeDead). So a raw pointer
// taken within one call never dangles while engine code or a callback still
// uses it, even across DestroyImmediate. The one free outside a frame, a
// quit requested outside a frame, waits while any engine call that runs
// game code is on the stack (CallScope): it happens when the outermost one
// returns, or when the Application ends.

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/app/Application.h"
#include "engine/core/object/Component.h"
#include "engine/core/scene/Scene.h"
#include "engine/core/scene/SceneLoadOperation.h"
#include "engine/core/time/Time.h"
#include "engine/core/internal/CallbackList.h"
#include "engine/core/internal/DelayedCalls.h"
#include "engine/core/internal/ModuleSet.h"
#include "engine/core/internal/RoutineScheduler.h"

namespace engine {
class GameObject;
class Transform;
class ISceneSource;
}  // namespace engine

namespace engine::detail {

class SceneState;

// Tolerance when comparing a clock with a due time: delays arrive as floats
// (0.1f is 1.5e-9 above 0.1), and a wait must not slip a frame over that.
constexpr double kTimeEpsilon = 1e-6;

struct TimeState {
    double time = 0;            // game time at the current frame
    double delta = 0;           // scaled duration of the current frame
    double fixedTime = 0;       // time of the last physics step
    double fixedDelta = 0.02;   // the fixed step
    double scale = 1;           // time scale
    double maximumDelta = Time::kDefaultMaximumDeltaTime;  // longest real frame step counted as game time
    double unscaledTime = 0;    // real time at the frame's start
    double unscaledDelta = 0;   // real duration of the current frame
    int frameCount = 0;         // frames begun
    bool inPhysicsStep = false; // inside a physics step: time() reads fixedTime
};

class World;

// Held by every engine entry point that runs game code outside a frame
// (activation, adding components, routines, messages, copies, immediate
// destroys) and by the frame itself. While one is held, a quit frees no
// memory: engine code up the stack still walks the objects it was given.
class CallScope {
public:
    explicit CallScope(World& world);
    ~CallScope();
    CallScope(const CallScope&) = delete;
    CallScope& operator=(const CallScope&) = delete;

private:
    World& m_World;
};

class World {
public:
    World();
    ~World();

    // --- the frame ---------------------------------------------------------
    void RunFrame(double realDelta);
    uint64_t NewPhase() { return ++m_Phase; }
    uint64_t phase() const { return m_Phase; }

    // --- activation ----------------------------------------------------------
    // Recomputes active-in-hierarchy below `root` and delivers the changes.
    // The flags below an object always agree with its own, so when the
    // root's flag stays the subtree stays too and nothing is walked.
    void RefreshActivation(GameObject* root);

    // An object list lent by the world for one walk. The walks that collect
    // objects before calling game code (activation, re-parenting) nest
    // through those calls, so each borrower takes a list of its own; lists
    // go back with their capacity, and a warm walk allocates nothing.
    class ScratchObjects {
    public:
        explicit ScratchObjects(World& world);
        ~ScratchObjects();
        ScratchObjects(const ScratchObjects&) = delete;
        ScratchObjects& operator=(const ScratchObjects&) = delete;
        std::vector<GameObject*>& list() { return m_List; }

    private:
        World& m_World;                   // the lender
        std::vector<GameObject*> m_List;  // empty when lent
    };
    // Creates / enables one component when its object is active.
    void ActivateComponent(Component* c);
    void EnableComponent(Component* c);
    void DisableComponent(Component* c);
    // Ends the dormancy of a built tree: finds see it, no callback runs yet.
    void WakeBuilt(const std::vector<GameObject*>& objects, const std::vector<GameObject*>& roots);
    // Wakes a dormant built tree (the content loader's builder) and delivers
    // its OnCreated / OnEnabled in tree order.
    void ActivateBuilt(const std::vector<GameObject*>& objects, const std::vector<GameObject*>& roots);

    // --- destruction ----------------------------------------------------------
    void Destroy(Object* target, double seconds);
    void DestroyImmediate(Object* target);
    // A marked object left the tree it was destroyed with (re-parented):
    // it is finalized with the teardown that is running, else at the end of
    // the frame, like the tree it left.
    void LeftDyingTree(GameObject* go);
    // Frees a never-activated built tree without callbacks.
    void DiscardBuilt(GameObject* root);

    // --- scenes -----------------------------------------------------------
    using UnloadedListener = std::function<void(Scene)>;
    using LoadedListener = std::function<void(Scene, LoadSceneMode)>;
    SceneState* persistentScene() const { return m_Scenes.front().get(); }
    // Never null and never the persistent scene: a loaded scene that stays.
    SceneState* activeScene() const { return m_Active; }
    // Loaded scenes (persistent one excluded), in load order.
    std::vector<SceneState*> LoadedScenes() const;
    // Every scene that exists (persistent one excluded): loaded ones in
    // scene order, those being torn down, and the one being built, last.
    std::vector<SceneState*> KnownScenes() const;
    // Every scene in scene order, the persistent one first.
    const std::vector<std::unique_ptr<SceneState>>& scenes() const { return m_Scenes; }
    void MoveToScene(GameObject* root, SceneState* scene);
    void AttachRoot(GameObject* go, SceneState* scene);
    void DetachFromParentOrScene(GameObject* go);
    void QueueSceneRequest(std::shared_ptr<SceneLoadOperation> op) { m_LoadQueue.push_back(std::move(op)); }
    bool SetActiveScene(SceneState* s);
    int AddUnloadedListener(UnloadedListener f);
    void RemoveUnloadedListener(int id);
    int AddLoadedListener(LoadedListener f);
    void RemoveLoadedListener(int id);

    // --- notifications of objects -----------------------------------------
    // Reports an exception that escaped a callback on `where` (may be null).
    static void ReportException(const Object* where, const char* what, const char* message);
    template <class F>
    static void Guarded(const Object* where, const char* what, F&& f) {
        try {
            f();
        } catch (const std::exception& e) {
            ReportException(where, what, e.what());
        } catch (...) {
            ReportException(where, what, "unknown exception");
        }
    }
    static std::string Describe(const Object* o);
    // The object's component list as it is held: destroyed entries stay
    // until the end of the frame, so an index walk over it skips nothing
    // when a callback destroys a component.
    static const std::vector<std::unique_ptr<Component>>& ComponentsOf(const GameObject& go);

    // --- lifetime of the application ------------------------------------------
    void SetPaused(bool paused);
    void RequestQuit();
    void QuitNow();
    // Destroys every object with its callbacks, and stops every routine and
    // delayed call: the end of a quit, and of the Application for what was
    // made after its quit.
    void DestroyEverything();

    // --- state --------------------------------------------------------------
    TimeState time;                // the clocks
    RoutineScheduler routines;     // started routines
    DelayedCalls invokes;          // Invoke
    ModuleSet modules;             // the Application's engine modules
    ISceneSource* sceneSource = nullptr;  // builds scenes by name; not owned
    uint64_t nextCreationSeq = 1;  // creation order of components
    bool inFrame = false;          // a frame is running (its phases; Quit waits for its end)
    bool runningFrame = false;     // StepFrame is running, from posted work to the end-of-frame modules
    int callDepth = 0;             // engine calls running game code (CallScope) on the stack
    bool quitRequested = false;    // Quit() called during a frame
    bool quitting = false;         // quit sequence running
    bool hasQuit = false;          // quit sequence done
    bool paused = false;           // application paused
    bool runInBackground = false;  // frames run while paused
    int targetFrameRate = -1;      // frames per second asked for
    RuntimePlatform platform = RuntimePlatform::Headless;  // what the game runs on
    bool backKeyPressed = false;   // pressed since the last frame began
    bool backKeyDown = false;      // went down this frame
    NetworkReachability reachability = NetworkReachability::ReachableViaLocalAreaNetwork;
    std::vector<std::string> openedURLs;  // OpenURL's accepted addresses, in order

    // Used by Component / GameObject.
    void AddToLists(Component* c);
    void RemoveFromLists(Component* c);
    void QueueStart(Component* c);

private:
    friend class CallScope;

    void RunPhysicsStep();
    void RunPendingStarts();
    void RunList(UpdateKind kind);
    void ProcessDelayedDestroys();
    void ProcessDestroys();
    void FreeDead();
    void ProcessSceneRequests();
    bool ApplySceneRequest(SceneLoadOperation& op);
    void UnloadScene(SceneState* s);
    // Detaching many objects one by one from a long sibling list would cost
    // a shift per object. Inside a batch, detaching only marks the list for
    // one compaction when the outermost batch ends.
    void BeginDetachBatch() { ++m_BatchDepth; }
    void EndDetachBatch();
    void MarkTree(GameObject* go);
    void MarkComponent(Component* c);
    void Finalize(Object* target);
    void FinalizeObject(GameObject* go);
    void FinalizeComponent(Component* c, bool detach);
    void DeliverDeactivation(const std::vector<GameObject*>& objects);
    void CollectCreated(std::vector<Component*>& out) const;

    uint64_t m_Phase = 0;                          // phase counter of the frame loop
    std::vector<std::unique_ptr<SceneState>> m_Scenes;  // persistent first, then loaded scenes
    SceneState* m_Active = nullptr;                     // active scene
    SceneState* m_Building = nullptr;                   // the scene its source is building, or null
    uint64_t m_NextLoadSeq = 1;                    // scene order of the next loaded scene
    std::deque<std::shared_ptr<SceneLoadOperation>> m_LoadQueue;  // scene requests in order
    std::vector<std::pair<int, UnloadedListener>> m_UnloadedListeners;  // by id, in registration order
    std::vector<std::pair<int, LoadedListener>> m_LoadedListeners;      // by id, in registration order
    int m_NextListenerId = 1;                      // ids of both notices' listeners
    CallbackList m_Lists[3] = {CallbackList(UpdateKind::PhysicsStep), CallbackList(UpdateKind::Frame),
                               CallbackList(UpdateKind::LateFrame)};
    std::vector<std::pair<Component*, ObjectHandle>> m_PendingStarts;  // enabled, not yet started
    std::vector<std::pair<Component*, ObjectHandle>> m_StartBatch;     // reused by RunPendingStarts
    std::vector<Object*> m_PendingDestroy;         // marked, callbacks due at the end of the frame
    struct DelayedDestroy {
        Object* target;       // object to destroy
        ObjectHandle handle;  // its liveness
        double due;           // game time
    };
    std::vector<DelayedDestroy> m_DelayedDestroys;
    std::vector<GameObject*> m_DeadObjects;                // detached, freed at the frame's end
    std::vector<Component*> m_DetachedComponents;          // destroyed, still in their object's list
    std::vector<std::unique_ptr<Component>> m_DeadComponents;
    std::vector<std::unique_ptr<SceneState>> m_DeadScenes;  // unloaded, freed at the frame's end
    bool m_FreeWhenCallsReturn = false;            // a quit's objects wait for the outermost CallScope
    std::vector<GameObject*> m_LeftTrees;          // marked objects moved out of their tree during a teardown
    int m_BatchDepth = 0;                          // nesting of detach batches
    std::vector<Transform*> m_DirtyParents;        // child lists holding detached objects
    std::vector<SceneState*> m_DirtyScenes;        // root lists holding detached objects
    std::vector<std::vector<GameObject*>> m_SpareObjectLists;  // lists returned by ScratchObjects, kept for reuse
};

}  // namespace engine::detail
