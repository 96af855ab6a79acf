/*
 * Builds game objects, places them in a scene or under a parent, manages their components, and
 * finds or messages them. An object starts with its Transform as its first component; further ones
 * pass through AddComponent, which checks, stores and then activates them. Parent links live in
 * the Transforms, while scenes hold the root objects, so the finds walk from each scene's roots
 * down through child Transforms. Destroyed components can remain in the component list for a
 * while, so code that reads the list filters them out. Calls that run game code hold a CallScope.
 */
#include "engine/core/object/GameObject.h"

#include <algorithm>

#include "engine/core/app/Application.h"
#include "engine/core/app/Log.h"
#include "engine/core/app/MainThread.h"
#include "engine/core/object/ComponentStamp.h"
#include "engine/core/object/Ref.h"
#include "engine/core/internal/SceneState.h"
#include "engine/core/scene/Scene.h"
#include "engine/core/object/Transform.h"
#include "engine/core/internal/World.h"

namespace engine {

// The Transform is wired by hand because AddComponent refuses one. It points to itself as its own
// transform, and it is marked as created from the start since it gets no lifecycle calls.
GameObject::GameObject(std::string name, std::unique_ptr<Transform> transform) {
    Object::SetName(std::move(name));
    std::unique_ptr<Transform> t = transform ? std::move(transform) : std::make_unique<Transform>();
    t->m_GameObject = this;
    t->m_Transform = t.get();
    t->m_IsTransform = true;
    t->m_Created = true;
    // Post-increment hands out the current number: if the counter is 7, the Transform gets 7 and
    // the next component added anywhere gets 8.
    t->m_CreationSeq = Application::World().nextCreationSeq++;  // the object's first component
    t->Object::SetName(GetName());
    // The raw pointer is taken before the move below leaves t empty.
    m_Transform = t.get();
    m_Components.push_back(std::move(t));
}

GameObject::~GameObject() = default;

GameObject* GameObject::Create(std::string name, Transform* parent) {
    return CreateWith(nullptr, std::move(name), parent);
}

GameObject* GameObject::Create(const Type& transformType, std::string name, Transform* parent) {
    MainThread::Check("GameObject::Create");
    std::string error;
    // The Transform is made before the object, so a failure here leaves nothing behind in any
    // scene.
    std::unique_ptr<Transform> transform = Transform::CreateOfType(transformType, error);
    if (!transform) {
        Log::Error("GameObject::Create(\"" + name + "\"): " + error);
        return nullptr;
    }
    return CreateWith(std::move(transform), std::move(name), parent);
}

// The returned pointer is not the caller's to delete. The object is reached through its parent's
// child list or a scene's root list, and the World frees it after its destruction.
GameObject* GameObject::CreateWith(std::unique_ptr<Transform> transform, std::string name, Transform* parent) {
    MainThread::Check("GameObject::Create");
    detail::World& world = Application::World();
    auto* go = new GameObject(std::move(name), std::move(transform));
    // A destroyed parent counts as no parent: the new object then becomes a root of the active
    // scene.
    if (parent && parent->IsAlive()) {
        go->m_Transform->m_Parent = parent;
        parent->m_Children.push_back(go->m_Transform);
        parent->MarkHierarchyChanged();
        world.MoveToScene(go, parent->gameObject()->m_Scene);
        // The flags are copied directly, without RefreshActivation, because the object has only
        // its Transform so far and there are no callbacks to deliver. Components added later read
        // the inherited state.
        go->m_ActiveInHierarchy = parent->gameObject()->m_ActiveInHierarchy;
        go->m_Dormant = parent->gameObject()->m_Dormant;  // part of a tree being built
    } else {
        world.AttachRoot(go, world.activeScene());
    }
    return go;
}

Scene GameObject::scene() const { return m_Scene ? m_Scene->handle() : Scene(); }

void GameObject::SetName(std::string name) {
    MainThread::Check("GameObject::SetName");
    Object::SetName(std::move(name));
    // Object::SetName is called on purpose: Component::SetName would forward back to this method
    // and recurse without end.
    for (auto& c : m_Components) c->Object::SetName(GetName());
}

void GameObject::SetLayer(int layer) {
    MainThread::Check("GameObject::SetLayer");
    // An out-of-range layer is refused, not clamped, so the object keeps its old one.
    if (layer < 0 || layer > 31) {
        Log::Error("A layer must be in 0-31, not " + std::to_string(layer) + " (" + GetPath() + ")");
        return;
    }
    if (m_Layer == layer) return;
    m_Layer = layer;
    m_Transform->MarkChanged();
}

void GameObject::SetActive(bool active) {
    MainThread::Check("GameObject::SetActive");
    if (m_ActiveSelf == active) return;
    m_ActiveSelf = active;
    m_Transform->MarkChanged();
    if (m_Transform->m_Parent) m_Transform->m_Parent->MarkHierarchyChanged();
    // A destroyed object keeps the new flag but triggers no activation callbacks.
    if (!IsAlive()) return;
    // Under an inactive parent only the object's own flag changes: its state in the hierarchy
    // stays inactive, so no callback follows.
    Application::World().RefreshActivation(this);
}

std::string GameObject::GetPath() const {
    std::vector<const GameObject*> chain;
    // Names are gathered from the object up to its root and then joined in reverse, so Gun below
    // Player gives "/Player/Gun".
    for (const GameObject* go = this; go; go = go->ParentObject()) chain.push_back(go);
    std::string path;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) path += "/" + (*it)->GetName();
    return path;
}

