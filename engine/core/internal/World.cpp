#include "engine/core/internal/World.h"

#include <cxxabi.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <typeinfo>

#include "engine/core/time/Clock.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/scene/ISceneSource.h"
#include "engine/core/app/Log.h"
#include "engine/core/app/MainThreadQueue.h"
#include "engine/core/internal/SceneState.h"
#include "engine/core/scene/SceneBuilder.h"
#include "engine/core/scene/SceneLoadOperation.h"
#include "engine/core/time/Time.h"
#include "engine/core/object/Transform.h"

namespace engine::detail {

// Set by the base versions of the per-step callbacks: the class does not
// override that callback, so the list drops the component.
bool g_BaseCallbackHit = false;

CallScope::CallScope(World& world) : m_World(world) { ++m_World.callDepth; }

CallScope::~CallScope() {
    if (--m_World.callDepth > 0 || !m_World.m_FreeWhenCallsReturn) return;
    m_World.m_FreeWhenCallsReturn = false;
    m_World.FreeDead();
}

World::World() {
    auto persistent = std::make_unique<SceneState>("DontDestroyOnLoad");
    persistent->m_Persistent = true;
    persistent->m_BuildIndex = -1;
    persistent->m_LoadSeq = 0;
    m_Scenes.push_back(std::move(persistent));
    auto first = std::make_unique<SceneState>("");
    first->m_Loaded = true;
    first->m_LoadSeq = m_NextLoadSeq++;
    m_Active = first.get();
    m_Scenes.push_back(std::move(first));
}

World::~World() {
    routines.Clear();
    invokes.Clear();
    // Anything still alive goes without callbacks (QuitNow normally ran).
    BeginDetachBatch();
    for (auto& s : m_Scenes)
        for (size_t j = 0; j < s->m_Roots.size(); ++j)
            if (!s->m_Roots[j]->m_Finalized) DiscardBuilt(s->m_Roots[j]);
    EndDetachBatch();
    FreeDead();
}

// ---------------------------------------------------------------------------
// Reporting

std::string World::Describe(const Object* o) {
    if (!o) return "(none)";
    std::string cls;
    int status = 0;
    char* dem = abi::__cxa_demangle(typeid(*o).name(), nullptr, nullptr, &status);
    cls = (status == 0 && dem) ? dem : typeid(*o).name();
    std::free(dem);
    if (auto* go = dynamic_cast<const GameObject*>(o)) return go->GetPath();
    if (auto* c = dynamic_cast<const Component*>(o))
        return (c->gameObject() ? c->gameObject()->GetPath() : std::string("(detached)")) + " (" + cls + ")";
    return "'" + o->GetName() + "' (" + cls + ")";
}

const std::vector<std::unique_ptr<Component>>& World::ComponentsOf(const GameObject& go) {
    return go.m_Components;
}

void World::ReportException(const Object* where, const char* what, const char* message) {
    Log::Error(std::string("Exception in ") + what + " of " + Describe(where) + ": " + message);
}

// ---------------------------------------------------------------------------
// The frame

void World::RunFrame(double realDelta) {
    CallScope scope(*this);
    runningFrame = true;
    struct Running {
        bool& flag;
        ~Running() { flag = false; }
    } running{runningFrame};
    MainThreadQueue::Drain();
    if (hasQuit) return;
    inFrame = true;
    time.frameCount++;
    time.unscaledDelta = realDelta;
    time.unscaledTime = Clock::ElapsedSeconds();
    // After a stall (loading, a breakpoint) game time moves by at most the
    // maximum delta, so timers, waits and movement do not leap; the real
    // clocks above keep the full step.
    time.delta = std::min(realDelta, time.maximumDelta) * time.scale;
    time.time += time.delta;
    backKeyDown = backKeyPressed;
    backKeyPressed = false;
    NewPhase();
    modules.Run(ModulePosition::FrameStart);

    // Physics steps due on scaled time; more than the per-frame cap are
    // dropped (the fixed clock jumps) so physics never falls behind for good.
    const double step = time.fixedDelta;
    int due = static_cast<int>(std::floor((time.time - time.fixedTime) / step + 1e-5));
    const int cap = std::max(1, static_cast<int>(std::floor(Time::kMaxPhysicsTimePerFrame / step + 1e-9)));
    if (due > cap) {
        time.fixedTime += (due - cap) * step;
        due = cap;
    }
    for (int i = 0; i < due && !hasQuit; ++i) RunPhysicsStep();

    NewPhase();
    RunPendingStarts();
    NewPhase();
    RunList(UpdateKind::Frame);
    routines.RunFramePhase(NewPhase());
    NewPhase();
    invokes.Run(time.time);
    NewPhase();
    modules.Run(ModulePosition::BeforeLateFrame);
    NewPhase();
    RunList(UpdateKind::LateFrame);
    NewPhase();
    modules.Run(ModulePosition::AfterLateFrame);
    routines.RunEndOfFramePhase(NewPhase());
    NewPhase();
    ProcessDelayedDestroys();
    ProcessDestroys();
    NewPhase();
    ProcessSceneRequests();
    inFrame = false;
    if (quitRequested) QuitNow();
    modules.Run(ModulePosition::EndOfFrame);
    FreeDead();
}

void World::RunPhysicsStep() {
    time.fixedTime += time.fixedDelta;
    time.inPhysicsStep = true;
    NewPhase();
    RunPendingStarts();
    NewPhase();
    RunList(UpdateKind::PhysicsStep);
    NewPhase();
    modules.Run(ModulePosition::PhysicsStep);
    routines.RunPhysicsPhase(NewPhase());
    time.inPhysicsStep = false;
}

void World::RunPendingStarts() {
    if (m_PendingStarts.empty()) return;
    // Starts queued while these run wait for the next run: never in the
    // phase in which the component was created.
    m_StartBatch.swap(m_PendingStarts);
    // Entries that would be skipped below leave before the sort: gone,
    // started, or disabled or inactive since they were queued (a pooled copy
    // taken and given back within a frame). Their flag is cleared here, so
    // an OnEnabled from a start in this batch queues them for the next run.
    std::erase_if(m_StartBatch, [](const auto& e) {
        if (!e.second.IsLive()) return true;
        Component* c = e.first;
        if (!c->m_Started && c->m_Notified) return false;
        c->m_StartQueued = false;
        return true;
    });
    if (m_StartBatch.empty()) return;
    std::stable_sort(m_StartBatch.begin(), m_StartBatch.end(),
                     [](const auto& a, const auto& b) { return CallbackList::Before(a.first, b.first); });
    for (size_t i = 0; i < m_StartBatch.size(); ++i) {
        Component* c = m_StartBatch[i].first;
        const ObjectHandle h = m_StartBatch[i].second;
        if (!h.IsLive()) continue;
        c->m_StartQueued = false;
        // Disabled or inactive since: queued again by its next OnEnabled.
        if (c->m_Started || !c->m_Notified) continue;
        c->m_Started = true;
        AddToLists(c);
        Guarded(c, "OnStarted", [c] { c->OnStarted(); });
    }
    m_StartBatch.clear();
}

void World::RunList(UpdateKind kind) {
    CallbackList& list = m_Lists[static_cast<int>(kind)];
    list.Prepare();
    const size_t n = list.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = list.at(i);
        if (!c || !c->m_Notified) continue;
        g_BaseCallbackHit = false;
        try {
            switch (kind) {
                case UpdateKind::PhysicsStep: c->OnPhysicsStep(); break;
                case UpdateKind::Frame: c->OnFrame(); break;
                case UpdateKind::LateFrame: c->OnLateFrame(); break;
            }
        } catch (const std::exception& e) {
            ReportException(c, kind == UpdateKind::Frame ? "OnFrame"
                               : kind == UpdateKind::LateFrame ? "OnLateFrame" : "OnPhysicsStep", e.what());
        } catch (...) {
            ReportException(c, "a per-step callback", "unknown exception");
        }
        if (g_BaseCallbackHit && list.at(i) == c) list.Remove(c);
    }
}

