#pragma once
// SocialData — the server-data switch "social": whether the publisher's
// social features show on the main menu's top bar. No friend feature reads it.

#include "engine/core/reflect/Reflection.h"

class SocialData {
    BD_REFLECT_RECORD(SocialData)

    bool Enable = false;  // a cell "0" reads false, anything else true
};
