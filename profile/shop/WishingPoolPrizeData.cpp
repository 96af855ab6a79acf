/*
 * Registers the prize row for reflection and adds its three own fields to those of its base
 * ResourceData.
 */
#include "profile/shop/WishingPoolPrizeData.h"

BD_REGISTER_TYPE(WishingPoolPrizeData)

void WishingPoolPrizeData::Reflect(engine::TypeBuilder<WishingPoolPrizeData>& type) {
    type.Base<ResourceData>()
        .Field("Prize", &WishingPoolPrizeData::Prize)
        .Field("IsVirtual", &WishingPoolPrizeData::IsVirtual)
        .Field("ImgUrl", &WishingPoolPrizeData::ImgUrl);
}
