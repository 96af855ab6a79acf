/*
 * Registers with reflection the recipe table and the two records nested inside it, and holds no
 * merge logic.
 */
#include "profile/defs/CharCompositionInfoRes.h"

#include "profile/defs/CharInfo.h"

// The table's array holds CompositionInfo values and each of those holds CompositionRareCost
// values, so the nested records are registered along with the component.
BD_REGISTER_TYPE(CharCompositionInfoRes::CompositionRareCost)
BD_REGISTER_TYPE(CharCompositionInfoRes::CompositionInfo)
BD_REGISTER_TYPE(CharCompositionInfoRes)

void CharCompositionInfoRes::CompositionRareCost::Reflect(engine::TypeBuilder<CompositionRareCost>& type) {
    type.Field("costType", &CompositionRareCost::costType).Field("cost", &CompositionRareCost::cost);
}

void CharCompositionInfoRes::CompositionInfo::Reflect(engine::TypeBuilder<CompositionInfo>& type) {
    type.Field("charInfo", &CompositionInfo::charInfo)
        .Field("isDisabled", &CompositionInfo::isDisabled)
        .Field("reqCharInfo", &CompositionInfo::reqCharInfo)
        .Field("reqCostToRare", &CompositionInfo::reqCostToRare);
}

void CharCompositionInfoRes::Reflect(engine::TypeBuilder<CharCompositionInfoRes>& type) {
    type.Base<engine::Component>().Field("compositionInfoArray", &CharCompositionInfoRes::compositionInfoArray);
}
