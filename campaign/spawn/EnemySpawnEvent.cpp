/*
 * Registers the fields of a spawn event and resolves its two limits against the programme that
 * runs it. The load check and the spawner's run-time test both use these resolvers.
 */
#include "campaign/spawn/EnemySpawnEvent.h"

#include "campaign/spawn/EnemySpawnProgramme.h"

BD_REGISTER_TYPE(EnemySpawnEvent)

void EnemySpawnEvent::Reflect(engine::TypeBuilder<EnemySpawnEvent>& type) {
    type.Field("eventSpawnTime", &EnemySpawnEvent::eventSpawnTime)
        .Field("mostHeadCount", &EnemySpawnEvent::mostHeadCount)
        .Field("mostEnemyWeight", &EnemySpawnEvent::mostEnemyWeight)
        .Field("waveNumber", &EnemySpawnEvent::waveNumber)
        .Field("preferSpawnHotRate", &EnemySpawnEvent::preferSpawnHotRate)
        .Field("spawnNPCInfo", &EnemySpawnEvent::spawnNPCInfo)
        .Field("headCount", &EnemySpawnEvent::headCount)
        .Field("assignEnemyWeight", &EnemySpawnEvent::assignEnemyWeight)
        .Field("spawnNPCInfo2", &EnemySpawnEvent::spawnNPCInfo2)
        .Field("headCount2", &EnemySpawnEvent::headCount2)
        .Field("assignEnemyWeight2", &EnemySpawnEvent::assignEnemyWeight2)
        .Field("npcDieEventEnum", &EnemySpawnEvent::npcDieEventEnum)
        .Field("spawnChest", &EnemySpawnEvent::spawnChest)
        .Field("spawnChestInfo", &EnemySpawnEvent::spawnChestInfo)
        .Field("extraProgramme", &EnemySpawnEvent::extraProgramme);
}

// Since 0 means "use the default", an event cannot set a limit of zero heads: with
// initMostHeadCount 16, an authored 0 gives 16 and an authored 5 gives 5.
int32_t EnemySpawnEvent::MostHead(const EnemySpawnProgramme& programme) const {
    return mostHeadCount != 0 ? mostHeadCount : programme.initMostHeadCount;
}

// Falls back in the same way for weight, independently of the head limit.
int32_t EnemySpawnEvent::MostWeight(const EnemySpawnProgramme& programme) const {
    return mostEnemyWeight != 0 ? mostEnemyWeight : programme.initMostEnemyWeight;
}
