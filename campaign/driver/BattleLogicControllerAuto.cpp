/*
 * Stages an automatic ladder fight whose winner is fixed beforehand by the profile's ladder
 * setting. A start-up routine, advanced from the frame callback, loads and places the fighters of
 * both sides, buffs the chosen winners and announces the start. After that, kill notices and a
 * late-frame count of the living decide when the ending sequence runs. The setting steers the
 * fight: falling fighters of the chosen side can be revived, and the end event reports the
 * setting's result, not a count of survivors. Destruction gives back the fighters, resource
 * references, bullet cache and time scale.
 */
#include "campaign/driver/BattleLogicControllerAuto.h"

#include <cstdint>
#include <string>

#include "campaign/battle/BattleCameraController.h"
#include "campaign/spawn/EnemySpawner.h"
#include "combat/bullets/Bullet.h"
#include "combat/data/BuffInfo.h"
#include "combat/stats/CharAttribCPN.h"
#include "combat/unit/Unit.h"
#include "engine/audio/AudioSource.h"
#include "engine/content/Instantiate.h"
#include "engine/core/app/Log.h"
#include "engine/core/app/StepProfile.h"
#include "engine/core/object/Transform.h"
#include "engine/core/random/Random.h"
#include "engine/core/scene/SceneManager.h"
#include "engine/core/time/Time.h"
#include "engine/math/LayerMask.h"
#include "engine/nav/NavMesh.h"
#include "foundation/geometry/Vector3B.h"
#include "foundation/text/TextResLang.h"
#include "fx/battle/BattleAudioController.h"
#include "profile/Inventory.h"
#include "profile/defs/CharInfo.h"
#include "profile/defs/StageInfo.h"
#include "profile/friends/LadderFightSetting.h"
#include "profile/records/CharAttrib.h"
#include "ui/popups/TransitionParam.h"
#include "ui/popups/UITransitionManager.h"

BD_REGISTER_TYPE(BattleLogicControllerAuto)

// Scene buttons reach these by name.
void BattleLogicControllerAuto::Reflect(engine::TypeBuilder<BattleLogicControllerAuto>& type) {
    using C = BattleLogicControllerAuto;
    type.Base<engine::Component>()
        .Field("m_GuestUnitTemplate", &C::m_GuestUnitTemplate)
        .Field("m_textRes", &C::m_textRes)
        .Field("m_BattleStartSound", &C::m_BattleStartSound)
        .Field("m_WinningAudioClip", &C::m_WinningAudioClip)
        .Field("m_LosingAudioClip", &C::m_LosingAudioClip)
        .Field("m_ClickSound", &C::m_ClickSound)
        .Field("m_CancelSound", &C::m_CancelSound)
        .Field("m_WinnerBuffInfo", &C::m_WinnerBuffInfo)
        .Field("m_MustWinBuffInfo", &C::m_MustWinBuffInfo)
        .Field("m_NormalBuffInfo", &C::m_NormalBuffInfo)
        .Field("m_PlayerTeamSpawn", &C::m_PlayerTeamSpawn)
        .Field("m_EnemyTeamSpawn", &C::m_EnemyTeamSpawn)
        .Field("m_UICanvas", &C::m_UICanvas)
        .Field("m_EventSystem", &C::m_EventSystem)
        .Method("SwitchSpeed", &C::SwitchSpeed)
        .Method("ExitGame", &C::ExitGame)
        .Method("PlayButtonPositiveSound", &C::PlayButtonPositiveSound)
        .Method("PlayButtonNegativeSound", &C::PlayButtonNegativeSound);
}

BattleLogicControllerAuto* BattleLogicControllerAuto::findInstance() {
    engine::GameObject* go = engine::GameObject::Find("/BattleLogicControllerAuto");
    return go ? go->GetComponent<BattleLogicControllerAuto>() : nullptr;
}

// --- creation and start ----------------------------------------------------------

void BattleLogicControllerAuto::OnCreated() {
    TextResLang::findTextResInstance(m_textRes.Get());
    m_CharAttribToFree.clear();
    // Both teams are reset before any fighter exists, because fighters later hold pointers to
    // these two members.
    m_PlayerTeam = UnitTeam();
    m_EnemyTeam = UnitTeam();
}

