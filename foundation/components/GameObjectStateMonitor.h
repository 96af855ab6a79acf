#pragma once
// Zestrun::GameObjectStateMonitor — tells listeners when its object is
// enabled, disabled or destroyed.
//
// The three events are the engine's bound events without arguments:
// listeners may be authored in content or added by code. The destroy event
// is raised once; afterwards the listeners added by code are removed, so a
// listener that holds on to a dying object cannot be called through this
// monitor again (authored listeners stay, as the engine keeps them).

#include "engine/core/events/BoundEvent.h"
#include "engine/core/object/Component.h"
#include "engine/core/reflect/Reflection.h"

namespace Zestrun {

class GameObjectStateMonitor : public engine::Component {
    BD_REFLECT_OBJECT(GameObjectStateMonitor)
public:
    engine::BoundEvent<> activeEvent;    // raised when the component becomes enabled on an active object
    engine::BoundEvent<> inactiveEvent;  // raised when it stops being so
    engine::BoundEvent<> destroyEvent;   // raised once when the component is destroyed

    void OnEnabled() override;
    void OnDisabled() override;
    void OnDestroyed() override;
};

}  // namespace Zestrun
