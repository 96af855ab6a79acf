#pragma once
// Zestrun::ResourceData — one reward entry of an arena command result, read
// from the rows of a packed table ("Resources"). It carries no quantity.

#include <cstdint>
#include <string>

#include "engine/core/reflect/Reflection.h"

namespace Zestrun {

class ResourceData {
    BD_REFLECT_RECORD(ResourceData)

    std::string ResourceType;  // kind of reward ("Char", "Cash", ...)
    int32_t ResourceId = 0;    // the reward's id; the arena character id for a character
};

}  // namespace Zestrun