// Takes ownership in every case: a component that is refused is deleted on return, before any
// lifecycle callback has run.
Component* GameObject::AddComponent(std::unique_ptr<Component> component) {
    MainThread::Check("GameObject::AddComponent");
    if (!component) return nullptr;
    MarkComponentsChanged();
    if (!IsAlive()) {
        Log::Error("A component cannot be added to the destroyed object " + GetPath());
        return nullptr;
    }
    // The cast also catches classes derived from Transform.
    if (dynamic_cast<Transform*>(component.get())) {
        Log::Error("A game object has exactly one Transform (" + GetPath() + ")");
        return nullptr;
    }
    // The component has no owner yet, so gameObject() is still null inside RefusedOn, and the
    // owner is passed as an argument.
    if (const std::string refused = component->RefusedOn(*this); !refused.empty()) {
        Log::Error(refused + " (" + GetPath() + ")");
        return nullptr;
    }
    detail::World& world = Application::World();
    Component* c = component.get();
    c->m_GameObject = this;
    c->m_Transform = m_Transform;
    c->m_CreationSeq = world.nextCreationSeq++;
    c->m_ClassOrder = c->ClassOrder();
    c->Object::SetName(GetName());
    // Stored before activation, so the new component's own callbacks can already find it on the
    // object.
    m_Components.push_back(std::move(component));
    // Held for this call: a quit outside a frame from the new component's
    // OnCreated or OnEnabled frees it when the outermost engine call returns,
    // which may be this one; then there is nothing left to hand back.
    detail::CallScope scope(world);
    world.ActivateComponent(c);
    // Without a completed quit, the pointer is returned even if the component was destroyed by its
    // own callback, since its memory lasts until the end of the frame.
    if (!c->IsAlive() && world.hasQuit) return nullptr;
    return c;
}

// Counts the Transform too, and a destroyed component until its destroy callbacks are delivered.
// GetComponentAt uses the same filter, so indices below this count are valid there as long as no
// component is added or finalized in between.
size_t GameObject::ComponentCount() const {
    MainThread::Check("GameObject::ComponentCount");
    size_t n = 0;
    for (const auto& c : m_Components)
        if (!c->m_Finalized) ++n;
    return n;
}

Component* GameObject::GetComponentAt(size_t index) const {
    MainThread::Check("GameObject::GetComponentAt");
    // The index drops only on entries that count. With a Transform, a finalized entry and A in the
    // list, index 1 becomes 0 at the Transform, the finalized entry is skipped, and A is returned.
    for (const auto& c : m_Components)
        if (!c->m_Finalized && index-- == 0) return c.get();
    return nullptr;
}

