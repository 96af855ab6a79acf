/*
 * Turns stick and button events into action requests for one unit. The input handlers only record
 * vectors, flags and a skill selection; OnFrame reads them later, sends the unit at most one
 * action request by a fixed priority, and then wipes the one-frame flags. The lock in m_CurTarget
 * is shared: getAttackDir takes it, the target-slot methods keep the target's lists in step with
 * it, and OnFrame or OnDisabled releases it. InitBattleSceneObject has to run first, since it
 * connects the handlers and finds the camera rig.
 */
#include "combat/player/UnitPlayer.h"

#include <algorithm>
#include <cmath>

#include "campaign/battle/BattleCameraController.h"
#include "campaign/battle/BattleLogicControllerBase.h"
#include "campaign/battle/UISceneBattle.h"
#include "combat/data/WeaponOnHand.h"
#include "combat/stats/CharAttribCPN.h"
#include "combat/unit/Unit.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/time/Time.h"
#include "engine/math/Mathf.h"
#include "engine/render/Camera.h"
#include "profile/defs/CharInfo.h"
#include "profile/records/CharAttrib.h"

BD_REGISTER_TYPE(UnitPlayer)

void UnitPlayer::Reflect(engine::TypeBuilder<UnitPlayer>& type) {
    type.Base<UnitControllerBase>().Implements<INearestTargetSearch>();
}

namespace {

// The main camera's heading in degrees; 0 when the scene has no main camera.
float CameraYaw() {
    engine::Camera* cam = engine::Camera::main();
    return cam ? cam->transform()->eulerAngles().y : 0.f;
}

// Removes the first match only, which is enough for entries made through AddOnce; an item that is
// not in the list is ignored.
template <class T>
void EraseOne(std::vector<T*>& list, T* item) {
    auto it = std::find(list.begin(), list.end(), item);
    if (it != list.end()) list.erase(it);
}

template <class T>
void AddOnce(std::vector<T*>& list, T* item) {
    if (std::find(list.begin(), list.end(), item) == list.end()) list.push_back(item);
}

}  // namespace

// --- properties ------------------------------------------------------------

void UnitPlayer::SetPendingSkillIndex(int i) {
    // The index is stored even when it names no skill, while info and level are reset first, so a
    // failed lookup cannot leave the previous skill selected. With two entries in skillAttacks, i
    // = 2 gives no info and level 0, and CanSkillAttack then returns false.
    m_CharSkillIndex = i;
    m_PendingSkillInfo = nullptr;
    m_PendingSkilllevel = 0;
    Unit* u = unitComponent.Get();
    CharInfo* info = u ? u->charInfo() : nullptr;
    if (info && i >= 0 && static_cast<size_t>(i) < info->skillAttacks.size()) m_PendingSkillInfo = info->skillAttacks[i];
    // u cannot be null here: m_PendingSkillInfo was reset above and is set again only through u's
    // charInfo.
    if (m_PendingSkillInfo && u->stats()) m_PendingSkilllevel = u->stats()->getSkilllevel(i, m_PendingSkillInfo.Get());
}

bool UnitPlayer::CanSkillAttack() const {
    Unit* u = unitComponent.Get();
    // The level used is the one read at the last selection; it is not looked up again here.
    return u && m_PendingSkillInfo &&
           u->canPaySkillCost(ActionEnum::SKILL_ATTACK, m_PendingSkillInfo.Get(), m_CharSkillIndex, m_PendingSkilllevel);
}

bool UnitPlayer::CanTransformSkillAttack() const {
    Unit* u = unitComponent.Get();
    CharInfo* info = u ? u->charInfo() : nullptr;
    return info && info->alternateTransformSkill &&
           u->canPaySkillCost(ActionEnum::TRANSFORM, info->alternateTransformSkill.Get(), -1, 1);
}

// --- hooking -------------------------------------------------------------------

