// Defeat, revive, pause and the ways out of the battle scene.
#include <string>

#include "campaign/driver/BattleLogicController.h"
#include "combat/ai/UnitAI.h"
#include "combat/stats/UnitAttribCPN.h"
#include "combat/unit/Unit.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/scene/SceneManager.h"
#include "engine/core/time/Time.h"
#include "foundation/config/GameConfig.h"
#include "profile/Inventory.h"
#include "profile/defs/StageInfo.h"
#include "profile/services/FlurryPluginHelper.h"
#include "profile/services/advert/MobBase.h"
#include "profile/services/advert/MobManager.h"
#include "profile/services/pavik/PavikPlugin.h"
#include "ui/popups/TransitionParam.h"
#include "ui/popups/UITransitionManager.h"

// Carries a lost battle from the defeat routine to a revive, and handles pausing and the ways out
// of the scene. m_GameState decides what is allowed: a revive only in LOSING, which LosingProgress
// reaches after a wait, a pause only from RUNNING, a replay only from WINNING or LOSING. An exit
// to a particular menu screen first stores the panel to open, then clears the battle's choices in
// the Inventory and loads the loading scene.
void BattleLogicController::StartLosing() { StartRoutine(LosingProgress()); }

// Defeat passes false and a revive passes true, so the flag tells the AI whether to look for a new
// target. Units without a UnitAI are skipped.
void BattleLogicController::ClearAiTargets(bool willFindTarget) {
    // A copy: a target change may let a unit leave the list.
    const std::vector<Unit*> living = *Unit::livingUnits;
    for (Unit* u : living)
        if (UnitAI* ai = u ? u->gameObject()->GetComponent<UnitAI>() : nullptr) ai->aiClearTarget(willFindTarget);
}

engine::Routine BattleLogicController::LosingProgress() {
    // Leaving RUNNING before the wait makes OnPlayerDie and PauseGame return early, so neither a
    // second defeat nor a pause can start in between. ResAllUnit refuses too until LOSING is set.
    m_GameState = BattleState::PRE_LOSING;
    SetSpawnersEnabled(false);
    ClearAiTargets(false);
    co_yield engine::WaitForSeconds{LOSE_WAIT_SECONDS};
    m_GameState = BattleState::LOSING;
    PlaySfx(m_LosingAudioClip.Get());
    // Raised after the state change, so a handler can already revive or replay.
    battleLoseEvent.Invoke();
}

namespace {
// Revives with a full heal; HP and MP go to the maximum either way when
// `alwaysFill`, else only after a revive that succeeded.
bool ReviveUnit(Unit* u, bool alwaysFill) {
    UnitAttribCPN* s = u ? u->stats() : nullptr;
    if (!s) return false;
    const bool revived = s->revive(true);
    // With alwaysFill, HP and MP are filled even when revive() reports false, yet the result still
    // says whether it revived, so the caller protects only units that came back.
    if (revived || alwaysFill) s->initializeHpMp(s->CurAttrib().hpMax, s->CurAttrib().mpMax);
    return revived;
}
}  // namespace

