/*
 * Registers the record type and binds its single switch field by name.
 */
#include "profile/services/BuyButtonRegionData.h"

BD_REGISTER_TYPE(BuyButtonRegionData)

void BuyButtonRegionData::Reflect(engine::TypeBuilder<BuyButtonRegionData>& type) {
    type.Field("EnableImgButton", &BuyButtonRegionData::EnableImgButton);
}
