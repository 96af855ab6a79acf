#pragma once
// Zestrun::ModifierEnum — the modifier slots of an arena unit that buffs change.

#include <cstdint>

#include "engine/core/reflect/Reflection.h"

namespace Zestrun {

enum class ModifierEnum : int32_t {
    NONE = 0,
    INVINCIBLE = 1,
    TRAP_SLOW = 2,
    MOVE_SPEED = 3,
    TRANSFORM = 4,
    DAMAGE_GAIN = 5,
    HP_REGEN = 6,
    MODIFIER_LAST = 7,
};

void Reflect(engine::EnumBuilder<ModifierEnum>& e);

}  // namespace Zestrun
