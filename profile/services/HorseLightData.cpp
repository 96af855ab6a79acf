/*
 * Registers the record with reflection and binds each member to a text name.
 */
#include "profile/services/HorseLightData.h"

BD_REGISTER_TYPE(HorseLightData)

void HorseLightData::Reflect(engine::TypeBuilder<HorseLightData>& type) {
    // Each name repeats its member's spelling, so adding or renaming a member needs the same
    // change here.
    type.Field("Id", &HorseLightData::Id)
        .Field("ProductId1", &HorseLightData::ProductId1)
        .Field("Paragraph1", &HorseLightData::Paragraph1)
        .Field("ProductId2", &HorseLightData::ProductId2)
        .Field("Paragraph2", &HorseLightData::Paragraph2)
        .Field("ProductId3", &HorseLightData::ProductId3)
        .Field("Paragraph3", &HorseLightData::Paragraph3)
        .Field("LoopWaitSecond", &HorseLightData::LoopWaitSecond);
}
