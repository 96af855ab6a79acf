// The driver's ties to the stage's root spawner: finding it, hearing its
// events, switching every spawner of its tree on and off, and the map
// features the ice-trap star looks at.
#include "campaign/driver/BattleLogicController.h"
#include "campaign/spawn/EnemySpawner.h"
#include "campaign/spawn/UnitSpawned.h"
#include "combat/stage/TrapArea.h"
#include "combat/stage/TrapVictim.h"
#include "combat/unit/Unit.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/object/GameObject.h"
#include "fx/battle/BattleAudioController.h"

// A root already held is kept, so calling this again is cheap. If no object has that name, or the
// object carries no EnemySpawner, the reference stays empty and a later call searches again.
void BattleLogicController::FindSpawnerRoot() {
    if (m_EnemySpawnerRoot) return;
    if (engine::GameObject* go = engine::GameObject::Find("EnemySpawnRoot"))
        m_EnemySpawnerRoot = go->GetComponent<EnemySpawner>();
}

// Needs FindSpawnerRoot to have run: without a root nothing is subscribed and m_HookedSpawner
// stays as it was.
void BattleLogicController::HookSpawner() {
    EnemySpawner* root = m_EnemySpawnerRoot.Get();
    if (!root) return;
    root->unitDieEvent.Add({this, &BattleLogicController::OnEnemyDie});
    root->lastUnitDieEvent.Add({this, &BattleLogicController::OnLastEnemyDie});
    root->bossSpawnEvent.Add({this, &BattleLogicController::OnBossSpawn});
    root->chestDieEvent.Add({this, &BattleLogicController::OnChestDie});
    root->primaryTargetEmptyEvent.Add({this, &BattleLogicController::OnDefenseBaseAllDie});
    // Remembers which spawner was subscribed to, so that UnhookSpawner leaves that same one even
    // if m_EnemySpawnerRoot has changed by then.
    m_HookedSpawner = root;
    // Nothing spawns while the team is built.
    root->SetEnabled(false);
}

// Mirrors HookSpawner pair by pair: an event added there needs its Remove here, with the same
// object and method.
void BattleLogicController::UnhookSpawner() {
    EnemySpawner* root = m_HookedSpawner.Get();
    // Cleared before the null test, so a second call finds nothing and returns.
    m_HookedSpawner = nullptr;
    if (!root) return;
    root->unitDieEvent.Remove({this, &BattleLogicController::OnEnemyDie});
    root->lastUnitDieEvent.Remove({this, &BattleLogicController::OnLastEnemyDie});
    root->bossSpawnEvent.Remove({this, &BattleLogicController::OnBossSpawn});
    root->chestDieEvent.Remove({this, &BattleLogicController::OnChestDie});
    root->primaryTargetEmptyEvent.Remove({this, &BattleLogicController::OnDefenseBaseAllDie});
}

// Switches on the root alone, the one HookSpawner switched off. The stage's music is the clip on
// the root's own AudioSource; without a clip no new music is started.
void BattleLogicController::EnableSpawnerAndMusic() {
    EnemySpawner* root = m_EnemySpawnerRoot.Get();
    if (!root) return;
    root->SetEnabled(true);
    auto* source = root->gameObject()->GetComponent<engine::AudioSource>();
    if (source && source->clip())
        if (BattleAudioController* audio = m_AudioControl.Get()) audio->PlayMusic(source->clip(), true);
}

void BattleLogicController::SetSpawnersEnabled(bool enabled) {
    EnemySpawner* root = m_EnemySpawnerRoot.Get();
    if (!root) return;
    for (EnemySpawner* s : root->gameObject()->GetComponentsInChildren<EnemySpawner>(true)) s->SetEnabled(enabled);
}

Unit* BattleLogicController::SpawnedUnit(UnitSpawned* unitSpawned) {
    return unitSpawned ? unitSpawned->gameObject()->GetComponent<Unit>() : nullptr;
}

// One active feature with a TrapArea is enough for true. Without a root the answer is false, which
// CheckStageStarCondition reads as the ice-trap star being met.
bool BattleLogicController::MapFeatureHoldsTrap() const {
    EnemySpawner* root = m_EnemySpawnerRoot.Get();
    if (!root) return false;
    for (const engine::Ref<engine::GameObject>& feature : root->mapFeatures) {
        engine::GameObject* go = feature.Get();
        if (go && go->activeInHierarchy() && go->GetComponentInChildren<TrapArea>(false)) return true;
    }
    return false;
}

