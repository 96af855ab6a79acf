#pragma once
// UnitBattleAttrib — the attack side and the defence side of one hit: the
// attack range, defence, critical rating, penetration and element, built
// from a unit's attributes and its 49-slot modifier vector for one kind of
// attack.
//
// The record stands below the profile, so applyModifier takes the four
// source attributes it reads (attack, defence, critical, penetration) as
// numbers rather than the profile's attribute record. Integer arithmetic;
// divisions truncate; a value below 1 becomes 0.

#include <array>
#include <cstdint>

#include "combat/data/DamageType.h"
#include "combat/data/UnitAttribModifierEnum.h"

struct UnitBattleAttrib {
    BD_REFLECT_RECORD(UnitBattleAttrib)

    int32_t phyAtkLow = 0;   // low end of the rolled attack
    int32_t phyAtkHigh = 0;  // high end of the rolled attack
    int32_t phyDef = 0;      // defence against this kind of attack
    int32_t critical = 0;    // critical rating (read, no effect on damage)
    int32_t penetrate = 0;   // penetration, scales the defence-based part
    DamageElementType damageElementType = DamageElementType::NONE;  // the unit's element

    void resetSafeValue() { *this = UnitBattleAttrib{}; }
    void copyValues(const UnitBattleAttrib& src) { *this = src; }
    // max(base + add, min) x (gain + 100) / 100, then not below min.
    static int32_t attribAddGain(int32_t baseValue, int32_t addValue, int32_t gainValue, int32_t minValue);
    // The battle values of the source attributes under the modifier vector:
    // weaponDamageType picks the attack kind slots, attackerDamageType the
    // defence kind slots.
    void applyModifier(int32_t phyAtk, int32_t phyDef, int32_t critical, int32_t penetrate,
                       const std::array<int32_t, kModifierCount>& modifierVector, DamageType weaponDamageType,
                       DamageType attackerDamageType, DamageElementType element);
};
