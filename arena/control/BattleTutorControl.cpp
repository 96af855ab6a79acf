/*
 * Runs a scripted single-player lesson in which local code answers the unit's events.
 * InitTutorBattle creates the unit, attaches the handlers and then starts TutorialFlow, a
 * coroutine that waits for one player action after another. The stick callbacks store vectors,
 * StepControl turns them into snapshots for the room's queue, and the event handlers edit the
 * unit's attributes and the hit and trap counters. TutorialFlow learns of progress by polling
 * those same attributes, counters and vectors, so a handler that stops updating one of them leaves
 * a lesson waiting. The block flags go the other way: the flow sets them and the stick callbacks
 * obey.
 */
#include "arena/control/BattleTutorControl.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>

#include "arena/control/BattleControl.h"
#include "arena/hud/BattleCameraController.h"
#include "arena/hud/messages/UISkillInfoPopup.h"
#include "arena/room/LobbyManager.h"
#include "arena/ui/UILoadingScene.h"
#include "arena/weapons/MapObjects.h"
#include "arena/weapons/Pickups.h"
#include "engine/anim/Animation.h"
#include "engine/core/app/Log.h"
#include "engine/core/time/Time.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "realtime/messages/UnitAttribEnum.h"
#include "realtime/net/NetCommandId.h"

BD_REGISTER_TYPE(Zestrun::BattleTutorControl)

