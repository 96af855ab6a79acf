#pragma once
// DamageType — the kind of an attack (traps use -1: neither melee nor
// range); DamageElementType — the element of a unit, a cycle in which each
// element beats the one below it and IMPACT beats SHIELD.

#include <cstdint>

#include "engine/core/reflect/Reflection.h"

enum class DamageType : int32_t {
    NONE = 0,
    PHY_MELEE = 1,
    PHY_RANGE = 2,
};
void Reflect(engine::EnumBuilder<DamageType>& e);

enum class DamageElementType : int32_t {
    NONE = 0,
    IMPACT = 1,
    BLADE = 2,
    PIERCE = 3,
    BULLET = 4,
    SHIELD = 5,
};
void Reflect(engine::EnumBuilder<DamageElementType>& e);
