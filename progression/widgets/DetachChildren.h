#pragma once
// Takes every child out of a container now, not at the end of the frame:
// each is deactivated, unparented and destroyed, so a refill in the same
// frame sees only its own children (as ListBox rows leave).

#include <vector>

#include "engine/core/object/GameObject.h"
#include "engine/core/object/Transform.h"

inline void DetachChildren(engine::Transform* parent) {
    if (!parent) return;
    std::vector<engine::GameObject*> old;
    for (size_t i = 0; i < parent->childCount(); ++i) old.push_back(parent->GetChild(i)->gameObject());
    for (engine::GameObject* go : old) {
        go->SetActive(false);
        go->transform()->SetParent(nullptr, false);
        engine::Object::Destroy(go);
    }
}
