/*
 * Registers the pool row with the reflection system and binds its four fields under fixed text
 * names.
 */
#include "profile/shop/WishingPoolData.h"

BD_REGISTER_TYPE(WishingPoolData)

void WishingPoolData::Reflect(engine::TypeBuilder<WishingPoolData>& type) {
    type.Field("Id", &WishingPoolData::Id)
        .Field("WishingPoolId", &WishingPoolData::WishingPoolId)
        .Field("Title", &WishingPoolData::Title)
        .Field("Rule", &WishingPoolData::Rule);
}
