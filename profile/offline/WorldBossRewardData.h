#pragma once
// WorldBossRewardData — one world-boss reward and the damage it needs (a row of an offline table;
// the ResourceData columns are what it gives).

#include <cstdint>

#include "engine/core/reflect/Reflection.h"
#include "engine/core/reflect/Text.h"
#include "profile/records/ResourceData.h"

class WorldBossRewardData : public ResourceData {
    BD_REFLECT_RECORD(WorldBossRewardData)

    int32_t Damage = 0;  // damage threshold of the reward
};
