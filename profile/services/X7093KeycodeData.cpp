/*
 * Registers the banner row and exposes its order and picture address.
 */
#include "profile/services/X7093KeycodeData.h"

BD_REGISTER_TYPE(X7093KeycodeData)

void X7093KeycodeData::Reflect(engine::TypeBuilder<X7093KeycodeData>& type) {
    type.Field("Index", &X7093KeycodeData::Index).Field("Url", &X7093KeycodeData::Url);
}
