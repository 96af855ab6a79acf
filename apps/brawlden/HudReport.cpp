/*
 * Prints HUD figures to standard output as a stage run goes on. OnStarted finds the driver and the
 * root spawner and joins their events; OnDestroyed leaves them through the same references. OnWave
 * and OnEnd read the state at that moment, and m_LastWave and m_Ended keep repeated events from
 * printing twice.
 */
#include "HudReport.h"

#include <cstdio>
#include <string>

#include "BattleReport.h"
#include "campaign/driver/BattleLogicController.h"
#include "campaign/hud/BattleBaseBillboard.h"
#include "campaign/hud/UIUnitRadarClient.h"
#include "campaign/spawn/EnemySpawner.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/scene/Scene.h"
#include "engine/core/scene/SceneManager.h"

BD_REGISTER_TYPE(HudReport)

void HudReport::Reflect(engine::TypeBuilder<HudReport>& type) { type.Base<engine::Component>(); }

namespace {

void Line(const std::string& text) {
    if (*BattleReport::quiet) return;
    std::printf("hud: %s\n", text.c_str());
    // Flushed at once so the line is out even when standard output is buffered into a pipe or
    // file.
    std::fflush(stdout);
}

// Active base billboards in the loaded scenes.
int BillboardsShown() {
    int shown = 0;
    for (int i = 0; i < engine::SceneManager::sceneCount(); ++i)
        for (engine::GameObject* root : engine::SceneManager::GetSceneAt(i).GetRootGameObjects())
            if (root->activeInHierarchy())
                shown += static_cast<int>(root->GetComponentsInChildren<BattleBaseBillboard>().size());
    return shown;
}

}  // namespace

void HudReport::OnStarted() {
    BattleLogicController* driver = BattleLogicController::findInstance();
    m_Driver = driver;
    if (driver) {
        driver->battleWinEvent.Add({this, &HudReport::OnEnd});
        driver->battleLoseEvent.Add({this, &HudReport::OnEnd});
    }
    // Without this root, or without a spawner on it, no wave lines appear; the result line does
    // not depend on it.
    engine::GameObject* root = engine::GameObject::Find("EnemySpawnRoot");
    EnemySpawner* spawner = root ? root->GetComponent<EnemySpawner>() : nullptr;
    m_Spawner = spawner;
    if (spawner) spawner->waveNumberChanged.Add({this, &HudReport::OnWave});
}

void HudReport::OnDestroyed() {
    if (BattleLogicController* driver = m_Driver.Get()) {
        driver->battleWinEvent.Remove({this, &HudReport::OnEnd});
        driver->battleLoseEvent.Remove({this, &HudReport::OnEnd});
    }
    if (EnemySpawner* spawner = m_Spawner.Get()) spawner->waveNumberChanged.Remove({this, &HudReport::OnWave});
}

void HudReport::OnWave(int current, int) {
    // As the battle report: once per wave, from the running battle on.
    const BattleLogicController* driver = m_Driver.Get();
    // m_LastWave moves on only past this test, so a wave announced before RUNNING is not marked as
    // printed and can still print if raised again.
    if (!driver || driver->m_GameState < BattleLogicController::BattleState::RUNNING || current == m_LastWave) return;
    m_LastWave = current;
    Line("billboards shown " + std::to_string(BillboardsShown()) + ", radar icons " +
         std::to_string(UIUnitRadarClient::ShownIconCount()));
}

void HudReport::OnEnd() {
    const BattleLogicController* driver = m_Driver.Get();
    // Win and loss share this handler, so the first of them prints and later ones are ignored.
    if (m_Ended || !driver) return;
    m_Ended = true;
    Line("boss chain best " + std::to_string(driver->m_BossMaxChainDamage));
}
