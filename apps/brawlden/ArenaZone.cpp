/*
 * Turns the zone's enter and leave callbacks into log lines stamped with game time. Only entering
 * changes the count, so it tells the visits made, not how many are inside now.
 */
#include "ArenaZone.h"

#include "engine/core/app/Log.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/time/Time.h"
#include "engine/physics/Collider.h"

#include <cstdio>

BD_REGISTER_TYPE(ArenaZone)

void ArenaZone::Reflect(engine::TypeBuilder<ArenaZone>& type) {
    type.Base<engine::Component>().Field("m_Entries", &ArenaZone::m_Entries, engine::NonSerialized);
}

namespace {
// Gives the game time with two decimals, so 12.5 reads 12.50.
std::string At() {
    char t[32];
    std::snprintf(t, sizeof t, "%.2f", engine::Time::time());
    return t;
}
}  // namespace

void ArenaZone::OnZoneEntered(engine::Collider& other) {
    ++m_Entries;
    engine::Log::Info("zone " + gameObject()->GetName() + ": " + other.gameObject()->GetName() + " entered at " + At());
}

void ArenaZone::OnZoneLeft(engine::Collider& other) {
    engine::Log::Info("zone " + gameObject()->GetName() + ": " + other.gameObject()->GetName() + " left at " + At());
}
