#pragma once
// DayGiftLoginStatus — whether the daily login gift of one day can be
// taken now. The checks run in this order; the first that applies decides.

#include <cstdint>

#include "engine/core/reflect/Reflection.h"

enum class DayGiftLoginStatus : int32_t {
    Ok = 0,               // can be taken now
    NotFound = 1,         // the server list has no gift for the track and day
    PreviousNotPick = 2,  // the day before it is not taken yet
    TimeNotReach = 3,     // a gift of the track was already taken on this server day
    AlreadyPick = 4,      // taken
};
void Reflect(engine::EnumBuilder<DayGiftLoginStatus>& e);