void World::AddToLists(Component* c) {
    for (auto& l : m_Lists) l.Add(c);
}

void World::RemoveFromLists(Component* c) {
    for (auto& l : m_Lists) l.Remove(c);
}

void World::QueueStart(Component* c) {
    if (c->m_StartQueued || c->m_Started) return;
    c->m_StartQueued = true;
    m_PendingStarts.emplace_back(c, c->GetHandle());
}

// ---------------------------------------------------------------------------
// Activation

World::ScratchObjects::ScratchObjects(World& world) : m_World(world) {
    if (!world.m_SpareObjectLists.empty()) {
        m_List = std::move(world.m_SpareObjectLists.back());
        world.m_SpareObjectLists.pop_back();
    }
}

World::ScratchObjects::~ScratchObjects() {
    // A few lists cover the nesting that callbacks reach in practice.
    constexpr size_t kKeptLists = 8;
    if (m_World.m_SpareObjectLists.size() >= kKeptLists) return;
    m_List.clear();
    m_World.m_SpareObjectLists.push_back(std::move(m_List));
}

void World::RefreshActivation(GameObject* root) {
    CallScope scope(*this);
    const Transform* parent = root->m_Transform->m_Parent;
    const bool parentActive = parent ? parent->gameObject()->m_ActiveInHierarchy : true;
    // Every walk below sets a whole subtree's flags before any callback runs,
    // so a subtree's flags agree with its root's: the root unchanged, no
    // object below changes (a parked copy re-parented while inactive, an
    // object switched on under an inactive parent).
    if ((parentActive && root->m_ActiveSelf) == root->m_ActiveInHierarchy) return;
    ScratchObjects activatedList(*this), deactivatedList(*this);
    std::vector<GameObject*>& activated = activatedList.list();
    std::vector<GameObject*>& deactivated = deactivatedList.list();
    // Flags first for the whole subtree, then the callbacks, in tree order.
    struct Walk {
        static void Run(GameObject* go, bool parentOn, std::vector<GameObject*>& on, std::vector<GameObject*>& off) {
            const bool now = parentOn && go->m_ActiveSelf;
            if (now != go->m_ActiveInHierarchy) {
                go->m_ActiveInHierarchy = now;
                (now ? on : off).push_back(go);
            }
            for (Transform* child : go->m_Transform->m_Children) Run(child->gameObject(), now, on, off);
        }
    };
    Walk::Run(root, parentActive, activated, deactivated);
    if (!deactivated.empty()) DeliverDeactivation(deactivated);
    for (GameObject* go : activated) {
        if (!go->IsAlive() || go->m_Dormant || !go->m_ActiveInHierarchy) continue;
        for (size_t i = 0; i < go->m_Components.size(); ++i) {
            ActivateComponent(go->m_Components[i].get());
            if (!go->IsAlive() || !go->m_ActiveInHierarchy) break;
        }
    }
}

