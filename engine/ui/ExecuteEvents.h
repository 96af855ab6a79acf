#pragma once
// engine::ExecuteEvents — how the event system delivers a UI event.
//
// Execute calls every enabled handler of the interface on one object (an
// inactive or dead object hears nothing); ExecuteHierarchy walks up from an
// object to the first one with an enabled handler and delivers it there.
// Delivery goes through Notify: an exception from a handler is logged with
// the object's path and the other handlers still run, and a handler that
// destroys or deactivates its own object ends the walk over it safely.

#include "engine/core/events/Notify.h"
#include "engine/core/object/GameObject.h"

namespace engine::ExecuteEvents {

// Whether the object, active and alive, has an enabled handler of I.
template <class I>
bool CanHandle(const GameObject* go) {
    if (!go || !go->IsAlive() || !go->activeInHierarchy()) return false;
    for (I* handler : go->GetComponents<I>()) {
        const auto* c = dynamic_cast<const Component*>(handler);
        if (c && (I::kReachesDisabled || c->enabled())) return true;
    }
    return false;
}

// The object itself or its nearest ancestor that can handle I; null if none.
template <class I>
GameObject* GetEventHandler(GameObject* go) {
    for (Transform* t = go && go->IsAlive() ? go->transform() : nullptr; t; t = t->parent())
        if (CanHandle<I>(t->gameObject())) return t->gameObject();
    return nullptr;
}

// Delivers to the handlers on `go`; true when there was one.
template <class I, class F>
bool Execute(GameObject* go, F&& call) {
    if (!CanHandle<I>(go)) return false;
    Notify<I>(go, call);
    return true;
}

// Delivers to the nearest handler at or above `go`; returns its object.
template <class I, class F>
GameObject* ExecuteHierarchy(GameObject* go, F&& call) {
    GameObject* handler = GetEventHandler<I>(go);
    if (handler) Notify<I>(handler, call);
    return handler;
}

}  // namespace engine::ExecuteEvents
