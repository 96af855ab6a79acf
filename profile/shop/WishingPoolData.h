#pragma once
// WishingPoolData — the running wishing pool as the server sends it (one
// row of its table "wishingPool").

#include <cstdint>
#include <string>

#include "engine/core/reflect/Reflection.h"

class WishingPoolData {
    BD_REFLECT_RECORD(WishingPoolData)

    int32_t Id = 0;             // record id; above 0 while a pool runs
    int32_t WishingPoolId = 0;  // the pool's id, sent with every request
    std::string Title;          // title shown on the screen
    std::string Rule;           // rule text shown on request
};
