#pragma once
// KeycodeProductData — one reward of a gift-code product group (a row of an offline table; the
// ResourceData columns are what it gives).

#include <cstdint>

#include "engine/core/reflect/Reflection.h"
#include "engine/core/reflect/Text.h"
#include "profile/records/ResourceData.h"

class KeycodeProductData : public ResourceData {
    BD_REFLECT_RECORD(KeycodeProductData)

    int32_t ProductGroupId = 0;  // the group
    int32_t ProductIndex = 0;    // the reward's number within its group
};
