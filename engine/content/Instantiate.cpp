#include "engine/content/Instantiate.h"

#include <exception>

#include "engine/content/ObjectCopier.h"
#include "engine/core/object/Component.h"
#include "engine/core/app/Log.h"
#include "engine/core/scene/SceneBuilder.h"
#include "engine/core/object/Transform.h"

namespace engine {
namespace {

// Copies through one builder and activates the copy once it is complete.
// A failure discards the partial copy (the builder is never activated).
GameObject* CopyTree(GameObject* original, Transform* parent, const Vector3* position, const Quaternion* rotation,
                     Object* component, Object** componentCopy) {
    if (!original || !original->IsAlive()) {
        Log::Error("Instantiate: the object to copy is null or destroyed");
        return nullptr;
    }
    if (parent && !parent->IsAlive()) parent = nullptr;
    try {
        SceneBuilder builder(parent ? parent->gameObject()->scene() : Scene());
        ObjectCopier copier(builder);
        GameObject* copy = copier.Copy(original, parent, original->GetName() + kCopySuffix);
        // The copier keeps local values, which is right under a parent. A
        // copy made as a root stands where the original stands in the world
        // (a nested original's local values would put it elsewhere).
        if (!parent) {
            copy->transform()->SetPosition(original->transform()->position());
            copy->transform()->SetRotation(original->transform()->rotation());
        }
        if (position) copy->transform()->SetPosition(*position);
        if (rotation) copy->transform()->SetRotation(*rotation);
        if (componentCopy) *componentCopy = copier.CopyOf(component);
        builder.Activate();
        return copy;
    } catch (const std::exception& e) {
        Log::Error("Instantiate: cannot copy " + original->GetPath() + ": " + e.what());
        if (componentCopy) *componentCopy = nullptr;
        return nullptr;
    }
}

}  // namespace

GameObject* Instantiate(GameObject* original, Transform* parent) {
    return CopyTree(original, parent, nullptr, nullptr, nullptr, nullptr);
}

GameObject* Instantiate(GameObject* original, const Vector3& position, const Quaternion& rotation, Transform* parent) {
    return CopyTree(original, parent, &position, &rotation, nullptr, nullptr);
}

Component* InstantiateComponent(Component* original, Transform* parent) {
    if (!original || !original->IsAlive()) {
        Log::Error("Instantiate: the component to copy is null or destroyed");
        return nullptr;
    }
    Object* copy = nullptr;
    CopyTree(original->gameObject(), parent, nullptr, nullptr, original, &copy);
    return static_cast<Component*>(copy);
}

Component* InstantiateComponent(Component* original, const Vector3& position, const Quaternion& rotation,
                                Transform* parent) {
    if (!original || !original->IsAlive()) {
        Log::Error("Instantiate: the component to copy is null or destroyed");
        return nullptr;
    }
    Object* copy = nullptr;
    CopyTree(original->gameObject(), parent, &position, &rotation, original, &copy);
    return static_cast<Component*>(copy);
}

}  // namespace engine
