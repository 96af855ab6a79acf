#pragma once
// Zestrun::ActionEnum — the action state of an arena unit, as
// Pb::CmdUnitSnapShot.CurState carries it (u32 on the wire). A wire value
// outside the list is kept as it came and treated as "any other state".

#include <cstdint>

#include "engine/core/reflect/Reflection.h"

namespace Zestrun {

enum class ActionEnum : uint32_t {
    NONE = 0,  // no new state: only the movement is taken
    IDLE = 1,
    DIE = 2,
    BEING_HIT = 3,
    WALK = 4,
    MELEE_ATTACK = 5,  // firing the gun
    SKILL_ATTACK = 6,
    DASH_STEP = 7,
    SKILL_ATTACK_AI = 8,
    TRANSFORM = 9,
    RUN = 10,
    SPECIAL_IDLE = 11,
    LANDING = 12,
    ACTION_COUNT = 13,
};

void Reflect(engine::EnumBuilder<ActionEnum>& e);

}  // namespace Zestrun
