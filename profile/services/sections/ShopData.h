#pragma once
// ShopData — one offer of the shop list ("loadshop.php"): what it grants
// (the ResourceData fields) and its price and kind.

#include <cstdint>

#include "engine/core/reflect/Reflection.h"
#include "engine/core/reflect/Text.h"
#include "profile/records/ResourceData.h"

class ShopData : public ResourceData {
    BD_REFLECT_RECORD(ShopData)

    int32_t UniqueId = 0;      // offer id; also the key of its purchase record
    engine::Text Type;         // offer kind; only "exchange" offers are sold
    int32_t SortOrder = 0;     // the server's sort key
    int32_t CostCash = 0;      // price in cash; 0: none
    int32_t CostGoldcoin = 0;  // price in goldcoin; 0: none
    engine::Text Name;         // offer name
    bool Consumable = false;   // true: can be bought again; false: once
};
