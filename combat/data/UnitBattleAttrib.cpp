/*
 * Turns a unit's plain attack, defence, critical and penetration values into those used for one
 * kind of attack. Each value goes through the same step: add the flat modifiers, drop anything
 * below 1 to 0, then scale by the summed percentages. The unit's own weapon picks the extra attack
 * slots, while the attacker's damage type picks the extra defence slots.
 */
#include "combat/data/UnitBattleAttrib.h"

#include <algorithm>

BD_REGISTER_TYPE(UnitBattleAttrib)

void UnitBattleAttrib::Reflect(engine::TypeBuilder<UnitBattleAttrib>& type) {
    type.Field("phyAtkLow", &UnitBattleAttrib::phyAtkLow)
        .Field("phyAtkHigh", &UnitBattleAttrib::phyAtkHigh)
        .Field("phyDef", &UnitBattleAttrib::phyDef)
        .Field("critical", &UnitBattleAttrib::critical)
        .Field("penetrate", &UnitBattleAttrib::penetrate)
        .Field("damageElementType", &UnitBattleAttrib::damageElementType);
}

namespace {

// x, or 0 when x is below 1.
int32_t FloorAtOne(int64_t x) { return x < 1 ? 0 : static_cast<int32_t>(std::min<int64_t>(x, INT32_MAX)); }

// floor(floor(base + add) x (100 + gain) / 100), formed in 64 bits so that
// large authored values cannot wrap.
int32_t AddGain(int64_t base, int64_t add, int64_t gain) {
    // Flooring before the gain matters: base 10, add -30 and gain -150 would otherwise multiply
    // two negatives into a positive 10 instead of 0.
    const int64_t sum = FloorAtOne(base + add);
    return FloorAtOne(sum * (100 + gain) / 100);
}

}  // namespace

int32_t UnitBattleAttrib::attribAddGain(int32_t baseValue, int32_t addValue, int32_t gainValue, int32_t minValue) {
    // One operand is widened first, so the addition itself runs in 64 bits.
    const int64_t sum = std::max<int64_t>(int64_t(baseValue) + addValue, minValue);
    const int64_t v = sum * (int64_t(gainValue) + 100) / 100;
    // The clamp keeps the narrowing cast from changing the value when the scaled result exceeds 32
    // bits.
    return static_cast<int32_t>(std::clamp<int64_t>(std::max<int64_t>(v, minValue), INT32_MIN, INT32_MAX));
}

void UnitBattleAttrib::applyModifier(int32_t phyAtk, int32_t srcPhyDef, int32_t srcCritical, int32_t srcPenetrate,
                                     const std::array<int32_t, kModifierCount>& m, DamageType weaponDamageType,
                                     DamageType attackerDamageType, DamageElementType element) {
    auto slot = [&](UnitAttribModifierEnum e) -> int64_t { return m[static_cast<int>(e)]; };
    using M = UnitAttribModifierEnum;
    // These stay 0 for a type that is neither melee nor range, which leaves only the general PHY
    // slots in effect.
    int64_t atkKindAdd = 0, atkKindGain = 0;
    if (weaponDamageType == DamageType::PHY_MELEE) {
        atkKindAdd = slot(M::MELEE_ATK_ADD);
        atkKindGain = slot(M::MELEE_ATK_GAIN);
    } else if (weaponDamageType == DamageType::PHY_RANGE) {
        atkKindAdd = slot(M::RANGE_ATK_ADD);
        atkKindGain = slot(M::RANGE_ATK_GAIN);
    }
    // Gains add up rather than compound: 20 and 30 percent scale by 150, not 156.
    const int64_t atkGain = slot(M::PHY_ATK_GAIN) + atkKindGain;
    phyAtkLow = AddGain(phyAtk, slot(M::PHY_ATK_ADD) + slot(M::PHY_ATK_ADD_LOW) + atkKindAdd, atkGain);
    phyAtkHigh = AddGain(phyAtk, slot(M::PHY_ATK_ADD) + slot(M::PHY_ATK_ADD_HIGH) + atkKindAdd, atkGain);

    int64_t defKindAdd = 0, defKindGain = 0;
    if (attackerDamageType == DamageType::PHY_MELEE) {
        defKindAdd = slot(M::MELEE_DEF_ADD);
        defKindGain = slot(M::MELEE_DEF_GAIN);
    } else if (attackerDamageType == DamageType::PHY_RANGE) {
        defKindAdd = slot(M::RANGE_DEF_ADD);
        defKindGain = slot(M::RANGE_DEF_GAIN);
    }
    // With defence 100, adds of 10 and 20 and gains of 10 and 10, the result is 130 * 120 / 100 =
    // 156.
    phyDef = AddGain(srcPhyDef, slot(M::PHY_DEF_ADD) + defKindAdd, slot(M::PHY_DEF_GAIN) + defKindGain);
    critical = AddGain(srcCritical, slot(M::CRITICAL_ADD), slot(M::CRITICAL_GAIN));
    penetrate = AddGain(srcPenetrate, slot(M::PENETRATE_ADD), slot(M::PENETRATE_GAIN));
    damageElementType = element;
}
