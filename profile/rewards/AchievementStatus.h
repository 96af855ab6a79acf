#pragma once
// AchievementStatus — where one achievement stands; the numeric order is
// also the display order of rows.

#include <cstdint>

#include "engine/core/reflect/Reflection.h"

enum class AchievementStatus : int32_t {
    NotFound = 0,      // no definition
    Completed = 1,     // counter at its target, reward not taken
    NotCompleted = 2,  // counter below its target
    Rewarded = 3,      // reward taken
};
void Reflect(engine::EnumBuilder<AchievementStatus>& e);
