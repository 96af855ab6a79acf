#pragma once
// The handlers a render-side pass calls (the GUI pass, the gizmo pass):
// those enabled on built, active objects, in callback order (class, scene,
// creation), each held by Ref so that one destroyed or disabled by an
// earlier call is skipped, never touched.

#include <algorithm>
#include <vector>

#include "engine/core/internal/CallbackList.h"
#include "engine/core/object/Component.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/object/Ref.h"

namespace engine::detail {

template <class Handler>
struct HandlerEntry {
    Ref<Component> component;  // tests false once destroyed
    Handler* handler;          // the same object seen as the handler
};

template <class Handler>
std::vector<HandlerEntry<Handler>> HandlersInCallbackOrder(const std::vector<Handler*>& living) {
    std::vector<Component*> order;
    for (Handler* h : living) {
        auto* c = dynamic_cast<Component*>(h);
        if (c && c->gameObject() && c->gameObject()->isBuilt() && c->isActiveAndEnabled()) order.push_back(c);
    }
    std::stable_sort(order.begin(), order.end(), CallbackList::Before);
    std::vector<HandlerEntry<Handler>> entries;
    entries.reserve(order.size());
    for (Component* c : order) entries.push_back({Ref<Component>(c), dynamic_cast<Handler*>(c)});
    return entries;
}

}  // namespace engine::detail
