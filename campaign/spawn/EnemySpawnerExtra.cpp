/*
 * Routes every event that can end a child spawner, a spawned death, an owner's death or the
 * programme's end, into checkDestruct, which first disables it and then destroys its object once
 * its counters are empty.
 */
#include "campaign/spawn/EnemySpawnerExtra.h"

#include "engine/core/object/GameObject.h"

BD_REGISTER_TYPE(EnemySpawnerExtra)

void EnemySpawnerExtra::Reflect(engine::TypeBuilder<EnemySpawnerExtra>& type) {
    type.Base<EnemySpawner>()
        .Field("ownerUnitCount", &EnemySpawnerExtra::ownerUnitCount)
        .Field("destroyWhenOwnerZero", &EnemySpawnerExtra::destroyWhenOwnerZero);
    type.Settle([](EnemySpawnerExtra& s) { CheckUnitTemplate(s); });
}

void EnemySpawnerExtra::onUnitDie(UnitSpawned* unit, bool subtractLiving) {
    // The base call runs first, so checkDestruct reads the counters after this death has been
    // handled.
    EnemySpawner::onUnitDie(unit, subtractLiving);
    checkDestruct();
}

void EnemySpawnerExtra::onChestDie(ChestSpawned* chest, bool subtractLiving) {
    EnemySpawner::onChestDie(chest, subtractLiving);
    checkDestruct();
}

void EnemySpawnerExtra::onProgrammeEnd() {
    EnemySpawner::onProgrammeEnd();
    const EnemySpawnProgramme* prog = spawnProgramme.Get();
    // A looping programme skips the check; a missing one counts as not looping.
    if (!prog || !prog->looping) checkDestruct();
}

void EnemySpawnerExtra::addOwnerUnit(UnitSpawned* unit) {
    (void)unit;
    destroyWhenOwnerZero = true;
    ++ownerUnitCount;
}

void EnemySpawnerExtra::onOwnerUnitDie(UnitSpawned* unit) {
    (void)unit;
    --ownerUnitCount;
    checkDestruct();
}

bool EnemySpawnerExtra::checkDestruct() {
    // Without destroyWhenOwnerZero, a spawner that never had an owner would stop at its initial
    // count of 0.
    if (!((destroyWhenOwnerZero && ownerUnitCount <= 0) || isProgrammeEnd())) return false;
    SetEnabled(false);
    if (ownerUnitCount <= 0 && treeHeadCount <= 0 && treeChestCount <= 0) {
        engine::Object::Destroy(gameObject());
        return true;
    }
    return false;
}
