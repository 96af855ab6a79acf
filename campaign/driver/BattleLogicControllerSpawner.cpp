// The driver's ties to the stage's root spawner and the advert front.
#include "campaign/driver/BattleLogicController.h"

void BattleLogicController::FindSpawnerRoot() {}
void BattleLogicController::HookSpawner() {}
void BattleLogicController::UnhookSpawner() {}
void BattleLogicController::EnableSpawnerAndMusic() {}
void BattleLogicController::SetSpawnersEnabled(bool enabled) { (void)enabled; }
Unit* BattleLogicController::SpawnedUnit(UnitSpawned* unitSpawned) {
    (void)unitSpawned;
    return nullptr;
}
bool BattleLogicController::MapFeatureHoldsTrap() const { return false; }
void BattleLogicController::ShowPauseAdvert() {}
