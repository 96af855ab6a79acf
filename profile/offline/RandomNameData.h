#pragma once
// RandomNameData — one half of a random player name (a row of an offline table).

#include <cstdint>

#include "engine/core/reflect/Reflection.h"
#include "engine/core/reflect/Text.h"

class RandomNameData {
    BD_REFLECT_RECORD(RandomNameData)

    engine::Text nameStr;      // the name part
};
