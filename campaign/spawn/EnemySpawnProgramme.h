#pragma once
// EnemySpawnProgramme — an authored list of timed spawn events with the
// limits that apply to them, on a scene object. A spawner runs it; the
// events run in array order. Authored values are checked at load: counts,
// weights, limits and times may not be negative, and an event may not ask
// for more heads or weight than its own limit allows (it would wait for
// ever).

#include <cstdint>
#include <string>
#include <vector>

#include "campaign/battle/ChestInfo.h"
#include "campaign/spawn/EnemySpawnEvent.h"
#include "engine/core/object/Component.h"
#include "engine/core/object/IContentChecked.h"
#include "engine/core/reflect/Reflection.h"
#include "profile/defs/NPCInfo.h"

class EnemySpawnProgramme : public engine::Component, public engine::IContentChecked {
    BD_REFLECT_OBJECT(EnemySpawnProgramme)
public:
    // A primary target: the object `objectName` inside the map feature `mapFeatureName`.
    struct SceneObjectName {
        BD_REFLECT_RECORD(SceneObjectName)
        std::string mapFeatureName;  // name of a map feature object
        std::string objectName;      // name of the target object inside it
    };

    static constexpr int32_t NPCTABLE_TARGET_LENGTH = 1;

    int32_t initMostHeadCount = 16;     // default most living head count
    int32_t initMostEnemyWeight = 160;  // default most living enemy weight
    bool looping = false;               // restart from the first event after the last
    bool reportUnitToParentSpawner = false;  // a child's units also count as living in its parent
    std::vector<std::string> initActiveMapFeatureNames;    // map features shown at start-up
    std::vector<std::string> initInactiveMapFeatureNames;  // map features hidden at start-up
    std::vector<SceneObjectName> primaryTargetNames;       // primary targets to watch
    std::vector<EnemySpawnEvent> spawnEvents;              // the events, in running order
    // Authoring data nothing reads at run time.
    int32_t mostChestCount = 8;
    std::vector<NPCInfoPair> translateNPCInfoTable;
    engine::Ref<ChestInfo> defaultSpawnChestInfo;

    // IContentChecked: the negative values and the events over their own limits.
    std::string CheckContent(std::string& where) const override;
};