void World::DeliverDeactivation(const std::vector<GameObject*>& objects) {
    for (GameObject* go : objects) {
        // Skipped when a callback before it has made it active again.
        if (!go->IsAlive() || go->m_Dormant || go->m_ActiveInHierarchy) continue;
        for (size_t i = 0; i < go->m_Components.size(); ++i) {
            Component* c = go->m_Components[i].get();
            if (!c->IsAlive()) continue;
            if (!c->m_Routines.empty()) routines.StopAllOf(c);
            DisableComponent(c);
        }
    }
}

void World::ActivateComponent(Component* c) {
    if (c->m_IsTransform) return;
    if (!c->m_Created) {
        if (!c->IsAlive()) return;
        CallScope scope(*this);
        GameObject* go = c->m_GameObject;
        if (go->m_Dormant || !go->activeInHierarchy()) return;
        c->m_Created = true;
        Guarded(c, "OnCreated", [c] { c->OnCreated(); });
        // Destroyed during its own OnCreated: no OnEnabled, OnStarted or
        // updates, only OnDestroyed when the destroy takes effect.
        if (!c->IsAlive()) return;
    }
    EnableComponent(c);  // asks the rest itself
}

void World::EnableComponent(Component* c) {
    GameObject* go = c->m_GameObject;
    // The flags first: a component switched on already or off by its own
    // flag is answered without looking up whether it or its object lives.
    if (c->m_IsTransform || c->m_Notified || !c->m_Created || !c->m_Enabled || go->m_Dormant) return;
    if (!c->IsAlive() || !go->activeInHierarchy()) return;
    CallScope scope(*this);
    c->m_Notified = true;
    Guarded(c, "OnEnabled", [c] { c->OnEnabled(); });
    if (c->IsAlive() && c->m_Notified && !c->m_Started) QueueStart(c);
}

void World::DisableComponent(Component* c) {
    if (!c->m_Notified) return;
    CallScope scope(*this);
    c->m_Notified = false;
    Guarded(c, "OnDisabled", [c] { c->OnDisabled(); });
}

void World::WakeBuilt(const std::vector<GameObject*>& objects, const std::vector<GameObject*>& roots) {
    for (GameObject* go : objects) go->m_Dormant = false;
    // Objects made under a dormant parent some other way are dormant too.
    struct Wake {
        static void Run(GameObject* go) {
            go->m_Dormant = false;
            for (Transform* child : go->m_Transform->m_Children) Run(child->gameObject());
        }
    };
    for (GameObject* root : roots)
        if (root->IsAlive()) Wake::Run(root);
}

