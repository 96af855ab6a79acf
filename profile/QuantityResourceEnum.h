#pragma once
// The counted resources of the profile. They change only through the
// profile's add and remove operations, each with a reason text.

#include <cstdint>

#include "engine/core/reflect/Reflection.h"

enum class QuantityResourceEnum : int32_t {
    NONE = 0,
    CASH = 1,
    GOLDCOIN = 2,
    FAME = 3,
    EXP = 4,
    FC_POINT = 5,
    FC_CRYSTAL = 6,
    TOKEN = 7,
};
void Reflect(engine::EnumBuilder<QuantityResourceEnum>& e);