void BattleLogicControllerAuto::OnStarted() {
    Inventory* inv = Inventory::mainInstance();
    // Without a ladder stage and its setting the object switches itself off. m_LadderFightSet then
    // stays empty, which later tells OnDestroyed that the bullet cache was not enabled here.
    if (!inv || inv->battleStageType() != StageType::LadderFight || !inv->ladderFightSet) {
        gameObject()->SetActive(false);
        return;
    }
    m_LadderFightSet = inv->ladderFightSet;
    m_CameraControl = BattleCameraController::findInstance();
    m_AudioControl = gameObject()->GetComponent<BattleAudioController>();
    Bullet::CacheEnable();
    // The first step runs here; OnFrame of this same frame leaves it be, so
    // the routine's wait of one frame is a whole frame.
    m_SpawnEnumerator = SpawnRoutine();
    m_SpawnStartFrame = engine::Time::frameCount();
    RunSpawnStep();
}

engine::Routine BattleLogicControllerAuto::SpawnRoutine() {
    co_yield nullptr;
    if (engine::GameObject* es = m_EventSystem.Get()) es->SetActive(true);
    if (engine::GameObject* canvas = m_UICanvas.Get()) canvas->SetActive(true);
    // The local shared pointer keeps the setting alive across the waits between fighters.
    const std::shared_ptr<LadderFightSetting> set = m_LadderFightSet;
    // Empty slots are skipped but keep their index: with {A, none, C}, C still takes spawn point
    // 2.
    for (size_t i = 0; i < set->m_PlayerCharArray.size(); ++i)
        if (set->m_PlayerCharArray[i]) co_yield CreateAutoUnit(set->m_PlayerCharArray[i], true, static_cast<int>(i));
    for (size_t i = 0; i < set->m_EnemyCharArray.size(); ++i)
        if (set->m_EnemyCharArray[i]) co_yield CreateAutoUnit(set->m_EnemyCharArray[i], false, static_cast<int>(i));
    // The winner buff waits until both sides are built, so it reaches the whole chosen team, on
    // top of the normal buff each fighter got when it was made.
    if (BuffInfo* buff = m_WinnerBuffInfo.Get()) {
        const std::vector<Unit*> winners = (set->m_IsPlayerWin ? m_PlayerTeam : m_EnemyTeam).units;
        for (Unit* u : winners)
            if (UnitAttribCPN* s = u ? u->stats() : nullptr) s->addBuff(buff, true);
    }
    PlaySfx(m_BattleStartSound.Get());
    // The battle music is the clip on the spawner root's audio source. If the root, its spawner,
    // the source, the clip or the audio player is missing, the fight starts without music.
    if (engine::GameObject* root = engine::GameObject::Find("EnemySpawnRoot"))
        if (root->GetComponent<EnemySpawner>())
            if (auto* source = root->GetComponent<engine::AudioSource>(); source && source->clip())
                if (BattleAudioController* audio = m_AudioControl.Get()) audio->PlayMusic(source->clip(), true);
    // Listeners find the teams complete here, but m_SpawnDone is still false; RunSpawnStep sets it
    // only after this routine has returned.
    battleStartEvent.Invoke();
}

// Both outputs are set to a usable transform on every path. A stage supplies only the position, so
// the facing stays the driver's own; the camera pivot, used when there is no stage, supplies both.
void BattleLogicControllerAuto::StartPoint(engine::Transform*& position, engine::Transform*& facing) const {
    position = transform();
    facing = transform();
    Inventory* inv = Inventory::mainInstance();
    if (StageInfo* stage = inv ? inv->battleStageInfo.Get() : nullptr) {
        position = stage->transform();
        return;
    }
    BattleCameraController* cam = m_CameraControl.Get();
    if (engine::Transform* pivot = cam ? cam->m_CameraPivot.Get() : nullptr) {
        position = pivot;
        facing = pivot;
    }
}

