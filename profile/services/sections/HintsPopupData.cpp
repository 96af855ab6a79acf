/*
 * Registers the record and exposes its single switch to reflection as "Enable".
 */
#include "profile/services/sections/HintsPopupData.h"

BD_REGISTER_TYPE(HintsPopupData)

void HintsPopupData::Reflect(engine::TypeBuilder<HintsPopupData>& type) {
    type.Field("Enable", &HintsPopupData::Enable);
}
