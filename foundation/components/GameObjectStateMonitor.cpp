/*
 * Forwards the engine's enable, disable and destroy callbacks to bound events.
 */
#include "foundation/components/GameObjectStateMonitor.h"

namespace Zestrun {

BD_REGISTER_TYPE(GameObjectStateMonitor)

void GameObjectStateMonitor::Reflect(engine::TypeBuilder<GameObjectStateMonitor>& type) {
    type.Base<engine::Component>()
        .Field("activeEvent", &GameObjectStateMonitor::activeEvent)
        .Field("inactiveEvent", &GameObjectStateMonitor::inactiveEvent)
        .Field("destroyEvent", &GameObjectStateMonitor::destroyEvent);
}

void GameObjectStateMonitor::OnEnabled() { activeEvent.Invoke(); }

void GameObjectStateMonitor::OnDisabled() { inactiveEvent.Invoke(); }

void GameObjectStateMonitor::OnDestroyed() {
    // Raise first and remove afterwards, otherwise the listeners added by code would be gone
    // before they hear of the destruction.
    destroyEvent.Invoke();
    destroyEvent.RemoveAllListeners();
}

}  // namespace Zestrun
