/*
 * Ties the gift table's columns to a row's members, and also builds the same kind of row from
 * downloaded item-mall data, so both sources end in one type.
 */
#include "profile/offline/ItemmallGiftData.h"

#include "profile/services/DownloadItemmallData.h"

BD_REGISTER_TYPE(ItemmallGiftData)

void ItemmallGiftData::Reflect(engine::TypeBuilder<ItemmallGiftData>& type) {
    type.Base<ResourceData>()
        .Field("Id", &ItemmallGiftData::Id)
        .Field("ItemmallId", &ItemmallGiftData::ItemmallId)
        .Field("PurchasedCount", &ItemmallGiftData::PurchasedCount);
}

// The product id comes from the argument, not from the row. The result is a new object that the
// caller shares ownership of.
std::shared_ptr<ItemmallGiftData> ItemmallGiftData::ConvertFrom(int32_t itemmallId, const DownloadItemmallData& row) {
    auto gift = std::make_shared<ItemmallGiftData>();
    gift->Id = 0;
    gift->ItemmallId = itemmallId;
    gift->ResourceType = row.ResourceType;
    gift->ItemOrCharInfoId = row.ItemOrCharInfoId;
    gift->Level = row.Level;
    gift->Qty = row.Qty;
    gift->Quality = row.Quality;
    gift->Rare = row.Rare;
    gift->PurchasedCount = row.PurchasedCount;
    return gift;
}
