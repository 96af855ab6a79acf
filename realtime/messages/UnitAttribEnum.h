#pragma once
// Zestrun::UnitAttribEnum — the arena's upgrade kinds, in the order of the Pb::UnitAttrib levels they raise.

#include <cstdint>

#include "engine/core/reflect/Reflection.h"

namespace Zestrun {

enum class UnitAttribEnum : int32_t {
    UAE_EXP_GAIN = 0,
    UAE_HP_MAX = 1,
    UAE_MOVEMENT_SPEED = 2,
    UAE_BULLET_DAMAGE = 3,
    UAE_BULLET_RELOAD = 4,
    UAE_BULLET_SIZE = 5,
    UAE_BULLET_FRONT = 6,
    UAE_BULLET_SIDE = 7,
    UAE_BULLET_REAR = 8,
    UAE_HAWK_EYE = 9,
    UAE_DART_AURA = 10,
    UAE_SPIKING = 11,
    UAE_MAGNET = 12,
};

void Reflect(engine::EnumBuilder<UnitAttribEnum>& e);

}  // namespace Zestrun
