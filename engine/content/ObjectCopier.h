#pragma once
// engine::ObjectCopier — copies a tree of objects and components through
// the reflection registry (the work behind Instantiate).
//
// Copying runs in two passes so that references can be retargeted: first
// every object and component of the original tree gets its copy (which
// fills the map from original to copy), then every serialized field is
// copied and walked; an object reference, or a bound listener's target,
// that points into the original tree is replaced by its copy. Shared
// records are copied deeply, like every other authored value, so a copy
// never shares a record with its template.

#include <cstddef>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace engine {

class Component;
class GameObject;
class Object;
class SceneBuilder;
class Transform;
class Type;

class ObjectCopier {
public:
    explicit ObjectCopier(SceneBuilder& builder) : m_Builder(builder) {}

    // Copies `original` and its subtree under `parent` (null: a root);
    // the root copy is named `rootName`. Throws on a component whose type
    // is not registered.
    GameObject* Copy(GameObject* original, Transform* parent, const std::string& rootName);
    // The copy of an original object or component, or null when it was not copied.
    Object* CopyOf(Object* original) const;

private:
    // Records the original tree, depth first, before anything is copied.
    void Snapshot(GameObject* original);
    // Copies the snapshot's node `next` (and its subtree, advancing `next`).
    GameObject* CopyObjects(size_t& next, Transform* parent, const std::string& name);
    void CopyFields(Component* from, Component* to);
    // Retargets references found inside a value just copied.
    void Retarget(const Type* type, void* value);

    SceneBuilder& m_Builder;                                // receives the copies
    std::vector<std::pair<GameObject*, size_t>> m_Tree;     // original objects depth first, with their living child counts
    std::unordered_map<Object*, Object*> m_Copies;          // original -> copy
    std::unordered_map<Object*, Object*> m_Pending;         // original component -> copy, fields not yet copied
};

}  // namespace engine
