#pragma once
// engine::GameObject — a named node of the scene tree: tag, layer, active
// flag, a Transform (always its first component) and an ordered list of
// components.
//
// Game objects are owned by the engine: they are created with Create (or by
// the content loader) and freed at the end of the frame in which they are
// destroyed. Keep a Ref<GameObject> beyond one call.
//
// Component queries skip destroyed components. They find a component by
// base type or interface (dynamic_cast) or, with the Exact forms, by its
// exact class.

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/core/object/Component.h"
#include "engine/core/app/MainThread.h"
#include "engine/core/object/Object.h"

namespace engine {

class Scene;
class Transform;
class SceneBuilder;
class Type;

namespace detail {
class SceneState;
class CallbackList;
}  // namespace detail

class GameObject : public Object {
public:
    // A new active object, a root of the active scene or the last child of `parent`.
    static GameObject* Create(std::string name = "GameObject", Transform* parent = nullptr);
    // The same with a specialised transform: the object's transform is a T,
    // a subclass of Transform (a UI object's RectTransform), for its life.
    template <class T>
    static GameObject* Create(std::string name = "GameObject", Transform* parent = nullptr) {
        static_assert(std::is_base_of_v<Transform, T>, "an object's transform is a Transform");
        return CreateWith(std::make_unique<T>(), std::move(name), parent);
    }
    // The same by the transform's reflected type (Transform or a subclass);
    // null with an error for any other type.
    static GameObject* Create(const Type& transformType, std::string name = "GameObject",
                              Transform* parent = nullptr);

    ~GameObject() override;

    Transform* transform() const { return m_Transform; }
    // The scene whose tree holds this object (a stale handle once that
    // scene is unloaded).
    Scene scene() const;

    // Renames the object and its components.
    void SetName(std::string name) override;

    const std::string& tag() const { return m_Tag; }
    void SetTag(std::string tag) {
        MainThread::Check("GameObject::SetTag");
        m_Tag = std::move(tag);
    }
    bool CompareTag(std::string_view tag) const {
        MainThread::Check("GameObject::CompareTag");
        return m_Tag == tag;
    }

    // Layer 0-31; other values are refused with an error.
    int layer() const { return m_Layer; }
    void SetLayer(int layer);

    bool activeSelf() const { return m_ActiveSelf; }
    // Active itself and every ancestor active (and not destroyed).
    bool activeInHierarchy() const { return m_ActiveInHierarchy && IsAlive(); }
    // Changes the active flag; the subtree gets OnEnabled / OnDisabled (and,
    // on a first activation, OnCreated) in tree order.
    void SetActive(bool active);

    // False while the object is being built (dormant): no callbacks, no finds.
    bool isBuilt() const { return !m_Dormant; }

    // "/Root/Child/Leaf": the names from the root, for messages.
    std::string GetPath() const;

    // --- components -----------------------------------------------------
    template <class T>
    T* AddComponent() {
        return static_cast<T*>(AddComponent(std::make_unique<T>()));
    }
    // Adds a made component. On an active object its OnCreated (then
    // OnEnabled) runs inside the call; on an inactive one at activation.
    // Null when those callbacks quit the Application (every object is then
    // destroyed, and freed once the outermost engine call returns).
    Component* AddComponent(std::unique_ptr<Component> component);

    // Adds a component of a reflected class (made by its parameterless
    // constructor); null with an error when the type is not a component.
    Component* AddComponent(const Type& type);
    // The first living component whose class is `type` or derives from or
    // implements it (exact: only `type` itself).
    Component* GetComponent(const Type& type, bool exact = false) const;

    // Components in order (the Transform first), without those whose
    // destruction has taken effect; one destroyed with Destroy counts until
    // the end of the frame.
    size_t ComponentCount() const;
    Component* GetComponentAt(size_t index) const;

