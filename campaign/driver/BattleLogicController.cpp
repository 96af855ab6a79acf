// The driver's data, set-up, team creation, per-frame and per-step work and
// destruction. Control switching and the event handlers are in
// BattleLogicControllerEvents.cpp, the win sequence in
// BattleLogicControllerWin.cpp, defeat, revive, pause and exits in
// BattleLogicControllerExit.cpp, the guests in BattleLogicControllerGuests.cpp
// and the ties to the root spawner in BattleLogicControllerSpawner.cpp.
#include "campaign/driver/BattleLogicController.h"

#include <algorithm>

#include "campaign/battle/BattleCameraController.h"
#include "campaign/spawn/EnemySpawner.h"
#include "combat/bullets/Bullet.h"
#include "combat/data/BuffInfo.h"
#include "combat/stats/CharAttribCPN.h"
#include "combat/unit/Unit.h"
#include "engine/content/Instantiate.h"
#include "engine/content/Resources.h"
#include "engine/core/app/Log.h"
#include "engine/core/app/StepProfile.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/object/Transform.h"
#include "engine/core/time/Time.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIText.h"
#include "foundation/config/GameConfig.h"
#include "foundation/geometry/Vector3B.h"
#include "foundation/text/TextResLang.h"
#include "fx/battle/BattleAudioController.h"
#include "profile/Inventory.h"
#include "profile/defs/CharInfo.h"
#include "profile/defs/StageInfo.h"
#include "profile/records/CharAttrib.h"
#include "profile/records/PartyGroup.h"
#include "profile/records/RewardItemReceived.h"
#include "profile/records/SupporterAttrib.h"
#include "profile/services/pavik/PluginManager.h"
#include "ui/popups/PopupPanel.h"

BD_REGISTER_TYPE(BattleLogicController)

void Reflect(engine::EnumBuilder<BattleLogicController::BattleState>& e) {
    using S = BattleLogicController::BattleState;
    e.Value("INIT", S::INIT)
        .Value("STARTING", S::STARTING)
        .Value("RUNNING", S::RUNNING)
        .Value("PAUSED", S::PAUSED)
        .Value("PRE_WINNING", S::PRE_WINNING)
        .Value("WINNING", S::WINNING)
        .Value("PRE_LOSING", S::PRE_LOSING)
        .Value("LOSING", S::LOSING)
        .Value("ENDED", S::ENDED);
}

// Scene buttons, animation events and delayed calls reach these by name.
void BattleLogicController::Reflect(engine::TypeBuilder<BattleLogicController>& type) {
    using C = BattleLogicController;
    type.Base<BattleLogicControllerBase>()
        .Field("m_PlayerUnitTemplate", &C::m_PlayerUnitTemplate)
        .Field("m_GuestUnitTemplate", &C::m_GuestUnitTemplate)
        .Field("m_SwitchPlayerEffectTemplate", &C::m_SwitchPlayerEffectTemplate)
        .Field("m_textRes", &C::m_textRes)
        .Field("m_BattleStartSound", &C::m_BattleStartSound)
        .Field("m_WinningAudioClip", &C::m_WinningAudioClip)
        .Field("m_LosingAudioClip", &C::m_LosingAudioClip)
        .Field("m_ClickSound", &C::m_ClickSound)
        .Field("m_CancelSound", &C::m_CancelSound)
        .Field("m_ResBuffInfo", &C::m_ResBuffInfo)
        .Field("m_EnemySpawnerRoot", &C::m_EnemySpawnerRoot)
        .Field("m_UnitRadarRoot", &C::m_UnitRadarRoot)
        .Field("m_WorldBossPointText", &C::m_WorldBossPointText)
        .Field("m_BestUnitBuffInfo", &C::m_BestUnitBuffInfo)
        .Field("m_SecUnitBuffInfo", &C::m_SecUnitBuffInfo)
        .Method("SetupWorldBossPoint", &C::SetupWorldBossPoint)
        .Method("UpdateBossChainDamage", &C::UpdateBossChainDamage)
        .Method("OnZoomButtonPressed", &C::OnZoomButtonPressed)
        .Method("PlayButtonPositiveSound", &C::PlayButtonPositiveSound)
        .Method("PlayButtonNegativeSound", &C::PlayButtonNegativeSound)
        .Method("SwitchGuestUnit", &C::SwitchGuestUnit)
        .Method("OnSwitchNextControlPlayer", &C::OnSwitchNextControlPlayer)
        .Method("ForceSwitchPlayer", &C::ForceSwitchPlayer)
        .Method("BossWarningEnd", &C::BossWarningEnd)
        .Method("OnCrystalDead", &C::OnCrystalDead)
        .Method("PayCrystalToRes", &C::PayCrystalToRes)
        .Method("TarvoVideoToRes", &C::TarvoVideoToRes)
        .Method("PauseGame", &C::PauseGame)
        .Method("JustGoWin", &C::JustGoWin)
        .Method("ReplayGame", &C::ReplayGame)
        .Method("PlayNextStageGame", &C::PlayNextStageGame)
        .Method("ExitGame", &C::ExitGame)
        .Method("ExitToShopPage", &C::ExitToShopPage)
        .Method("ExitToSummonPage", &C::ExitToSummonPage)
        .Method("ExitToFriendChallengePage", &C::ExitToFriendChallengePage)
        .Method("ExitToWorldBossChallengePage", &C::ExitToWorldBossChallengePage)
        .Method("CleanUpExitGame", &C::CleanUpExitGame);
}