namespace {

bool Findable(const GameObject* go) { return go->IsAlive() && go->isBuilt() && go->activeInHierarchy(); }

// Resolves path segments [i..] below `t`; depth first over same-named children.
GameObject* ResolvePath(Transform* t, const std::vector<std::string_view>& parts, size_t i) {
    // Activity is tested only at the last segment, because an object active in the hierarchy has
    // active ancestors as well.
    if (i == parts.size()) return Findable(t->gameObject()) ? t->gameObject() : nullptr;
    // A same-named child whose branch fails does not end the search. If the first child called Arm
    // has no Hand below it, the next Arm is tried.
    for (size_t k = 0; k < t->childCount(); ++k) {
        Transform* child = t->GetChild(k);
        if (child->gameObject()->IsAlive() && child->gameObject()->isBuilt() &&
            child->gameObject()->GetName() == parts[i])
            if (GameObject* found = ResolvePath(child, parts, i + 1)) return found;
    }
    return nullptr;
}

GameObject* FindByName(GameObject* go, std::string_view name) {
    // Leaving here skips the whole subtree, which is sound because nothing below an inactive
    // object is active.
    if (!Findable(go)) return nullptr;
    if (go->GetName() == name) return go;
    Transform* t = go->transform();
    for (size_t k = 0; k < t->childCount(); ++k)
        if (GameObject* found = FindByName(t->GetChild(k)->gameObject(), name)) return found;
    return nullptr;
}

// Appends the active objects tagged `tag` at and below `go`, depth first;
// false once `firstOnly` has found one.
bool CollectByTag(GameObject* go, std::string_view tag, std::vector<GameObject*>& out, bool firstOnly) {
    // True means "keep searching": an object that cannot be found is passed over with its subtree,
    // but its siblings are still visited.
    if (!Findable(go)) return true;
    if (go->CompareTag(tag)) {
        out.push_back(go);
        if (firstOnly) return false;
    }
    Transform* t = go->transform();
    for (size_t k = 0; k < t->childCount(); ++k)
        if (!CollectByTag(t->GetChild(k)->gameObject(), tag, out, firstOnly)) return false;
    return true;
}

// Tag finds over every loaded scene (the persistent objects first).
std::vector<GameObject*> FindTagged(std::string_view tag, bool firstOnly) {
    std::vector<GameObject*> out;
    if (!Application::Current()) return out;
    for (const auto& s : Application::World().scenes()) {
        // The persistent scene is let in by its own flag, whatever its loaded flag says; other
        // scenes that are not loaded are left out.
        if (!s->m_Loaded && !s->m_Persistent) continue;
        for (GameObject* root : s->m_Roots)
            if (!CollectByTag(root, tag, out, firstOnly)) return out;
    }
    return out;
}

}  // namespace

GameObject* GameObject::FindWithTag(std::string_view tag) {
    MainThread::Check("GameObject::FindWithTag");
    const std::vector<GameObject*> found = FindTagged(tag, true);
    return found.empty() ? nullptr : found.front();
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view tag) {
    MainThread::Check("GameObject::FindGameObjectsWithTag");
    return FindTagged(tag, false);
}

GameObject* GameObject::Find(std::string_view text) {
    MainThread::Check("GameObject::Find");
    if (!Application::Current()) return nullptr;
    const auto& scenes = Application::World().scenes();
    // Any slash selects a path search, which starts at root objects only. So "/Player" matches
    // just a root, while "Player" matches an object at any depth.
    if (text.find('/') != std::string_view::npos) {
        std::vector<std::string_view> parts;
        size_t start = 0;
        // Empty pieces are dropped, so "/Player//Gun/" yields Player and Gun. The loop also runs
        // once with start equal to the size, where the last piece is empty after a trailing slash.
        while (start <= text.size()) {
            size_t end = text.find('/', start);
            if (end == std::string_view::npos) end = text.size();
            if (end > start) parts.push_back(text.substr(start, end - start));
            start = end + 1;
        }
        // Text made only of slashes has no segments, and parts[0] below needs at least one.
        if (parts.empty()) return nullptr;
        for (const auto& s : scenes) {
            if (!s->m_Loaded && !s->m_Persistent) continue;
            for (GameObject* root : s->m_Roots)
                if (root->IsAlive() && !root->m_Dormant && root->GetName() == parts[0])
                    if (GameObject* found = ResolvePath(root->transform(), parts, 1)) return found;
        }
        return nullptr;
    }
    for (const auto& s : scenes) {
        if (!s->m_Loaded && !s->m_Persistent) continue;
        for (GameObject* root : s->m_Roots)
            if (!root->m_Dormant)
                if (GameObject* found = FindByName(root, text)) return found;
    }
    return nullptr;
}