// Returns false without changing anything outside LOSING; PayCrystalToRes relies on this to charge
// only for a revive that took place.
bool BattleLogicController::ResAllUnit() {
    if (m_GameState != BattleState::LOSING) return false;
    ++m_ReviveCount;
    const bool worldBoss = CurStageType() == StageType::WorldBossChallenge;
    // Walks a copy so that the loop stays valid if reviving changes the team list.
    for (Unit* u : std::vector<Unit*>(m_PlayerTeam.units)) {
        // ReviveUnit has to stand first in the condition: in a world boss challenge the fighters
        // are still revived and only miss the protection and the buff.
        if (!ReviveUnit(u, false) || worldBoss) continue;
        u->addProtectFurtherDamage(REVIVE_PROTECT_TIME);
        if (m_ResBuffInfo) u->stats()->addBuff(m_ResBuffInfo.Get(), true);
    }
    // Guests are filled up even if they were not revived, but get no revive buff.
    for (const engine::Ref<Unit>& g : std::vector<engine::Ref<Unit>>(m_GuestUnits)) {
        Unit* u = g.Get();
        if (ReviveUnit(u, true) && !worldBoss) u->addProtectFurtherDamage(REVIVE_PROTECT_TIME);
    }
    // The controlled fighter gets its own protection time, in a world boss challenge too. With
    // nobody under control, the first living fighter is chosen.
    if (Unit* cur = m_ControlUnit.Get()) {
        cur->addProtectFurtherDamage(REVIVE_CONTROL_PROTECT_TIME);
        AttachSwitchEffect(cur);
    } else {
        ForceSwitchPlayer();
    }
    // Undoes what LosingProgress did: the spawners work again and the AI may look for targets.
    SetSpawnersEnabled(true);
    ClearAiTargets(true);
    m_GameState = BattleState::RUNNING;
    // A result reported while the state was not RUNNING was only recorded, so it is acted on now.
    // With both flags set, the win is taken.
    if (m_StageMissionSuccess) {
        StartWinning();
    } else if (m_StageMissionFailed) {
        StartLosing();
    }
    ++m_WorldBossReviveCount;
    return true;
}

void BattleLogicController::PayCrystalToRes() {
    Inventory* inv = Inventory::mainInstance();
    // The revive is sold at its price or not at all: a caller that did not
    // check the purse gets nothing rather than a cheap revive.
    if (!inv || inv->goldcoin < REVIVE_REQ_GOLDCOIN) return;
    if (!ResAllUnit()) return;
    // The price is taken only after the revive succeeded, so a refused one costs nothing.
    inv->removeQuantityResource(QuantityResourceEnum::GOLDCOIN, REVIVE_REQ_GOLDCOIN, std::string("Revive"));
    if (StageInfo* stage = Stage())
        FlurryPluginHelper::LogEvent(FlurryEventEnum::Revive,
                                     {{FlurryEventParaEnum::StageId, std::to_string(stage->stageId)},
                                      {FlurryEventParaEnum::UseGoldcoin, std::to_string(REVIVE_REQ_GOLDCOIN)},
                                      {FlurryEventParaEnum::StageType, StageTypeName(stage->stageType)}});
}

// Follows PayCrystalToRes but takes no goldcoin; a refused revive logs nothing.
void BattleLogicController::TarvoVideoToRes() {
    if (!ResAllUnit()) return;
    if (StageInfo* stage = Stage())
        FlurryPluginHelper::LogEvent(FlurryEventEnum::Revive,
                                     {{FlurryEventParaEnum::StageId, std::to_string(stage->stageId)},
                                      {FlurryEventParaEnum::TarvoVideoAd, "1"},
                                      {FlurryEventParaEnum::StageType, StageTypeName(stage->stageType)}});
}

void BattleLogicController::PauseGame(bool pause) {
    if (pause) {
        // Only RUNNING can be paused and only PAUSED resumed, so a repeated call or one during the
        // ending leaves the time scale alone.
        if (m_GameState != BattleState::RUNNING) return;
        m_GameState = BattleState::PAUSED;
        engine::Time::SetTimeScale(0);
        if (GameConfig::GameBuildTarget == GameConfig::BuildTarget::PAVIK_CHANNEL_8 && GameConfig::EnablePavik)
            PavikPlugin::onGamePause();
        if (MobManager* adverts = MobManager::Instance()) adverts->Mob()->showFullScreenAd(MobBase::ShowPlace::PauseGame);
        return;
    }
    if (m_GameState != BattleState::PAUSED) return;
    m_GameState = BattleState::RUNNING;
    engine::Time::SetTimeScale(1);
}

void BattleLogicController::JustGoWin() {
    if (GameConfig::GameBuildTarget != GameConfig::BuildTarget::DEBUG) return;
    // A paused battle is resumed first, because the win starts only from RUNNING and game time
    // must move again.
    if (m_GameState == BattleState::PAUSED) PauseGame(false);
    if (m_GameState == BattleState::RUNNING) StartWinning();
}

