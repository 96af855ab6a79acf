/*
 * Registers the row type and binds its id field by name.
 */
#include "profile/services/CharInfoLimitData.h"

BD_REGISTER_TYPE(CharInfoLimitData)

void CharInfoLimitData::Reflect(engine::TypeBuilder<CharInfoLimitData>& type) {
    type.Field("CharInfoId", &CharInfoLimitData::CharInfoId);
}
