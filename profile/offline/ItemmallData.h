#pragma once
// ItemmallData — one item-mall product: what it gives, its price and where it is sold (a row of
// an offline table; the ResourceData columns are what it gives).

#include <cstdint>

#include "engine/core/reflect/Reflection.h"
#include "engine/core/reflect/Text.h"
#include "profile/records/ResourceData.h"

class ItemmallData : public ResourceData {
    BD_REFLECT_RECORD(ItemmallData)

    int32_t Id = 0;                      // product id
    engine::Text Type;                   // kind of product ("exchange" for in-game currency)
    int32_t SortOrder = 0;               // display order, ascending
    int32_t CostCash = 0;                // price in cash; 0: none
    int32_t CostGoldcoin = 0;            // price in gold coins; 0: none
    engine::Text ProductIdentifier;      // store product identifier ("vip1", "monthcard"...)
    bool Consumable = false;             // can be bought again
    int32_t BuildTargetBitFlag = 0;      // editions it is sold in (a GameConfig::BuildTarget mask); -1: every edition
    bool EnableDoubleGain = false;       // the first purchase gives twice
    engine::Text Name;                   // shown name
    int32_t AvailableDay = 0;            // days a VIP or card product lasts
    int32_t Rmb = 0;                     // price in yuan for store products
    int32_t HideFlag = 0;                // hidden from the shop lists when non-zero
};
