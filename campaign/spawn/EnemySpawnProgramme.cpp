/*
 * Registers the programme and its target-name record, and checks authored values. CheckContent
 * tests the programme's own limits first, because events with a limit of 0 fall back to them, and
 * then walks the events in order. It stops at the first problem and returns its text.
 */
#include "campaign/spawn/EnemySpawnProgramme.h"

#include <string>

BD_REGISTER_TYPE(EnemySpawnProgramme::SceneObjectName)
BD_REGISTER_TYPE(EnemySpawnProgramme)

void EnemySpawnProgramme::SceneObjectName::Reflect(engine::TypeBuilder<SceneObjectName>& type) {
    type.Field("mapFeatureName", &SceneObjectName::mapFeatureName).Field("objectName", &SceneObjectName::objectName);
}

void EnemySpawnProgramme::Reflect(engine::TypeBuilder<EnemySpawnProgramme>& type) {
    type.Base<engine::Component>()
        .Field("initMostHeadCount", &EnemySpawnProgramme::initMostHeadCount)
        .Field("initMostEnemyWeight", &EnemySpawnProgramme::initMostEnemyWeight)
        .Field("looping", &EnemySpawnProgramme::looping)
        .Field("reportUnitToParentSpawner", &EnemySpawnProgramme::reportUnitToParentSpawner)
        .Field("initActiveMapFeatureNames", &EnemySpawnProgramme::initActiveMapFeatureNames)
        .Field("initInactiveMapFeatureNames", &EnemySpawnProgramme::initInactiveMapFeatureNames)
        .Field("primaryTargetNames", &EnemySpawnProgramme::primaryTargetNames)
        .Field("spawnEvents", &EnemySpawnProgramme::spawnEvents)
        .Field("mostChestCount", &EnemySpawnProgramme::mostChestCount)
        .Field("translateNPCInfoTable", &EnemySpawnProgramme::translateNPCInfoTable)
        .Field("defaultSpawnChestInfo", &EnemySpawnProgramme::defaultSpawnChestInfo);
}

// An empty result means no problem was found, and `where` is then left untouched. Otherwise
// `where` holds the path of the field, such as "spawnEvents/2/headCount" for the third event.
std::string EnemySpawnProgramme::CheckContent(std::string& where) const {
    struct Int {
        const char* name;
        int64_t value;
    };
    for (const Int& f : {Int{"initMostHeadCount", initMostHeadCount}, Int{"initMostEnemyWeight", initMostEnemyWeight},
                         Int{"mostChestCount", mostChestCount}})
        if (f.value < 0) {
            where = f.name;
            return std::string(f.name) + " may not be negative, found " + std::to_string(f.value);
        }
    for (size_t i = 0; i < spawnEvents.size(); ++i) {
        const EnemySpawnEvent& ev = spawnEvents[i];
        const std::string at = "spawnEvents/" + std::to_string(i) + "/";
        // Written as a negated comparison so that NaN, which fails every comparison, is rejected
        // along with negative times.
        if (!(ev.eventSpawnTime >= 0)) {
            where = at + "eventSpawnTime";
            return "eventSpawnTime may not be negative, found " + std::to_string(ev.eventSpawnTime);
        }
        // These come before the sums below: with a negative count let through, 20 and -10 heads
        // would add up to 10 and pass a limit of 16.
        for (const Int& f : {Int{"mostHeadCount", ev.mostHeadCount}, Int{"mostEnemyWeight", ev.mostEnemyWeight},
                             Int{"waveNumber", ev.waveNumber}, Int{"headCount", ev.headCount},
                             Int{"assignEnemyWeight", ev.assignEnemyWeight}, Int{"headCount2", ev.headCount2},
                             Int{"assignEnemyWeight2", ev.assignEnemyWeight2}})
            if (f.value < 0) {
                where = at + f.name;
                return std::string(f.name) + " may not be negative, found " + std::to_string(f.value);
            }
        // An event over its own limit could never run: the programme would wait for ever.
        if (ev.HeadSum() > ev.MostHead(*this)) {
            where = at + "headCount";
            return "the event spawns " + std::to_string(ev.HeadSum()) + " units but its head-count limit is " +
                   std::to_string(ev.MostHead(*this)) + ": it would never run";
        }
        // With 3 units of weight 40 and 1 of weight 50 the sum is 170, which is over a limit of
        // 160 even with no enemy alive. A sum equal to the limit passes.
        if (ev.WeightSum() > ev.MostWeight(*this)) {
            where = at + "assignEnemyWeight";
            return "the event's units weigh " + std::to_string(ev.WeightSum()) + " but its weight limit is " +
                   std::to_string(ev.MostWeight(*this)) + ": it would never run";
        }
    }
    return {};
}
