#pragma once
// DayGiftVipStatus — whether a VIP track's gift of one day can be taken
// now: the login gift's answers, and one answer per track for a player who
// lacks the track's VIP level (checked right after NotFound).

#include <cstdint>

#include "engine/core/reflect/Reflection.h"

enum class DayGiftVipStatus : int32_t {
    Ok = 0,
    NotFound = 1,
    PreviousNotPick = 2,
    TimeNotReach = 3,
    AlreadyPick = 4,
    ReqVipLevel1 = 5,  // VIP track 1 without VIP level 1
    ReqVipLevel2 = 6,
    ReqVipLevel3 = 7,
    ReqVipLevel4 = 8,
};
void Reflect(engine::EnumBuilder<DayGiftVipStatus>& e);