void UnitPlayer::InitBattleSceneObject(bool attach) {
    if (attach) {
        // m_BattleLogic doubles as the hooked mark. onStart and OnEnabled both attach, and without
        // this check the second call would add every handler again and each press would be handled
        // twice. The hub must be in place when the driver is first found, because later attaches
        // skip this block.
        if (!m_BattleLogic) {
            m_BattleLogic = BattleLogicControllerBase::findInstance();
            if (UISceneBattle* hub = m_BattleLogic ? m_BattleLogic->m_PlayerInputInterface.Get() : nullptr) {
                hub->joystickValueChangedEvent.Add({this, &UnitPlayer::onJoyStickValueChanged});
                hub->joystickQuickDragEvent.Add({this, &UnitPlayer::onJoyStickQuickDrag});
                hub->attackButtonPressedEvent.Add({this, &UnitPlayer::onAttackButtonPressed});
                hub->attackButtonOneTimePressedEvent.Add({this, &UnitPlayer::onAttackButtonOneTimePressed});
                hub->skillOneButtonPressedEvent.Add({this, &UnitPlayer::onSkillOneButtonPressed});
                hub->skillTwoButtonPressedEvent.Add({this, &UnitPlayer::onSkillTwoButtonPressed});
                hub->skillTransformButtonPressedEvent.Add({this, &UnitPlayer::onTransformButtonPressed});
                hub->skillCombineButtonPressedEvent.Add({this, &UnitPlayer::onCombineSkillButtonPressed});
                hub->dashButtonPressedEvent.Add({this, &UnitPlayer::onDashButtonPressed});
            }
        }
        // Looked up on every attach, including one that finds the handlers already hooked.
        m_BattleCamera = BattleCameraController::findInstance();
        return;
    }
    // Each Remove names the same object and method as its Add above, so the two lists must change
    // together. Clearing m_BattleLogic afterwards makes a second detach harmless and lets the next
    // attach hook again.
    if (m_BattleLogic) {
        if (UISceneBattle* hub = m_BattleLogic->m_PlayerInputInterface.Get()) {
            hub->joystickValueChangedEvent.Remove({this, &UnitPlayer::onJoyStickValueChanged});
            hub->joystickQuickDragEvent.Remove({this, &UnitPlayer::onJoyStickQuickDrag});
            hub->attackButtonPressedEvent.Remove({this, &UnitPlayer::onAttackButtonPressed});
            hub->attackButtonOneTimePressedEvent.Remove({this, &UnitPlayer::onAttackButtonOneTimePressed});
            hub->skillOneButtonPressedEvent.Remove({this, &UnitPlayer::onSkillOneButtonPressed});
            hub->skillTwoButtonPressedEvent.Remove({this, &UnitPlayer::onSkillTwoButtonPressed});
            hub->skillTransformButtonPressedEvent.Remove({this, &UnitPlayer::onTransformButtonPressed});
            hub->skillCombineButtonPressedEvent.Remove({this, &UnitPlayer::onCombineSkillButtonPressed});
            hub->dashButtonPressedEvent.Remove({this, &UnitPlayer::onDashButtonPressed});
        }
        m_BattleLogic = nullptr;
    }
    m_BattleCamera = nullptr;
}

// --- input handlers ---------------------------------------------------------------

void UnitPlayer::onJoyStickValueChanged(engine::Vector2 value) { m_MoveVector = value; }

void UnitPlayer::onJoyStickQuickDrag(engine::Vector2 value) {
    m_DodgeVector = value;
    m_PendDodge = true;
}

void UnitPlayer::onAttackButtonPressed(bool pressed) {
    // Reset on press and release alike, so each new press starts at 0 and attacks on its first
    // frame.
    m_HoldNormalAttackOffset = 0;
    m_HoldNormalAttack = pressed;
    // A captured unit breaks out of a prison trap by pressing or releasing attack.
    if (tryUnfreezeTrap) tryUnfreezeTrap.Invoke();
}

void UnitPlayer::onAttackButtonOneTimePressed() { m_PendNormalAttack = true; }

void UnitPlayer::onSkillOneButtonPressed(bool pressed) {
    // The three skill buttons share this flag and one selection, so the latest event decides:
    // pressing skill one and then skill two leaves index 1 selected. A release selects its skill
    // too, but clears the flag.
    m_PendSkillAttack = pressed;
    SetPendingSkillIndex(0);
}

