#pragma once
// BindAccountButtonData — the server's switch for the account-binding entry
// (one row of its section).

#include <cstdint>

#include "engine/core/reflect/Reflection.h"

class BindAccountButtonData {
    BD_REFLECT_RECORD(BindAccountButtonData)

    int32_t EnableBindButton = 0;  // above 0: the binding entry and its hints show
};
