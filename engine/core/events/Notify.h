#pragma once
// engine::Notify — raises an engine notification on one object.
//
// Each notification interface declares kReachesDisabled: whether a
// component that is disabled still hears it (contacts and messages do;
// pointer events do not). Components of an inactive object hear nothing.
// An exception from a receiver is logged with the object's path and the
// other receivers still run. The walk goes over the object's own component
// list, whose entries stay in place until the end of the frame, so a
// receiver that destroys itself (even with DestroyImmediate) does not move
// the next receiver out of the walk.
//
// Whether a component's class implements the interface is kept per class
// (the class cannot change), so the walk tests each class once and the
// object's list itself is read afresh at every notice: components added,
// removed or disabled between notices, or by a receiver, are seen as
// they stand.

#include <cstdint>
#include <typeinfo>
#include <unordered_map>

#include "engine/core/object/Component.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/internal/World.h"

namespace engine {

namespace detail {

// The answers of one interface I: whether a component's class derives
// from it, kept by the class's type record (a class seen through two
// records, one per shared library, is only tested twice): a small table
// indexed by the record's address holds the latest answers, the map all
// of them. Notices are raised on the main thread, as objects are used;
// the answers are never destroyed, so a notice raised while statics are
// torn down at exit still finds them.
template <class I>
bool ImplementsHandler(Component& c) {
    struct Answer {
        const std::type_info* type = nullptr;
        bool implements = false;
    };
    struct Answers {
        Answer recent[64];
        std::unordered_map<const std::type_info*, bool> all;
    };
    static Answers& answers = *new Answers;
    const std::type_info* type = &typeid(c);
    Answer& slot = answers.recent[(reinterpret_cast<std::uintptr_t>(type) >> 4) % 64];
    if (slot.type == type) return slot.implements;
    auto found = answers.all.find(type);
    if (found == answers.all.end()) found = answers.all.emplace(type, dynamic_cast<I*>(&c) != nullptr).first;
    slot = {type, found->second};
    return slot.implements;
}

}  // namespace detail

template <class I, class F>
void Notify(GameObject* target, F&& call) {
    if (!target || !target->IsAlive() || !target->isBuilt() || !target->activeInHierarchy()) return;
    const auto& components = detail::World::ComponentsOf(*target);
    for (size_t i = 0; i < components.size(); ++i) {
        Component* c = components[i].get();
        if (!c->IsAlive() || !detail::ImplementsHandler<I>(*c)) continue;
        I* receiver = dynamic_cast<I*>(c);
        if (!I::kReachesDisabled && !c->enabled()) continue;
        detail::World::Guarded(c, I::kName, [&] { call(*receiver); });
        if (!target->IsAlive() || !target->activeInHierarchy()) return;
    }
}

}  // namespace engine
