#pragma once
// CharInfoLimitData — one character that the distribution channel hides (a
// row of the channel's feature-limit file).

#include <cstdint>

#include "engine/core/reflect/Reflection.h"

class CharInfoLimitData {
    BD_REFLECT_RECORD(CharInfoLimitData)

    int32_t CharInfoId = 0;  // the hidden character's definition id
};
