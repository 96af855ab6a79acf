/*
 * Registers the record type and binds its one integer switch for reflection.
 */
#include "profile/services/BindAccountButtonData.h"

BD_REGISTER_TYPE(BindAccountButtonData)

void BindAccountButtonData::Reflect(engine::TypeBuilder<BindAccountButtonData>& type) {
    type.Field("EnableBindButton", &BindAccountButtonData::EnableBindButton);
}