BattleLogicController* BattleLogicController::findInstance() {
    // The driver is found by this object path, so renaming its object breaks the lookup; the
    // result is null when the object or its component is missing.
    engine::GameObject* go = engine::GameObject::Find("/BattleLogicController");
    return go ? go->GetComponent<BattleLogicController>() : nullptr;
}

StageInfo* BattleLogicController::Stage() {
    // Null without an inventory or a chosen stage, so callers have to test it.
    Inventory* inv = Inventory::mainInstance();
    return inv ? inv->battleStageInfo.Get() : nullptr;
}

StageType BattleLogicController::CurStageType() {
    Inventory* inv = Inventory::mainInstance();
    // Without an inventory the battle counts as a Normal stage, which has no time limit.
    return inv ? inv->battleStageType() : StageType::Normal;
}

// --- creation and start ----------------------------------------------------------

void BattleLogicController::OnCreated() {
    // OnDestroyed reads INIT as the sign that the bullet cache was not enabled, so the state must
    // not leave INIT before OnStarted.
    m_GameState = BattleState::INIT;
    m_PlayerTeam = UnitTeam();
    m_GuestUnits.clear();
    m_CharAttribToFree.clear();
    if (UISceneBattle* hub = m_PlayerInputInterface.Get()) {
        // The cast picks the one-argument form that returns a bool, since the name alone does not
        // say which SwitchControlPlayer is meant.
        hub->controlMemberChangedEvent.Add(
            {this, static_cast<bool (BattleLogicController::*)(int)>(&BattleLogicController::SwitchControlPlayer)});
        hub->exitGamePressedEvent.Add({this, &BattleLogicController::ExitGame});
        // Remembers the hub that was really hooked, so OnDestroyed unhooks that one even if
        // m_PlayerInputInterface has changed since.
        m_HookedInput = hub;
    }
    TextResLang::findTextResInstance(m_textRes.Get());
    FindSpawnerRoot();
}

void BattleLogicController::OnStarted() {
    // A ladder fight does not use this driver. The return is needed because Destroy does not leave
    // this method, and the spawner hooks and the bullet cache must not be set up.
    if (CurStageType() == StageType::LadderFight) {
        engine::Object::Destroy(gameObject());
        return;
    }
    if (engine::UIText* text = m_WorldBossPointText.Get())
        text->gameObject()->SetActive(CurStageType() == StageType::WorldBossChallenge);
    // Adding 0 leaves the score as it is and writes the label's first text.
    SetupWorldBossPoint(0);
    HookSpawner();
    // Looked up before the team routine is made, because StartPoint may take its position from
    // this camera's pivot.
    m_CameraControl = BattleCameraController::findInstance();
    m_AudioControl = BattleAudioController::findInstance();
    // Leaving INIT goes together with CacheEnable on the next line: from here on OnDestroyed calls
    // CacheDisable.
    m_GameState = BattleState::STARTING;
    Bullet::CacheEnable();
    // OnFrame drives this routine one step at a time through RunTeamCreationStep, and the battle
    // starts only when it has ended.
    m_PlayerTeamCreationEnumerator = CreateTeamMembers();
    PluginManager* plugins = PluginManager::Instance();
    if (plugins && plugins->GetPavikRealnameStatus() != PavikRealNameStatus::None)
        if (PopupPanel* popups = PopupPanel::Instance())
            popups->PopupRealNameNevigate(plugins->GetPavikRealnameStatus(), plugins->GetPavikLimitStatus());
}

