#pragma once
// BuyButtonRegionData — the server's switch for the shop's image buttons
// (one row of its section).

#include <cstdint>

#include "engine/core/reflect/Reflection.h"

class BuyButtonRegionData {
    BD_REFLECT_RECORD(BuyButtonRegionData)

    int32_t EnableImgButton = 0;  // above 0: buttons carrying EnableImgButton are switched on
};
