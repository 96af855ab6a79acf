/*
 * Registers the UnitAttribEnum values with the engine's reflection, pairing each one with a string
 * spelled like its enumerator.
 */
#include "realtime/messages/UnitAttribEnum.h"

namespace Zestrun {

void Reflect(engine::EnumBuilder<UnitAttribEnum>& e) {
    // The strings keep the UAE_ prefix. Nothing ties this list to the enum, so an enumerator added
    // or renamed in the header must be changed here by hand.
    e.Value("UAE_EXP_GAIN", UnitAttribEnum::UAE_EXP_GAIN)
     .Value("UAE_HP_MAX", UnitAttribEnum::UAE_HP_MAX)
     .Value("UAE_MOVEMENT_SPEED", UnitAttribEnum::UAE_MOVEMENT_SPEED)
     .Value("UAE_BULLET_DAMAGE", UnitAttribEnum::UAE_BULLET_DAMAGE)
     .Value("UAE_BULLET_RELOAD", UnitAttribEnum::UAE_BULLET_RELOAD)
     .Value("UAE_BULLET_SIZE", UnitAttribEnum::UAE_BULLET_SIZE)
     .Value("UAE_BULLET_FRONT", UnitAttribEnum::UAE_BULLET_FRONT)
     .Value("UAE_BULLET_SIDE", UnitAttribEnum::UAE_BULLET_SIDE)
     .Value("UAE_BULLET_REAR", UnitAttribEnum::UAE_BULLET_REAR)
     .Value("UAE_HAWK_EYE", UnitAttribEnum::UAE_HAWK_EYE)
     .Value("UAE_DART_AURA", UnitAttribEnum::UAE_DART_AURA)
     .Value("UAE_SPIKING", UnitAttribEnum::UAE_SPIKING)
     .Value("UAE_MAGNET", UnitAttribEnum::UAE_MAGNET);
}

BD_REGISTER_TYPE(UnitAttribEnum)

}  // namespace Zestrun