void World::ActivateBuilt(const std::vector<GameObject*>& objects, const std::vector<GameObject*>& roots) {
    CallScope scope(*this);
    WakeBuilt(objects, roots);
    for (GameObject* root : roots) {
        if (!root->IsAlive()) continue;
        // Flags were kept current while building; deliver the creation walk.
        std::vector<GameObject*> order;
        struct Walk {
            static void Run(GameObject* go, std::vector<GameObject*>& out) {
                if (!go->m_ActiveInHierarchy) return;
                out.push_back(go);
                for (Transform* child : go->m_Transform->m_Children) Run(child->gameObject(), out);
            }
        };
        Walk::Run(root, order);
        for (GameObject* go : order) {
            if (!go->IsAlive() || !go->m_ActiveInHierarchy) continue;
            for (size_t i = 0; i < go->m_Components.size(); ++i) {
                ActivateComponent(go->m_Components[i].get());
                if (!go->IsAlive() || !go->m_ActiveInHierarchy) break;
            }
        }
    }
    // A built object moved out of its tree after waking (by a scene-loaded
    // listener) is not below any root walked above; it is created now, in
    // creation order, which keeps parents before their children.
    for (GameObject* go : objects) {
        for (size_t i = 0; i < go->m_Components.size(); ++i) {
            if (!go->IsAlive() || !go->m_ActiveInHierarchy) break;
            Component* c = go->m_Components[i].get();
            if (!c->m_Created) ActivateComponent(c);
        }
    }
}

// ---------------------------------------------------------------------------
// Destruction

void World::Destroy(Object* target, double seconds) {
    if (!target || !target->IsAlive()) return;
    CallScope scope(*this);  // stopped routines run their frames' destructors
    if (auto* c = dynamic_cast<Component*>(target); c && c->m_IsTransform) {
        Log::Error("A Transform cannot be destroyed on its own; destroy its game object (" + Describe(c) + ")");
        return;
    }
    if (seconds > 0 && std::isfinite(seconds)) {
        const double now = time.inPhysicsStep ? time.fixedTime : time.time;
        m_DelayedDestroys.push_back({target, target->GetHandle(), now + seconds});
        return;
    }
    if (auto* go = dynamic_cast<GameObject*>(target)) {
        MarkTree(go);
    } else if (auto* c = dynamic_cast<Component*>(target)) {
        MarkComponent(c);
    } else {
        // Another engine object (data, asset): marking is all there is; its
        // owner frees it, so it is not kept for the end of the frame.
        target->MarkDestroyed();
        return;
    }
    m_PendingDestroy.push_back(target);
}

void World::DestroyImmediate(Object* target) {
    if (!target) return;
    CallScope scope(*this);
    if (auto* c = dynamic_cast<Component*>(target); c && c->m_IsTransform) {
        Log::Error("A Transform cannot be destroyed on its own; destroy its game object (" + Describe(c) + ")");
        return;
    }
    if (auto* go = dynamic_cast<GameObject*>(target)) {
        if (go->m_Finalized) return;
        MarkTree(go);
        FinalizeObject(go);
    } else if (auto* c = dynamic_cast<Component*>(target)) {
        if (c->m_Finalized) return;
        MarkComponent(c);
        FinalizeComponent(c, true);
    } else {
        target->MarkDestroyed();
    }
}

void World::LeftDyingTree(GameObject* go) {
    if (m_BatchDepth > 0) m_LeftTrees.push_back(go);  // a teardown is running: it takes this one too
    else m_PendingDestroy.push_back(go);
}

void World::MarkTree(GameObject* go) {
    if (go->IsAlive()) {
        go->MarkDestroyed();
        // Its parent's list now holds a destroyed child.
        if (Transform* parent = go->m_Transform->m_Parent) parent->MarkHierarchyChanged();
        for (size_t i = 0; i < go->m_Components.size(); ++i) MarkComponent(go->m_Components[i].get());
    }
    for (size_t i = 0; i < go->m_Transform->m_Children.size(); ++i)
        MarkTree(go->m_Transform->m_Children[i]->gameObject());
}

void World::MarkComponent(Component* c) {
    if (!c->IsAlive()) return;
    c->MarkDestroyed();
    RemoveFromLists(c);
    if (c->m_PendingInvokes > 0) invokes.Cancel(c, nullptr);
    if (!c->m_Routines.empty()) routines.StopAllOf(c);
}

