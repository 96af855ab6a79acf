/*
 * Registers the redemption answers with reflection, pairing each value with its name as text.
 */
#include "profile/shop/KeycodeStatus.h"

BD_REGISTER_TYPE(KeycodeStatus)

void Reflect(engine::EnumBuilder<KeycodeStatus>& e) {
    using S = KeycodeStatus;
    e.Value("Ok", S::Ok)
        .Value("NoKeycodeFound", S::NoKeycodeFound)
        .Value("NoProductFound", S::NoProductFound)
        .Value("Used", S::Used);
}
