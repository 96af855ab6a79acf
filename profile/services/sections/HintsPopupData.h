#pragma once
// HintsPopupData — the server's switch between the start page's hints and its notice popup (one row of its section).

#include <cstdint>

#include "engine/core/reflect/Reflection.h"

class HintsPopupData {
    BD_REFLECT_RECORD(HintsPopupData)

    bool Enable = false;  // the start page shows the notice popup instead of its hints
};