void UnitPlayer::onSkillTwoButtonPressed(bool pressed) {
    m_PendSkillAttack = pressed;
    SetPendingSkillIndex(1);
}

void UnitPlayer::onCombineSkillButtonPressed(bool pressed) {
    m_PendSkillAttack = pressed;
    SetPendingSkillIndex(2);
}

void UnitPlayer::onTransformButtonPressed(bool pressed) {
    (void)pressed;  // a press or a release both ask for the transform
    m_PendTransform = true;
}

void UnitPlayer::onDashButtonPressed(bool pressed) {
    if (!pressed) return;
    // The stick is sampled at the press. A centred stick gives a zero vector, which getDashDir
    // turns into the unit's current facing.
    m_DodgeVector = m_MoveVector;
    m_PendDodge = true;
}

// --- start and lifecycle -----------------------------------------------------------

void UnitPlayer::onStart() {
    InitBattleSceneObject(true);
    Unit* u = unitComponent.Get();
    bool bullet = false;
    float delay = 0;
    // Measured once here and used by getAttackDir as its first search radius; it does not follow
    // later changes to the unit.
    m_NormalAttackRange = u ? u->bodyRadius() + u->calcNormalAttackRange(bullet, delay) : 0.f;
    m_CharSkillIndex = 0;
    WeaponOnHandCategory* motion = u ? u->meleeWeaponMotion.Get() : nullptr;
    m_CanNormalAttack = motion && !motion->normalAttackSeq.empty();
    m_IsAutoAim = true;
}

void UnitPlayer::OnEnabled() { InitBattleSceneObject(true); }

void UnitPlayer::OnDisabled() {
    // The lock is released while the unit can still be taken off the target's lists. The input
    // state is reset because no release event arrives once the handlers are unhooked: a button
    // held at this moment would otherwise still count as held after the next enable.
    aimClearTarget();
    InitBattleSceneObject(false);
    m_MoveVector = engine::Vector2();
    m_DodgeVector = engine::Vector2();
    m_HoldNormalAttack = false;
    m_PendDodge = false;
    m_PendNormalAttack = false;
    m_PendSkillAttack = false;
    m_PendTransform = false;
}

void UnitPlayer::OnDestroyed() { InitBattleSceneObject(false); }

void UnitPlayer::OnLateFrame() {
    if (BattleCameraController* cam = m_BattleCamera.Get()) cam->CameraPivotUpdate(transform()->position());
}

// --- the frame ------------------------------------------------------------------

engine::Vector3 UnitPlayer::walkVelocity() const {
    const float h = m_MoveVector.x, v = m_MoveVector.y;
    const float sq = h * h + v * v;
    Unit* u = unitComponent.Get();
    // Also keeps the divisions by len below from dividing by zero.
    if (sq <= 0 || !u) return engine::Vector3::zero;
    const float len = std::sqrt(sq);
    const float s = std::min(1.25f * len, 1.f);  // full speed from 80 % deflection
    const float speed = u->CurMoveSpeedW();
    const float yaw = CameraYaw() * engine::Mathf::Deg2Rad;
    const float c = std::cos(yaw), sn = std::sin(yaw);
    // Dividing by len leaves pure direction, so s alone sets the speed; cos and sin turn the stick
    // by the camera's yaw. Stick (0.3, 0.4) at yaw 0 has len 0.5 and s 0.625, giving x = 0.375 and
    // z = 0.5 times speed. At yaw 90, stick (0, 1) moves along +x.
    return {s * speed * (h * c + v * sn) / len, 0, s * speed * (v * c - h * sn) / len};
}

void UnitPlayer::requestDash(bool buffered) {
    // Not checked for null: OnFrame, the caller, has already returned when there is no unit.
    Unit* u = unitComponent.Get();
    if (buffered)
        u->setBufferedAction(ActionEnum::DASH_STEP, stepSkillInfo.Get(), getDashDir(), 0, 1);
    else
        u->setPendingAction(ActionEnum::DASH_STEP, stepSkillInfo.Get(), getDashDir(), 0, 1);
    // Added at the moment of the request, for a buffered dash as well as a pending one.
    u->addProtectFurtherDamage(STEP_DASH_INVINCIBLE_TIME);
}

