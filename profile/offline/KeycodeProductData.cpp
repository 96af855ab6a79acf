/*
 * Ties the reward table's columns to a row's members, on top of those of ResourceData.
 */
#include "profile/offline/KeycodeProductData.h"

BD_REGISTER_TYPE(KeycodeProductData)

void KeycodeProductData::Reflect(engine::TypeBuilder<KeycodeProductData>& type) {
    type.Base<ResourceData>()
        .Field("ProductGroupId", &KeycodeProductData::ProductGroupId)
        .Field("ProductIndex", &KeycodeProductData::ProductIndex);
}