engine::Routine BattleLogicControllerAuto::CreateAutoUnit(std::shared_ptr<CharAttrib> invCharAttrib, bool playerSide,
                                                         int index) {
    engine::Transform* start = nullptr;
    engine::Transform* facing = nullptr;
    StartPoint(start, facing);
    CharInfo* info = invCharAttrib->charInfo.Get();
    const std::string what = info ? info->gameObject()->GetName() : std::string("(none)");
    // A load already running elsewhere is not waited for: the fighter is left out and its side
    // starts one short.
    if (invCharAttrib->isLoadResInProgress()) {
        engine::Log::Error("dynload charAttrib of charInfo " + what + " but in progress");
        co_return;
    }
    if (invCharAttrib->isLoadResFinish()) {
        // The resources are already loaded, so this driver adds a reference of its own to match
        // the freeRes it will call at destruction.
        if (invCharAttrib->isLoadResSuccess()) invCharAttrib->addLoadResRefCount();
    } else {
        engine::Routine load = invCharAttrib->loadRes();
        while (load.MoveNext()) co_yield nullptr;
    }
    if (!invCharAttrib->isLoadResSuccess()) {
        engine::Log::Error("dynload charAttrib of charInfo " + what + " but failed");
        co_return;
    }
    // Recorded before the template check below, so the reference is given back even when no
    // fighter gets made. A record used twice is listed twice and freed twice.
    m_CharAttribToFree.push_back(invCharAttrib);

    const float bodyRadius = info ? info->bodyRadius : 0.0f;
    const float heading = facing->eulerAngles().y;
    // Fallback position, two body radii from the start point along the heading: a bodyRadius of
    // 0.5 gives a distance of 1. An authored spawn point for this index replaces it.
    engine::Vector3 pos = start->position() + Vector3B::EulerYVector(heading) * (2 * bodyRadius);
    const std::vector<engine::Ref<engine::Transform>>& points = playerSide ? m_PlayerTeamSpawn : m_EnemyTeamSpawn;
    if (index >= 0 && static_cast<size_t>(index) < points.size())
        if (engine::Transform* point = points[static_cast<size_t>(index)].Get()) pos = point->position();
    engine::NavMeshHit hit;
    // Snaps to walkable ground within two body radii; when none is found the position stays as it
    // was.
    if (engine::NavMesh::FindNearestPoint(pos, 2 * bodyRadius, engine::kNavAllAreas, hit) && hit.hit) pos = hit.position;

    if (!m_GuestUnitTemplate) {
        engine::Log::Error(DescribeForLog() + ": no fighter template");
        co_return;
    }
    Unit* unit = engine::Instantiate(m_GuestUnitTemplate.Get(), pos + engine::Vector3(0, 0.05f, 0),
                                     Vector3B::EulerYQuaternion(heading + 180.0f));
    unit->sideId = playerSide ? Unit::PLAYER_SIDEID : Unit::HOSTILE_SIDEID;
    unit->guestTarget = false;
    // The layer decides which bullets hit a unit: a rival fighter takes the
    // enemy units' layer so the player side's shots reach it and its own
    // shots are the enemies' (the template is the player side's).
    if (!playerSide)
        if (const int layer = engine::LayerMask::NameToLayer("UnitsEnemy"); layer >= 0) {
            // A layer belongs to a single object, so the root and all its descendants are visited,
            // using an explicit stack instead of recursion.
            std::vector<engine::Transform*> stack{unit->transform()};
            while (!stack.empty()) {
                engine::Transform* t = stack.back();
                stack.pop_back();
                t->gameObject()->SetLayer(layer);
                for (size_t i = 0; i < t->childCount(); ++i) stack.push_back(t->GetChild(i));
            }
        }
    if (auto* stats = unit->gameObject()->GetComponent<CharAttribCPN>()) {
        stats->charAttrib = invCharAttrib;
        if (BuffInfo* buff = m_NormalBuffInfo.Get()) stats->addBuff(buff, true);
    }
    UnitTeam& team = playerSide ? m_PlayerTeam : m_EnemyTeam;
    // The fighter keeps a pointer to a team inside this driver, so OnDestroyed must clear it
    // before the driver goes away.
    unit->SetTeam(&team);
    team.Add(unit);
    unit->killEvent.Add({this, &BattleLogicControllerAuto::OnUnitKill});
    // OnDestroyed works from this list; a fighter missing from it would be neither unsubscribed
    // nor destroyed.
    m_HookedUnits.emplace_back(unit);
}

// --- the fight -------------------------------------------------------------------

