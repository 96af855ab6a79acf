#pragma once
// engine::SceneBuilder — builds a whole tree of objects before any of them
// hears a callback.
//
// Loading a scene or copying a template first makes every object and
// component, sets their fields and resolves their references; only then do
// the components get OnCreated / OnEnabled, in tree order. Objects made
// through a builder are dormant until Activate(): no lifecycle callback,
// no finds. The content loader (scene files, through ISceneSource) and
// Instantiate (copies) both build through it:
//
//     SceneBuilder b(parent ? parent->gameObject()->scene() : Scene());
//     GameObject* root = b.CreateObject("Copy", parent);
//     auto* c = b.AddComponent<MyComponent>(root);  // no OnCreated yet
//     c->speed = 3;                                // fields, references...
//     b.Activate();                                // OnCreated, OnEnabled in tree order
//
// A builder destroyed without Activate() discards what it built, silently
// (a failed load leaves no trace).
//
// The target scene is a handle, looked up at each CreateObject: a root made
// after the target was unloaded (or while it is being torn down) goes to
// the active scene instead, so nothing is built into a scene being freed.
// A parent that is already destroyed counts as none, as in
// GameObject::Create.

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/object/Object.h"
#include "engine/core/scene/Scene.h"

namespace engine {

class GameObject;
class Component;
class Transform;

class SceneBuilder {
public:
    // Roots go into `target` (none: the active scene at the time of the call).
    explicit SceneBuilder(Scene target = Scene());
    ~SceneBuilder();
    SceneBuilder(const SceneBuilder&) = delete;
    SceneBuilder& operator=(const SceneBuilder&) = delete;

    Scene scene() const { return m_Scene; }
    // Records the target scene's build index (a scene source calls it while
    // it builds: -1 for a scene that comes from a bundle).
    void SetBuildIndex(int index);

    // A dormant object: the last child of `parent`, or a root of the scene.
    GameObject* CreateObject(std::string name, Transform* parent = nullptr);
    // The same with a specialised transform (null: a plain Transform).
    GameObject* CreateObject(std::string name, Transform* parent, std::unique_ptr<Transform> transform);
    template <class T>
    T* AddComponent(GameObject* object) {
        return static_cast<T*>(AddComponent(object, std::make_unique<T>()));
    }
    Component* AddComponent(GameObject* object, std::unique_ptr<Component> component);

    // Living objects made here whose parent was not made here, in creation
    // order (until Activate; afterwards only the parentless ones).
    std::vector<GameObject*> Roots() const;

    // Ends the dormancy of every built object without any callback: finds,
    // root lists and component queries see the tree from now on. The scene
    // manager raises the scene-loaded notice between Wake and Activate.
    void Wake();
    // Wakes every built object (if Wake has not); each built root that is
    // active in the hierarchy gets its tree's OnCreated / OnEnabled in tree
    // order.
    void Activate();
    bool activated() const { return m_Activated; }

private:
    Scene m_Scene;                        // scene receiving the roots
    // Every object made, in creation order, with its liveness: a built
    // object destroyed meanwhile may already be freed.
    std::vector<std::pair<GameObject*, ObjectHandle>> m_Objects;
    // The roots as Wake found them: once awake, dormancy no longer tells
    // which parents were made here.
    std::vector<std::pair<GameObject*, ObjectHandle>> m_WokenRoots;
    bool m_Woken = false;                 // Wake() has run
    bool m_Activated = false;             // Activate() has run
};

}  // namespace engine
