/*
 * Passes the tutorial from one waypoint to the next: a unit's entry is counted through its trap
 * event, then the zones change over.
 */
#include "arena/control/TutorDestTrigger.h"

#include "arena/unit/DummyUnit.h"
#include "arena/weapons/Pickups.h"

BD_REGISTER_TYPE(Zestrun::TutorDestTrigger)

namespace Zestrun {

void TutorDestTrigger::Reflect(engine::TypeBuilder<TutorDestTrigger>& type) {
    type.Base<engine::Component>().Field("m_NextTriggers", &TutorDestTrigger::m_NextTriggers);
}

void TutorDestTrigger::OnZoneEntered(engine::Collider& other) {
    DummyUnit* unit = UnitOnUnitLayer(other);
    if (!unit) return;
    unit->TriggerTrap(nullptr);
    for (const engine::Ref<engine::GameObject>& next : m_NextTriggers)
        if (next) next->SetActive(true);
    // Switched off last, once the next zones are on, so one visit counts once.
    gameObject()->SetActive(false);
}

}  // namespace Zestrun
