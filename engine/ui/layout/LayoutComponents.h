#pragma once
// Internal to engine/ui/layout: a walk over an object's living, enabled
// components of one interface, without allocating.

#include "engine/core/object/Component.h"
#include "engine/core/object/GameObject.h"

namespace engine::layout_detail {

template <class T, class F>
void ForEachEnabled(const GameObject* go, F&& use) {
    if (!go) return;
    const size_t n = go->ComponentCount();
    for (size_t i = 0; i < n; ++i) {
        Component* c = go->GetComponentAt(i);
        if (!c || !c->IsAlive() || !c->enabled()) continue;
        if (T* t = dynamic_cast<T*>(c)) use(*t);
    }
}

template <class T>
bool HasEnabled(const GameObject* go) {
    bool found = false;
    ForEachEnabled<T>(go, [&](T&) { found = true; });
    return found;
}

}  // namespace engine::layout_detail

#include "engine/math/Vector2.h"

namespace engine::layout_detail {

// Exact equality (Vector2's == allows a small epsilon): "unchanged" must
// mean the same placement, or a tiny step would be lost.
inline bool Exactly(const Vector2& a, const Vector2& b) { return a.x == b.x && a.y == b.y; }

}  // namespace engine::layout_detail
