#pragma once
// KeycodeStatus — whether a gift code of the local table can be redeemed.

#include <cstdint>

#include "engine/core/reflect/Reflection.h"

enum class KeycodeStatus : int32_t {
    Ok = 0,
    NoKeycodeFound = 1,  // no row of the code (also a missing, empty or overlong code)
    NoProductFound = 2,  // the code's group has no rewards
    Used = 3,            // used as often as the code allows
};
void Reflect(engine::EnumBuilder<KeycodeStatus>& e);
