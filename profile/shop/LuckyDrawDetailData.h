#pragma once
// LuckyDrawDetailData — one settings row of the server's lucky draw: the
// prize group it draws from, its daily limit, its price and its featured
// character.

#include <cstdint>

#include "engine/core/reflect/Reflection.h"

class LuckyDrawDetailData {
    BD_REFLECT_RECORD(LuckyDrawDetailData)

    int32_t ItemGroupId = 0;     // the prize group of this row
    int32_t MaxTryCount = 0;     // draws allowed per day
    int32_t CostPerDraw = 0;     // cash per draw after the free one
    int32_t DemoCharInfoId = 0;  // the featured character's definition id
    int32_t ScaleOffset = 0;     // the featured model's scale in hundredths
};