void BattleLogicController::StartPoint(engine::Transform*& position, engine::Transform*& facing) const {
    // Place and facing are chosen separately. Both begin as the driver's own transform; a stage
    // replaces only the position, so the team still takes its heading from the driver. Without a
    // stage the camera pivot, if there is one, gives both.
    position = transform();
    facing = transform();
    if (StageInfo* stage = Stage()) {
        position = stage->transform();
        return;
    }
    BattleCameraController* cam = m_CameraControl.Get();
    if (engine::Transform* pivot = cam ? cam->m_CameraPivot.Get() : nullptr) {
        position = pivot;
        facing = pivot;
    }
}

// Loads one record's resources over several frames and sets *loaded only on success. The record is
// taken by value so that the coroutine keeps it alive across its yields; loaded must point to a
// variable that outlives the routine, as the caller's local does.
engine::Routine BattleLogicController::LoadCharRes(std::shared_ptr<CharAttrib> record, bool* loaded) {
    *loaded = false;
    const std::string what = record->charInfo ? record->charInfo->gameObject()->GetName() : std::string("(none)");
    // A load already under way is not waited for: *loaded stays false and the caller leaves the
    // record out of the team.
    if (record->isLoadResInProgress()) {
        engine::Log::Error("dynload charAttrib of charInfo " + what + " but in progress");
        co_return;
    }
    if (record->isLoadResFinish()) {
        // A finished load is not repeated; a successful one is counted once more, to pair with the
        // freeRes in DestroyTeamMember. A failed one is not counted and ends in the error below.
        if (record->isLoadResSuccess()) record->addLoadResRefCount();
    } else {
        engine::Routine load = record->loadRes();
        while (load.MoveNext()) co_yield nullptr;
    }
    if (!record->isLoadResSuccess()) {
        engine::Log::Error("dynload charAttrib of charInfo " + what + " but failed");
        co_return;
    }
    *loaded = true;
}

namespace {
bool InList(const std::vector<int32_t>& list, int32_t id) { return std::find(list.begin(), list.end(), id) != list.end(); }
}  // namespace