// Accepts a game object or one of its components; null, any other kind of object and a destroyed
// object are ignored without a message.
void GameObject::DontDestroyOnLoad(Object* target) {
    MainThread::Check("GameObject::DontDestroyOnLoad");
    GameObject* go = dynamic_cast<GameObject*>(target);
    if (!go)
        if (auto* c = dynamic_cast<Component*>(target)) go = c->gameObject();
    if (!go || !go->IsAlive()) return;
    if (go->m_Transform->m_Parent) {
        Log::Warning("Only root objects are kept across scene loads (" + go->GetPath() + ")");
        return;
    }
    detail::World& world = Application::World();
    detail::SceneState* persistent = world.persistentScene();
    if (go->m_Scene == persistent) return;
    // Detaching comes first so that the object is not listed as a root of two scenes.
    world.DetachFromParentOrScene(go);
    world.AttachRoot(go, persistent);
}

}  // namespace engine

#include "engine/core/internal/MethodCalls.h"

namespace engine {

void GameObject::SendMessage(const std::string& name, const MethodArg& argument) {
    MainThread::Check("GameObject::SendMessage");
    if (!IsAlive() || m_Dormant || !activeInHierarchy()) return;
    detail::CallScope scope(Application::World());
    // A handler may destroy this object, so its liveness is checked again through the handle after
    // each call. The CallScope keeps the memory valid even if a handler quits the application.
    const ObjectHandle self = GetHandle();
    // Walks by index because a handler may add components, which can reallocate the list. The size
    // is read again on each pass, so a component added by a handler receives this message too.
    for (size_t i = 0; i < m_Components.size(); ++i) {
        Component* c = m_Components[i].get();
        if (!c->IsAlive() || c->m_IsTransform) continue;
        // The label is made only for a report: a message reaches many components.
        try {
            detail::CallMethod(c, name, argument, true);
        } catch (const std::exception& e) {
            detail::World::ReportException(c, ("the message " + name).c_str(), e.what());
        } catch (...) {
            detail::World::ReportException(c, ("the message " + name).c_str(), "unknown exception");
        }
        // Once a handler has destroyed or deactivated the object, the remaining components do not
        // get the message. An exception alone does not stop the walk.
        if (!self.IsLive() || !activeInHierarchy()) return;
    }
}

void GameObject::SendMessageToChildren(const std::string& name, const MethodArg& argument) {
    MainThread::Check("GameObject::SendMessageToChildren");
    detail::CallScope scope(Application::World());
    // The direct children are copied first, since handlers may re-parent or destroy them during
    // the walk. A child moved elsewhere meanwhile still gets the message; this object itself and
    // deeper descendants do not.
    std::vector<Ref<GameObject>> children;
    for (Transform* t : m_Transform->m_Children) children.emplace_back(t->gameObject());
    for (auto& child : children)
        if (child) child->SendMessage(name, argument);
}

}  // namespace engine

#include "engine/core/reflect/Reflection.h"
#include "engine/core/reflect/Type.h"

namespace engine {

Component* GameObject::AddComponent(const Type& type) {
    std::unique_ptr<Object> made;
    // A type that fails these tests leaves `made` empty, so it ends in the same error below as an
    // object that is not a component.
    if (type.IsObjectType() && type.CanCreate() && !type.IsAbstract()) {
        try {
            made = type.CreateObject();
        } catch (const std::exception& e) {
            Log::Error("Cannot create a " + type.FullName() + ": " + e.what());
            return nullptr;
        }
    }
    auto* c = dynamic_cast<Component*>(made.get());
    if (!c) {
        Log::Error("AddComponent: " + type.FullName() + " is not a component class that can be created (" +
                   GetPath() + ")");
        return nullptr;
    }
    // Ownership is given up only after the cast has succeeded; until then `made` deletes the
    // object on every early return.
    made.release();
    return AddComponent(std::unique_ptr<Component>(c));
}

// Returns the first match in list order. The Transform stands first, so an inexact query for a
// type it can be assigned to returns the Transform.
Component* GameObject::GetComponent(const Type& type, bool exact) const {
    MainThread::Check("GameObject::GetComponent");
    for (const auto& c : m_Components) {
        // A component marked for destruction is skipped at once here, though ComponentCount may
        // still include it.
        if (!c->IsAlive()) continue;
        const Component& raw = *c;
        // Exact: the registered type of the component's own class. Otherwise
        // its run-time type (the nearest registered class) may derive from
        // or implement `type`.
        const Type* own = Reflection::FindByCppType(typeid(raw));
        // A component whose own class is not registered has a null `own` and can never match
        // exactly.
        if (exact) {
            if (own == &type) return c.get();
            continue;
        }
        const Type* t = own ? own : c->GetType();
        if (t && t->IsAssignableTo(&type)) return c.get();
    }
    return nullptr;
}

}  // namespace engine
