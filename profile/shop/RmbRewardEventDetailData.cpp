/*
 * Registers the event row with reflection, naming the columns from which its members are filled;
 * the dates are bound as plain text fields.
 */
#include "profile/shop/RmbRewardEventDetailData.h"

BD_REGISTER_TYPE(RmbRewardEventDetailData)

void RmbRewardEventDetailData::Reflect(engine::TypeBuilder<RmbRewardEventDetailData>& type) {
    type.Field("Id", &RmbRewardEventDetailData::Id)
        .Field("ItemGroupId", &RmbRewardEventDetailData::ItemGroupId)
        .Field("StartTime", &RmbRewardEventDetailData::StartTime)
        .Field("EndTime", &RmbRewardEventDetailData::EndTime)
        .Field("ProductId", &RmbRewardEventDetailData::ProductId);
}
