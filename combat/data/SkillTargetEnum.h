#pragma once
// SkillTargetEnum — the bit set of relations between a skill's source and
// a target (self, team, friends, allies, neutral, hostile).

#include <cstdint>

#include "engine/core/reflect/Reflection.h"

enum class SkillTargetEnum : int32_t {
    NONE = 0,
    SELF = 1,
    TEAMMATE_EXCLUSIVE = 2,
    TEAM = 3,
    FRIEND_EXCLUSIVE = 4,
    FRIEND = 7,
    ALLY_EXCLUSIVE = 8,
    ALLY = 15,
    NEUTRAL = 16,
    HOSTILE = 32,
    UNFRIEND = 48,
    EXCEPT_SELF = 254,
    ALL = 255,
};
void Reflect(engine::EnumBuilder<SkillTargetEnum>& e);
