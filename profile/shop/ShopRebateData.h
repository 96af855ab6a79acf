#pragma once
// ShopRebateData — a rebate the server adds to every purchase of a product
// (a row of the server-data table "rebate").

#include <cstdint>

#include "engine/core/reflect/Reflection.h"
#include "profile/records/ResourceData.h"

class ShopRebateData : public ResourceData {
    BD_REFLECT_RECORD(ShopRebateData)

    int32_t ItemmallId = 0;  // the product's Id
};
