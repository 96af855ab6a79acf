#pragma once
// EggPoolData — one entry of an egg-draw pool: what it gives and its weight inside its group (a
// row of an offline table; the ResourceData columns are what it gives).

#include <cstdint>

#include "engine/core/reflect/Reflection.h"
#include "engine/core/reflect/Text.h"
#include "profile/records/ResourceData.h"

class EggPoolData : public ResourceData {
    BD_REFLECT_RECORD(EggPoolData)

    int32_t Id = 0;           // entry id
    int32_t GroupId = 0;      // the pool group it belongs to
    int32_t Probability = 0;  // weight inside its group
    int32_t SortOrder = 0;    // display order, ascending
};
