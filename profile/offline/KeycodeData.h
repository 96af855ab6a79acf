#pragma once
// KeycodeData — one offline gift code (a row of an offline table).

#include <cstdint>

#include "engine/core/reflect/Reflection.h"
#include "engine/core/reflect/Text.h"

class KeycodeData {
    BD_REFLECT_RECORD(KeycodeData)

    engine::Text Keycode;        // the code text
    int32_t ProductGroupId = 0;  // the product group it grants
    int32_t CanUseCount = 0;     // uses allowed per profile
};
