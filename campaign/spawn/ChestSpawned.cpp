/*
 * Links a chest to the spawner that counts it: init raises the count, and the first death message
 * or the object's destruction lowers it again through report.
 */
#include "campaign/spawn/ChestSpawned.h"

#include "campaign/spawn/EnemySpawner.h"
#include "engine/core/object/GameObject.h"

BD_REGISTER_TYPE(ChestSpawned)

void ChestSpawned::Reflect(engine::TypeBuilder<ChestSpawned>& type) {
    type.Base<engine::Component>()
        .Field("bornSpawner", &ChestSpawned::bornSpawner)
        .Method("onDie", static_cast<void (ChestSpawned::*)()>(&ChestSpawned::onDie))
        .Method("onDie", &ChestSpawned::onDieMessage);
}

void ChestSpawned::init(EnemySpawner* spawner) {
    bornSpawner = spawner;
    if (spawner) spawner->addChestBorn(this, true);
}

bool ChestSpawned::report() {
    EnemySpawner* spawner = bornSpawner.Get();
    if (!spawner) return false;
    // Cleared before the call, so a repeated death message or the later OnDestroyed finds no
    // spawner and cannot lower the count twice.
    bornSpawner = nullptr;
    spawner->onChestDie(this, true);
    return true;
}

void ChestSpawned::onDie() {
    if (report()) engine::Object::Destroy(gameObject(), DESTROY_DELAY);
}

void ChestSpawned::onDieMessage(engine::Component* killer) {
    (void)killer;
    onDie();
}

void ChestSpawned::OnDestroyed() { report(); }
