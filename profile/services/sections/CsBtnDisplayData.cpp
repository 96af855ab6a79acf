/*
 * Registers the record and binds its one field to the name "displayType".
 */
#include "profile/services/sections/CsBtnDisplayData.h"

BD_REGISTER_TYPE(CsBtnDisplayData)

void CsBtnDisplayData::Reflect(engine::TypeBuilder<CsBtnDisplayData>& type) {
    type.Field("displayType", &CsBtnDisplayData::displayType);
}
