/*
 * Registers the iOS wrapper with MobBase as its reflected base.
 */
#include "profile/services/advert/PavikIOSTarvo.h"

BD_REGISTER_TYPE(PavikIOSTarvo)

void PavikIOSTarvo::Reflect(engine::TypeBuilder<PavikIOSTarvo>& type) { type.Base<MobBase>(); }