namespace Zestrun {

namespace {

using engine::Vector2;
using engine::Vector3;

// The squared length saves a square root; kFireThresholdSq of 0.1 thus stands for a stick
// deflection of about 0.32.
float SqLen(Vector2 v) { return v.x * v.x + v.y * v.y; }

// An empty reference is skipped, so a scene may leave a panel or layer unset.
void Show(const engine::Ref<engine::GameObject>& object, bool on) {
    if (object) object->SetActive(on);
}

// The unit the tutorial starts with, as its server would create it.
std::shared_ptr<Pb::CreateCharInfo> TutorCharInfo() {
    // Experience and skill points are not set and so start at 0, which TutorialFlow relies on when
    // it waits for the first crystal. The facing (1, 1) is a diagonal, 45 degrees between the x
    // and z axes.
    auto info = std::make_shared<Pb::CreateCharInfo>();
    info->set_playerindex(BattleTutorControl::kTutorPlayerIndex);
    info->set_name("");
    Pb::TransformAttrib* t = info->mutable_transformattrib();
    t->set_xpos(-17.77f);
    t->set_zpos(-20);
    t->set_facevecx(1);
    t->set_facevecz(1);
    Pb::UnitAttrib* a = info->mutable_unitattrib();
    a->set_level(1);
    a->set_curhp(100);
    a->set_maxhp(100);
    a->set_charinfoid(10009);
    Pb::GunAttrib* gun = a->mutable_gunattrib();
    gun->set_guntype(20001);
    gun->set_gundamagelevel(1);
    gun->set_gunfrontlevel(1);
    return info;
}

}  // namespace

void BattleTutorControl::Reflect(engine::TypeBuilder<BattleTutorControl>& type) {
    type.Base<BattleAIControl>()
        .Field("m_MoveControl", &BattleTutorControl::m_MoveControl)
        .Field("m_AttackControl", &BattleTutorControl::m_AttackControl)
        .Field("m_UpgradePanel", &BattleTutorControl::m_UpgradePanel)
        .Field("m_TutorLayer", &BattleTutorControl::m_TutorLayer)
        .Field("m_FinishAudioSource", &BattleTutorControl::m_FinishAudioSource)
        .Field("m_SkillInfoPopup", &BattleTutorControl::m_SkillInfoPopup)
        .Method("OnMoveJoystickValueChanged", &BattleTutorControl::OnMoveJoystickValueChanged)
        .Method("OnAttackJoystickValueChanged", &BattleTutorControl::OnAttackJoystickValueChanged)
        .Method("OnAttackBtnPressed", &BattleTutorControl::OnAttackBtnPressed)
        .Method("OnTutorBGBtnClicked", &BattleTutorControl::OnTutorBGBtnClicked)
        .Method("LevelUpgradeTutor", &BattleTutorControl::LevelUpgradeTutor)
        .Method("LevelUpgrade", &BattleTutorControl::LevelUpgrade);
}

void BattleTutorControl::OnMoveJoystickValueChanged(Vector2 value) { m_MoveVector = m_BlockMove ? Vector2(0, 0) : value; }

void BattleTutorControl::OnAttackJoystickValueChanged(Vector2 value) {
    m_FaceVector = m_BlockShot ? Vector2(0, 0) : value;
}

void BattleTutorControl::OnStarted() { StartRoutine(InitTutorBattle()); }

// The blocks go up and the controls are hidden before anything can fail. An early exit leaves
// m_PlayerDummy empty or TutorialFlow unstarted, so no lesson runs on a half-made scene.
engine::Routine BattleTutorControl::InitTutorBattle() {
    m_BlockMove = true;
    m_BlockShot = true;
    Show(m_UpgradePanel, false);
    Show(m_AttackControl, false);
    Show(m_MoveControl, false);
    LobbyManager* room = LobbyManager::I();
    if (!room) {
        engine::Log::Error("BattleTutorControl: no room replica in the tutorial");
        co_return;
    }
    room->InstantiateDummuUnit(TutorCharInfo());
    room->PlayerIndex = kTutorPlayerIndex;
    DummyUnit* unit = room->UnitOf(kTutorPlayerIndex);
    if (!unit) {
        engine::Log::Error("BattleTutorControl: the tutorial unit was not made");
        co_return;
    }
    m_PlayerDummy = engine::Ref<DummyUnit>(unit);
    unit->IsLocal = false;
    AttachTutorEvents(unit);
    unit->InitTeamDetail("");
    if (BattleCameraController* camera = BattleCameraController::I()) camera->SetEnableTeamOutline(false);
    co_yield nullptr;
    // The room and the camera are looked up again, because either may have gone during the frame
    // just waited.
    if (LobbyManager* now = LobbyManager::I()) now->GameStart();
    if (BattleCameraController* camera = BattleCameraController::I()) camera->CameraZoomIn();
    StartRoutine(TutorialFlow());
}

// These handlers take the place of those from AttachUnitEvents, so hits and pickups change the
// unit here and send no message. m_Attached records that there is something for OnDestroyed to
// remove.
void BattleTutorControl::AttachTutorEvents(DummyUnit* unit) {
    unit->BeingHitEvent.Add({this, &BattleTutorControl::SendBeingHitTutor});
    unit->PickCrystalEvent.Add({this, &BattleTutorControl::PickCrystalTutor});
    unit->PickHealthPackEvent.Add({this, &BattleTutorControl::PickHealthPackTutor});
    unit->PickWeaponChestEvent.Add({this, &BattleTutorControl::PickWeaponChestTutor});
    unit->TriggerTrapEvent.Add({this, &BattleTutorControl::TrapPassedTutor});
    unit->UnitAttribUpdateEvent.Add({this, &BattleTutorControl::UnitAttribChanged});
    unit->HitShootingTargetEvent.Add({this, &BattleTutorControl::ShootingTargetHit});
    m_Attached = true;
}

void BattleTutorControl::DetachTutorEvents(DummyUnit* unit) {
    unit->BeingHitEvent.Remove({this, &BattleTutorControl::SendBeingHitTutor});
    unit->PickCrystalEvent.Remove({this, &BattleTutorControl::PickCrystalTutor});
    unit->PickHealthPackEvent.Remove({this, &BattleTutorControl::PickHealthPackTutor});
    unit->PickWeaponChestEvent.Remove({this, &BattleTutorControl::PickWeaponChestTutor});
    unit->TriggerTrapEvent.Remove({this, &BattleTutorControl::TrapPassedTutor});
    unit->UnitAttribUpdateEvent.Remove({this, &BattleTutorControl::UnitAttribChanged});
    unit->HitShootingTargetEvent.Remove({this, &BattleTutorControl::ShootingTargetHit});
    m_Attached = false;
}

void BattleTutorControl::OnDestroyed() {
    // The unit can be destroyed before this control, so the reference is tested before its events
    // are touched.
    if (m_Attached)
        if (DummyUnit* unit = m_PlayerDummy.Get()) DetachTutorEvents(unit);
}

void BattleTutorControl::OnLateFrame() {
    BattleCameraController* camera = BattleCameraController::I();
    DummyUnit* unit = m_PlayerDummy.Get();
    if (camera && unit) camera->CameraPivotUpdate(unit->transform()->position());
}

// Builds one snapshot in stages: the move stick picks the state and movement, the aim may then
// turn the unit and replace the state with an attack, and the result is suppressed or queued. The
// state starts as IDLE and holds if neither stick is used.
void BattleTutorControl::StepControl() {
    DummyUnit* unit = m_PlayerDummy.Get();
    if (!unit) return;
    const bool running = !unit->IsStateExpired();
    const ActionEnum current = unit->m_LastState;
    const bool idleOrWalk = current == ActionEnum::IDLE || current == ActionEnum::WALK;
    // Any other unexpired state holds the unit completely: no movement, turn or snapshot until it
    // ends. An attack is let through so that the player can strafe, turn and fire again during it.
    if (running && !idleOrWalk && current != ActionEnum::MELEE_ATTACK) return;

    Pb::CmdUnitSnapShot s;
    Pb::TransformAttrib* t = s.mutable_transformattrib();
    ActionEnum state = ActionEnum::IDLE;
    if (SqLen(m_MoveVector) > 0) {
        const Vector3 w = BattleControl::ScreenToWorld(m_MoveVector);
        if (!running || idleOrWalk) {
            s.set_movevecx(w.x);
            s.set_movevecz(w.z);
            state = ActionEnum::WALK;
        } else {
            // NONE leaves the running attack as the state, and Suppresses treats it as equal to
            // whatever was sent last. The movement stays (0, 0) if the unit may not strafe.
            state = ActionEnum::NONE;
            if (unit->AllowStrafe()) {
                s.set_movevecx(w.x);
                s.set_movevecz(w.z);
            }
        }
        // While shooting is blocked the unit looks where it walks. Afterwards only the aim sets
        // the facing, so walking alone no longer turns it.
        if (m_BlockShot) {
            t->set_facevecx(s.movevecx());
            t->set_facevecz(s.movevecz());
        }
    } else if (running && !idleOrWalk) {
        state = ActionEnum::NONE;
    }

    bool fires = false;
    Vector2 aim = m_FaceVector;
    // An aim of (0.2, 0.2) has a squared length of 0.08 and counts as at rest. The stored aim has
    // passed the threshold test below, or is the initial (0, 1), so the fallback can fire.
    if (m_CachedAttack && SqLen(aim) <= kFireThresholdSq) aim = m_LastFaceVector;
    const bool turnable = !running || idleOrWalk || current == ActionEnum::MELEE_ATTACK ||
                          current == ActionEnum::TRANSFORM;
    if (SqLen(aim) > kFireThresholdSq && !m_BlockShot && turnable) {
        m_LastFaceVector = aim;
        const Vector3 face = BattleControl::ScreenToWorld(aim);
        t->set_facevecx(face.x);
        t->set_facevecz(face.z);
        const float now = engine::Time::time();
        // m_NextBulletDelay is a point in time, not a duration. A shot at 10.0 with a reload of
        // 0.5 sets it to 10.5, and the next shot comes at the first step after that. Until then
        // the unit still turns with the aim, but the state chosen above stays.
        if (m_NextBulletDelay < now) {
            m_NextBulletDelay = now + unit->GetGunReloadTime();
            state = ActionEnum::MELEE_ATTACK;
            fires = true;
        }
    }

    LobbyManager* room = LobbyManager::I();
    const Vector3 p = unit->transform()->position();
    s.set_playerindex(kTutorPlayerIndex);
    t->set_xpos(p.x);
    t->set_zpos(p.z);
    s.set_curstate(static_cast<uint32_t>(state));
    s.set_frameindex(room ? room->FrameIndex() : 0);
    // A facing of (0, 0) means no new direction, and atan2 would make it 0 degrees and swing the
    // unit round. The angle is measured from the z axis: (0, 1) gives 0 and (1, 0) gives 90.
    if (t->facevecx() != 0 || t->facevecz() != 0)
        unit->transform()->SetRotation(
            engine::Quaternion::Euler(0, std::atan2(t->facevecx(), t->facevecz()) * engine::Mathf::Rad2Deg, 0));

    // A shot bypasses the suppression test, since dropping its snapshot would lose the bullet
    // while the reload time had already been spent.
    if (!fires && Suppresses(s)) return;
    // The reference is stored here because this path does not go through SendUnitSnapShot. The
    // queue gets a copy of its own, so the two do not share a message.
    m_LastSnapShot = s;
    if (room) room->EnqueueActionPack(std::make_shared<Pb::CmdUnitSnapShot>(s));
}

// The handlers change m_UnitAttrib in place; this hands the same record back to the unit so that
// it takes up the new values. Call it after the last change.
void BattleTutorControl::ApplyAttrib() {
    if (DummyUnit* unit = m_PlayerDummy.Get()) unit->ApplyUnitAttrib(unit->m_UnitAttrib);
}

void BattleTutorControl::SendBeingHitTutor(uint32_t, uint32_t, uint32_t) {
    DummyUnit* unit = m_PlayerDummy.Get();
    if (!unit) return;
    Pb::UnitAttrib& a = *unit->m_UnitAttrib;
    // The comparison comes before the subtraction because unsigned health would wrap: 15 becomes
    // 5, while 10 or less becomes 0.
    a.set_curhp(a.curhp() > kHitDamage ? a.curhp() - kHitDamage : 0);
    ApplyAttrib();
}

void BattleTutorControl::PickCrystalTutor(Crystal* crystal) {
    DummyUnit* unit = m_PlayerDummy.Get();
    if (!unit) return;
    Pb::UnitAttrib& a = *unit->m_UnitAttrib;
    a.set_exp(a.exp() + kCrystalExp);
    // Five crystals of 2 take the unit from 0 to 10, which gives level 2, one skill point and 0
    // left over. A single test is enough, as one crystal adds less than a level's worth.
    if (a.exp() >= kExpPerLevel) {
        a.set_level(a.level() + 1);
        a.set_skillpoint(a.skillpoint() + 1);
        a.set_exp(a.exp() - kExpPerLevel);
        GenerateLevelUpPanel(0, 0, 0);
    }
    if (crystal) engine::Object::Destroy(crystal->gameObject());
    ApplyAttrib();
}

void BattleTutorControl::PickHealthPackTutor(HealthPack* pack) {
    DummyUnit* unit = m_PlayerDummy.Get();
    if (!unit) return;
    Pb::UnitAttrib& a = *unit->m_UnitAttrib;
    // Healing stops at the maximum: 60 becomes 90, but 80 becomes 100 and not 110.
    a.set_curhp(std::min(a.curhp() + kHealthPackHP, a.maxhp()));
    if (pack) engine::Object::Destroy(pack->gameObject());
    ApplyAttrib();
}

void BattleTutorControl::PickWeaponChestTutor(WeaponChest* chest) {
    DummyUnit* unit = m_PlayerDummy.Get();
    if (!unit) return;
    // Only the type changes, so the damage and front levels carry over to the new gun.
    // TutorialFlow waits for exactly this type.
    unit->m_UnitAttrib->mutable_gunattrib()->set_guntype(kChestGunType);
    if (chest) engine::Object::Destroy(chest->gameObject());
    ApplyAttrib();
}

// The argument is ignored because waypoints raise the event with a null trap.
void BattleTutorControl::TrapPassedTutor(TrapTrigger*) { ++m_TrapPassedIndex; }

void BattleTutorControl::ShootingTargetHit(ShootingTarget* target) {
    if (!target) return;
    const uint32_t id = target->EntityId;
    // Id 0 must be turned away before the subtraction below, which would wrap to a huge index.
    if (id < 1 || id > m_TargetHitTime.size()) return;
    int32_t& count = m_TargetHitTime[id - 1];
    if (count >= TARGET_HP) return;
    ++count;
    // A target taken away meanwhile (its object destroyed) hears nothing more.
    if (!target->IsAlive() || !target->gameObject()->IsAlive()) return;
    if (count == TARGET_HP) {
        // Two hits play the clip and the third takes the count from 3 to 4. A final 3 therefore
        // means the target was gone at its last hit, and TutorialFlow's last target test, which
        // asks for more than 3, does not accept it.
        ++count;
        target->DieEvent.Invoke();
        return;
    }
    if (engine::Animation* clips = target->gameObject()->GetComponent<engine::Animation>()) {
        clips->Stop();
        clips->Play("Hit");
    }
}

// Spending the point is what ends the upgrade lesson in TutorialFlow. Choice 1 raises gun damage,
// 2 raises the hawk-eye level and zooms out, and any other value raises health.
void BattleTutorControl::LevelUpgradeTutor(int32_t choice) {
    DummyUnit* unit = m_PlayerDummy.Get();
    if (!unit || unit->m_UnitAttrib->skillpoint() == 0) return;
    Pb::UnitAttrib& a = *unit->m_UnitAttrib;
    a.set_skillpoint(a.skillpoint() - 1);
    UnitAttribEnum shown = UnitAttribEnum::UAE_HP_MAX;
    if (choice == 2) {
        a.set_hawkeyelevel(a.hawkeyelevel() + 1);
        if (BattleCameraController* camera = BattleCameraController::I()) camera->CameraZoomOut();
        shown = UnitAttribEnum::UAE_HAWK_EYE;
    } else if (choice == 1) {
        a.mutable_gunattrib()->set_gundamagelevel(a.gunattrib().gundamagelevel() + 1);
        shown = UnitAttribEnum::UAE_BULLET_DAMAGE;
    } else {
        // Both values rise together, so the missing health stays the same: 60 of 100 becomes 85 of
        // 125.
        a.set_curhp(a.curhp() + kHPUpgrade);
        a.set_maxhp(a.maxhp() + kHPUpgrade);
    }
    if (m_SkillInfoPopup) m_SkillInfoPopup->onUnitAttribUpdate(static_cast<uint32_t>(shown));
    ApplyAttrib();
    Show(m_UpgradePanel, false);
}

// Only the request goes out; unlike LevelUpgradeTutor, neither the skill point nor an attribute
// changes here. Choice 0 leaves the panel open.
void BattleTutorControl::LevelUpgrade(int32_t choice) {
    DummyUnit* unit = m_PlayerDummy.Get();
    if (!unit || unit->m_UnitAttrib->curhp() == 0 || unit->m_UnitAttrib->skillpoint() == 0) return;
    Pb::CmdLevelUpgrade m;
    m.set_upgradetypeindex(static_cast<uint32_t>(choice));
    Send(static_cast<uint16_t>(NetCommandId::SYS_PLAYER_UPGRADE_LEVEL), m);
    if (choice != 0) Show(m_UpgradePanel, false);
}

void BattleTutorControl::GenerateLevelUpPanel(uint32_t, uint32_t, uint32_t) { Show(m_UpgradePanel, true); }

// Hiding every layer first keeps at most one visible. An index outside the list, such as -1,
// therefore just clears the overlay.
void BattleTutorControl::ShowTutorLayer(int32_t index) {
    for (const auto& layer : m_TutorLayer) Show(layer, false);
    if (index >= 0 && static_cast<size_t>(index) < m_TutorLayer.size()) Show(m_TutorLayer[static_cast<size_t>(index)], true);
}

int32_t BattleTutorControl::ShownTutorLayer() const {
    for (size_t i = 0; i < m_TutorLayer.size(); ++i)
        if (m_TutorLayer[i] && m_TutorLayer[i]->activeSelf()) return static_cast<int32_t>(i);
    return -1;
}

// Runs the lessons in order, opening or blocking a stick around each wait. The lambdas that
// capture by reference stay valid across the waits because attrib lives in the coroutine's own
// frame.
engine::Routine BattleTutorControl::TutorialFlow() {
    // Null once the unit is gone, which makes the waits on attributes hold instead of reading a
    // dead unit.
    const auto attrib = [this]() -> const Pb::UnitAttrib* {
        DummyUnit* unit = m_PlayerDummy.Get();
        return unit ? unit->m_UnitAttrib.get() : nullptr;
    };
    // Each wait checks its condition again at every frame.
    const auto until = [](std::function<bool()> condition) { return engine::WaitUntil{std::move(condition)}; };
    Show(m_MoveControl, true);
    m_TargetHitTime = {0, 0, 0};
    co_yield nullptr;

    m_BlockMove = false;
    ShowTutorLayer(0);
    co_yield until([this] { return SqLen(m_MoveVector) > 0; });
    ShowTutorLayer(-1);
    co_yield until([&] { return attrib() && attrib()->exp() != 0; });
    ShowTutorLayer(1);
    co_yield until([&] { return attrib() && attrib()->level() >= 2; });
    // Movement stops while the upgrade panel is open. The skill point was granted in the same call
    // as the level, so the next wait cannot pass before it is spent.
    m_BlockMove = true;
    ShowTutorLayer(2);
    co_yield until([&] { return attrib() && attrib()->skillpoint() == 0; });
    m_BlockMove = false;
    ShowTutorLayer(-1);

    // Trap contacts raise the same counter, so it may be past 2 already; a wait whose number has
    // been reached passes at once.
    co_yield until([this] { return m_TrapPassedIndex >= 2; });
    ShowTutorLayer(3);
    co_yield until([this] { return m_TrapPassedIndex >= 3; });
    ShowTutorLayer(4);
    co_yield until([this] { return m_TrapPassedIndex >= 4; });
    m_BlockMove = true;
    m_BlockShot = false;
    Show(m_AttackControl, true);
    ShowTutorLayer(5);
    co_yield until([this] { return SqLen(m_FaceVector) > 0; });
    ShowTutorLayer(-1);

    // The sum needed is 8, and a destroyed target adds 4. Two destroyed targets reach it as 4 + 4
    // + 0, and so does 4 + 2 + 2.
    co_yield until([this] {
        return m_TargetHitTime[0] + m_TargetHitTime[1] + m_TargetHitTime[2] >= 2 * TARGET_HP + 2;
    });
    m_BlockMove = false;
    ShowTutorLayer(6);
    co_yield until([&] { return attrib() && attrib()->gunattrib().guntype() == kChestGunType; });
    m_BlockMove = true;
    ShowTutorLayer(7);
    co_yield until([this] {
        return std::all_of(m_TargetHitTime.begin(), m_TargetHitTime.end(), [](int32_t c) { return c > TARGET_HP; });
    });
    ShowTutorLayer(8);

    co_yield engine::WaitForSeconds{1};
    if (m_FinishAudioSource) m_FinishAudioSource->Play();
    co_yield engine::WaitForSeconds{1};
    // Clicks made during the lessons have already set the flag, so it is cleared here and only a
    // new click leaves the tutorial.
    m_BGClicked = false;
    co_yield until([this] { return m_BGClicked; });
    UILoadingScene::LoadMainScene();
}

}  // namespace Zestrun
