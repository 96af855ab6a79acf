/*
 * Registers the product id beside the fields reflected by ResourceData.
 */
#include "profile/shop/ShopRebateData.h"

BD_REGISTER_TYPE(ShopRebateData)

void ShopRebateData::Reflect(engine::TypeBuilder<ShopRebateData>& type) {
    type.Base<ResourceData>()
        .Field("ItemmallId", &ShopRebateData::ItemmallId);
}
