// Control switching and the handlers of the events the driver hears from
// the spawner, the units and the input hub.
#include <string>

#include "campaign/battle/BattleCameraController.h"
#include "campaign/driver/BattleLogicController.h"
#include "combat/controller/UnitControllerBase.h"
#include "combat/data/AttackHitInfo.h"
#include "combat/data/IAttackedStatic.h"
#include "combat/data/SkillInfo.h"
#include "combat/stats/UnitAttribCPN.h"
#include "combat/unit/Unit.h"
#include "engine/content/Instantiate.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/object/Transform.h"
#include "profile/Inventory.h"
#include "profile/defs/CharInfo.h"
#include "profile/defs/StageInfo.h"

namespace {
// Moves player control between the fighters of m_PlayerTeam and turns reports from the spawner and
// the units into flags, counters and further events. The switching methods here all end in the
// two-argument SwitchControlPlayer, which may refuse. A player fighter's death leads there through
// the delayed ForceSwitchPlayer, or to StartLosing when nobody is left alive. Handlers that start
// a win or a loss do so only while m_GameState is RUNNING; mission results reported in another
// state are kept as flags, which ResAllUnit acts on after a revive.
bool IsDead(Unit* u) { return !u || !u->stats() || u->stats()->IsDead(); }

// The skill's level entry at `level` (counted from 1) costs MP.
bool LevelCostsMp(const SkillInfo* skill, int level) {
    // With three entries, level 3 reads index 2, while levels 0 and 4 count as costing nothing
    // instead of reading outside the array.
    if (!skill || level < 1 || level > static_cast<int>(skill->levelInfoArray.size())) return false;
    return skill->levelInfoArray[static_cast<size_t>(level - 1)].mpCost > 0;
}
}  // namespace

bool BattleLogicController::SwitchControlPlayer(int index) { return SwitchControlPlayer(index, false); }

// Returns true only when control really moved. Each refusal comes before the first change, so
// false leaves both fighters as they were. ForceSwitchPlayer passes true for ignoreDyinyFinish to
// replace a dead fighter before isDyingFinish() holds.
bool BattleLogicController::SwitchControlPlayer(int index, bool ignoreDyinyFinish) {
    if (index < 0 || index >= static_cast<int>(m_PlayerTeam.Count())) return false;
    Unit* old = m_ControlUnit.Get();
    if (old) {
        // Control leaves a fighter only while it idles, walks or has died; any other action
        // refuses the switch rather than being cut short.
        const ActionEnum act = old->LatestActionEnum();
        const bool free = act == ActionEnum::IDLE || act == ActionEnum::WALK ||
                          (act == ActionEnum::DIE && (ignoreDyinyFinish || old->isDyingFinish()));
        if (!free) return false;
        // A lock that outlives its unit (a death inside a prison keeps it)
        // must not keep the forced switch from a dead unit out, or the
        // battle would never move on.
        if (old->ControlDisabled() && !(ignoreDyinyFinish && IsDead(old))) return false;
    }
    Unit* target = m_PlayerTeam.units[static_cast<size_t>(index)];
    if (!target || target == old || IsDead(target)) return false;

    target->gameObject()->SetActive(true);
    if (old) {
        // In a defense challenge the fighters keep their own places, so the old one is only
        // reported as lost. Elsewhere the target takes over its position, rotation and dash points
        // and is reported as its replacement.
        if (CurStageType() == StageType::DefenseChallenge) {
            IAttackedStatic::notifyTargetLost(old);
        } else {
            target->transform()->SetPosition(old->transform()->position());
            target->transform()->SetRotation(old->transform()->rotation());
            if (target->stats() && old->stats()) target->stats()->SetCurDashPt(old->stats()->CurDashPt());
            IAttackedStatic::notifyReplaceTarget(old, target);
        }
    }
    // The target may still hold an action or a speed from when it was last active; it has to start
    // from a standing idle.
    target->clearBufferedAction();
    target->setPendingAction(ActionEnum::IDLE);
    target->setMoveVelocity(engine::Vector3());
    m_ControlUnit = target;
    if (old) AttachSwitchEffect(target);
    // The old fighter is only deactivated and stays in m_PlayerTeam, so a later switch can bring
    // it back.
    if (old) old->gameObject()->SetActive(false);
    for (const engine::Ref<Unit>& g : m_GuestUnits)
        if (Unit* guest = g.Get())
            if (UnitControllerBase* c = guest->unitControllerComponent.Get()) c->setFollowUnit(target);
    // Raised after m_ControlUnit has changed, so handlers already see the new unit there. On the
    // first selection `old` is null.
    controlUnitChangedEvent.Invoke(old, target);
    // Drops a forced switch still waiting from an earlier death, since control has now moved.
    CancelInvoke("ForceSwitchPlayer");
    return true;
}

