#include "profile/offline/ItemmallGiftData.h"

BD_REGISTER_TYPE(ItemmallGiftData)

void ItemmallGiftData::Reflect(engine::TypeBuilder<ItemmallGiftData>& type) {
    type.Base<ResourceData>()
        .Field("Id", &ItemmallGiftData::Id)
        .Field("ItemmallId", &ItemmallGiftData::ItemmallId)
        .Field("PurchasedCount", &ItemmallGiftData::PurchasedCount);
}
