/*
 * Registers a token reward's order, price and box settings with reflection, on top of the fields
 * of its ResourceData base.
 */
#include "profile/shop/TokenEventItemData.h"

BD_REGISTER_TYPE(TokenEventItemData)

void TokenEventItemData::Reflect(engine::TypeBuilder<TokenEventItemData>& type) {
    type.Base<ResourceData>()
        .Field("Index", &TokenEventItemData::Index)
        .Field("CostToken", &TokenEventItemData::CostToken)
        .Field("IsBoxItem", &TokenEventItemData::IsBoxItem)
        .Field("BoxChance", &TokenEventItemData::BoxChance);
}