void UnitPlayer::requestTransform() {
    Unit* u = unitComponent.Get();
    CharInfo* info = u->charInfo();
    if (!info || info->noTransformState) return;
    int level = 0;
    // Stats of another type, or without a charAttrib, leave level at 0, which rules out the
    // alternate transform below.
    if (auto* cpn = dynamic_cast<CharAttribCPN*>(u->stats()); cpn && cpn->charAttrib)
        level = cpn->charAttrib->superTransformLevel;
    // The alternate transform is tried first, even while the unit is transformed. If it is not
    // available, a transformed unit is sent to IDLE and an untransformed one gets the plain
    // transform. No dash is pending when OnFrame comes here, so m_DodgeVector is zero and
    // getDashDir gives the current facing.
    if (info->alternateTransformSkill && level >= 1 && CanTransformSkillAttack())
        u->setPendingAction(ActionEnum::TRANSFORM, info->alternateTransformSkill.Get(), getDashDir(), 1, level);
    else if (u->getTransformState())
        u->setPendingAction(ActionEnum::IDLE);
    else
        u->setPendingAction(ActionEnum::TRANSFORM, info->transformSkill.Get(), getDashDir(), 0, 1);
}

void UnitPlayer::OnFrame() {
    Unit* u = unitComponent.Get();
    if (!u) return;
    const float h = m_MoveVector.x, v = m_MoveVector.y;
    const engine::Vector3 velocity = walkVelocity();
    // Set every frame, whether or not the unit accepts an action below.
    u->setMoveVelocity(velocity);

    // A held button attacks on its first frame, pauses 0.2 s of real time,
    // then asks every frame.
    if (m_HoldNormalAttack) {
        // With frames of 0.08 s the offset runs 0, 0.08, 0.16, 0.24: the first frame asks, the
        // next two do not, and from the fourth on every frame does. This assigns the flag, so
        // while the button is held it replaces whatever a tap had set.
        m_PendNormalAttack = m_HoldNormalAttackOffset <= 0 || m_HoldNormalAttackOffset >= NORMAL_ATTACK_TRIGGER_OFFSET;
        m_HoldNormalAttackOffset += engine::Time::unscaledDeltaTime();
    }

    WeaponOnHandCategory* motion = u->meleeWeaponMotion.Get();
    // The motion is read again because m_CanNormalAttack dates from onStart. The empty check also
    // protects the indexing of normalAttackSeq below.
    const bool canMelee = m_CanNormalAttack && motion && !motion->normalAttackSeq.empty();
    // The first matching branch wins. A held skill whose cost cannot be paid falls through, so the
    // unit can still dash, attack or walk with the button down.
    if (u->isAcceptingAction()) {
        if (m_PendSkillAttack && CanSkillAttack()) {
            u->setPendingAction(ActionEnum::SKILL_ATTACK, m_PendingSkillInfo.Get(), getAttackDir(h, v), m_CharSkillIndex,
                                m_PendingSkilllevel);
        } else if (m_PendDodge) {
            requestDash(false);
        } else if (m_PendTransform) {
            requestTransform();
        } else if (canMelee && m_PendNormalAttack) {
            // A fresh attack starts the combo at entry 0; later entries are reached only through
            // the buffered branch. getAttackDir may lock a target as a side effect.
            u->setPendingAction(ActionEnum::MELEE_ATTACK, motion->normalAttackSeq[0].Get(), getAttackDir(h, v), 0, 1);
        } else if (velocity.sqrMagnitude() > 0) {
            // Walking is requested again each frame, so the action follows changes of stick and
            // camera.
            u->setPendingAction(ActionEnum::WALK, velocity);
        } else if (u->LatestActionEnum() == ActionEnum::WALK || u->LatestActionEnum() == ActionEnum::DASH_STEP) {
            // Only a walk or dash is ended by a centred stick; after any other action no request
            // is made.
            u->setPendingAction(ActionEnum::IDLE);
        }
    } else if (u->isAcceptingBufferedAction()) {
        // Walking and transforms are never buffered here, and a normal attack is considered before
        // a dash, unlike in the branch above.
        const ActionEnum buffered = u->BufferedActionEnum();
        if (m_PendSkillAttack && CanSkillAttack()) {
            // A buffered skill stays; a skill replaces a buffered attack or dash.
            if (buffered == ActionEnum::NONE || buffered == ActionEnum::MELEE_ATTACK ||
                buffered == ActionEnum::DASH_STEP)
                u->setBufferedAction(ActionEnum::SKILL_ATTACK, m_PendingSkillInfo.Get(), getAttackDir(h, v),
                                     m_CharSkillIndex, m_PendingSkilllevel);
        } else if (canMelee && m_PendNormalAttack) {
            // An attack only fills an empty buffer, so holding the button does not advance the
            // buffered step again.
            if (buffered == ActionEnum::NONE) {
                // Continues the combo from the current step and wraps. With three entries, step 0
                // leads to 1 and step 2 leads to 3, which becomes 0; a current step of -1 also
                // gives 0.
                int next = u->CurNormalAttackSeq() + 1;
                if (next >= static_cast<int>(motion->normalAttackSeq.size())) next = 0;
                if (next < 0) next = 0;
                u->setBufferedAction(ActionEnum::MELEE_ATTACK, motion->normalAttackSeq[next].Get(), getAttackDir(h, v),
                                     next, 1);
            }
        } else if (m_PendDodge && (buffered == ActionEnum::NONE || buffered == ActionEnum::MELEE_ATTACK)) {
            // A dash may replace a buffered attack but not a buffered skill.
            requestDash(true);
        }
    }

    // The lock lasts only while attack or a skill is held. A tap without a hold still faces its
    // target, because the direction was computed above, and then lets go in the same frame.
    if (m_IsAutoAim && m_CurTarget && !m_HoldNormalAttack && !m_PendSkillAttack) aimClearTarget();
    // Cleared even if the unit took no request, so a tap made while it accepts nothing is dropped
    // instead of firing later. This must stay after the requests, as getDashDir reads
    // m_DodgeVector.
    m_PendDodge = false;
    m_DodgeVector = engine::Vector2();
    m_PendNormalAttack = false;
    m_PendTransform = false;
}

