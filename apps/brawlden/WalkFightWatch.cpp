/*
 * On each physics step, hands newly seen living units to a FightWatch and advances it; on
 * destruction, prints the stalls and the attacking share it gathered.
 */
#include "WalkFightWatch.h"

#include <cstdio>

#include "combat/stats/NPCAttribCPN.h"
#include "combat/unit/Unit.h"
#include "profile/defs/NPCInfo.h"
#include "engine/core/time/Time.h"

BD_REGISTER_TYPE(WalkFightWatch)

void WalkFightWatch::Reflect(engine::TypeBuilder<WalkFightWatch>& type) { type.Base<engine::Component>(); }

void WalkFightWatch::OnPhysicsStep() {
    // A shooter is an enemy whose definition has a ranged skill, as the stage runner counts it.
    for (Unit* u : *Unit::livingUnits) {
        // Insertion fails for an id seen before, so a unit is registered once, though it is met on
        // each step.
        if (!m_Watched.insert(u->GetInstanceID()).second) continue;
        const auto* npc = u->gameObject()->GetComponent<NPCAttribCPN>();
        // Units without an NPC definition are still watched, just not as shooters.
        const NPCInfo* info = npc ? npc->npcInfo.Get() : nullptr;
        m_Watch.watch(u, info && !info->skillAttacks.empty());
    }
    m_Watch.step(engine::Time::time(), engine::Time::deltaTime());
}

void WalkFightWatch::OnDestroyed() {
    for (const FightWatch::Stall& st : m_Watch.stalls())
        std::printf("watch: stalled %s (%s) at %.2f s\n", st.unit.c_str(), st.what.c_str(), static_cast<double>(st.at));
    std::printf("watch: stalled units %d, attacking %.1f %%\n", m_Watch.stalledUnits(), m_Watch.attackingPercent());
    std::fflush(stdout);
}