int BattleLogicControllerAuto::Living(const UnitTeam& team) {
    // Null entries, units without stats and dead units all count as not living. A side whose
    // fighters all failed to load therefore gives 0, just like a beaten one.
    int n = 0;
    for (Unit* u : team.units)
        if (UnitAttribCPN* s = u ? u->stats() : nullptr; s && !s->IsDead()) ++n;
    return n;
}

void BattleLogicControllerAuto::OnUnitKill(IAttacked* victim) {
    auto* unit = dynamic_cast<Unit*>(victim);
    if (!unit || !m_LadderFightSet) return;
    // Any side id above the player's counts as the rival side.
    const bool rival = unit->SideId() > Unit::PLAYER_SIDEID;
    const int living = Living(rival ? m_EnemyTeam : m_PlayerTeam);
    // True when the victim belongs to the side the setting names as winner. With m_IsPlayerWin
    // true, that holds for player fighters and not for rivals.
    const bool mustWin = rival ? !m_LadderFightSet->m_IsPlayerWin : m_LadderFightSet->m_IsPlayerWin;
    // The threshold is one, not zero, so the chosen side is helped before it is empty. If a death
    // leaves two living, the victim stays dead; if it leaves one or none, the victim is revived.
    if (living <= 1 && mustWin) {
        UnitAttribCPN* s = unit->stats();
        if (s && s->revive(true)) {
            const int pct = engine::Random::Range(REVIVE_PCT_MIN, REVIVE_PCT_MAX + 1);
            // The product is taken in 64 bits because a large hpMax times a percentage can
            // overflow an int. The division truncates: an hpMax of 1250 at 35 percent gives 437.
            const int64_t hp = int64_t(s->CurAttrib().hpMax) * pct / 100;
            // Runs after revive so that the rolled health replaces whatever revive set, while the
            // current MP is passed back unchanged.
            s->initializeHpMp(static_cast<int>(hp), s->CurMp());
            if (BuffInfo* buff = m_MustWinBuffInfo.Get()) s->addBuff(buff, true);
            fighterRevivedEvent.Invoke(unit, pct);
        }
    }
    // Only the side meant to lose ends the fight from here. If the chosen side runs out because a
    // revive failed, the late-frame check ends it.
    if (living == 0 && !mustWin) StartEnding();
}

void BattleLogicControllerAuto::StartEnding() {
    // Kill notices, the end of spawning and the late-frame check can all ask for the ending. Once
    // the routine has raised this flag, further requests do nothing.
    if (m_EndingProgress) return;
    StartRoutine(EndingProgress());
}

engine::Routine BattleLogicControllerAuto::EndingProgress() {
    m_EndingProgress = true;
    if (BattleCameraController* cam = m_CameraControl.Get()) cam->CameraZoomIn();
    SetTimeScale(ENDING_SLOW_SCALE);
    co_yield engine::WaitForSeconds{ENDING_SLOW_SECONDS};
    // Normal speed is restored even if the player had chosen double speed, and SwitchSpeed refuses
    // changes from the ending on.
    SetTimeScale(1);
    // The camera is looked up again because it may have gone during the wait.
    if (BattleCameraController* cam = m_CameraControl.Get()) cam->ReturnToDefaultZoomLevel();
    co_yield engine::WaitForSeconds{ENDING_RETURN_SECONDS};
    // The result comes from the setting, so it stands even if the chosen side was the one that ran
    // out.
    const bool playerWin = m_LadderFightSet && m_LadderFightSet->m_IsPlayerWin;
    PlaySfx(playerWin ? m_WinningAudioClip.Get() : m_LosingAudioClip.Get());
    battleEndEvent.Invoke(playerWin);
}

void BattleLogicControllerAuto::OnFrame() {
    engine::StepProfile::Scope profile(engine::StepProfile::Campaign);
    RunSpawnStep();
}

void BattleLogicControllerAuto::RunSpawnStep() {
    if (!m_SpawnEnumerator) return;
    // Keeps the routine from advancing twice in its first frame. If it starts in frame 100,
    // OnStarted runs it to its first wait, OnFrame of frame 100 returns here, and frame 101
    // resumes it.
    if (m_SpawnStartFrame == engine::Time::frameCount() && m_SpawnStepped) return;
    m_SpawnStepped = true;
    if (m_SpawnEnumerator.MoveNext()) return;
    m_SpawnEnumerator = engine::Routine();
    // Until this is set, the late-frame check ignores empty teams, since a side still being built
    // would look beaten.
    m_SpawnDone = true;
    // A side with no fighter from the start ends the fight at once.
    if (Living(m_PlayerTeam) == 0 || Living(m_EnemyTeam) == 0) StartEnding();
}

