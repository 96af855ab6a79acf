/*
 * Registers the shop offer record and binds its members by name.
 */
#include "profile/services/sections/ShopData.h"

BD_REGISTER_TYPE(ShopData)

void ShopData::Reflect(engine::TypeBuilder<ShopData>& type) {
    // The inherited fields come in through the base, so only the offer's own are listed.
    type.Base<ResourceData>()
        .Field("UniqueId", &ShopData::UniqueId)
        .Field("Type", &ShopData::Type)
        .Field("SortOrder", &ShopData::SortOrder)
        .Field("CostCash", &ShopData::CostCash)
        .Field("CostGoldcoin", &ShopData::CostGoldcoin)
        .Field("Name", &ShopData::Name)
        .Field("Consumable", &ShopData::Consumable);
}
