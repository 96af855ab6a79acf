#pragma once
// DayGiftData — the gift of one day of a daily-login or VIP gift track (a row of an offline
// table; the ResourceData columns are what it gives).

#include <cstdint>

#include "engine/core/reflect/Reflection.h"
#include "engine/core/reflect/Text.h"
#include "profile/records/ResourceData.h"

class DayGiftData : public ResourceData {
    BD_REFLECT_RECORD(DayGiftData)

    int32_t Day = 0;  // day number of the track, from 1
};
