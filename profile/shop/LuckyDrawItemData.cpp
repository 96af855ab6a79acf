/*
 * Adds a prize's group, order and weight to the fields reflected by its ResourceData base.
 */
#include "profile/shop/LuckyDrawItemData.h"

BD_REGISTER_TYPE(LuckyDrawItemData)

void LuckyDrawItemData::Reflect(engine::TypeBuilder<LuckyDrawItemData>& type) {
    type.Base<ResourceData>()
        .Field("GroupId", &LuckyDrawItemData::GroupId)
        .Field("Index", &LuckyDrawItemData::Index)
        .Field("DrawProb", &LuckyDrawItemData::DrawProb);
}
