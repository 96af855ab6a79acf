/*
 * Registers the gift record with its fields, and the reward row type, with the reflection system.
 */
#include "profile/shop/FreeLoginGiftData.h"

BD_REGISTER_TYPE(FreeLoginGiftData)
BD_REGISTER_TYPE(FreeLoginGiftResourceData)

void FreeLoginGiftData::Reflect(engine::TypeBuilder<FreeLoginGiftData>& type) {
    type.Field("UniqueId", &FreeLoginGiftData::UniqueId)
        .Field("FreeLoginGiftGroupId", &FreeLoginGiftData::FreeLoginGiftGroupId)
        .Field("ImgUrl", &FreeLoginGiftData::ImgUrl);
}

void FreeLoginGiftResourceData::Reflect(engine::TypeBuilder<FreeLoginGiftResourceData>& type) {
    // The reward row adds no field of its own; its columns come from the base.
    type.Base<ResourceData>();
}
