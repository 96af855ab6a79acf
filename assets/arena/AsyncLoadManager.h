#pragma once
// Zestrun::AsyncLoadManager — runs load jobs (routines) for other
// components, each under a key and tied to a target object.
//
// Rules it keeps:
// - A new job under a key that has one cancels and unloads the old job
//   first (its release put off to the end of the frame), then starts in
//   the same call.
// - Destroying the target object cancels and unloads its job at once.
// - A job's callbacks: complete (when the job ends), cancel (stopped or
//   unloaded while running, or unloaded after completing), unload (at
//   unload), delayed unload (at unload, or at the end of the frame when the
//   release is put off; put-off releases of one frame run in one pass, in
//   the order they were put off). A job unloaded before it started runs
//   none of them.
// - While the manager's object is inactive, a new job waits; it starts
//   when the manager is enabled, and the caller waits on the record's wait
//   object meanwhile.
// - Records are never removed: a key keeps its record for the manager's life.
// Main thread only; nothing is logged.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_map>

#include "engine/core/events/Event.h"
#include "engine/core/object/Component.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/object/Ref.h"
#include "engine/core/reflect/Reflection.h"
#include "engine/core/routine/AsyncOperation.h"
#include "engine/core/routine/Routine.h"
#include "engine/core/routine/Wait.h"
#include "foundation/components/GameObjectStateMonitor.h"

namespace Zestrun {

// A key of the manager's table: any value with its own equality.
class IRoutineKey {
public:
    virtual ~IRoutineKey() = default;
    virtual bool Equals(const IRoutineKey& other) const = 0;
    virtual size_t Hash() const = 0;
};
using RoutineKey = std::shared_ptr<const IRoutineKey>;

class AsyncLoadManager : public engine::Component {
    BD_REFLECT_OBJECT(AsyncLoadManager)
public:
    using Handler = engine::Event<>::Handler;

    // Keeps a waiting routine waiting while `finished` is false.
    class WaitFinishYieldInstruction : public engine::AsyncOperation {
    public:
        bool finished = false;  // the job ended, was cancelled or unloaded
        bool complete = false;  // the job ended by itself
        bool isDone() const override { return finished; }
        void SetComplete() { finished = complete = true; }
        void SetFinish() { finished = true; }
    };

    // The public view of one record.
    class ManagedCoroutineRec {
    public:
        virtual ~ManagedCoroutineRec() = default;
        virtual engine::GameObject* targetGameObject() const = 0;
        virtual engine::RoutineHandle coroutine() const = 0;
        virtual engine::Event<>& completeAction() = 0;        // adds after the others
        virtual void addCancelAction(const Handler& h) = 0;   // adds in front
        virtual void removeCancelAction(const Handler& h) = 0;
        virtual void addUnloadAction(const Handler& h) = 0;   // adds in front
        virtual void removeUnloadAction(const Handler& h) = 0;
        virtual void addDelayedUnloadAction(const Handler& h) = 0;  // adds in front
        virtual void removeDelayedUnloadAction(const Handler& h) = 0;
        virtual std::shared_ptr<WaitFinishYieldInstruction> yieldInstruction() const = 0;
        virtual bool isCoroutineRunning() const = 0;
        virtual bool isStarted() const = 0;
        virtual void Unload() = 0;                          // release put off
        virtual void Unload(bool delayUnloadAction) = 0;
        virtual void UnloadImmediate() = 0;
    };

    class ManagedCoroutinePrivate : public ManagedCoroutineRec {
    public:
        explicit ManagedCoroutinePrivate(AsyncLoadManager* owner) : manager(owner) {}

        engine::Ref<AsyncLoadManager> manager;                         // the owning manager
        engine::Ref<engine::GameObject> m_targetGameObject;            // the target object
        engine::Ref<GameObjectStateMonitor> gameObjectStateMonitor;    // the target's monitor we listen to
        std::optional<engine::Routine> coroutineEnumerator;            // the prepared wrapper, until started
        engine::RoutineHandle m_coroutine;                             // the started wrapper
        std::shared_ptr<WaitFinishYieldInstruction> m_yieldInstruction = std::make_shared<WaitFinishYieldInstruction>();
        engine::Event<> m_completeAction;                              // oldest first
        engine::Event<> m_cancelAction;                                // newest first
        engine::Event<> m_unloadAction;                                // newest first
        engine::Event<> m_delayedUnloadAction;                         // newest first
        bool m_isCoroutineRunning = false;
        bool m_isStarted = false;