// --- facing -----------------------------------------------------------------------

float UnitPlayer::getAttackDir(float hAxis, float vAxis) {
    if (m_IsAutoAim) {
        // A living target is kept without a distance check, and one without stats counts as
        // living. A new search runs only when there is no target or the current one is dead.
        IUnitAttribCPN* stats = m_CurTarget ? m_CurTarget->UnitAttribComponent() : nullptr;
        if (!m_CurTarget || (stats && stats->IsDead())) {
            auto valid = [this](IAttacked* t) { return defaultValidTarget(t); };
            // Targets within normal attack range come first; the NEAR_DISTANCE search runs only
            // when there are none.
            IAttacked* found = UnitControllerBase::searchNearestTarget(m_NormalAttackRange, valid);
            if (!found) found = UnitControllerBase::searchNearestTarget(NEAR_DISTANCE, valid);
            if (found) setTarget(found);
        }
    } else if (m_CurTarget) {
        aimClearTarget();
    }
    if (m_CurTarget) {
        const engine::Vector3 d = m_CurTarget->transform()->position() - transform()->position();
        // Yaw 0 looks along +z and grows towards +x, hence atan2(x, z): an offset of (3, 0, 3)
        // gives 45 degrees.
        return std::atan2(d.x, d.z) * engine::Mathf::Rad2Deg;
    }
    // The sum is not wrapped: camera yaw 300 with the stick fully right gives 390.
    if (hAxis * hAxis + vAxis * vAxis > 0) return CameraYaw() + std::atan2(hAxis, vAxis) * engine::Mathf::Rad2Deg;
    return transform()->eulerAngles().y;
}