void World::Finalize(Object* target) {
    if (auto* go = dynamic_cast<GameObject*>(target)) FinalizeObject(go);
    else if (auto* c = dynamic_cast<Component*>(target)) FinalizeComponent(c, true);
}

void World::FinalizeObject(GameObject* go) {
    if (go->m_Finalized) return;
    go->m_Finalized = true;
    BeginDetachBatch();
    // Children before parents. A child attached after the mark is marked now.
    auto& children = go->m_Transform->m_Children;
    for (size_t i = 0; i < children.size(); ++i) {
        GameObject* child = children[i]->gameObject();
        if (child->m_Finalized) continue;
        MarkTree(child);
        FinalizeObject(child);
    }
    for (size_t i = 0; i < go->m_Components.size(); ++i) FinalizeComponent(go->m_Components[i].get(), false);
    DetachFromParentOrScene(go);
    m_DeadObjects.push_back(go);
    EndDetachBatch();
}

void World::EndDetachBatch() {
    if (--m_BatchDepth > 0) return;
    auto dead = [](const GameObject* g) { return g->m_Finalized; };
    for (Transform* t : m_DirtyParents) {
        t->m_ChildrenDirty = false;
        std::erase_if(t->m_Children, [&](Transform* c) { return dead(c->gameObject()); });
        t->MarkHierarchyChanged();
    }
    for (SceneState* s : m_DirtyScenes) {
        s->m_RootsDirty = false;
        std::erase_if(s->m_Roots, dead);
    }
    m_DirtyParents.clear();
    m_DirtyScenes.clear();
    // Marked objects that a callback of this teardown moved out of their
    // tree are no longer reached by its walk: they go now, with it.
    while (!m_LeftTrees.empty()) {
        GameObject* go = m_LeftTrees.back();
        m_LeftTrees.pop_back();
        if (go->m_Finalized) continue;
        MarkTree(go);
        FinalizeObject(go);
    }
}

void World::FinalizeComponent(Component* c, bool detach) {
    if (c->m_Finalized) return;
    c->m_Finalized = true;
    if (!c->m_IsTransform) {
        DisableComponent(c);
        if (c->m_Created) Guarded(c, "OnDestroyed", [c] { c->OnDestroyed(); });
    }
    // Leaves its object's list when the dead are freed, so loops over the
    // list that are running now (activation, messages) skip nothing.
    if (detach) m_DetachedComponents.push_back(c);
}

void World::DiscardBuilt(GameObject* root) {
    MarkTree(root);
    FinalizeObject(root);
}

void World::ProcessDelayedDestroys() {
    if (m_DelayedDestroys.empty()) return;
    std::vector<DelayedDestroy> due;
    std::erase_if(m_DelayedDestroys, [&](const DelayedDestroy& d) {
        if (!d.handle.IsLive()) return true;
        if (d.due > time.time + kTimeEpsilon) return false;
        due.push_back(d);
        return true;
    });
    for (const DelayedDestroy& d : due)
        if (d.handle.IsLive()) Destroy(d.target, 0);
}

void World::ProcessDestroys() {
    if (m_PendingDestroy.empty()) return;
    BeginDetachBatch();
    for (size_t i = 0; i < m_PendingDestroy.size(); ++i) Finalize(m_PendingDestroy[i]);
    m_PendingDestroy.clear();
    EndDetachBatch();
}

void World::FreeDead() {
    // Destroys requested after this frame's destroy phase wait for the next
    // one; those whose callbacks were delivered meanwhile (their scene was
    // unloaded, the application quit) must not outlive the memory they name.
    std::erase_if(m_PendingDestroy, [](Object* o) {
        if (auto* go = dynamic_cast<GameObject*>(o)) return go->m_Finalized;
        if (auto* c = dynamic_cast<Component*>(o)) return c->m_Finalized;
        return true;
    });
    // Destructors of game classes may destroy more objects; take the lists
    // first and go round until nothing is left.
    while (!m_DetachedComponents.empty() || !m_DeadComponents.empty() || !m_DeadObjects.empty() ||
           !m_DeadScenes.empty()) {
        std::vector<Component*> detached;
        detached.swap(m_DetachedComponents);
        for (Component* c : detached) {
            GameObject* owner = c->m_GameObject;
            if (owner->m_Finalized) continue;  // freed with its object
            auto& comps = owner->m_Components;
            for (size_t i = 0; i < comps.size(); ++i)
                if (comps[i].get() == c) {
                    m_DeadComponents.push_back(std::move(comps[i]));
                    comps.erase(comps.begin() + static_cast<std::ptrdiff_t>(i));
                    break;
                }
        }
        std::vector<std::unique_ptr<Component>> components;
        components.swap(m_DeadComponents);
        std::vector<GameObject*> objects;
        objects.swap(m_DeadObjects);
        components.clear();
        for (GameObject* go : objects) delete go;
        std::vector<std::unique_ptr<SceneState>> scenes;
        scenes.swap(m_DeadScenes);
    }
}

