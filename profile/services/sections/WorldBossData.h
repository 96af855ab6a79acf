#pragma once
// WorldBossData — the server's world boss switch (one row of its section).

#include <cstdint>

#include "engine/core/reflect/Reflection.h"

class WorldBossData {
    BD_REFLECT_RECORD(WorldBossData)

    bool Enable = false;  // the world boss is switched on
};