    template <class T>
    T* GetComponent() const {
        MainThread::Check("GameObject::GetComponent");
        for (const auto& c : m_Components)
            if (c->IsAlive())
                if (T* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    T* GetComponentExact() const {
        MainThread::Check("GameObject::GetComponentExact");
        for (const auto& c : m_Components)
            if (Component* raw = c.get(); raw->IsAlive() && typeid(*raw) == typeid(T)) return static_cast<T*>(raw);
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        MainThread::Check("GameObject::GetComponents");
        std::vector<T*> out;
        for (const auto& c : m_Components)
            if (c->IsAlive())
                if (T* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        return out;
    }
    // This object and its descendants, depth first; inactive objects only
    // when asked.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        MainThread::Check("GameObject::GetComponentInChildren");
        T* found = nullptr;
        VisitTree(includeInactive, [&](const GameObject* go) {
            found = go->GetComponent<T>();
            return found == nullptr;
        });
        return found;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        MainThread::Check("GameObject::GetComponentsInChildren");
        std::vector<T*> out;
        VisitTree(includeInactive, [&](const GameObject* go) {
            for (T* t : go->GetComponents<T>()) out.push_back(t);
            return true;
        });
        return out;
    }
    // This object and its ancestors, nearest first; inactive objects only
    // when asked.
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const {
        MainThread::Check("GameObject::GetComponentInParent");
        for (const GameObject* go = this; go; go = go->ParentObject())
            if (go->IsAlive() && (includeInactive || go->activeInHierarchy()))
                if (T* t = go->GetComponent<T>()) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponentsInParent(bool includeInactive = false) const {
        MainThread::Check("GameObject::GetComponentsInParent");
        std::vector<T*> out;
        for (const GameObject* go = this; go; go = go->ParentObject())
            if (go->IsAlive() && (includeInactive || go->activeInHierarchy()))
                for (T* t : go->GetComponents<T>()) out.push_back(t);
        return out;
    }

    // --- finds ----------------------------------------------------------
    // A text with '/' is a path from a root ("/Canvas/TopBar"); otherwise the
    // first active object of that name in scene order (the persistent
    // objects first, then each loaded scene). Only active objects are found.
    static GameObject* Find(std::string_view text);
    // The first active object whose tag is exactly `tag`, in the same scene
    // order as Find; null when there is none.
    static GameObject* FindWithTag(std::string_view tag);
    // Every active object with that tag, in scene order.
    static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);

    // Keeps a root object (and its subtree) across single scene loads.
    static void DontDestroyOnLoad(Object* target);

    // --- messages -------------------------------------------------------
    // Calls, on every component of this object, the method registered under
    // `name`: the form taking the argument's kind, else the parameterless
    // form. Disabled components receive it; an inactive object's do not.
    // No receiver is not an error.
    void SendMessage(const std::string& name, const MethodArg& argument = {});
    // The same on each direct child.
    void SendMessageToChildren(const std::string& name, const MethodArg& argument = {});

private:
    friend class Component;
    friend class Transform;
    friend class SceneBuilder;
    friend class detail::World;
    friend class detail::CallbackList;  // orders callbacks by scene

    // `transform` null: a plain Transform.
    GameObject(std::string name, std::unique_ptr<Transform> transform);
    static GameObject* CreateWith(std::unique_ptr<Transform> transform, std::string name, Transform* parent);
    GameObject* ParentObject() const;
    // Depth-first pre-order over living objects (active ones unless asked);
    // the visitor returns false to stop.
    template <class F>
    bool VisitTree(bool includeInactive, F&& visit) const;

    std::vector<std::unique_ptr<Component>> m_Components;  // in order; the Transform first
    Transform* m_Transform = nullptr;  // first component
    detail::SceneState* m_Scene = nullptr;  // scene whose tree holds this object
    std::string m_Tag = "Untagged";    // tag text
    int m_Layer = 0;                   // layer index 0-31
    bool m_ActiveSelf = true;          // own active flag
    bool m_ActiveInHierarchy = true;   // own flag and every ancestor's
    bool m_Dormant = false;            // being built: no callbacks, not findable
    bool m_Finalized = false;          // destroy callbacks delivered
};

}  // namespace engine

#include "engine/core/object/Transform.h"

namespace engine {

template <class F>
bool GameObject::VisitTree(bool includeInactive, F&& visit) const {
    if (!IsAlive() || (!includeInactive && !activeInHierarchy())) return true;
    if (!visit(this)) return false;
    for (size_t i = 0; i < m_Transform->childCount(); ++i)
        if (!m_Transform->GetChild(i)->gameObject()->VisitTree(includeInactive, visit)) return false;
    return true;
}

inline GameObject* GameObject::ParentObject() const {
    Transform* p = m_Transform->parent();
    return p ? p->gameObject() : nullptr;
}

}  // namespace engine
