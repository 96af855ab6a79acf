#pragma once
// EggPoolData — a draw-egg prize: a resource with the pool it belongs to,
// its group, its draw weight and its sort order.

#include <cstdint>

#include "profile/records/ResourceData.h"

class EggPoolData : public ResourceData {
public:
    int32_t PoolId = 0;     // the pool the prize is drawn from
    int32_t Group = 0;      // prize group within the pool
    int32_t Weight = 0;     // draw weight
    int32_t SortOrder = 0;  // place in the presentation
};