// ---------------------------------------------------------------------------
// Scenes

std::vector<SceneState*> World::LoadedScenes() const {
    std::vector<SceneState*> out;
    for (const auto& s : m_Scenes)
        if (s->m_Loaded && !s->m_Persistent) out.push_back(s.get());
    return out;
}

std::vector<SceneState*> World::KnownScenes() const {
    std::vector<SceneState*> out;
    for (const auto& s : m_Scenes)
        if (!s->m_Persistent) out.push_back(s.get());
    if (m_Building) out.push_back(m_Building);
    return out;
}

void World::AttachRoot(GameObject* go, SceneState* scene) {
    MoveToScene(go, scene);
    scene->m_Roots.push_back(go);
}

namespace {

// Removes `item`, listed once, keeping the order. The search runs from the
// back: an object taken out is most often one put in recently (a pooled copy
// made a root at its take and parked again at its return).
template <class T>
void EraseLast(std::vector<T*>& v, const T* item) {
    auto it = std::find(v.rbegin(), v.rend(), item);
    if (it != v.rend()) v.erase(std::next(it).base());
}

}  // namespace

void World::DetachFromParentOrScene(GameObject* go) {
    Transform* t = go->m_Transform;
    // A finalized object inside a batch stays listed (skipped by every walk)
    // until the batch compacts the list; anything else leaves at once.
    const bool batched = m_BatchDepth > 0 && go->m_Finalized;
    if (t->m_Parent) {
        if (batched) {
            if (!t->m_Parent->m_ChildrenDirty) {
                t->m_Parent->m_ChildrenDirty = true;
                m_DirtyParents.push_back(t->m_Parent);
            }
            return;
        }
        EraseLast(t->m_Parent->m_Children, t);
        t->m_Parent->MarkHierarchyChanged();
        t->m_Parent = nullptr;
    } else if (go->m_Scene) {
        if (batched) {
            if (!go->m_Scene->m_RootsDirty) {
                go->m_Scene->m_RootsDirty = true;
                m_DirtyScenes.push_back(go->m_Scene);
            }
            return;
        }
        EraseLast(go->m_Scene->m_Roots, go);
    }
}

void World::MoveToScene(GameObject* root, SceneState* scene) {
    if (root->m_Scene == scene) return;
    struct Walk {
        static void Run(GameObject* go, SceneState* s) {
            go->m_Scene = s;
            for (Transform* child : go->m_Transform->m_Children) Run(child->gameObject(), s);
        }
    };
    const bool hadScene = root->m_Scene != nullptr;
    Walk::Run(root, scene);
    if (hadScene)
        for (auto& l : m_Lists) l.MarkUnsorted();
}

bool World::SetActiveScene(SceneState* s) {
    for (const auto& own : m_Scenes)
        if (own.get() == s && s->m_Loaded && !s->m_Persistent) {
            m_Active = s;
            return true;
        }
    return false;
}

int World::AddUnloadedListener(UnloadedListener f) {
    const int id = m_NextListenerId++;
    m_UnloadedListeners.emplace_back(id, std::move(f));
    return id;
}

void World::RemoveUnloadedListener(int id) {
    std::erase_if(m_UnloadedListeners, [id](const auto& e) { return e.first == id; });
}

int World::AddLoadedListener(LoadedListener f) {
    const int id = m_NextListenerId++;
    m_LoadedListeners.emplace_back(id, std::move(f));
    return id;
}

void World::RemoveLoadedListener(int id) {
    std::erase_if(m_LoadedListeners, [id](const auto& e) { return e.first == id; });
}

