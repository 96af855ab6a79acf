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

#include "engine/core/object/Component.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/internal/World.h"

namespace engine {

template <class I, class F>
void Notify(GameObject* target, F&& call) {
    if (!target || !target->IsAlive() || !target->isBuilt() || !target->activeInHierarchy()) return;
    const auto& components = detail::World::ComponentsOf(*target);
    for (size_t i = 0; i < components.size(); ++i) {
        Component* c = components[i].get();
        if (!c->IsAlive()) continue;
        I* receiver = dynamic_cast<I*>(c);
        if (!receiver) continue;
        if (!I::kReachesDisabled && !c->enabled()) continue;
        detail::World::Guarded(c, I::kName, [&] { call(*receiver); });
        if (!target->IsAlive() || !target->activeInHierarchy()) return;
    }
}

}  // namespace engine
