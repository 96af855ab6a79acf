#pragma once
// EnemySpawnerExtra — the child spawner an event's extra programme runs on.
// It counts the units that own it; it stops spawning when its owners are
// gone or its programme has ended, and removes its object once, in
// addition, nothing it spawned is alive.

#include <cstdint>

#include "campaign/spawn/EnemySpawner.h"

class EnemySpawnerExtra : public EnemySpawner {
    BD_REFLECT_OBJECT(EnemySpawnerExtra)
public:
    int32_t ownerUnitCount = 0;        // living owner units
    bool destroyWhenOwnerZero = false;  // set by the first owner

    void onUnitDie(UnitSpawned* unit, bool subtractLiving) override;
    void onChestDie(ChestSpawned* chest, bool subtractLiving) override;
    void onProgrammeEnd() override;

    void addOwnerUnit(UnitSpawned* unit);
    void onOwnerUnitDie(UnitSpawned* unit);
    // Disables this spawner when its owners are gone or its programme has
    // ended; destroys its object when nothing of it lives either. True when
    // it destroyed itself.
    virtual bool checkDestruct();
    // Called when the root's spawn-point group changes; nothing to do.
    void SpawnPointChanged() {}
};