// Builds the battle's units over several frames: first the supporter and rank modifiers, then the
// records the stage type calls for, one unit for each record that loads, the guests, and last a
// wait until the team has started. The raw position and facing pointers live across the yields, so
// the transforms behind them must stay alive until the last member is placed.
engine::Routine BattleLogicController::CreateTeamMembers() {
    engine::Transform* position = nullptr;
    engine::Transform* facing = nullptr;
    StartPoint(position, facing);
    Inventory* inv = Inventory::mainInstance();

    m_TeamSupporter.reset();
    // An unset and an empty id both mean no supporter. The first record with that id and a
    // supporterInfo is taken; if none fits, m_TeamSupporter stays null.
    if (inv && inv->battleSupporterUniqueId && !inv->battleSupporterUniqueId->empty()) {
        for (const std::shared_ptr<SupporterAttrib>& s : inv->supporterAttribArray) {
            if (s && s->charUniqueId == inv->battleSupporterUniqueId && s->supporterInfo) {
                m_TeamSupporter = s;
                break;
            }
        }
    }
    // Stays empty without an inventory or when the rank has no modifiers, and is handed to the
    // units' stats in that form too.
    std::optional<std::vector<UnitAttribModifierInfo>> king;
    if (inv)
        if (auto mods = Inventory::kingAttribModifierAtRank(inv->rank)) king = *mods;

    std::vector<std::shared_ptr<CharAttrib>> records;
    const StageType type = CurStageType();
    if (inv) {
        std::shared_ptr<PartyGroup> party = inv->getCurrentPartyGroup();
        // A friend challenge fields only the party's leader, a demonstration its own list, and
        // other types the party in its order, with empty slots and unknown ids left out. The
        // leader's record may be null here; the loop below skips it.
        if (type == StageType::FriendChallenge) {
            if (party) records.push_back(inv->getCharAttrib(party->m_LeaderCharUniqueId));
        } else if (type == StageType::CharacterDemonstration) {
            records = inv->battleDemonstrationCharArray;
        } else if (party) {
            for (const engine::Text& id : party->GetEnumerator())
                if (auto rec = id ? inv->getCharAttrib(id) : nullptr) records.push_back(rec);
        }
    }

    m_HaveSuperTransform = false;
    for (const std::shared_ptr<CharAttrib>& record : records) {
        if (!record) continue;
        bool loaded = false;
        co_yield LoadCharRes(record, &loaded);
        if (!loaded) continue;
        // Noted before the unit is made, so the resources are given back even when no unit
        // follows.
        m_CharAttribToFree.push_back(record);
        // Without the template no record can become a unit, so the loop ends instead of loading
        // the rest.
        if (!m_PlayerUnitTemplate) {
            engine::Log::Error(DescribeForLog() + ": no player unit template");
            break;
        }
        // The member faces half a turn away from the facing transform: a yaw of 30 gives 210, and
        // 270 gives 450, the same heading as 90.
        const float heading = facing->eulerAngles().y + 180.0f;
        Unit* unit = engine::Instantiate(m_PlayerUnitTemplate.Get(), position->position(),
                                         Vector3B::EulerYQuaternion(heading));
        auto* stats = unit->gameObject()->GetComponent<CharAttribCPN>();
        // The record, supporter and rank modifiers are set before the buffs are added and before
        // the wait for OnStartDone.
        if (stats) {
            stats->charAttrib = record;
            stats->SetSupporter(m_TeamSupporter);
            stats->SetKingAttribModifiers(king);
        }
        unit->SetTeam(&m_PlayerTeam);
        CharInfo* info = record->charInfo.Get();
        if (info && stats) {
            // The test looks only at the character's id, so one that is in both lists gets both
            // buffs.
            if (InList(GameConfig::WORLD_BOSS_BEST_UNIT_LIST, info->charInfoId) && m_BestUnitBuffInfo)
                stats->addBuff(m_BestUnitBuffInfo.Get(), true);
            if (InList(GameConfig::WORLD_BOSS_SEC_UNIT_LIST, info->charInfoId) && m_SecUnitBuffInfo)
                stats->addBuff(m_SecUnitBuffInfo.Get(), true);
        }
        HookTeamUnit(unit);
        m_PlayerTeam.Add(unit);
        if (info && info->canUnlockEffect && info->effectBasePrefab && inv && inv->isUnlockedEffect(info->charInfoId))
            engine::Instantiate(info->effectBasePrefab.Get(), unit->transform()->position(),
                                unit->transform()->rotation(), unit->transform());
        unit->setInactiveOnStartDone();
        // One member with an alternate skill and a level above 0 is enough; later members do not
        // reset the flag.
        if (info && info->alternateTransformSkill && record->superTransformLevel > 0) m_HaveSuperTransform = true;
        // Counted after a unit was added, so a record that failed to load does not use up a place.
        if (static_cast<int>(m_PlayerTeam.Count()) >= PLAYER_TEAM_MAX_SIZE) break;
    }
    // An empty team is only logged; the routine goes on to the guests.
    if (m_PlayerTeam.Count() == 0) {
        StageInfo* stage = Stage();
        engine::Log::Error(DescribeForLog() + ": no team member could be created for stage " +
                           (stage ? std::to_string(stage->stageId) : std::string("(none)")));
    }

    m_HelperCharUniqueId.clear();
    co_yield CreateGuestUnit();
    co_yield CreateFriendGuestUnit();

    // The copy keeps this loop valid if the team's list changes during a yield.
    const std::vector<Unit*> team = m_PlayerTeam.units;
    for (Unit* u : team) {
        // The Ref turns null when the unit is destroyed, which ends the wait below; waiting on the
        // raw pointer could not notice that.
        engine::Ref<Unit> ref(u);
        if (UnitAttribCPN* s = u->stats()) s->setModifierVectorOutdate();
        while (ref && !ref->OnStartDone()) co_yield nullptr;
    }
    // Comes last, when the new units already hold the assets they use, so only leftovers are
    // dropped. The battle start waits for it, unless no operation is returned.
    std::shared_ptr<engine::EngineOperation> unload = engine::Resources::UnloadUnusedAssets();
    while (unload && !unload->isDone()) co_yield nullptr;
}

