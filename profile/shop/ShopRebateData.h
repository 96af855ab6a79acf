#pragma once
// ShopRebateData — a rebate the server adds to every purchase of a product.

#include <cstdint>

#include "profile/records/ResourceData.h"

class ShopRebateData : public ResourceData {
public:
    int32_t ItemmallId = 0;  // the product's Id
};
