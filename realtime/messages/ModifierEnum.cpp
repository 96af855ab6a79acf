/*
 * Lists the ModifierEnum values by name for the engine's reflection and registers the type.
 */
#include "realtime/messages/ModifierEnum.h"

namespace Zestrun {

void Reflect(engine::EnumBuilder<ModifierEnum>& e) {
    // MODIFIER_LAST, one past HP_REGEN at 7, is listed like the others.
    e.Value("NONE", ModifierEnum::NONE)
     .Value("INVINCIBLE", ModifierEnum::INVINCIBLE)
     .Value("TRAP_SLOW", ModifierEnum::TRAP_SLOW)
     .Value("MOVE_SPEED", ModifierEnum::MOVE_SPEED)
     .Value("TRANSFORM", ModifierEnum::TRANSFORM)
     .Value("DAMAGE_GAIN", ModifierEnum::DAMAGE_GAIN)
     .Value("HP_REGEN", ModifierEnum::HP_REGEN)
     .Value("MODIFIER_LAST", ModifierEnum::MODIFIER_LAST);
}

BD_REGISTER_TYPE(ModifierEnum)

}  // namespace Zestrun
