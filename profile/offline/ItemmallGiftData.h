#pragma once
// ItemmallGiftData — one gift that comes with an item-mall product (a row of an offline table;
// the ResourceData columns are what it gives).

#include <cstdint>
#include <memory>

#include "engine/core/reflect/Reflection.h"
#include "engine/core/reflect/Text.h"
#include "profile/records/ResourceData.h"

class ItemmallGiftData : public ResourceData {
    BD_REFLECT_RECORD(ItemmallGiftData)

    int32_t Id = 0;              // gift id
    int32_t ItemmallId = 0;      // the product's Id
    int32_t PurchasedCount = 0;  // -1: with every purchase; n >= 1: with the n-th purchase only

    // A gift of the product made from a server row: id 0, the row's grant and purchase count.
    static std::shared_ptr<ItemmallGiftData> ConvertFrom(int32_t itemmallId, const class DownloadItemmallData& row);
};
