#pragma once
// UnitSpawned — the record on a spawned enemy that ties it to the spawner
// that counted its birth. Its death is reported back exactly once: the
// spawner reference is cleared on the first report, so a second "onDie" or
// the later destruction changes nothing. A unit destroyed without dying
// reports nothing, so its birth stays counted.

#include <cstdint>

#include "campaign/spawn/EnemyDieEventEnum.h"
#include "engine/core/object/Component.h"
#include "engine/core/object/Ref.h"
#include "engine/core/reflect/Reflection.h"

class EnemySpawner;
class EnemySpawnerExtra;

class UnitSpawned : public engine::Component {
    BD_REFLECT_OBJECT(UnitSpawned)
public:
    static constexpr float DESTROY_DELAY = 1.0f;  // seconds the death animation plays before removal

    engine::Ref<EnemySpawner> bornSpawner;       // spawner that counted the birth; none once reported
    int32_t assignEnemyWeight = 0;               // weight in the spawner's limit
    EnemyDieEventEnum npcDieEventEnum = EnemyDieEventEnum::NONE;  // what the death means
    engine::Ref<EnemySpawnerExtra> extraSpawner;  // child spawner this unit owns; none once reported

    int32_t EnemyWeight() const { return assignEnemyWeight; }
    EnemyDieEventEnum DieEventEnum() const { return npcDieEventEnum; }
    bool isVictoryGroupMember() const { return (DieEventBits(npcDieEventEnum) & 3) != 0; }

    // Stores the values and counts the birth up the spawner tree.
    void init(EnemySpawner* spawner, int32_t enemyWeight, EnemyDieEventEnum dieEvent);
    // Makes this unit one of the child spawner's owners.
    void setExtraSpawner(EnemySpawnerExtra* spawner);
    // The "onDie" message of the unit's stats: reports the death once.
    void onDie();
    void onDieMessage(engine::Component* killer);

    void OnDestroyed() override;
};
