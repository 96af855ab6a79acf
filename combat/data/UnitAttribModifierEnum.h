#pragma once
// UnitAttribModifierEnum — the 49 slots of a modifier vector. Characters,
// items, supporters, buffs and units all post into one vector of this
// length; an ADD slot adds to its attribute, a GAIN slot adds percent, a
// PERMAX slot regenerates a percentage of the maximum.

#include <cstdint>

#include "engine/core/reflect/Reflection.h"

enum class UnitAttribModifierEnum : int32_t {
    HP_MAX_ADD = 0,
    HP_MAX_GAIN = 1,
    MP_MAX_ADD = 2,
    MP_MAX_GAIN = 3,
    SP_MAX_ADD = 4,
    SP_MAX_GAIN = 5,
    PHY_ATK_ADD = 6,
    PHY_ATK_GAIN = 7,
    PHY_DEF_ADD = 8,
    PHY_DEF_GAIN = 9,
    MELEE_ATK_ADD = 10,
    MELEE_ATK_GAIN = 11,
    RANGE_ATK_ADD = 12,
    RANGE_ATK_GAIN = 13,
    MELEE_DEF_ADD = 14,
    MELEE_DEF_GAIN = 15,
    RANGE_DEF_ADD = 16,
    RANGE_DEF_GAIN = 17,
    CRITICAL_ADD = 18,
    CRITICAL_GAIN = 19,
    ATK_SPEED_ADD = 20,
    ATK_SPEED_GAIN = 21,
    MOVE_SPEED_ADD = 22,
    MOVE_SPEED_GAIN = 23,
    ORDER_SPEED_ADD = 24,
    ORDER_SPEED_GAIN = 25,
    HP_REGEN_ADD = 26,
    HP_REGEN_PERMAX = 27,
    MP_REGEN_ADD = 28,
    MP_REGEN_PERMAX = 29,
    PHY_DAMAGE_GAIN = 30,
    MELEE_DAMAGE_GAIN = 31,
    RANGE_DAMAGE_GAIN = 32,
    PHY_DAMAGE_RESIST = 33,
    MELEE_DAMAGE_RESIST = 34,
    RANGE_DAMAGE_RESIST = 35,
    HEAL_GAIN = 36,
    SUFFER_HEAL_GAIN = 37,
    EXP_GAIN = 38,
    PAIN_DEF_ADD = 39,
    MP_ABSORB_ADD = 40,
    MP_ABSORB_GAIN = 41,
    PHY_ATK_ADD_LOW = 42,
    PHY_ATK_ADD_HIGH = 43,
    INVINCIBLE = 44,
    SHIELD = 45,
    MAGNET = 46,
    PENETRATE_ADD = 47,
    PENETRATE_GAIN = 48,
    COUNT = 49,
};
void Reflect(engine::EnumBuilder<UnitAttribModifierEnum>& e);

// Length of every modifier vector.
inline constexpr int kModifierCount = static_cast<int>(UnitAttribModifierEnum::COUNT);
