#pragma once
// CsBtnDisplayData — the server's customer-service entry (one row of its section).

#include <cstdint>

#include "engine/core/reflect/Reflection.h"

class CsBtnDisplayData {
    BD_REFLECT_RECORD(CsBtnDisplayData)

    int32_t displayType = 0;  // below 1 hidden; 1 the entry; 2 the entry and the QQ number group
};