void BattleLogicController::ReplayGame() {
    if (m_GameState != BattleState::WINNING && m_GameState != BattleState::LOSING) return;
    StageInfo* stage = Stage();
    if (!stage) return;
    FlurryPluginHelper::LogEvent(FlurryEventEnum::StartStage, {{FlurryEventParaEnum::StageId, std::to_string(stage->stageId)}});
    // The level scene is loaded directly, while PlayNextStageGame goes through LOADING_SCENE.
    engine::SceneManager::LoadScene(stage->levelName);
}

void BattleLogicController::PlayNextStageGame() {
    if (m_GameState != BattleState::WINNING) return;
    Inventory* inv = Inventory::mainInstance();
    StageInfo* stage = Stage();
    if (!inv || !stage) return;
    StageInfo* next = inv->getNextStageEnabled(stage);
    // With no further enabled stage, or the same one returned, the player stays on the result
    // screen.
    if (!next || next == stage) return;
    // The choice must be in the Inventory before the scene changes, as the name LOADING_SCENE says
    // nothing about the stage.
    inv->battleStageInfo = next;
    FlurryPluginHelper::LogEvent(FlurryEventEnum::StartStage, {{FlurryEventParaEnum::StageId, std::to_string(next->stageId)},
                                                               {FlurryEventParaEnum::StageType, StageTypeName(next->stageType)}});
    engine::SceneManager::LoadScene(LOADING_SCENE);
}

// The holder is static and so outlasts this scene's objects. A later call replaces the stored
// transition.
void BattleLogicController::StoreTransition(const std::string& panel, const std::string& param) {
    auto t = std::make_shared<TransitionParamString>();
    t->m_FadePanelName = panel;
    t->m_Param = param;
    *UITransitionManager::m_TransitionParam = t;
}

void BattleLogicController::ExitGame() {
    // The stage type is read before CleanUpExitGame clears battleStageInfo. Three stage types
    // share BossChallengePanel and differ only in the parameter.
    switch (CurStageType()) {
        case StageType::Normal: StoreTransition("StagePanel", ""); break;
        case StageType::BossChallenge: StoreTransition("BossChallengePanel", "Normal"); break;
        case StageType::TimedBossChallenge: StoreTransition("BossChallengePanel", "Timed"); break;
        case StageType::CharacterDemonstration: StoreTransition("CharacterUnlockViewPanel", ""); break;
        case StageType::StarChallenge: StoreTransition("BossChallengePanel", "Contellation"); break;
        case StageType::WorldBossChallenge: StoreTransition("WorldBossPanel", ""); break;
        case StageType::FriendChallenge:
        case StageType::LadderFight:
        case StageType::DefenseChallenge: break;  // the menu opens its default screen
    }
    CleanUpExitGame();
}

// This exit and the three after it open a fixed panel whatever the stage type was.
void BattleLogicController::ExitToShopPage() {
    StoreTransition("ShopPanel", "ShopChar");
    CleanUpExitGame();
}
void BattleLogicController::ExitToSummonPage() {
    StoreTransition("DrawEggPanel", "");
    CleanUpExitGame();
}
void BattleLogicController::ExitToFriendChallengePage() {
    StoreTransition("FriendChallengeMainPanel", "");
    CleanUpExitGame();
}
void BattleLogicController::ExitToWorldBossChallengePage() {
    StoreTransition("WorldBossPanel", "");
    CleanUpExitGame();
}

void BattleLogicController::CleanUpExitGame() {
    if (Inventory* inv = Inventory::mainInstance()) {
        // Cleared so that the stage and the characters chosen for this battle do not carry over
        // into the next one. Without an Inventory only the scene is loaded.
        inv->battleStageInfo = nullptr;
        inv->battleDemonstrationCharArray.clear();
        inv->battleFriendChallengeCharArray.clear();
    }
    engine::SceneManager::LoadScene(LOADING_SCENE);
}
