/*
 * Prints a stage's battle to stdout as it happens. OnStarted reads the profile's progress and
 * hooks the battle driver and the root spawner; their events then lead to the start, wave and
 * outcome lines, and OnDestroyed takes the same handlers off again. The start event has to come
 * first, as it opens the wave filter and sets the time an outcome is measured from. Quitting adds
 * one hash line.
 */
#include "BattleReport.h"

#include <cinttypes>
#include <cstdio>
#include <string>

#include "campaign/driver/BattleLogicController.h"
#include "campaign/spawn/EnemySpawner.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/time/Time.h"
#include "engine/physics/Physics.h"
#include "profile/Inventory.h"
#include "profile/defs/StageInfo.h"
#include "profile/records/StageProgress.h"

BD_REGISTER_TYPE(BattleReport)

engine::Static<bool> BattleReport::quiet;

void BattleReport::Reflect(engine::TypeBuilder<BattleReport>& type) { type.Base<engine::Component>(); }

namespace {

void Line(const std::string& text) {
    if (*BattleReport::quiet) return;
    std::printf("battle: %s\n", text.c_str());
    // Flushed line by line, so a reader on a pipe sees each report at once instead of when the
    // buffer fills.
    std::fflush(stdout);
}

const StageInfo* BattleStage() {
    const Inventory* inv = Inventory::mainInstance();
    return inv ? inv->battleStageInfo.Get() : nullptr;
}

}  // namespace

uint64_t BattleReport::StateHash(const BattleLogicController* driver) {
    uint64_t h = engine::Physics::StateHash();
    if (!driver) return h;
    // FNV-1a over the values, on top of the physics hash.
    const auto mix = [&h](int64_t v) {
        // The eight bytes go in from the lowest up by shifting, so the result does not depend on
        // the machine's byte order. Values are widened to 64 bits first, so -1 feeds in eight 0xff
        // bytes.
        for (int i = 0; i < 8; ++i) {
            h ^= static_cast<uint64_t>(v >> (8 * i)) & 0xffu;
            h *= 1099511628211ull;
        }
    };
    // The order of these calls is part of the hash: swapping two or adding one can change the
    // value for an identical battle.
    mix(static_cast<int64_t>(driver->m_GameState));
    mix(driver->m_MobKillCount);
    mix(driver->m_CrystalKillCount);
    mix(driver->m_ChestDieCount);
    mix(driver->m_ExpGain);
    mix(driver->m_CashGain);
    mix(driver->m_ReviveCount);
    mix(driver->m_BossMaxChainDamage);
    mix(driver->m_IsBossKilled ? 1 : 0);
    mix(static_cast<int64_t>(driver->m_PlayerTeam.Count()));
    mix(static_cast<int64_t>(driver->m_GuestUnits.size()));
    return h;
}

void BattleReport::OnStarted() {
    const StageInfo* stage = BattleStage();
    m_StageId = stage ? stage->stageId : 0;
    const Inventory* inv = Inventory::mainInstance();
    const auto p = inv && stage ? inv->getStageProcess(stage->stageId) : nullptr;
    const auto q = [](bool b) { return b ? " 1" : " 0"; };
    Line("stage " + std::to_string(m_StageId) + " progress before: winCount " + std::to_string(p ? p->winCount : 0) +
         " quests" + q(p && p->stageQuest1) + q(p && p->stageQuest2) + q(p && p->stageQuest3));

    BattleLogicController* driver = BattleLogicController::findInstance();
    m_Driver = driver;
    if (driver) {
        driver->battleStartEvent.Add({this, &BattleReport::OnBattleStart});
        driver->battleWinEvent.Add({this, &BattleReport::OnBattleWin});
        driver->battleLoseEvent.Add({this, &BattleReport::OnBattleLose});
    }
    engine::GameObject* root = engine::GameObject::Find("EnemySpawnRoot");
    EnemySpawner* spawner = root ? root->GetComponent<EnemySpawner>() : nullptr;
    m_Spawner = spawner;
    if (spawner) spawner->waveNumberChanged.Add({this, &BattleReport::OnWave});
}

void BattleReport::OnDestroyed() {
    if (BattleLogicController* driver = m_Driver.Get()) {
        // Each pair has to match the one given to Add in OnStarted, so that no event still calls
        // into this object once it is gone.
        driver->battleStartEvent.Remove({this, &BattleReport::OnBattleStart});
        driver->battleWinEvent.Remove({this, &BattleReport::OnBattleWin});
        driver->battleLoseEvent.Remove({this, &BattleReport::OnBattleLose});
    }
    if (EnemySpawner* spawner = m_Spawner.Get()) spawner->waveNumberChanged.Remove({this, &BattleReport::OnWave});
}

void BattleReport::OnBattleStart() {
    m_Running = true;
    m_StartTime = engine::Time::time();
    // Used unchecked, here and in Outcome, because these handlers are hooked only to a driver that
    // OnStarted found.
    const BattleLogicController* driver = m_Driver.Get();
    Line("stage " + std::to_string(m_StageId) + " running, team " + std::to_string(driver->PlayerTeamList().Count()) +
         ", guests " + std::to_string(driver->GuestTeamList().size()));
}

void BattleReport::OnWave(int current, int total) {
    // The root spawner shows the first wave at its start-up, while the team
    // is still being built, and again with the event that opens it.
    if (!m_Running || current == m_LastWave) return;
    m_LastWave = current;
    Line("wave " + std::to_string(current) + "/" + std::to_string(total));
}

void BattleReport::Outcome(bool won) {
    BattleLogicController* driver = m_Driver.Get();
    const StageInfo* stage = BattleStage();
    std::string flags;
    int stars = 0;
    const size_t count = stage ? stage->stageStarArray.size() : 0;
    // Runs to the longer of the stage's list and three. With two stars listed, the third turn
    // stops at i < count before the array is read and adds a 0, so meeting only the first gives 1
    // star and "1 0 0". On a loss the driver's check is not called at all.
    for (size_t i = 0; i < count || i < 3; ++i) {
        const bool met = won && i < count && driver->CheckStageStarCondition(stage->stageStarArray[i]);
        stars += met ? 1 : 0;
        flags += std::string(i == 0 ? "" : " ") + (met ? "1" : "0");
    }
    char at[32];
    std::snprintf(at, sizeof at, "%.2f", static_cast<double>(engine::Time::time() - m_StartTime));
    Line(std::string(won ? "won" : "lost") + " at " + at + " s, kills " + std::to_string(driver->m_MobKillCount) +
         ", stars " + std::to_string(stars) + " (" + flags + ")");
    if (!won) return;
    const size_t items = driver->m_RewardItemReceived ? driver->m_RewardItemReceived->size() : 0;
    Line("exp +" + std::to_string(driver->m_ExpGain) + ", cash +" + std::to_string(driver->m_CashGain) + ", items " +
         std::to_string(items));
}

void BattleReport::OnAppQuit() { PrintHash(); }

void BattleReport::PrintHash() {
    if (m_HashPrinted) return;
    m_HashPrinted = true;
    // Sixteen hex digits and the closing null; the zero padding keeps the width fixed.
    char hash[17];
    std::snprintf(hash, sizeof hash, "%016" PRIx64, StateHash(m_Driver.Get()));
    Line(std::string("state hash ") + hash);
}