        engine::GameObject* targetGameObject() const override { return m_targetGameObject.Get(); }
        engine::RoutineHandle coroutine() const override { return m_coroutine; }
        engine::Event<>& completeAction() override { return m_completeAction; }
        void addCancelAction(const Handler& h) override { m_cancelAction.AddFirst(h); }
        void removeCancelAction(const Handler& h) override { m_cancelAction.Remove(h); }
        void addUnloadAction(const Handler& h) override { m_unloadAction.AddFirst(h); }
        void removeUnloadAction(const Handler& h) override { m_unloadAction.Remove(h); }
        void addDelayedUnloadAction(const Handler& h) override { m_delayedUnloadAction.AddFirst(h); }
        void removeDelayedUnloadAction(const Handler& h) override { m_delayedUnloadAction.Remove(h); }
        std::shared_ptr<WaitFinishYieldInstruction> yieldInstruction() const override { return m_yieldInstruction; }
        bool isCoroutineRunning() const override { return m_isCoroutineRunning; }
        bool isStarted() const override { return m_isStarted; }
        void Unload() override { Unload(true); }
        void Unload(bool delayUnloadAction) override;
        void UnloadImmediate() override { Unload(false); }
    };

    // The manager, made when there is none (object "AsyncLoadManager", kept
    // across scene loads).
    static AsyncLoadManager* Instance();
    // The manager or none; makes nothing.
    static AsyncLoadManager* GetInstance();

    // The key's record; KeyNotFoundException when it has none.
    ManagedCoroutineRec& operator[](const RoutineKey& key);
    bool ContainsKey(const RoutineKey& key) const;
    bool TryGetRoutineRec(const RoutineKey& key, ManagedCoroutineRec*& rec) const;
    // The key's record, made empty when there is none.
    ManagedCoroutineRec& GetRoutineRec(const RoutineKey& key);

    // Starts a job; gives what a caller can wait on (yield it): the started
    // routine, or the record's wait object while the manager is inactive.
    engine::Wait StartCoroutineManaged(engine::GameObject* target, const RoutineKey& key, engine::Routine job,
                                       Handler complete = {}, Handler cancel = {}, Handler unload = {},
                                       Handler delayedUnload = {});

    bool IsCoroutineRunning(const RoutineKey& key) const;
    void CancelLoad(const RoutineKey& key);
    void Unload(const RoutineKey& key);  // release put off
    void Unload(const RoutineKey& key, bool delayUnloadAction);
    void UnloadImmediate(const RoutineKey& key);
    // The same given a record: through its own manager; nothing (false)
    // when that manager is gone.
    static bool IsCoroutineRunning(ManagedCoroutineRec* rec);
    static void CancelLoad(ManagedCoroutineRec* rec);
    static void Unload(ManagedCoroutineRec* rec);
    static void Unload(ManagedCoroutineRec* rec, bool delayUnloadAction);
    static void UnloadImmediate(ManagedCoroutineRec* rec);

    engine::Event<> pendingDelayedUnloadAction;  // put-off releases for the end of the frame

    void OnEnabled() override;
    void OnDisabled() override;
    void OnDestroyed() override;

private:
    struct KeyHash {
        size_t operator()(const RoutineKey& k) const { return k ? k->Hash() : 0; }
    };
    struct KeyEqual {
        bool operator()(const RoutineKey& a, const RoutineKey& b) const {
            return a == b || (a && b && a->Equals(*b));
        }
    };

    ManagedCoroutinePrivate* Find(const RoutineKey& key) const;
    bool ManagerActive() const;
    engine::Routine DoJobCoroutine(ManagedCoroutinePrivate* rec, engine::Routine job, Handler complete,
                                   Handler cancel, Handler unload, Handler delayedUnload);
    engine::Routine InvokeDelayedUnloadAction();
    void CompleteRec(ManagedCoroutinePrivate& rec);
    void CancelLoadRec(ManagedCoroutinePrivate& rec, bool stopRoutine);
    void UnloadRec(ManagedCoroutinePrivate& rec, bool delayUnloadAction);
    void UnloadState(ManagedCoroutinePrivate& rec);

    std::unordered_map<RoutineKey, std::unique_ptr<ManagedCoroutinePrivate>, KeyHash, KeyEqual> routineTable;
};

}  // namespace Zestrun
