/*
 * Runs the local player's side of a match as one start-up routine, a set of event handlers and a
 * per-step snapshot builder. InitBattle waits for the room, the camera and the own unit, hooks the
 * handlers and leaves the unit in m_PlayerDummy; until that reference is set, StepControl and the
 * unit's handlers return at once. The stick, fire and transform handlers store values that
 * StepControl reads on its next pass. Start-up, the own revive and the playing state lead to
 * OnPlayerReady, which brings the display back in step with the unit. OnDestroyed takes back the
 * subscriptions made by InitBattle.
 */
#include "arena/control/BattleControl.h"

#include <cmath>
#include <limits>
#include <vector>

#include "arena/data/StaticResManager.h"
#include "arena/hud/BattleCameraController.h"
#include "arena/hud/hud/SkillButton.h"
#include "arena/hud/messages/UISkillInfoPopup.h"
#include "arena/room/LobbyManager.h"
#include "arena/weapons/BaseBullet.h"
#include "arena/weapons/BulletManager.h"
#include "engine/core/app/Log.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/time/Time.h"
#include "engine/input/Input.h"
#include "engine/math/Mathf.h"
#include "engine/render/Camera.h"
#include "foundation/text/ZestrunTextResLang.h"
#include "profile/settings/JOYSTICK_MODE.h"
#include "profile/settings/ZestrunGameConfigManager.h"
#include "realtime/client/NetworkManager.h"
#include "realtime/messages/RoomMode.h"
#include "realtime/net/NetCommandId.h"
#include "ui/input/ZestrunJoystickAdvance.h"
#include "ui/widgets/LoopVerticalScrollRect.h"

BD_REGISTER_TYPE(Zestrun::BattleControl)

