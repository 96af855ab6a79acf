/*
 * Walks the raw formation pointers to collect characters or add up SP; null entries are skipped,
 * so the character list can be shorter than the team.
 */
#include "combat/soldiers/SoldierGroupTeam.h"

#include "combat/soldiers/SoldierGroup.h"

std::vector<std::shared_ptr<CharAttrib>> SoldierGroupTeam::enumCharAttrib() const {
    std::vector<std::shared_ptr<CharAttrib>> out;
    out.reserve(size());
    for (SoldierGroup* g : *this)
        if (g) out.push_back(g->charAttrib);
    return out;
}

int SoldierGroupTeam::TotalSp() const {
    int sum = 0;
    for (SoldierGroup* g : *this)
        if (g && !g->IsDead()) sum += g->CurSp();
    return sum;
}
