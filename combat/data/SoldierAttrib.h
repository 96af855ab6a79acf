#pragma once
// SoldierAttrib — the attribute set of a formation in the soldier battle,
// derived from a character's primary attributes, level and rarity, then
// adjusted by the shared modifier vector. 32-bit integers throughout;
// divisions truncate toward zero after the products.
//
// The combat data stands below the profile's records, so applyCharLevel
// takes the primary attributes as numbers and the rarity multiplier (the
// profile's table entry for the rarity) instead of the profile's types.

#include <array>
#include <cstdint>

#include "combat/data/UnitAttribModifierEnum.h"

struct SoldierAttrib {
    BD_REFLECT_RECORD(SoldierAttrib)

    int32_t spMax = 0;       // maximum soldier points
    int32_t phyAtkLow = 0;   // lower end of the attack
    int32_t phyAtkHigh = 0;  // upper end of the attack
    int32_t phyDef = 0;      // defence
    int32_t critical = 0;    // critical chance in percent, before clamping
    int32_t orderSpeed = 0;  // decides the acting order of formations

    void resetSafeValue();
    void copyValues(const SoldierAttrib& source) { *this = source; }
    // Fills the set from str, vit, dex and lead at a level, scaled by the
    // rarity multiplier in percent.
    void applyCharLevel(int32_t str, int32_t vit, int32_t dex, int32_t lead, int32_t level, int32_t rareMulti);
    static int32_t attribAddGain(int32_t base, int32_t add, int32_t gain, int32_t minimum);
    // This set = the source adjusted by the modifier vector.
    void applyModifier(const SoldierAttrib& source, const std::array<int32_t, kModifierCount>& modifiers);
};
