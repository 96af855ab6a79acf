#pragma once
// FunctionEnableData — one feature switch of the offline file
// "functionenable.txt". The switch names are data of each build; nothing in
// the game reads them.

#include <cstdint>

#include "engine/core/reflect/Reflection.h"
#include "engine/core/reflect/Text.h"

class FunctionEnableData {
    BD_REFLECT_RECORD(FunctionEnableData)

    engine::Text Type;   // the feature's name; none until read
    int32_t Enable = 0;  // its switch
};
