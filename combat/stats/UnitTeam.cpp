/*
 * Keeps a list of units free of duplicates by linear search, and gathers character records from
 * the members' stats.
 */
#include "combat/stats/UnitTeam.h"

#include <algorithm>

#include "combat/stats/CharAttribCPN.h"
#include "combat/unit/Unit.h"

void UnitTeam::Add(Unit* unit) {
    if (unit && !Contains(unit)) units.push_back(unit);
}

void UnitTeam::Remove(Unit* unit) { units.erase(std::remove(units.begin(), units.end(), unit), units.end()); }

bool UnitTeam::Contains(const Unit* unit) const { return std::find(units.begin(), units.end(), unit) != units.end(); }

std::vector<std::shared_ptr<CharAttrib>> UnitTeam::enumCharAttrib() const {
    std::vector<std::shared_ptr<CharAttrib>> out;
    for (Unit* unit : units) {
        if (!unit) continue;
        // The cast also gives null for a unit without stats, so it is skipped like one with other
        // stats.
        if (auto* stats = dynamic_cast<CharAttribCPN*>(unit->stats())) out.push_back(stats->charAttrib);
    }
    return out;
}
