#pragma once
// The handlers a render-side pass calls (the GUI pass, the gizmo pass):
// those enabled on built, active objects, in callback order (class, scene,
// creation), each held by Ref so that one destroyed or disabled by an
// earlier call is skipped, never touched.

#include <algorithm>
#include <utility>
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
    // Each handler is cast to its component once; the pair keeps both sides.
    std::vector<std::pair<Component*, Handler*>> order;
    order.reserve(living.size());
    for (Handler* h : living) {
        auto* c = dynamic_cast<Component*>(h);
        if (c && c->gameObject() && c->gameObject()->isBuilt() && c->isActiveAndEnabled()) order.emplace_back(c, h);
    }
    // Handlers mostly register in callback order already; the sort (and its
    // buffer) is only for those that do not.
    const auto before = [](const auto& a, const auto& b) { return CallbackList::Before(a.first, b.first); };
    if (!std::is_sorted(order.begin(), order.end(), before)) std::stable_sort(order.begin(), order.end(), before);
    std::vector<HandlerEntry<Handler>> entries;
    entries.reserve(order.size());
    for (const auto& [c, h] : order) entries.push_back({Ref<Component>(c), h});
    return entries;
}

}  // namespace engine::detail
