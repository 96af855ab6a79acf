#pragma once
// engine::Instantiate — copies of objects and templates.
//
// The copy is built like a scene load (the whole tree with its field
// values and references first, then OnCreated / OnEnabled in tree order
// for what is active). Its root is named after the original plus
// kCopySuffix; descendants keep their names. Under a parent the copy is the
// parent's last child, otherwise a root of the active scene; it is never
// persistent. An inactive original gives an inactive copy whose components
// wait for activation. References inside the original to its own objects
// and components point into the copy; references to anything outside are
// kept; content-bound listeners are retargeted the same way. Only the
// serialized fields are copied (public or serialize-field, not marked
// non-serialized); the rest keep their construction defaults, and run-time
// listeners of bound events are not copied.
//
// Returns null (with an error logged) for a null or destroyed original.

#include "engine/core/object/GameObject.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {

class Transform;

inline constexpr const char* kCopySuffix = " (Clone)";

// Without a parent: a root copy at the original's world position and
// rotation, with its local scale. Under a parent: the original's local
// position, rotation and scale, now relative to that parent.
GameObject* Instantiate(GameObject* original, Transform* parent = nullptr);
// A copy placed at a world position and rotation (with the original's local scale).
GameObject* Instantiate(GameObject* original, const Vector3& position, const Quaternion& rotation,
                        Transform* parent = nullptr);

// Copies the component's object and returns the copy's matching component.
Component* InstantiateComponent(Component* original, Transform* parent);
Component* InstantiateComponent(Component* original, const Vector3& position, const Quaternion& rotation,
                                Transform* parent);

template <class T>
    requires std::is_base_of_v<Component, T>
T* Instantiate(T* original, Transform* parent = nullptr) {
    return static_cast<T*>(InstantiateComponent(original, parent));
}
template <class T>
    requires std::is_base_of_v<Component, T>
T* Instantiate(T* original, const Vector3& position, const Quaternion& rotation, Transform* parent = nullptr) {
    return static_cast<T*>(InstantiateComponent(original, position, rotation, parent));
}

}  // namespace engine
