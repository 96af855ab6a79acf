/*
 * Computes a formation's attributes in two stages: applyCharLevel derives the base set from a
 * character's numbers, then applyModifier writes a set adjusted by the modifier vector. The
 * maximum of soldier points never drops below 1 in the second stage, whereas the other attributes
 * may fall to 0.
 */
#include "combat/data/SoldierAttrib.h"

#include <algorithm>

BD_REGISTER_TYPE(SoldierAttrib)

void SoldierAttrib::Reflect(engine::TypeBuilder<SoldierAttrib>& type) {
    type.Field("spMax", &SoldierAttrib::spMax)
        .Field("phyAtkLow", &SoldierAttrib::phyAtkLow)
        .Field("phyAtkHigh", &SoldierAttrib::phyAtkHigh)
        .Field("phyDef", &SoldierAttrib::phyDef)
        .Field("critical", &SoldierAttrib::critical)
        .Field("orderSpeed", &SoldierAttrib::orderSpeed);
}

void SoldierAttrib::resetSafeValue() { *this = SoldierAttrib{1, 0, 0, 0, 0, 0}; }

void SoldierAttrib::applyCharLevel(int32_t str, int32_t vit, int32_t dex, int32_t lead, int32_t level,
                                   int32_t rm) {
    spMax = (lead * 50 + vit * 10) * rm / 100 + 1000;
    phyAtkLow = phyAtkHigh = (str * 4 + dex * 2 + lead * 10) * rm / 100;
    phyDef = (lead * 3 + vit * 2) * rm / 100;
    // Level dilutes dex: with dex 30 and rm 150 the dividend is 1125, giving 11 at level 1 but 7
    // at level 50.
    critical = (dex * rm * 25 / 100) / (level + 100);
    orderSpeed = dex * rm * 2 / 100 + 100;
}

int32_t SoldierAttrib::attribAddGain(int32_t base, int32_t add, int32_t gain, int32_t minimum) {
    // The minimum holds both before and after the gain, so a negative sum is lifted before it is
    // scaled.
    return std::max(minimum, (gain + 100) * std::max(minimum, base + add) / 100);
}

namespace {
// 0 below 1, else the gained value, and 0 again when that drops below 1.
int32_t Gained(int32_t x, int32_t gain) {
    if (x < 1) return 0;
    const int32_t v = (gain + 100) * x / 100;
    return v < 1 ? 0 : v;
}
}  // namespace

// Each attribute reads only its own counterpart in src, so src may be this very set; repeated
// calls would then compound.
void SoldierAttrib::applyModifier(const SoldierAttrib& src, const std::array<int32_t, kModifierCount>& m) {
    auto at = [&m](UnitAttribModifierEnum slot) { return m[static_cast<size_t>(slot)]; };
    using E = UnitAttribModifierEnum;
    spMax = std::max(1, (at(E::SP_MAX_GAIN) + 100) * std::max(1, src.spMax + at(E::SP_MAX_ADD)) / 100);
    // Both ends share PHY_ATK_ADD and the gain. As applyCharLevel makes them equal, the spread
    // comes from the LOW and HIGH slots.
    phyAtkLow = Gained(src.phyAtkLow + at(E::PHY_ATK_ADD) + at(E::PHY_ATK_ADD_LOW), at(E::PHY_ATK_GAIN));
    phyAtkHigh = Gained(src.phyAtkHigh + at(E::PHY_ATK_ADD) + at(E::PHY_ATK_ADD_HIGH), at(E::PHY_ATK_GAIN));
    phyDef = Gained(src.phyDef + at(E::PHY_DEF_ADD), at(E::PHY_DEF_GAIN));
    critical = Gained(src.critical + at(E::CRITICAL_ADD), at(E::CRITICAL_GAIN));
    orderSpeed = Gained(src.orderSpeed + at(E::ORDER_SPEED_ADD), at(E::ORDER_SPEED_GAIN));
}