float UnitPlayer::getDashDir() const {
    if (m_DodgeVector.x != 0 || m_DodgeVector.y != 0)
        return CameraYaw() + std::atan2(m_DodgeVector.x, m_DodgeVector.y) * engine::Mathf::Rad2Deg;
    return transform()->eulerAngles().y;
}

IAttacked* UnitPlayer::searchNearestTarget() {
    // Only reports the target; the lock and the target's lists stay as they are.
    return UnitControllerBase::searchNearestTarget(FAR_DISTANCE, [this](IAttacked* t) { return defaultValidTarget(t); });
}

// --- target slots -----------------------------------------------------------------

void UnitPlayer::joinTarget(IAttacked* target) {
    Unit* u = unitComponent.Get();
    if (!target || !u) return;
    // AddOnce keeps a repeated join from leaving a second entry, which the single erase in
    // leaveTarget would miss.
    AddOnce<IAttacker>(target->TargetByList(), u);
    AddOnce<IAttackedReferer>(target->RefererList(), u);
}

void UnitPlayer::leaveTarget(IAttacked* target) {
    Unit* u = unitComponent.Get();
    if (!target || !u) return;
    EraseOne<IAttackedReferer>(target->RefererList(), u);
    EraseOne<IAttacker>(target->TargetByList(), u);
}

void UnitPlayer::setTarget(IAttacked* newTarget) {
    // Setting the same target again must not leave and rejoin its lists. Passing null simply
    // releases the current lock.
    if (newTarget == m_CurTarget) return;
    aimClearTarget();
    m_CurTarget = newTarget;
    joinTarget(newTarget);
}

void UnitPlayer::aimClearTarget() {
    if (!m_CurTarget) return;
    leaveTarget(m_CurTarget);
    m_CurTarget = nullptr;
}

void UnitPlayer::replaceTarget(IAttacked* oldTarget, IAttacked* newTarget) {
    // A replacement for anything but the locked target is ignored. A null newTarget leaves the
    // controller without a lock, as joinTarget skips null.
    if (!oldTarget || oldTarget != m_CurTarget) return;
    leaveTarget(oldTarget);
    m_CurTarget = newTarget;
    joinTarget(newTarget);
}

void UnitPlayer::onTargetLost(IAttacked* lostTarget) {
    // Compares pointers only and never reads through lostTarget.
    if (lostTarget && lostTarget == m_CurTarget) m_CurTarget = nullptr;
}

// --- camera hooks -------------------------------------------------------------------

void UnitPlayer::cameraVibrate() {
    // Like the other camera hooks, this does nothing while m_BattleCamera is empty, as it is
    // before the first attach and after a detach.
    if (BattleCameraController* cam = m_BattleCamera.Get()) cam->CameraVibrate();
}
void UnitPlayer::cameraZoomIn() {
    if (BattleCameraController* cam = m_BattleCamera.Get()) cam->CameraZoomIn();
}
void UnitPlayer::cameraZoomOut() {
    if (BattleCameraController* cam = m_BattleCamera.Get()) cam->CameraZoomOut();
}
void UnitPlayer::cameraZoomLevel(float zoomLevel) {
    if (BattleCameraController* cam = m_BattleCamera.Get()) cam->CameraZoomLevel(zoomLevel);
}
void UnitPlayer::cameraZoomReturn() {
    if (BattleCameraController* cam = m_BattleCamera.Get()) cam->ReturnToDefaultZoomLevel();
}
void UnitPlayer::cameraZoomCurveOn(const engine::AnimationCurve& curve, float startTime) {
    // Hands over the address of the caller's curve; no copy is made here.
    if (BattleCameraController* cam = m_BattleCamera.Get()) cam->SetCameraZoomCurve(&curve, startTime);
}
void UnitPlayer::cameraZoomCurveOff() {
    // A null curve is how the same setter is told to drop the curve.
    if (BattleCameraController* cam = m_BattleCamera.Get()) cam->SetCameraZoomCurve(nullptr, 0);
}