void BattleLogicControllerAuto::OnLateFrame() {
    engine::StepProfile::Scope profile(engine::StepProfile::Campaign);
    // Deaths without a kill notice (a trap, a bullet whose shooter is gone)
    // and a must-win side that ran out end the fight too.
    if (m_SpawnDone && !m_EndingProgress && (Living(m_PlayerTeam) == 0 || Living(m_EnemyTeam) == 0)) StartEnding();
    FollowPlayerSide();
}

void BattleLogicControllerAuto::FollowPlayerSide() {
    BattleCameraController* cam = m_CameraControl.Get();
    if (!cam) return;
    engine::Vector3 sum;
    int n = 0;
    for (Unit* u : m_PlayerTeam.units)
        if (UnitAttribCPN* s = u ? u->stats() : nullptr; s && !s->IsDead()) {
            sum = sum + u->transform()->position();
            ++n;
        }
    // The camera aims at the average position of the living player fighters: two at x 2 and x 6
    // give x 4. With none left it is not moved, which also avoids dividing by zero.
    if (n > 0) cam->CameraPivotUpdate(sum / static_cast<float>(n));
}

// --- buttons ---------------------------------------------------------------------

void BattleLogicControllerAuto::SetTimeScale(float scale) {
    engine::Time::SetTimeScale(scale);
    // The time scale is global and outlives this object, so the flag makes OnDestroyed put it back
    // to 1.
    m_ScaleSet = true;
}

void BattleLogicControllerAuto::SwitchSpeed() {
    if (m_EndingProgress) return;
    const float scale = engine::Time::timeScale();
    // The threshold lies between the two speeds, so 1 becomes 2 and 2 becomes 1. A scale of 0
    // matches neither branch, so a stopped game stays stopped.
    if (scale > 1.5f)
        SetTimeScale(1);
    else if (scale > 0)
        SetTimeScale(2);
}

void BattleLogicControllerAuto::ExitGame() {
    auto t = std::make_shared<TransitionParamString>();
    t->m_FadePanelName = LADDER_PANEL;
    *UITransitionManager::m_TransitionParam = t;
    if (Inventory* inv = Inventory::mainInstance()) {
        // Clears the profile's battle selection before the loading scene. The driver's own
        // m_LadderFightSet still holds the setting until destruction.
        inv->battleStageInfo = nullptr;
        inv->ladderFightSet = nullptr;
    }
    engine::SceneManager::LoadScene(LOADING_SCENE);
}

void BattleLogicControllerAuto::PlaySfx(engine::AudioClip* clip) {
    if (BattleAudioController* audio = m_AudioControl.Get()) audio->PlaySFX(clip);
}

void BattleLogicControllerAuto::PlayButtonPositiveSound() { PlaySfx(m_ClickSound.Get()); }
void BattleLogicControllerAuto::PlayButtonNegativeSound() { PlaySfx(m_CancelSound.Get()); }

// --- destruction -------------------------------------------------------------------

void BattleLogicControllerAuto::OnDestroyed() {
    // Fighters go first: each is unsubscribed and detached from its team before being destroyed,
    // and only afterwards are the records' resources released. Fighters already gone are skipped.
    for (const engine::Ref<Unit>& r : m_HookedUnits)
        if (Unit* u = r.Get()) {
            u->killEvent.Remove({this, &BattleLogicControllerAuto::OnUnitKill});
            u->SetTeam(nullptr);
            engine::Object::Destroy(u->gameObject());
        }
    m_HookedUnits.clear();
    m_PlayerTeam.units.clear();
    m_EnemyTeam.units.clear();
    for (const std::shared_ptr<CharAttrib>& rec : m_CharAttribToFree)
        if (rec) rec->freeRes();
    m_CharAttribToFree.clear();
    // m_LadderFightSet is assigned only on the path that enables the cache, so enable and disable
    // stay paired.
    if (m_LadderFightSet) Bullet::CacheDisable();
    if (m_ScaleSet) engine::Time::SetTimeScale(1);
}
