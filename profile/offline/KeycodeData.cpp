/*
 * Ties the three column names of the gift-code table to the members of a row.
 */
#include "profile/offline/KeycodeData.h"

BD_REGISTER_TYPE(KeycodeData)

void KeycodeData::Reflect(engine::TypeBuilder<KeycodeData>& type) {
    type
        .Field("Keycode", &KeycodeData::Keycode)
        .Field("ProductGroupId", &KeycodeData::ProductGroupId)
        .Field("CanUseCount", &KeycodeData::CanUseCount);
}