// Subscribes the driver to a unit's events and remembers the unit. A handler added here also needs
// its Remove in UnhookUnit. The list holds Refs, so OnDestroyed can skip a unit that is already
// gone.
void BattleLogicController::HookTeamUnit(Unit* unit) {
    unit->killEvent.Add({this, &BattleLogicController::OnPlayerKill});
    unit->damageHitEvent.Add({this, &BattleLogicController::OnPlayerMakeDamage});
    unit->beingHitEvent.Add({this, &BattleLogicController::OnPlayerBeingHit});
    unit->dieEvent.Add({this, &BattleLogicController::OnPlayerDie});
    if (auto* stats = unit->gameObject()->GetComponent<CharAttribCPN>())
        stats->skillUsedEvent.Add({this, &BattleLogicController::OnPlayerSkillUsed});
    m_HookedUnits.emplace_back(unit);
}

// Removes what HookTeamUnit added and also the two boss handlers, so the same call serves members,
// guests and bosses. It may run for a unit that lacks some of these handlers, or twice for one
// unit, so Remove has to accept a handler that is not there.
void BattleLogicController::UnhookUnit(Unit* unit) {
    unit->killEvent.Remove({this, &BattleLogicController::OnPlayerKill});
    unit->damageHitEvent.Remove({this, &BattleLogicController::OnPlayerMakeDamage});
    unit->beingHitEvent.Remove({this, &BattleLogicController::OnPlayerBeingHit});
    unit->dieEvent.Remove({this, &BattleLogicController::OnPlayerDie});
    if (auto* stats = unit->gameObject()->GetComponent<CharAttribCPN>())
        stats->skillUsedEvent.Remove({this, &BattleLogicController::OnPlayerSkillUsed});
    unit->beingHitEvent.Remove({this, &BattleLogicController::SetLastBossKilledBySkill});
    unit->WorldBossDamageHitEvent.Remove({this, &BattleLogicController::SetupWorldBossPoint});
}

// --- frame and step ----------------------------------------------------------------

void BattleLogicController::OnFrame() {
    engine::StepProfile::Scope profile(engine::StepProfile::Campaign);
    // Creation goes before the clock, so the clock can already take its first step in the frame in
    // which the battle starts.
    RunTeamCreationStep();
    RunClock();
}

void BattleLogicController::RunTeamCreationStep() {
    // The routine is empty before OnStarted makes it and again once creation is over; both cases
    // end here.
    if (!m_PlayerTeamCreationEnumerator) return;
    if (m_PlayerTeamCreationEnumerator.MoveNext()) return;
    // Emptied before the start work below, so that work runs once and not on each later frame.
    m_PlayerTeamCreationEnumerator = engine::Routine();
    EnableSpawnerAndMusic();
    const StageType type = CurStageType();
    // The first two types get a limit to count down from; the 0 given to the rest is also where a
    // defence challenge begins counting up.
    if (type == StageType::FriendChallenge) {
        m_TimeLimitSecond = FRIEND_CHALLENGE_TIME;
    } else if (type == StageType::WorldBossChallenge) {
        StageInfo* stage = Stage();
        m_TimeLimitSecond = stage ? static_cast<float>(stage->timeLimit) : 0;
    } else {
        m_TimeLimitSecond = 0;
    }
    // The state is RUNNING and member 0 has been asked for before battleStartEvent goes out, so
    // its listeners find the battle under way.
    m_GameState = BattleState::RUNNING;
    SwitchControlPlayer(0, false);
    PlaySfx(m_BattleStartSound.Get());
    battleStartEvent.Invoke();
}

void BattleLogicController::RunClock() {
    // Time stands still in the other states, so a pause or the win sequence uses none of the
    // limit.
    if (m_GameState != BattleState::RUNNING || !Inventory::mainInstance()) return;
    const StageType type = CurStageType();
    // A world boss challenge spends no time until isBossSpawn is set.
    if (type == StageType::WorldBossChallenge && !isBossSpawn) return;
    const float dt = engine::Time::deltaTime();
    if (type == StageType::FriendChallenge || type == StageType::WorldBossChallenge) {
        const float before = m_TimeLimitSecond;
        m_TimeLimitSecond -= dt;
        // True only in the step that crosses zero. With 0.01 s left and a step of 0.02 the time
        // goes to -0.01, is set to 0 and the win sequence starts; later steps begin at 0 or below
        // and fail the first test. For the same reason a limit that began at 0 does not end the
        // battle here.
        if (before > 0 && m_TimeLimitSecond <= 0) {
            m_TimeLimitSecond = 0;
            StartWinning();
        }
    } else if (type == StageType::DefenseChallenge) {
        // Here the same field counts up and holds the time played, with no end set by the clock.
        m_TimeLimitSecond += dt;
    }
}

