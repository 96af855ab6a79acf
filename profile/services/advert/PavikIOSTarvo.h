#pragma once
// PavikIOSTarvo — the iOS edition's advert wrapper: in this edition it is
// the plain MobBase (its plug-in, PavikIOSTarvoPlugin, does nothing).

#include "profile/services/advert/MobBase.h"

class PavikIOSTarvo : public MobBase {
    BD_REFLECT_OBJECT(PavikIOSTarvo)
};

class PavikIOSTarvoPlugin {
public:
    PavikIOSTarvoPlugin() = delete;
};