namespace Zestrun {

namespace {

using engine::Vector2;
using engine::Vector3;
using Id = NetCommandId;
constexpr uint16_t Cmd(Id id) { return static_cast<uint16_t>(id); }
constexpr uint32_t kTransformEffectType = 4;
constexpr float kRollSpeed = 2000;

// An object left unassigned is skipped, so callers pass optional panels without a test of their
// own.
void Show(const engine::Ref<engine::GameObject>& object, bool on) {
    if (object) object->SetActive(on);
}

float SqLen(Vector2 v) { return v.x * v.x + v.y * v.y; }

}  // namespace

// Revive is overloaded, so the cast picks the form without arguments, the one that sends true;
// without it the member pointer would be ambiguous.
void BattleControl::Reflect(engine::TypeBuilder<BattleControl>& type) {
    type.Base<BattleAIControl>()
        .Field("m_UpgradePanel", &BattleControl::m_UpgradePanel)
        .Field("m_UpgradeBtnImage", &BattleControl::m_UpgradeBtnImage)
        .Field("m_UpgradeBtnText", &BattleControl::m_UpgradeBtnText)
        .Field("m_SkillScrollRect", &BattleControl::m_SkillScrollRect)
        .Field("m_UpgradeSprites", &BattleControl::m_UpgradeSprites)
        .Field("m_UpgradeAnimation", &BattleControl::m_UpgradeAnimation)
        .Field("m_LowHPWarn", &BattleControl::m_LowHPWarn)
        .Field("m_SkillInfoPopup", &BattleControl::m_SkillInfoPopup)
        .Field("m_BackBtn", &BattleControl::m_BackBtn)
        .Field("m_LHSMoveJoystick", &BattleControl::m_LHSMoveJoystick)
        .Field("m_RHSAttackJoystick", &BattleControl::m_RHSAttackJoystick)
        .Field("m_RHSAutoAim", &BattleControl::m_RHSAutoAim)
        .Field("m_TransformBtn", &BattleControl::m_TransformBtn)
        .Method("OnMoveJoystickValueChanged", &BattleControl::OnMoveJoystickValueChanged)
        .Method("OnAttackJoystickValueChanged", &BattleControl::OnAttackJoystickValueChanged)
        .Method("OnAttackBtnPressed", &BattleControl::OnAttackBtnPressed)
        .Method("OnAutoAimBtnPressed", &BattleControl::OnAutoAimBtnPressed)
        .Method("OnTransformBtnPressed", &BattleControl::OnTransformBtnPressed)
        .Method("LevelUpgrade", &BattleControl::LevelUpgrade)
        .Method("Revive", static_cast<void (BattleControl::*)()>(&BattleControl::Revive))
        .Method("Rejoin", &BattleControl::Rejoin)
        .Method("StarWatching", &BattleControl::StarWatching)
        .Method("SetupJoystickMode", &BattleControl::SetupJoystickMode)
        .Method("Quit", &BattleControl::Quit);
}

// Returns 0 without a room, the same value GetAimingTargetIndex gives for no target.
uint32_t BattleControl::PlayerIndex() const {
    const LobbyManager* room = LobbyManager::I();
    return room ? room->PlayerIndex : 0;
}

// Turns the vector by the camera's yaw and scales it to length 1, so how far a stick is pushed is
// lost and only its direction remains. At yaw 90, c is 0 and s is 1, so stick up (0, 1) becomes
// world (1, 0, 0). A zero vector stays zero instead of dividing by 0.
Vector3 BattleControl::ScreenToWorld(Vector2 v) {
    const engine::Camera* camera = engine::Camera::main();
    const float yaw = camera ? camera->transform()->eulerAngles().y * engine::Mathf::Deg2Rad : 0;
    const float c = std::cos(yaw), s = std::sin(yaw);
    const Vector3 w(c * v.x + s * v.y, 0, c * v.y - s * v.x);
    const float len = std::sqrt(w.x * w.x + w.z * w.z);
    return len > 0 ? w * (1 / len) : Vector3::zero;
}

void BattleControl::OnStarted() { StartRoutine(InitBattle()); }

engine::Routine BattleControl::InitBattle() {
    engine::Log::Info("BattleControl Init");
    SetupJoystickMode();
    HideUpgradePanel();
    // The routine goes on while the control is disabled; it has to, since the line after the two
    // waits is what enables it again.
    SetEnabled(false);
    while (!LobbyManager::I()) co_yield nullptr;
    while (!BattleCameraController::I()) co_yield nullptr;
    SetEnabled(true);
    if (LobbyManager* room = LobbyManager::I()) room->GameStart();
    StartRoutine(TryCacheBullet());
    // The room is fetched again on each turn because it may go away between two frames.
    for (;;) {
        LobbyManager* room = LobbyManager::I();
        if (room && room->UnitOf(room->PlayerIndex)) break;
        co_yield nullptr;
    }
    // No yield stands between the break above and these lines, so the room and its unit are still
    // the ones just tested. A yield added here would make both pointers need a new test.
    LobbyManager* room = LobbyManager::I();
    DummyUnit* unit = room->UnitOf(room->PlayerIndex);
    m_PlayerDummy = engine::Ref<DummyUnit>(unit);
    unit->IsLocal = true;
    AttachUnitEvents(unit);
    unit->UnitAttribUpdateEvent.Add({this, &BattleControl::UnitAttribChanged});
    unit->BuffUpdateEvent.Add({this, &BattleControl::OnPlayerBuffChanged});
    unit->AnimationStateChangeEvent.Add({this, &BattleControl::OnPlayerApplyAction});
    room->OnSkillUpgradeRequestEvent.Add({this, &BattleControl::GenerateLevelUpPanel});
    room->OnPlayerRevive.Add({this, &BattleControl::CheckReinitCase});
    room->OnRoomStateChange.Add({this, &BattleControl::OnRoomStateChange});
    if (GameConfigManager* config = GameConfigManager::I()) {
        config->JoystickMode->editEvent.Add({this, &BattleControl::SetupJoystickMode});
        config->AutoAimMode->editEvent.Add({this, &BattleControl::SetupJoystickMode});
    }
    // Marks that the subscriptions above exist. A control destroyed during one of the waits never
    // gets here, and OnDestroyed then has nothing to remove.
    m_Attached = true;
    // Readiness is reported only after the handlers are hooked, so events that follow the report
    // find them in place.
    Pb::CmdReadyLoading ready;
    ready.set_progress(100);
    Send(Cmd(Id::SYS_PLAYER_ROOM_READY), ready);
    if (!m_IsInitScrollRect) {
        for (const auto& list : m_SkillScrollRect)
            if (list) list->SetupScrollRect(m_UpgradeSprites, {}, false, false);
        m_IsInitScrollRect = true;
    }
    OnPlayerReady();
    m_SkillIconRoutines.assign(m_SkillScrollRect.size(), engine::RoutineHandle());
    engine::Log::Info("BattleControl Init Finished");
}

// Mirrors the Add calls of InitBattle, so a handler added there needs its Remove here. Each owner
// is tested first, because the room, the settings or the unit may be gone before this control.
void BattleControl::OnDestroyed() {
    if (m_Attached) {
        if (!LobbyManager::IsDestroy())
            if (LobbyManager* room = LobbyManager::I()) {
                room->OnSkillUpgradeRequestEvent.Remove({this, &BattleControl::GenerateLevelUpPanel});
                room->OnPlayerRevive.Remove({this, &BattleControl::CheckReinitCase});
                room->OnRoomStateChange.Remove({this, &BattleControl::OnRoomStateChange});
            }
        if (GameConfigManager* config = GameConfigManager::I()) {
            config->JoystickMode->editEvent.Remove({this, &BattleControl::SetupJoystickMode});
            config->AutoAimMode->editEvent.Remove({this, &BattleControl::SetupJoystickMode});
        }
        if (DummyUnit* unit = m_PlayerDummy.Get()) {
            DetachUnitEvents(unit);
            unit->UnitAttribUpdateEvent.Remove({this, &BattleControl::UnitAttribChanged});
            unit->BuffUpdateEvent.Remove({this, &BattleControl::OnPlayerBuffChanged});
            unit->AnimationStateChangeEvent.Remove({this, &BattleControl::OnPlayerApplyAction});
        }
    }
}

void BattleControl::StepControl() {
    DummyUnit* unit = m_PlayerDummy.Get();
    if (!unit) return;
    const bool accepting = unit->IsAcceptingAction();
    // A unit that accepts no action is still handled during its own attack, so that it can strafe
    // and aim between shots; in other busy states no snapshot is built.
    if (!accepting && unit->LatestActionEnum() != ActionEnum::MELEE_ATTACK) return;
    Pb::CmdUnitSnapShot s;
    Pb::TransformAttrib* t = s.mutable_transformattrib();
    // NONE is sent while an attack is still running, so a busy unit reports neither idling nor
    // walking. The firing branch below may replace this value, and the move vector is kept when it
    // does.
    ActionEnum state = accepting ? ActionEnum::IDLE : ActionEnum::NONE;
    Vector3 move;
    if (SqLen(m_MoveVector) > 0) {
        const Vector3 w = ScreenToWorld(m_MoveVector);
        if (accepting) {
            move = w;
            state = ActionEnum::WALK;
        } else {
            state = ActionEnum::NONE;
            if (unit->AllowStrafe()) move = w;
        }
    }
    s.set_movevecx(move.x);
    s.set_movevecz(move.z);
    // A transformed unit faces where it walks and cannot fire from here: the aim branch, which
    // alone sets MELEE_ATTACK, is skipped.
    if (unit->IsInTransformMode()) {
        t->set_facevecx(move.x);
        t->set_facevecz(move.z);
    } else {
        Vector2 f = m_FaceVector;
        if (m_AutoAimAttack) {
            // A nonzero index comes only from an existing room, which is why the room is used on
            // the next line without a null test.
            const uint32_t target = GetAimingTargetIndex(kAutoAimDistance);
            DummyUnit* targetUnit = target ? LobbyManager::I()->UnitOf(target) : nullptr;
            if (targetUnit) {
                Vector3 aim;
                ShootTarget(targetUnit, aim);
                f = Vector2(aim.x, aim.z);
            } else {
                // With no enemy in range the aim follows the move stick, or the last fired
                // direction when the stick is at rest.
                f = SqLen(m_MoveVector) > 0 ? m_MoveVector : m_LastFaceVector;
            }
            m_FaceVector = f;
        }
        // Holding the fire button with the aim stick near its centre fires in the last direction.
        // That vector starts as (0, 1) and is replaced below only by aims over the threshold, so
        // it passes the next test.
        if (m_CachedAttack && SqLen(f) <= kFireThresholdSq) f = m_LastFaceVector;
        // The length is compared squared: an aim of length 0.3 gives 0.09 and does not fire, one
        // of 0.32 gives 0.1024 and does. AllowTurn can still hold the shot back.
        if (SqLen(f) > kFireThresholdSq && unit->AllowTurn()) {
            m_LastFaceVector = f;
            const Vector3 face = ScreenToWorld(f);
            t->set_facevecx(face.x);
            t->set_facevecz(face.z);
            if (unit->CurrentGunBulletInfo &&
                static_cast<uint32_t>(unit->CurrentGunBulletInfo->m_BulletInfoId) == kTrackingBulletId)
                s.set_para1(GetAimingTargetIndex(kAutoAimDistance));
            state = ActionEnum::MELEE_ATTACK;
        }
    }
    const Vector3 p = unit->transform()->position();
    s.set_playerindex(PlayerIndex());
    t->set_xpos(p.x);
    t->set_zpos(p.z);
    s.set_curstate(static_cast<uint32_t>(state));
    LobbyManager* room = LobbyManager::I();
    s.set_frameindex(room ? room->FrameIndex() : 0);
    const bool fires = state == ActionEnum::MELEE_ATTACK;
    SendUnitSnapShot(Cmd(fires ? Id::SYS_PLAYER_BULLET_SHOT : Id::SYS_PLAYER_MOVE), s, false);
    // The request is used up by one step, even if the unit is already transformed. A step that
    // returned early leaves it set for a later one, unless the button's release clears it first.
    if (m_TryTransform) {
        if (!unit->IsInTransformMode()) PerformTransform();
        m_TryTransform = false;
    }
    // A zero facing keeps the present rotation; atan2(0, 0) would otherwise snap the unit to yaw
    // 0. Facing (1, 0) gives 90 degrees, as the angle is measured from the z axis.
    if (t->facevecx() != 0 || t->facevecz() != 0)
        unit->transform()->SetRotation(
            engine::Quaternion::Euler(0, std::atan2(t->facevecx(), t->facevecz()) * engine::Mathf::Rad2Deg, 0));
}

// Keeps the closest distance found so far, starting from maxDistance, so a unit exactly at the
// limit is not chosen and the first of two equally near ones wins. Dead, invisible and allied
// units are passed over. Returns 0 when nobody qualifies.
uint32_t BattleControl::GetAimingTargetIndex(float maxDistance) {
    LobbyManager* room = LobbyManager::I();
    DummyUnit* own = m_PlayerDummy.Get();
    if (!room || !own) return 0;
    const uint32_t self = PlayerIndex();
    const Vector3 p = own->transform()->position();
    float best = maxDistance;
    uint32_t chosen = 0;
    for (const auto& [index, member] : room->m_LobbyPlayerMap) {
        DummyUnit* unit = member->m_Unit.Get();
        if (index == self || !unit || unit->IsInvisible() || unit->m_UnitAttrib->curhp() == 0 ||
            room->IsSameTeam(self, index))
            continue;
        const float d = Vector3::Distance(unit->transform()->position(), p);
        if (d < best) {
            best = d;
            chosen = index;
        }
    }
    return chosen;
}

void BattleControl::OnAutoAimBtnPressed(bool pressed) {
    m_AutoAimAttack = pressed;
    // StepControl writes the automatic aim into m_FaceVector. Without this reset the last aim
    // would stay there like a held stick and go on firing after the release.
    if (!pressed) m_FaceVector = Vector2(0, 0);
}

void BattleControl::HideUpgradePanel() {
    Show(m_UpgradePanel, false);
    Show(m_UpgradeAnimation, false);
}

void BattleControl::LevelUpgrade(int32_t index) {
    DummyUnit* unit = m_PlayerDummy.Get();
    if (!unit || unit->m_UnitAttrib->curhp() == 0 || unit->m_UnitAttrib->skillpoint() == 0) return;
    Pb::CmdLevelUpgrade m;
    m.set_upgradetypeindex(static_cast<uint32_t>(index));
    Send(Cmd(Id::SYS_PLAYER_UPGRADE_LEVEL), m);
    // Index 0 is the request OnPlayerReady sends; it picks no entry and leaves the panel alone.
    // Choices count from 1, so index 2 reads m_UpgradeIdList[1].
    if (index < 1) return;
    HideUpgradePanel();
    if (m_HoldsOffer && static_cast<size_t>(index - 1) < m_UpgradeIdList.size() && m_SkillInfoPopup)
        m_SkillInfoPopup->onUnitAttribUpdate(m_UpgradeIdList[static_cast<size_t>(index - 1)]);
}

void BattleControl::GenerateLevelUpPanel(uint32_t t1, uint32_t t2, uint32_t t3) {
    // A hint still waiting from an earlier offer is stopped, so it cannot appear too early over
    // the new one.
    if (m_HintRoutine) StopRoutine(m_HintRoutine);
    m_HintRoutine = engine::RoutineHandle();
    if (t1 == 0 && t2 == 0 && t3 == 0) {
        HideUpgradePanel();
        return;
    }
    Show(m_UpgradePanel, true);
    m_UpgradeIdList = {t1, t2, t3};
    m_HoldsOffer = true;
    m_SkillIconRoutines.resize(m_SkillScrollRect.size());
    for (size_t i = 0; i < m_SkillScrollRect.size() && i < m_UpgradeIdList.size(); ++i) {
        if (i < m_UpgradeBtnText.size() && m_UpgradeBtnText[i]) m_UpgradeBtnText[i]->SetText("");
        // An earlier roll of the same list is stopped first, or it could write its old skill name
        // over the new offer. The stop times are staggered: 0.5, 0.7 and 0.9 seconds for the three
        // lists.
        if (m_SkillIconRoutines[i]) StopRoutine(m_SkillIconRoutines[i]);
        m_SkillIconRoutines[i] = StartRoutine(RollIconList(i, m_UpgradeIdList[i], 0.5f + 0.2f * static_cast<float>(i)));
    }
    DummyUnit* unit = m_PlayerDummy.Get();
    if (unit && unit->m_UnitAttrib->level() <= kHintMaxLevel) m_HintRoutine = StartRoutine(HintAfterDelay());
}

// The label, blanked by the caller, is filled only after the scroll, so the name does not give
// away the result early. A list that is missing or inactive skips the scroll and gets its text at
// once; a skill without a text leaves the label blank.
engine::Routine BattleControl::RollIconList(size_t list, uint32_t type, float stopAfter) {
    LoopVerticalScrollRect* rect = m_SkillScrollRect[list].Get();
    if (rect && rect->gameObject()->activeInHierarchy())
        co_yield rect->LoopScrollWaitTime(static_cast<int32_t>(type), kRollSpeed, stopAfter, true);
    if (list < m_UpgradeBtnText.size() && m_UpgradeBtnText[list])
        m_UpgradeBtnText[list]->SetText(TextResLang::get(TextResGroupEnum::Skill, static_cast<int32_t>(type)).value_or(""));
}

engine::Routine BattleControl::HintAfterDelay() {
    co_yield engine::WaitForSeconds{kHintDelaySeconds};
    ShowUpgradeAnim();
}

// The panel is tested again because LevelUpgrade hides it without stopping the waiting hint.
void BattleControl::ShowUpgradeAnim() {
    if (m_UpgradePanel && m_UpgradePanel->activeSelf()) Show(m_UpgradeAnimation, true);
}

void BattleControl::Revive(bool isRealRevive) {
    ResetAutoPlayState();
    Pb::CmdRevive m;
    m.set_isrealrevive(isRealRevive);
    Send(Cmd(Id::SYS_PLAYER_REVIVE), m);
}

void BattleControl::StarWatching() { Send(Cmd(Id::SYS_PLAYER_WATCHING), Pb::CmdWatching()); }

void BattleControl::Quit() {
    if (LobbyManager* room = LobbyManager::I()) room->Quit();
}

void BattleControl::CheckReinitCase(uint32_t revivedIndex) {
    if (revivedIndex == PlayerIndex()) OnPlayerReady();
}

void BattleControl::OnRoomStateChange(RoomState state) {
    if (state == RoomState::ROOM_STATE_PLAYING) OnPlayerReady();
}

// Can run many times in a match, so each step here must bear repeating. LevelUpgrade(0) sends
// nothing while the unit is dead or has no skill point.
void BattleControl::OnPlayerReady() {
    m_BeingShotDict.clear();
    UnitAttribChanged();
    LevelUpgrade(0);
    if (m_TransformBtn) m_TransformBtn->StopCoolDown();
    const LobbyManager* room = LobbyManager::I();
    const bool freeForAll =
        room && room->RoomOption->mode() == static_cast<uint32_t>(RoomMode::ROOM_MODE_FREE_FOR_ALL);
    Show(m_BackBtn, freeForAll);
    if (BattleCameraController* camera = BattleCameraController::I()) {
        const GameConfigManager* config = GameConfigManager::I();
        camera->SetEnableTeamOutline(config && config->OutlineMode->Value() == 1);
    }
}

void BattleControl::UnitAttribChanged() {
    DummyUnit* unit = m_PlayerDummy.Get();
    if (!unit) return;
    const Pb::UnitAttrib& a = *unit->m_UnitAttrib;
    if (BattleCameraController* camera = BattleCameraController::I()) {
        if (a.hawkeyelevel() != 0)
            camera->ReturnToDefaultZoomLevel();
        else
            camera->CameraZoomIn();
    }
    if (a.curhp() == 0 || unit->LatestActionEnum() == ActionEnum::DIE) HideUpgradePanel();
    // Warns at a third of full health or less: with a maximum of 100, 33 gives 99 and warns, 34
    // gives 102 and does not. Multiplying avoids the rounding of a division, and the 64-bit factor
    // keeps the product from wrapping.
    Show(m_LowHPWarn, 3ull * a.curhp() <= a.maxhp());
}

void BattleControl::OnPlayerBuffChanged(uint32_t buffIndex) {
    DummyUnit* unit = m_PlayerDummy.Get();
    if (!unit || !m_TransformBtn || !unit->m_CharInfo) return;
    const auto held = unit->m_Buffs.find(buffIndex);
    // A buff that is no longer held is not found and ends here, so its removal does not start the
    // cooldown.
    if (held == unit->m_Buffs.end() || !held->second || held->second->effecttype() != kTransformEffectType) return;
    const float seconds = static_cast<float>(unit->m_CharInfo->m_TransformCoolDown);
    m_TransformBtn->StartCoolDown(seconds, seconds);
}

void BattleControl::SetupJoystickMode() {
    const GameConfigManager* config = GameConfigManager::I();
    if (!config) return;
    const bool fixed = config->JoystickMode->Value() == static_cast<int>(JOYSTICK_MODE::FIXCENTER_MODE);
    const bool autoAim = config->AutoAimMode->Value() != 0;
    if (m_LHSMoveJoystick) m_LHSMoveJoystick->SetFixJoystickCenter(fixed);
    if (m_RHSAttackJoystick) {
        m_RHSAttackJoystick->SetFixJoystickCenter(fixed);
        // The attack stick and the auto-aim control replace each other, so only one of them is
        // shown.
        m_RHSAttackJoystick->gameObject()->SetActive(!autoAim);
    }
    Show(m_RHSAutoAim, autoAim);
}

void BattleControl::OnFrame() {
    if (engine::Input::GetKeyDown(engine::KeyCode::Escape)) Quit();
}

void BattleControl::OnLateFrame() {
    BattleCameraController* camera = BattleCameraController::I();
    if (!camera) return;
    if (DummyUnit* watched = m_WatchingDummy.Get())
        camera->CameraPivotUpdate(watched->transform()->position());
    else if (DummyUnit* own = m_PlayerDummy.Get())
        camera->CameraPivotUpdate(own->transform()->position());
}

// Makes bullets ahead of use, as many per record as its level 5 setting has angles. It yields
// after each record that made some, which spreads the work over frames; skipped records cost no
// frame.
engine::Routine BattleControl::TryCacheBullet() {
    engine::Log::Info("Start Cache Bullet");
    std::vector<engine::Ref<BaseBullet>> created;  // a bullet gone meanwhile is skipped
    for (const auto& info : StaticResManager::GetInfoList<BulletInfo>()) {
        if (!info) continue;
        const BulletInfo::BulletLevelSetting* setting = info->GetBulletLevelSetting(5);
        BaseBullet* templ = info->m_BulletModelDetail ? info->m_BulletModelDetail->GetComponent<BaseBullet>() : nullptr;
        if (!setting || !templ) continue;
        for (size_t i = 0; i < setting->m_AngleSetting.size(); ++i)
            if (BaseBullet* bullet = BulletManager::CreateBullet(templ)) created.emplace_back(bullet);
        co_yield nullptr;
    }
    // The limit is raised before the returns so that it already holds when the bullets come back.
    // Records with 1, 3 and 5 angles make 9 bullets and a limit of 29.
    BulletManager::SetSleepCachedCount(static_cast<int32_t>(created.size()) + 20);
    for (const auto& bullet : created)
        if (bullet) BulletManager::ReturnBullet(bullet.Get());
    engine::Log::Info("Finish Cache Bullet");
}

}  // namespace Zestrun
