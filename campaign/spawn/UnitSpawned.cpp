#include "campaign/spawn/UnitSpawned.h"

#include "campaign/spawn/EnemySpawnerExtra.h"
#include "engine/core/object/GameObject.h"

BD_REGISTER_TYPE(UnitSpawned)

void UnitSpawned::Reflect(engine::TypeBuilder<UnitSpawned>& type) {
    type.Base<engine::Component>()
        .Field("bornSpawner", &UnitSpawned::bornSpawner)
        .Field("assignEnemyWeight", &UnitSpawned::assignEnemyWeight)
        .Field("npcDieEventEnum", &UnitSpawned::npcDieEventEnum)
        .Field("extraSpawner", &UnitSpawned::extraSpawner)
        .Method("onDie", static_cast<void (UnitSpawned::*)()>(&UnitSpawned::onDie))
        .Method("onDie", &UnitSpawned::onDieMessage);
}

void UnitSpawned::init(EnemySpawner* spawner, int32_t enemyWeight, EnemyDieEventEnum dieEvent) {
    bornSpawner = spawner;
    assignEnemyWeight = enemyWeight;
    npcDieEventEnum = dieEvent;
    if (spawner) spawner->addUnitBorn(this, true);
}

void UnitSpawned::setExtraSpawner(EnemySpawnerExtra* spawner) {
    extraSpawner = spawner;
    if (spawner) spawner->addOwnerUnit(this);
}

void UnitSpawned::onDie() {
    // Each reference is cleared before its report, so a report whose
    // handlers make the unit die again cannot count it twice.
    if (EnemySpawner* spawner = bornSpawner.Get()) {
        bornSpawner = nullptr;
        spawner->onUnitDie(this, true);
        engine::Object::Destroy(gameObject(), DESTROY_DELAY);
    }
    if (EnemySpawnerExtra* extra = extraSpawner.Get()) {
        extraSpawner = nullptr;
        extra->onOwnerUnitDie(this);
    }
}

void UnitSpawned::onDieMessage(engine::Component* killer) {
    (void)killer;
    onDie();
}

void UnitSpawned::OnDestroyed() {
    // Removed without dying: nothing is reported, so the birth stays counted.
    bornSpawner = nullptr;
    extraSpawner = nullptr;
}