namespace {

// Raises a scene notice: each listener registered when the notice began and
// not removed since is called once, guarded, in registration order. A
// listener added during the notice waits for the next one; each call runs
// on a copy, so a listener may remove itself.
template <class Listener, class... Args>
void RaiseNotice(const std::vector<std::pair<int, Listener>>& listeners, const char* what, const Args&... args) {
    std::vector<int> ids;
    ids.reserve(listeners.size());
    for (const auto& entry : listeners) ids.push_back(entry.first);
    for (int id : ids) {
        auto it = std::find_if(listeners.begin(), listeners.end(), [id](const auto& e) { return e.first == id; });
        if (it == listeners.end()) continue;  // removed by an earlier listener
        Listener f = it->second;
        World::Guarded(nullptr, what, [&] { f(args...); });
    }
}

}  // namespace

void World::ProcessSceneRequests() {
    // Requests made while these apply (by the new scene's OnCreated, say)
    // wait for the next frame.
    size_t count = m_LoadQueue.size();
    while (count-- > 0 && !m_LoadQueue.empty()) {
        std::shared_ptr<SceneLoadOperation> op = m_LoadQueue.front();
        if (op->action() == SceneLoadOperation::Action::Load && !op->allowSceneActivation) {
            // Held: the queue behind it waits too.
            op->ReportProgress(0.9f);
            break;
        }
        m_LoadQueue.pop_front();
        ApplySceneRequest(*op);
    }
}

// The order of a request, and why:
//
//   1. A load builds the new tree dormant; a failed build changes nothing.
//   2. The scenes that go stop counting as loaded (they are not listed, not
//      found, and cannot be made active) and a scene that stays becomes
//      active: in a single load the new scene, loaded from here on; in an
//      unload the active scene if it stays, else the first remaining loaded
//      scene. So an object made by any callback below lands in a scene that
//      lives on, never in one being freed, and never among the persistent
//      objects.
//   3. The objects of the scenes that go get OnDisabled / OnDestroyed,
//      children first, scene by scene; then each scene's unloaded notice,
//      after which its handles are stale.
//   4. A load wakes the new tree (finds and root lists see it) and raises
//      the loaded notice, so listeners (navmesh build, event-system
//      registration) see the whole tree before any of its OnCreated runs;
//      then the tree gets OnCreated / OnEnabled in tree order.
bool World::ApplySceneRequest(SceneLoadOperation& op) {
    const std::string& name = op.sceneName();
    if (op.action() == SceneLoadOperation::Action::Unload) {
        SceneState* target = nullptr;
        for (SceneState* s : LoadedScenes())
            if (s->name() == name) {
                target = s;
                break;
            }
        std::string error;
        if (!target) error = "Scene '" + name + "' is not loaded";
        else if (LoadedScenes().size() <= 1) error = "Cannot unload '" + name + "': it is the last loaded scene";
        if (!error.empty()) {
            Log::Error(error);
            op.Fail(error);
            return false;
        }
        target->m_Loaded = false;
        target->m_Unloading = true;
        if (m_Active == target) m_Active = LoadedScenes().front();  // one stays: checked above
        for (size_t i = 0; i < target->m_Roots.size(); ++i) MarkTree(target->m_Roots[i]);
        UnloadScene(target);
        op.Complete();
        return true;
    }

    ISceneSource* source = sceneSource;
    auto scene = std::make_unique<SceneState>(name);
    SceneState* raw = scene.get();
    SceneBuilder builder(raw->handle());
    std::string error;
    bool ok = false;
    if (!source) {
        error = "no scene source is installed";
    } else {
        m_Building = raw;  // known (valid, not loaded) while its source builds it
        Guarded(nullptr, "building a scene", [&] { ok = source->Build(name, builder, error); });
        m_Building = nullptr;
        if (!ok && error.empty()) error = "the scene could not be built";
    }
    if (!ok) {
        Log::Error("Scene '" + name + "' could not be loaded: " + error);
        op.Fail(error);
        return false;  // the builder discards what was built
    }
    std::vector<SceneState*> old;
    if (op.mode() == LoadSceneMode::Single) {
        old = LoadedScenes();
        // Every old object is marked first, so during the callbacks none of
        // them is found or referenced any more.
        for (SceneState* s : old) {
            s->m_Loaded = false;
            s->m_Unloading = true;
            for (size_t i = 0; i < s->m_Roots.size(); ++i) MarkTree(s->m_Roots[i]);
        }
    }
    raw->m_Loaded = true;
    raw->m_LoadSeq = m_NextLoadSeq++;
    m_Scenes.push_back(std::move(scene));
    if (op.mode() == LoadSceneMode::Single) m_Active = raw;
    for (SceneState* s : old) UnloadScene(s);
    builder.Wake();
    const Scene loaded = raw->handle();
    const LoadSceneMode mode = op.mode();
    modules.RunEach(ModulePosition::SceneLoaded, "OnSceneLoaded",
                    [&](EngineModule& m) { m.OnSceneLoaded(loaded, mode); });
    RaiseNotice(m_LoadedListeners, "the scene-loaded notice", loaded, mode);
    builder.Activate();
    op.Complete();
    return true;
}

