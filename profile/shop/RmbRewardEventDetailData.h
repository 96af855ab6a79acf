#pragma once
// RmbRewardEventDetailData — the running top-up reward event as the setting
// server describes it (the server row's fields, in its order).

#include <cstdint>

#include "engine/core/reflect/Reflection.h"
#include "engine/core/reflect/Text.h"

class RmbRewardEventDetailData {
    BD_REFLECT_RECORD(RmbRewardEventDetailData)

    int32_t Id = 0;           // event id; a new one clears the profile's total and claims
    int32_t ItemGroupId = 0;  // read and kept, not used
    engine::Text StartTime;   // start date, shown
    engine::Text EndTime;     // end date, shown
    engine::Text ProductId;   // not used by the claims
};
