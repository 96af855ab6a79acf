/*
 * Registers the settings row with reflection and ties each column name to its member, which lets
 * the generic table reader fill the row.
 */
#include "profile/shop/LuckyDrawDetailData.h"

BD_REGISTER_TYPE(LuckyDrawDetailData)

void LuckyDrawDetailData::Reflect(engine::TypeBuilder<LuckyDrawDetailData>& type) {
    type.Field("ItemGroupId", &LuckyDrawDetailData::ItemGroupId)
        .Field("MaxTryCount", &LuckyDrawDetailData::MaxTryCount)
        .Field("CostPerDraw", &LuckyDrawDetailData::CostPerDraw)
        .Field("DemoCharInfoId", &LuckyDrawDetailData::DemoCharInfoId)
        .Field("ScaleOffset", &LuckyDrawDetailData::ScaleOffset);
}
