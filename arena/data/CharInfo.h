#pragma once
// Zestrun::CharInfo — one arena character definition of the arena tables:
// its id and the index of its name in the text group Char.

#include <cstdint>

#include "engine/core/reflect/Reflection.h"

namespace Zestrun {

class CharInfo {
    BD_REFLECT_RECORD(CharInfo)

    int32_t charInfoId = 0;  // the character's id (10006, ...)
    int32_t nameId = 0;      // text index of its name in the group Char
};

}  // namespace Zestrun