void BattleLogicController::OnPhysicsStep() {
    engine::StepProfile::Scope profile(engine::StepProfile::Campaign);
    // Only members whose object is switched off have their stats advanced here; active ones are
    // passed over.
    for (Unit* u : m_PlayerTeam.units)
        if (u && !u->gameObject()->activeSelf())
            if (UnitAttribCPN* s = u->stats()) s->onUpdate();
}

// --- destruction -------------------------------------------------------------------

void BattleLogicController::OnDestroyed() {
    // The boss being watched need not be in m_HookedUnits, so its handler is removed on its own.
    if (Unit* boss = m_checkingUnitKilled.Get())
        boss->beingHitEvent.Remove({this, &BattleLogicController::SetLastBossKilledBySkill});
    m_checkingUnitKilled = nullptr;
    if (UISceneBattle* hub = m_HookedInput.Get()) {
        // The same overload as in OnCreated has to be named, or the delegate would not match the
        // one that was added.
        hub->controlMemberChangedEvent.Remove(
            {this, static_cast<bool (BattleLogicController::*)(int)>(&BattleLogicController::SwitchControlPlayer)});
        hub->exitGamePressedEvent.Remove({this, &BattleLogicController::ExitGame});
    }
    m_HookedInput = nullptr;
    UnhookSpawner();
    DestroyTeamMember();
    // DestroyTeamMember has dealt with the team and the guests; this loop reaches hooked units
    // that are in neither list.
    for (const engine::Ref<Unit>& r : m_HookedUnits)
        if (Unit* u = r.Get()) UnhookUnit(u);
    m_HookedUnits.clear();
    // A ladder fight's driver leaves before it made the bullet pool.
    if (m_GameState != BattleState::INIT) Bullet::CacheDisable();
}

// Takes down the guests and the team, then gives back the character resources. The units go first
// because they were built from those records. Ending with empty lists makes a second call do
// nothing.
void BattleLogicController::DestroyTeamMember() {
    m_TeamSupporter.reset();
    m_ControlUnit = nullptr;
    for (const engine::Ref<Unit>& r : m_GuestUnits)
        if (Unit* u = r.Get()) {
            // Unhooked before Destroy, so the unit's end cannot call back into the driver.
            UnhookUnit(u);
            engine::Object::Destroy(u->gameObject());
        }
    m_GuestUnits.clear();
    // Loops over a copy, so the loop stays valid even if a unit leaves the team's list while it is
    // being destroyed.
    const std::vector<Unit*> team = m_PlayerTeam.units;
    for (Unit* u : team) {
        if (!u) continue;
        UnhookUnit(u);
        engine::Object::Destroy(u->gameObject());
    }
    m_PlayerTeam.units.clear();
    // Each entry stands for one successful load and gets one freeRes; clearing the list afterwards
    // keeps it from being freed again.
    for (const std::shared_ptr<CharAttrib>& rec : m_CharAttribToFree)
        if (rec) rec->freeRes();
    m_CharAttribToFree.clear();
}

// --- small operations ----------------------------------------------------------------

void BattleLogicController::SetupWorldBossPoint(int addPoint) {
    // Takes an increase, not a new total: 120 and then 30 show 150. The score is kept even when
    // there is no label.
    m_WorldBossPoint += addPoint;
    if (engine::UIText* text = m_WorldBossPointText.Get())
        text->SetText(TextResLang::get(TextResGroupEnum::UIText, 178) + " " + std::to_string(m_WorldBossPoint));
}

// Keeps the highest value reported: 300 after 500 leaves 500.
void BattleLogicController::UpdateBossChainDamage(int damage) { m_BossMaxChainDamage = std::max(m_BossMaxChainDamage, damage); }

void BattleLogicController::OnZoomButtonPressed() {
    if (BattleCameraController* cam = m_CameraControl.Get()) cam->ForceZoomCamera();
}

void BattleLogicController::PlaySfx(engine::AudioClip* clip) {
    // The audio controller is looked up in OnStarted; while there is none, the sound is dropped
    // without an error.
    if (BattleAudioController* audio = m_AudioControl.Get()) audio->PlaySFX(clip);
}

void BattleLogicController::PlayButtonPositiveSound() { PlaySfx(m_ClickSound.Get()); }
void BattleLogicController::PlayButtonNegativeSound() { PlaySfx(m_CancelSound.Get()); }
