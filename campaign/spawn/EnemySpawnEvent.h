#pragma once
// EnemySpawnEvent — one timed step of a spawn programme: up to two kinds of
// NPC units, optionally a chest, at the best-scored spawn point, and
// optionally a nested programme on a new child spawner. Authored, shared by
// every spawner running the programme and never changed at run time.

#include <cstdint>

#include "campaign/battle/ChestInfo.h"
#include "campaign/spawn/EnemyDieEventEnum.h"
#include "engine/core/object/Ref.h"
#include "engine/core/reflect/Reflection.h"
#include "profile/defs/NPCInfo.h"

class EnemySpawnProgramme;

struct EnemySpawnEvent {
    BD_REFLECT_RECORD(EnemySpawnEvent)
    float eventSpawnTime = 0;        // programme-timer seconds at which it is due
    int32_t mostHeadCount = 0;       // head-count limit; 0: the programme's initMostHeadCount
    int32_t mostEnemyWeight = 0;     // weight limit; 0: the programme's initMostEnemyWeight
    int32_t waveNumber = 0;          // wave shown when it runs; 0: none
    float preferSpawnHotRate = 0;    // spawn-point heat it prefers
    engine::Ref<NPCInfo> spawnNPCInfo;   // first kind of NPC
    int32_t headCount = 0;               // how many of the first kind
    int32_t assignEnemyWeight = 0;       // weight of each of them
    engine::Ref<NPCInfo> spawnNPCInfo2;  // second kind of NPC
    int32_t headCount2 = 0;              // how many of the second kind
    int32_t assignEnemyWeight2 = 0;      // weight of each of them
    EnemyDieEventEnum npcDieEventEnum = EnemyDieEventEnum::NONE;  // die meaning of its units
    bool spawnChest = false;                   // also place a chest
    engine::Ref<ChestInfo> spawnChestInfo;     // the chest's drop table
    engine::Ref<EnemySpawnProgramme> extraProgramme;  // programme for a new child spawner, or none

    // The head-count and weight limits with the programme's defaults for 0.
    int32_t MostHead(const EnemySpawnProgramme& programme) const;
    int32_t MostWeight(const EnemySpawnProgramme& programme) const;
    // The event's own head count and weight (64-bit: authored products may be large).
    int64_t HeadSum() const { return static_cast<int64_t>(headCount) + headCount2; }
    int64_t WeightSum() const {
        return static_cast<int64_t>(headCount) * assignEnemyWeight + static_cast<int64_t>(headCount2) * assignEnemyWeight2;
    }
};