void World::UnloadScene(SceneState* s) {
    BeginDetachBatch();
    for (size_t i = 0; i < s->m_Roots.size(); ++i) {
        GameObject* root = s->m_Roots[i];
        if (root->m_Finalized) continue;
        MarkTree(root);
        FinalizeObject(root);
    }
    EndDetachBatch();
    RaiseNotice(m_UnloadedListeners, "the scene-unloaded notice", s->handle());
    s->ReleaseSlot();
    for (size_t i = 0; i < m_Scenes.size(); ++i)
        if (m_Scenes[i].get() == s) {
            m_DeadScenes.push_back(std::move(m_Scenes[i]));
            m_Scenes.erase(m_Scenes.begin() + static_cast<std::ptrdiff_t>(i));
            break;
        }
}

// ---------------------------------------------------------------------------
// Application lifetime

void World::CollectCreated(std::vector<Component*>& out) const {
    struct Walk {
        static void Run(GameObject* go, std::vector<Component*>& v) {
            if (!go->IsAlive() || go->m_Dormant) return;
            for (const auto& c : go->m_Components)
                if (c->IsAlive() && c->m_Created && !c->m_IsTransform) v.push_back(c.get());
            for (Transform* child : go->m_Transform->m_Children) Run(child->gameObject(), v);
        }
    };
    for (const auto& s : m_Scenes)
        for (GameObject* r : s->m_Roots) Walk::Run(r, out);
    std::stable_sort(out.begin(), out.end(), CallbackList::Before);
}

void World::SetPaused(bool value) {
    if (paused == value) return;
    CallScope scope(*this);
    paused = value;
    std::vector<Component*> all;
    CollectCreated(all);
    std::vector<ObjectHandle> handles;
    for (Component* c : all) handles.push_back(c->GetHandle());
    for (size_t i = 0; i < all.size(); ++i)
        if (handles[i].IsLive()) Guarded(all[i], "OnAppPause", [&] { all[i]->OnAppPause(value); });
}

void World::RequestQuit() {
    if (hasQuit || quitting) return;  // a callback of the quit asking again
    if (inFrame) {
        quitRequested = true;
        return;
    }
    // Outside a frame: quit now, with the end-of-frame work (preferences are
    // written at quit) the frame would have done. The memory goes when no
    // engine call is left on the stack that still walks these objects.
    QuitNow();
    modules.Run(ModulePosition::EndOfFrame);
    if (callDepth > 0) m_FreeWhenCallsReturn = true;
    else FreeDead();
}

void World::QuitNow() {
    if (hasQuit || quitting) return;
    quitting = true;
    std::vector<Component*> all;
    CollectCreated(all);
    std::vector<ObjectHandle> handles;
    for (Component* c : all) handles.push_back(c->GetHandle());
    for (size_t i = 0; i < all.size(); ++i)
        if (handles[i].IsLive()) Guarded(all[i], "OnAppQuit", [&] { all[i]->OnAppQuit(); });
    DestroyEverything();
    m_LoadQueue.clear();
    quitting = false;
    quitRequested = false;
    hasQuit = true;
}

void World::DestroyEverything() {
    // Every object, each scene's roots in order, children first.
    for (size_t i = 0; i < m_Scenes.size(); ++i) {
        SceneState* s = m_Scenes[i].get();
        for (size_t j = 0; j < s->m_Roots.size(); ++j) MarkTree(s->m_Roots[j]);
    }
    BeginDetachBatch();
    for (size_t i = 0; i < m_Scenes.size(); ++i) {
        SceneState* s = m_Scenes[i].get();
        for (size_t j = 0; j < s->m_Roots.size(); ++j) {
            GameObject* root = s->m_Roots[j];
            if (root->m_Finalized) continue;
            MarkTree(root);
            FinalizeObject(root);
        }
    }
    EndDetachBatch();
    ProcessDestroys();
    routines.Clear();
    invokes.Clear();
}

}  // namespace engine::detail
