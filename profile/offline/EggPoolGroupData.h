#pragma once
// EggPoolGroupData — one egg-draw pool group and its weights (a row of an offline table).

#include <cstdint>

#include "engine/core/reflect/Reflection.h"
#include "engine/core/reflect/Text.h"

class EggPoolGroupData {
    BD_REFLECT_RECORD(EggPoolGroupData)

    int32_t Id = 0;             // group id
    int32_t Probability1 = 0;   // weight in a single draw
    int32_t Probability10 = 0;  // weight in a ten-draw
};