// The effect is created as a child of the unit, so it moves along with it.
void BattleLogicController::AttachSwitchEffect(Unit* unit) {
    if (!m_SwitchPlayerEffectTemplate || !unit) return;
    engine::Instantiate(m_SwitchPlayerEffectTemplate.Get(), unit->transform()->position(), unit->transform()->rotation(),
                        unit->transform());
}

bool BattleLogicController::SwitchNextControlPlayer(int increment) {
    const int n = static_cast<int>(m_PlayerTeam.Count());
    int i = -1;
    for (int k = 0; k < n; ++k)
        if (m_PlayerTeam.units[static_cast<size_t>(k)] == m_ControlUnit.Get()) i = k;
    // n - 1 tries let a step of 1 or -1 reach each other fighter once without coming back to the
    // current one.
    for (int attempt = 0; attempt < n - 1; ++attempt) {
        // Wraps in both directions: with 3 fighters, index 0 and increment -1, -1 % 3 is -1,
        // adding 3 gives 2, and the last % 3 keeps 2.
        i = ((i + increment) % n + n) % n;
        if (SwitchControlPlayer(i, false)) return true;
    }
    return false;
}

void BattleLogicController::OnSwitchNextControlPlayer(int increment) { SwitchNextControlPlayer(increment); }

// OnPlayerDie schedules this by its name and SwitchControlPlayer cancels it the same way, so a
// rename must change those strings too. It does nothing while the controlled fighter lives.
void BattleLogicController::ForceSwitchPlayer() {
    if (Unit* cur = m_ControlUnit.Get(); cur && !IsDead(cur)) return;
    for (int i = 0; i < static_cast<int>(m_PlayerTeam.Count()); ++i) {
        Unit* u = m_PlayerTeam.units[static_cast<size_t>(i)];
        if (IsDead(u)) continue;
        // The first living fighter in team order that accepts control takes over, and only then
        // gets its protection time.
        if (SwitchControlPlayer(i, true)) {
            u->addProtectFurtherDamage(DIE_TEAMMATE_PROTECT_TIME);
            return;
        }
    }
}

void BattleLogicController::OnPlayerDie(IAttacker* killer) {
    (void)killer;
    if (m_GameState != BattleState::RUNNING) return;
    // One living fighter is enough to go on. If the dead one was not under control, the delayed
    // call finds the current fighter alive and changes nothing.
    for (Unit* u : m_PlayerTeam.units)
        if (!IsDead(u)) {
            Invoke("ForceSwitchPlayer", FORCE_SWITCH_DELAY);
            return;
        }
    StartLosing();
}

void BattleLogicController::OnEnemyDie(UnitSpawned* unitSpawned) {
    enemyDieEvent.Invoke();
    if (m_GameState != BattleState::RUNNING) return;
    Unit* unit = SpawnedUnit(unitSpawned);
    CharInfo* info = unit ? unit->charInfo() : nullptr;
    if (!info || info->charUniqueNameId <= 0) return;
    m_IsBossKilled = true;
    // One unit is watched at a time; another such death before the watched unit's hit report is
    // not hooked.
    if (m_checkingUnitKilled) return;
    m_checkingUnitKilled = unit;
    // The death notice does not name the skill, so the unit's next beingHitEvent supplies it.
    unit->beingHitEvent.Add({this, &BattleLogicController::SetLastBossKilledBySkill});
}

