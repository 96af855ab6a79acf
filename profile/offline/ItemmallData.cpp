/*
 * Ties the column names of the item-mall table to the members of a product row, so that the table
 * reader can match header cells to fields by name.
 */
#include "profile/offline/ItemmallData.h"

BD_REGISTER_TYPE(ItemmallData)

void ItemmallData::Reflect(engine::TypeBuilder<ItemmallData>& type) {
    // Base links the row to ResourceData, whose fields describe what the product gives; the
    // columns below are the product's own.
    type.Base<ResourceData>()
        .Field("Id", &ItemmallData::Id)
        .Field("Type", &ItemmallData::Type)
        .Field("SortOrder", &ItemmallData::SortOrder)
        .Field("CostCash", &ItemmallData::CostCash)
        .Field("CostGoldcoin", &ItemmallData::CostGoldcoin)
        .Field("ProductIdentifier", &ItemmallData::ProductIdentifier)
        .Field("Consumable", &ItemmallData::Consumable)
        .Field("BuildTargetBitFlag", &ItemmallData::BuildTargetBitFlag)
        .Field("EnableDoubleGain", &ItemmallData::EnableDoubleGain)
        .Field("Name", &ItemmallData::Name)
        .Field("AvailableDay", &ItemmallData::AvailableDay)
        .Field("Rmb", &ItemmallData::Rmb)
        .Field("HideFlag", &ItemmallData::HideFlag);
}
