#pragma once
// WeaponType — the kind of a weapon model; a unit picks its motion set by
// it, and item and character definitions name it.

#include <cstdint>

#include "engine/core/reflect/Reflection.h"

enum class WeaponType : int32_t {
    NONE = 0,
    LSWORD = 1,
    SPEAR = 2,
    BOW = 3,
    HEAVY = 4,
    KNIFE = 5,
    WSWORD_1H = 6,
    WSWORD_2H = 7,
    CLAW_1H = 8,
    CLAW_2H = 9,
    GUN_1H = 10,
    GUN_2H = 11,
    NSHOOT_1H = 12,
    NSHOOT_2H = 13,
    WMALLET_1H = 14,
    WMALLET_2H = 15,
    SHIELD_1H = 16,
    SHIELD_2H = 17,
};
void Reflect(engine::EnumBuilder<WeaponType>& e);