void BattleLogicController::SetLastBossKilledBySkill(IAttacker* attacker, const AttackHitData* hitData,
                                                     SkillInfo* skill, int skillLevel, const SkillEvent* skillEvent) {
    (void)hitData;
    (void)skillEvent;
    m_lastBossKilledBySkill = LevelCostsMp(skill, skillLevel);
    Unit* by = attacker ? dynamic_cast<Unit*>(attacker) : nullptr;
    m_lastBossKilledByGuest = by && !by->isPlayer();
    // The handler unhooks itself after one report. This must come before the reference is cleared,
    // because the unit is reached through it.
    if (Unit* boss = m_checkingUnitKilled.Get())
        boss->beingHitEvent.Remove({this, &BattleLogicController::SetLastBossKilledBySkill});
    m_checkingUnitKilled = nullptr;
}

void BattleLogicController::OnLastEnemyDie(UnitSpawned* unitSpawned, bool lastUnitDieFlag) {
    (void)unitSpawned;
    (void)lastUnitDieFlag;
    // Set before the state check: if the last enemy falls while the battle is being lost,
    // ResAllUnit finds the flag after a revive and starts the win.
    m_StageMissionSuccess = true;
    if (m_GameState == BattleState::RUNNING) StartWinning();
}

void BattleLogicController::OnBossSpawn(UnitSpawned* unitSpawned) {
    bossSpawnEvent.Invoke(unitSpawned);
    if (CurStageType() != StageType::WorldBossChallenge) return;
    Unit* unit = SpawnedUnit(unitSpawned);
    CharInfo* info = unit ? unit->charInfo() : nullptr;
    if (!info || info->charUniqueNameId <= 0) return;
    unit->WorldBossDamageHitEvent.Add({this, &BattleLogicController::SetupWorldBossPoint});
    m_HookedUnits.emplace_back(unit);
}

void BattleLogicController::BossWarningEnd() {
    // Set before the event, so its handlers already read true.
    isBossSpawn = true;
    battleBossWarningEndEvent.Invoke();
}

void BattleLogicController::OnDefenseBaseAllDie() {
    if (!Inventory::mainInstance() || CurStageType() != StageType::DefenseChallenge) return;
    // Kept in any state, like the success flag; ResAllUnit looks at success first when both are
    // set.
    m_StageMissionFailed = true;
    if (m_GameState == BattleState::RUNNING) StartLosing();
}

void BattleLogicController::OnPlayerKill(IAttacked* victim) {
    // PlaceGuest joins guests to this handler too, so their kills count as well. Victims that are
    // not a Unit do not.
    if (victim && dynamic_cast<Unit*>(victim) && m_ControlUnit) ++m_MobKillCount;
}

void BattleLogicController::OnChestDie(ChestSpawned* chestSpawned) {
    (void)chestSpawned;
    ++m_ChestDieCount;
}

void BattleLogicController::OnCrystalDead() { ++m_CrystalKillCount; }

void BattleLogicController::OnPlayerSkillUsed(SkillInfo* skill, float coolDown) {
    (void)coolDown;
    // The notice carries no skill level, so the entry of level 1 decides.
    if (LevelCostsMp(skill, 1)) m_PlayerSkillUsed = true;
}

void BattleLogicController::OnPlayerMakeDamage(int damage) {
    (void)damage;
    if (BattleCameraController* cam = m_CameraControl.Get()) cam->CameraShake();
    playerMakeDamageEvent.Invoke();
}

void BattleLogicController::OnPlayerBeingHit(IAttacker* attacker, const AttackHitData* hitData, SkillInfo* skill,
                                             int skillLevel, const SkillEvent* skillEvent) {
    (void)attacker;
    (void)skillLevel;
    (void)skillEvent;
    if (hitData && hitData->playHitGroundEffect)
        if (BattleCameraController* cam = m_CameraControl.Get()) cam->CameraVibrate();
    if (skill) {
        // A trap is recognised by the object name of its skill, so renaming that object would stop
        // its flag from being set.
        const std::string& name = skill->gameObject()->GetName();
        if (name == StageStarInfo::TRAP_CANNON_SKILL_NAME) m_playerHittedByCannon = true;
        if (name == StageStarInfo::TRAP_BOMBER_SKILL_NAME) m_playerHittedByBomber = true;
    }
    playerBeingHitEvent.Invoke();
}
