/*
 * Runs keyed load jobs as engine routines, with one record per key in routineTable.
 * StartCoroutineManaged unloads what the key held, wraps the new job in DoJobCoroutine and starts
 * it, or leaves the wrapper in the record for OnEnabled. A job that ends goes through CompleteRec,
 * a stopped one through CancelLoadRec, and a release through UnloadRec and UnloadState. These
 * reset the record's running state before invoking its handlers, so a callback meets a record that
 * is already idle. Put-off releases gather in one event shared by the records.
 */
#include "assets/arena/AsyncLoadManager.h"

#include "engine/core/app/Static.h"
#include "engine/core/errors/Exceptions.h"

BD_REGISTER_TYPE(Zestrun::AsyncLoadManager)

namespace Zestrun {
namespace {

engine::Static<engine::Ref<AsyncLoadManager>> s_Instance;

// Takes an event's handlers, empties it, runs what it took.
void TakeAndRun(engine::Event<>& event) { event.TakeAndInvoke(); }

}  // namespace

void AsyncLoadManager::Reflect(engine::TypeBuilder<AsyncLoadManager>& type) { type.Base<engine::Component>(); }

AsyncLoadManager* AsyncLoadManager::Instance() {
    if (!s_Instance->Get()) {
        engine::GameObject* go = engine::GameObject::Create("AsyncLoadManager");
        *s_Instance = go->AddComponent<AsyncLoadManager>();
        engine::GameObject::DontDestroyOnLoad(go);
    }
    return s_Instance->Get();
}

AsyncLoadManager* AsyncLoadManager::GetInstance() { return s_Instance->Get(); }

// Keys match by value, so two separate key objects that are Equals reach the same record. A null
// key works too: it hashes to 0 and matches only another null.
AsyncLoadManager::ManagedCoroutinePrivate* AsyncLoadManager::Find(const RoutineKey& key) const {
    auto it = routineTable.find(key);
    return it == routineTable.end() ? nullptr : it->second.get();
}

AsyncLoadManager::ManagedCoroutineRec& AsyncLoadManager::operator[](const RoutineKey& key) {
    ManagedCoroutinePrivate* rec = Find(key);
    if (!rec) throw ::KeyNotFoundException("The given key was not present in the dictionary.");
    return *rec;
}

bool AsyncLoadManager::ContainsKey(const RoutineKey& key) const { return Find(key) != nullptr; }

bool AsyncLoadManager::TryGetRoutineRec(const RoutineKey& key, ManagedCoroutineRec*& rec) const {
    rec = Find(key);
    return rec != nullptr;
}

AsyncLoadManager::ManagedCoroutineRec& AsyncLoadManager::GetRoutineRec(const RoutineKey& key) {
    // The record sits behind a unique_ptr, so its address survives a rehash. The wrapper and the
    // monitor's listener both hold that raw address.
    auto& slot = routineTable[key];
    if (!slot) slot = std::make_unique<ManagedCoroutinePrivate>(this);
    return *slot;
}

bool AsyncLoadManager::ManagerActive() const { return IsAlive() && gameObject() && gameObject()->activeInHierarchy(); }

engine::Wait AsyncLoadManager::StartCoroutineManaged(engine::GameObject* target, const RoutineKey& key,
                                                     engine::Routine job, Handler complete, Handler cancel,
                                                     Handler unload, Handler delayedUnload) {
    // An old job's delayed release is put off here, so with an active manager it runs at the end
    // of the frame, after the new job has been started.
    ManagedCoroutinePrivate* rec = Find(key);
    if (rec)
        UnloadRec(*rec, true);
    else
        rec = static_cast<ManagedCoroutinePrivate*>(&GetRoutineRec(key));
    // Set the record up for this job.
    rec->coroutineEnumerator.emplace(DoJobCoroutine(rec, std::move(job), complete, cancel, unload, delayedUnload));
    rec->m_coroutine = {};
    rec->m_targetGameObject = target;
    rec->m_completeAction.Clear();
    rec->m_cancelAction.Clear();
    rec->m_unloadAction.Clear();
    rec->m_delayedUnloadAction.Clear();
    // Each job gets a fresh wait object; the old one is already finished and would release new
    // waiters at once.
    rec->m_yieldInstruction = std::make_shared<WaitFinishYieldInstruction>();
    rec->gameObjectStateMonitor = nullptr;

    engine::Wait wait;
    if (ManagerActive()) {
        // The wrapper leaves the record before it runs, because CompleteRec resets
        // coroutineEnumerator from inside the running wrapper.
        engine::Routine wrapper = std::move(*rec->coroutineEnumerator);
        rec->coroutineEnumerator.reset();
        const engine::RoutineHandle handle = StartRoutine(std::move(wrapper));
        // A job that ended in its first step has completed already.
        if (rec->m_isCoroutineRunning) rec->m_coroutine = handle;
        wait.Set(engine::Wait::Kind::Routine);
        wait.routine = handle;
    } else {
        wait.Set(engine::Wait::Kind::Async);
        wait.operation = rec->m_yieldInstruction;
    }
    return wait;
}

engine::Routine AsyncLoadManager::DoJobCoroutine(ManagedCoroutinePrivate* rec, engine::Routine job, Handler complete,
                                                 Handler cancel, Handler unload, Handler delayedUnload) {
    // Start the record.
    rec->m_isCoroutineRunning = true;
    rec->m_isStarted = true;
    // Handlers added to the record while the job waited for the manager are dropped here; only
    // those added after the start last.
    rec->m_completeAction.Clear();
    rec->m_completeAction.Add(complete);
    rec->m_cancelAction.Clear();
    rec->m_cancelAction.Add(cancel);
    rec->m_unloadAction.Clear();
    rec->m_unloadAction.Add(unload);
    rec->m_delayedUnloadAction.Clear();
    rec->m_delayedUnloadAction.Add(delayedUnload);
    // Without a live target the job still runs, but nothing unloads it automatically. Jobs on one
    // target share its monitor, each with a listener of its own.
    if (engine::GameObject* target = rec->m_targetGameObject.Get()) {
        GameObjectStateMonitor* monitor = target->GetComponent<GameObjectStateMonitor>();
        if (!monitor) monitor = target->AddComponent<GameObjectStateMonitor>();
        rec->gameObjectStateMonitor = monitor;
        monitor->destroyEvent.AddListener(Handler(rec, &ManagedCoroutinePrivate::UnloadImmediate));
    }
    // The flag is shared because the handler and this routine both hold it. Being first in the
    // list, it is set before the caller's cancel handler runs, and it ends the loop when the job
    // is cancelled from within its own step.
    auto cancelled = std::make_shared<bool>(false);
    rec->m_cancelAction.AddFirst(Handler([cancelled] { *cancelled = true; }));
    for (;;) {
        if (!job.MoveNext()) {
            CompleteRec(*rec);
            co_return;
        }
        if (*cancelled) co_return;
        co_yield job.Current();
    }
}

void AsyncLoadManager::CompleteRec(ManagedCoroutinePrivate& rec) {
    rec.m_yieldInstruction->SetComplete();
    rec.coroutineEnumerator.reset();
    rec.m_coroutine = {};
    // m_isStarted stays true after completion, which is what lets a later unload still run the
    // unload handlers.
    rec.m_isCoroutineRunning = false;
    engine::Event<> taken = rec.m_completeAction;
    rec.m_completeAction.Clear();
    rec.m_cancelAction.Clear();
    if (rec.m_isStarted) taken.Invoke();
}

// Does nothing for a job that is waiting or has ended. The unload lists are kept, so a cancelled
// job still releases what it holds when it is unloaded.
void AsyncLoadManager::CancelLoadRec(ManagedCoroutinePrivate& rec, bool stopRoutine) {
    if (!rec.m_isCoroutineRunning) return;
    if (stopRoutine && rec.m_coroutine) StopRoutine(rec.m_coroutine);
    rec.m_yieldInstruction->SetFinish();
    rec.coroutineEnumerator.reset();
    rec.m_coroutine = {};
    rec.m_isCoroutineRunning = false;
    engine::Event<> taken = rec.m_cancelAction;
    rec.m_completeAction.Clear();
    rec.m_cancelAction.Clear();
    if (rec.m_isStarted) taken.Invoke();
}

void AsyncLoadManager::UnloadState(ManagedCoroutinePrivate& rec) {
    rec.m_yieldInstruction->SetFinish();
    rec.coroutineEnumerator.reset();
    rec.m_coroutine = {};
    rec.m_isCoroutineRunning = false;
    if (GameObjectStateMonitor* monitor = rec.gameObjectStateMonitor.Get())
        monitor->destroyEvent.RemoveListener(Handler(&rec, &ManagedCoroutinePrivate::UnloadImmediate));
    rec.m_targetGameObject = nullptr;
    rec.gameObjectStateMonitor = nullptr;
    // Dropping m_isStarted first sends a repeated unload to the other branch, which only clears.
    // That branch also serves a job that never started: its lists are emptied, so the two calls at
    // the end run nothing.
    if (rec.m_isStarted) {
        rec.m_isStarted = false;
        engine::Event<> taken = rec.m_cancelAction;
        rec.m_completeAction.Clear();
        rec.m_cancelAction.Clear();
        taken.Invoke();
    } else {
        rec.m_completeAction.Clear();
        rec.m_cancelAction.Clear();
        rec.m_unloadAction.Clear();
        rec.m_delayedUnloadAction.Clear();
    }
    TakeAndRun(rec.m_unloadAction);
    TakeAndRun(rec.m_delayedUnloadAction);
}

void AsyncLoadManager::UnloadRec(ManagedCoroutinePrivate& rec, bool delayUnloadAction) {
    CancelLoadRec(rec, true);
    // Only the unload that finds the event empty starts the end-of-frame routine. If two records
    // are unloaded in one frame, the first adds its release and starts the routine, the second
    // only adds, and one pass runs both.
    const bool hadPending = !pendingDelayedUnloadAction.Empty();
    // When the release is not put off, the list stays in the record and UnloadState runs it right
    // after the unload handlers.
    if (rec.m_isStarted && delayUnloadAction && ManagerActive() && !rec.m_delayedUnloadAction.Empty()) {
        engine::Event<> moved = rec.m_delayedUnloadAction;
        rec.m_delayedUnloadAction.Clear();
        pendingDelayedUnloadAction.Add(Handler([moved] { moved.Invoke(); }));
    }
    UnloadState(rec);
    if (!hadPending && !pendingDelayedUnloadAction.Empty()) StartRoutine(InvokeDelayedUnloadAction());
}

engine::Routine AsyncLoadManager::InvokeDelayedUnloadAction() {
    co_yield engine::WaitForEndOfFrame{};
    pendingDelayedUnloadAction.TakeAndInvoke();
}

void AsyncLoadManager::ManagedCoroutinePrivate::Unload(bool delayUnloadAction) {
    if (AsyncLoadManager* owner = manager.Get()) owner->UnloadRec(*this, delayUnloadAction);
}

bool AsyncLoadManager::IsCoroutineRunning(const RoutineKey& key) const {
    const ManagedCoroutinePrivate* rec = Find(key);
    return rec && rec->m_isCoroutineRunning;
}

void AsyncLoadManager::CancelLoad(const RoutineKey& key) {
    if (ManagedCoroutinePrivate* rec = Find(key)) CancelLoadRec(*rec, true);
}

void AsyncLoadManager::Unload(const RoutineKey& key) { Unload(key, true); }

void AsyncLoadManager::Unload(const RoutineKey& key, bool delayUnloadAction) {
    if (ManagedCoroutinePrivate* rec = Find(key)) UnloadRec(*rec, delayUnloadAction);
}

void AsyncLoadManager::UnloadImmediate(const RoutineKey& key) { Unload(key, false); }

namespace {

// Gives null for a null record as well, so the static calls below accept one.
AsyncLoadManager::ManagedCoroutinePrivate* PrivateOf(AsyncLoadManager::ManagedCoroutineRec* rec) {
    auto* p = dynamic_cast<AsyncLoadManager::ManagedCoroutinePrivate*>(rec);
    return p && p->manager.Get() ? p : nullptr;
}

}  // namespace

bool AsyncLoadManager::IsCoroutineRunning(ManagedCoroutineRec* rec) {
    ManagedCoroutinePrivate* p = PrivateOf(rec);
    return p && p->m_isCoroutineRunning;
}

void AsyncLoadManager::CancelLoad(ManagedCoroutineRec* rec) {
    if (ManagedCoroutinePrivate* p = PrivateOf(rec)) p->manager.Get()->CancelLoadRec(*p, true);
}

void AsyncLoadManager::Unload(ManagedCoroutineRec* rec) { Unload(rec, true); }

void AsyncLoadManager::Unload(ManagedCoroutineRec* rec, bool delayUnloadAction) {
    if (ManagedCoroutinePrivate* p = PrivateOf(rec)) p->manager.Get()->UnloadRec(*p, delayUnloadAction);
}

void AsyncLoadManager::UnloadImmediate(ManagedCoroutineRec* rec) { Unload(rec, false); }

void AsyncLoadManager::OnEnabled() {
    for (auto& [key, rec] : routineTable) {
        // Picks up jobs asked for while the manager was inactive: the wrapper is prepared but has
        // no handle yet. They start in the table's hash order, not in the order of the requests.
        if (!rec->coroutineEnumerator || rec->m_coroutine) continue;
        engine::Routine wrapper = std::move(*rec->coroutineEnumerator);
        rec->coroutineEnumerator.reset();
        const engine::RoutineHandle handle = StartRoutine(std::move(wrapper));
        if (rec->m_isCoroutineRunning) rec->m_coroutine = handle;
    }
}

void AsyncLoadManager::OnDisabled() {
    // Waiting jobs are not running, so they pass through untouched and keep their wrapper for the
    // next OnEnabled.
    for (auto& [key, rec] : routineTable) CancelLoadRec(*rec, false);
    // Runs the put-off releases now instead of leaving them to a routine hosted by this component;
    // should that routine still resume, it finds the event empty.
    pendingDelayedUnloadAction.TakeAndInvoke();
}

void AsyncLoadManager::OnDestroyed() {
    // UnloadState is called directly, so no release is put off to a frame end this manager will
    // not see.
    for (auto& [key, rec] : routineTable) UnloadState(*rec);
    if (s_Instance->Get() == nullptr) *s_Instance = nullptr;
}

}  // namespace Zestrun
