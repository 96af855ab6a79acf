#pragma once
// Zestrun::ActivityPrizeData — one prize of a timed server activity: a
// reward entry and the prize group it belongs to.

#include <cstdint>

#include "backend/arenarecords/ResourceData.h"
#include "engine/core/reflect/Reflection.h"

namespace Zestrun {

class ActivityPrizeData : public ResourceData {
    BD_REFLECT_RECORD(ActivityPrizeData)

    int32_t GroupId = 0;  // the prize group
};

}  // namespace Zestrun
