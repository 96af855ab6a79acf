/*
 * Drives one arena unit on the client: messages come in, and movement, animation, models and gun
 * data come out. A snapshot runs through HandleNetworkMsg and ApplyPendingAction, which set
 * facing, m_CurVelocity and the animation state; StepMovement then moves the controller by that
 * velocity on each physics step. ApplyUnitAttrib derives size, speed, gun values and path agent
 * from the attributes, while buffs are folded into m_Modifiers, whose slot 3 is a speed
 * percentage. m_LastState with m_LastStateEndTime decides what the unit accepts, and
 * m_UnitAnimator points at the robot or the transformed model, whichever is being driven.
 */
#include "arena/unit/DummyUnit.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "arena/data/StaticResManager.h"
#include "arena/hud/radar/UIUnitRadarClient.h"
#include "arena/room/LobbyManager.h"
#include "arena/unit/AnimatorParameter.h"
#include "arena/unit/BattleUnitBillboard.h"
#include "arena/weapons/GunModule.h"
#include "engine/content/Instantiate.h"
#include "engine/core/app/Application.h"
#include "engine/core/app/Log.h"
#include "engine/core/time/Time.h"
#include "engine/nav/NavigationModule.h"
#include "engine/physics/Collider.h"
#include "engine/render/Outline.h"
#include "realtime/client/ArenaSeam.h"
#include "realtime/messages/RoomMode.h"

BD_REGISTER_TYPE(Zestrun::ActionEnum)
BD_REGISTER_TYPE(Zestrun::DummyUnit)

namespace Zestrun {

void Reflect(engine::EnumBuilder<ActionEnum>& e) {
    e.Value("NONE", ActionEnum::NONE)
        .Value("IDLE", ActionEnum::IDLE)
        .Value("DIE", ActionEnum::DIE)
        .Value("BEING_HIT", ActionEnum::BEING_HIT)
        .Value("WALK", ActionEnum::WALK)
        .Value("MELEE_ATTACK", ActionEnum::MELEE_ATTACK)
        .Value("SKILL_ATTACK", ActionEnum::SKILL_ATTACK)
        .Value("DASH_STEP", ActionEnum::DASH_STEP)
        .Value("SKILL_ATTACK_AI", ActionEnum::SKILL_ATTACK_AI)
        .Value("TRANSFORM", ActionEnum::TRANSFORM)
        .Value("RUN", ActionEnum::RUN)
        .Value("SPECIAL_IDLE", ActionEnum::SPECIAL_IDLE)
        .Value("LANDING", ActionEnum::LANDING)
        .Value("ACTION_COUNT", ActionEnum::ACTION_COUNT);
}

void DummyUnit::Reflect(engine::TypeBuilder<DummyUnit>& type) {
    type.Base<engine::Component>()
        .Field("m_OnEatCrystalEffect", &DummyUnit::m_OnEatCrystalEffect)
        .Field("m_OnEatHealthPackEffect", &DummyUnit::m_OnEatHealthPackEffect)
        .Field("m_LevelUpFXEffect", &DummyUnit::m_LevelUpFXEffect)
        .Field("m_InvincibleUIEffect", &DummyUnit::m_InvincibleUIEffect)
        .Field("m_InvincibleFXEffect", &DummyUnit::m_InvincibleFXEffect)
        .Field("m_TrapSlowFXEffect", &DummyUnit::m_TrapSlowFXEffect)
        .Field("m_DamageGainFXEffect", &DummyUnit::m_DamageGainFXEffect)
        .Field("m_DartAuraFXEffect", &DummyUnit::m_DartAuraFXEffect)
        .Field("m_ReflectFXEffect", &DummyUnit::m_ReflectFXEffect)
        .Field("m_SpeedUpFXEffect", &DummyUnit::m_SpeedUpFXEffect)
        .Field("m_HPRegenFXEffect", &DummyUnit::m_HPRegenFXEffect)
        .Field("m_FriendTeamFXEffect", &DummyUnit::m_FriendTeamFXEffect)
        .Field("m_EnemyTeamFXEffect", &DummyUnit::m_EnemyTeamFXEffect);
}

namespace {

constexpr float kRadToDeg = 57.29578f;

// A zero facing vector has no direction: atan2(0, 0) gives 0 and would swing the unit to yaw 0, so
// ApplyPendingAction and ApplyTransformAttrib skip the turn.
bool IsZero(float x, float z) { return x == 0 && z == 0; }

}  // namespace

// --- lifecycle ---------------------------------------------------------------

void DummyUnit::OnCreated() {
    std::fill(std::begin(m_Modifiers), std::end(m_Modifiers), 0);
    m_UnitController = gameObject()->GetComponent<engine::CharacterController>();
    if (!m_UnitController) engine::Log::Error("unit " + gameObject()->GetName() + " has no character controller: it stays still");
    m_Rigibody = gameObject()->GetComponent<engine::Rigidbody>();
    m_RadarIcon = gameObject()->GetComponent<UIUnitRadarClient>();
    m_UnitBillboard = gameObject()->GetComponentInChildren<BattleUnitBillboard>(true);
    m_UnitFootDust = gameObject()->GetComponent<Zestrun::UnitFootDust>();
}

void DummyUnit::OnDestroyed() { engine::Log::Info(std::to_string(PlayerIndex) + " Destroyed"); }

void DummyUnit::OnPhysicsStep() { StepMovement(); }

// --- state queries -----------------------------------------------------------

bool DummyUnit::IsStateExpired() const { return engine::Time::time() >= m_LastStateEndTime; }

// DIE is stored with kNeverExpires as its end time, so this holds until another state replaces it,
// as Revive does with IDLE.
bool DummyUnit::IsDeadNow() const { return m_LastState == ActionEnum::DIE && !IsStateExpired(); }

// IDLE and WALK are named because they have no time limit; waiting for them to expire would block
// the unit for good.
bool DummyUnit::IsAcceptingAction() const {
    return IsStateExpired() || m_LastState == ActionEnum::IDLE || m_LastState == ActionEnum::WALK;
}

// m_LastState is not reset when its time runs out, so readers need this mapping: an attack of 1 s
// begun at 10.0 reads as MELEE_ATTACK until 11.0 and as IDLE from then on.
ActionEnum DummyUnit::LatestActionEnum() const { return IsStateExpired() ? ActionEnum::IDLE : m_LastState; }

bool DummyUnit::AllowStrafe() const {
    return !IsStateExpired() && (m_LastState == ActionEnum::MELEE_ATTACK || m_LastState == ActionEnum::WALK);
}

bool DummyUnit::AllowTurn() const {
    return IsStateExpired() || m_LastState == ActionEnum::IDLE || m_LastState == ActionEnum::WALK ||
           m_LastState == ActionEnum::MELEE_ATTACK || m_LastState == ActionEnum::TRANSFORM;
}

// Slot 3 is a percentage added to 100: a base speed of 5 with a modifier of -30 gives 5 x 70 / 100
// = 3.5.
float DummyUnit::GetMovementSpeed() const {
    return m_MovementSpeed * static_cast<float>(100 + m_Modifiers[3]) / 100.0f;
}

engine::Vector3 DummyUnit::GetFinalVelocity() { return m_CurVelocity + GetTotalExtraVelocity(); }

// While a sample exists its direction wins over the transform's yaw, so after an attack this gives
// the direction of the shot even if the body has turned since.
float DummyUnit::StablizedFaceDirection() const {
    return m_LastFaceDirSampleExist ? m_LastFaceDirSample.m_Direction : Yaw();
}

engine::Vector3 DummyUnit::StablizedPosition() const {
    return m_LastFaceDirSampleExist ? m_LastFaceDirSample.m_Position : transform()->position();
}

float DummyUnit::Yaw() const { return transform()->eulerAngles().y; }

// Pitch and roll are overwritten with 0, which keeps the unit upright.
void DummyUnit::SetYaw(float degrees) { transform()->SetRotation(engine::Quaternion::Euler(0, degrees, 0)); }

bool DummyUnit::IsOwnPlayer() const {
    const IRoomReplica* replica = ArenaSeam::Replica();
    return replica && replica->PlayerIndex == PlayerIndex;
}

bool DummyUnit::IsOnOwnTeam() const {
    // Without a lobby there are no teams to ask, so only the player's own unit counts as friendly;
    // with no replica either, index 0 stands for the player.
    if (const LobbyManager* room = LobbyManager::I()) return room->IsSameTeam(PlayerIndex, room->PlayerIndex);
    const IRoomReplica* replica = ArenaSeam::Replica();
    return (replica ? replica->PlayerIndex : 0) == PlayerIndex;
}

// --- snapshots ---------------------------------------------------------------

bool DummyUnit::IsFinite(const Pb::TransformAttrib& t) {
    // Covers just the four numbers that are written to the transform or turned into a yaw; a
    // single NaN there would spread into every later position computed from it.
    return std::isfinite(t.xpos()) && std::isfinite(t.zpos()) && std::isfinite(t.facevecx()) &&
           std::isfinite(t.facevecz());
}

bool DummyUnit::IsFinite(const Pb::CmdUnitSnapShot& s) {
    return std::isfinite(s.movevecx()) && std::isfinite(s.movevecz()) && IsFinite(s.transformattrib());
}

void DummyUnit::WarnNonFiniteOnce(const char* kind) {
    // One warning for each kind and unit, as bad snapshots could otherwise fill the log at network
    // rate.
    if (std::find(m_NonFiniteWarned.begin(), m_NonFiniteWarned.end(), kind) != m_NonFiniteWarned.end()) return;
    m_NonFiniteWarned.emplace_back(kind);
    engine::Log::Warning(std::string(kind) + " of unit " + std::to_string(PlayerIndex) +
                         " with a non-finite value dropped");
}

void DummyUnit::StoreSample(const FaceDirectionSample& sample) {
    // The first sample is taken unconditionally; after that IsReplacedByNew decides. Attack
    // samples carry priority 1 and the others 0.
    if (!m_LastFaceDirSampleExist || m_LastFaceDirSample.IsReplacedByNew(sample)) {
        m_LastFaceDirSample = sample;
        m_LastFaceDirSampleExist = true;
    }
}

void DummyUnit::HandleNetworkMsg(const Pb::CmdUnitSnapShot& s) {
    // A dead unit ignores snapshots, so a late WALK cannot set it moving again; it has to come
    // back through Revive.
    if (!gameObject()->activeInHierarchy() || IsDeadNow()) return;
    if (!IsFinite(s)) {
        WarnNonFiniteOnce("snapshot");
        return;
    }
    const Pb::TransformAttrib& t = s.transformattrib();
    // The local unit moves itself, so an ordinary snapshot does not place it, and one older than
    // the last handled frame is dropped. Remote units and error corrections take the x and z sent,
    // whatever the frame index, and keep their present height.
    if (IsLocal && !s.errorcorrect()) {
        if (s.frameindex() < m_LastFrameIndex) return;
    } else {
        const engine::Vector3 at = transform()->position();
        transform()->SetPosition(engine::Vector3(t.xpos(), at.y, t.zpos()));
    }
    m_LastFrameIndex = s.frameindex();
    const auto state = static_cast<ActionEnum>(s.curstate());
    // For the local unit only attacks and NONE are played from the network; a WALK or IDLE in its
    // own snapshot must not override what it is doing now.
    if (!IsLocal || state == ActionEnum::MELEE_ATTACK || state == ActionEnum::NONE)
        ApplyPendingAction(s.movevecx(), s.movevecz(), t.facevecx(), t.facevecz(), state, 0);

    // Read after the placement and the turn above, so that the sample stored below describes the
    // unit as this snapshot left it.
    const float yaw = Yaw();
    const engine::Vector3 position = transform()->position();
    const float now = engine::Time::time();
    if (state == ActionEnum::MELEE_ATTACK) {
        // The gun fires along the facing sent with the snapshot, not along the transform. An
        // inactive gun is skipped, but the sample below is still stored.
        if (m_UnitGunModule && m_UnitGunModule->gameObject()->activeInHierarchy())
            m_UnitGunModule->Activate(PlayerIndex, s.para1(), s.para2(), engine::Vector3(t.facevecx(), 0, t.facevecz()),
                                      m_UnitAttrib->gunattrib(), m_UnitAttrib->spikinglevel(), IsOnOwnTeam() ? 0 : 1);
        // The sample's lifetime comes from the bullet info, so without it there is nothing to
        // store.
        if (!CurrentGunBulletInfo) return;
        // The direction is that of the shot, held for the bullet's stay time: a facing of x 1, z 0
        // gives atan2(1, 0), which is 90 degrees.
        StoreSample({std::atan2(t.facevecx(), t.facevecz()) * kRadToDeg, position, now,
                     CurrentGunBulletInfo->m_BulletStayTime, 1});
        return;
    }
    // The local unit takes its ordinary samples in StepMovement instead.
    if (IsLocal) return;
    StoreSample({yaw, position, now, 0.3f, 0});
}

// Tells whether the next snapshot is what one would predict by running the last one on for the
// given number of frames. Each error is weighted by the elapsed time t, so the longer the gap, the
// smaller the deviation allowed.
bool DummyUnit::IsActionPackOnTrack(const Pb::CmdUnitSnapShot& next, const Pb::CmdUnitSnapShot& last,
                                    int32_t frames) const {
    const float dt = engine::Time::fixedDeltaTime();
    const float t = dt * static_cast<float>(frames);
    const float v = m_MovementSpeed;
    const float dvx = next.movevecx() - last.movevecx();
    const float dvz = next.movevecz() - last.movevecz();
    // Squares are compared to avoid a root: the change of the move vector times t must stay below
    // 0.05. With a step of 0.02 s and 5 frames t is 0.1, so the vectors may differ by less than
    // 0.5.
    if (t * t * (dvx * dvx + dvz * dvz) >= 0.0025f) return false;
    const Pb::TransformAttrib& n = next.transformattrib();
    const Pb::TransformAttrib& l = last.transformattrib();
    if (n.xpos() == l.xpos() && n.zpos() == l.zpos()) return true;
    // What is left of the real displacement after taking away the predicted one, speed x time x
    // last move vector. Times t it may reach 0.02, which is 0.2 units when t is 0.1.
    const float ex = (n.xpos() - l.xpos()) - v * t * last.movevecx();
    const float ez = (n.zpos() - l.zpos()) - v * t * last.movevecz();
    if (t * t * (ex * ex + ez * ez) > 0.0004f) return false;
    // The same error carried one physics step further with the new move vector; times t + dt it
    // may reach 0.024, the root of 0.000576.
    const float fx = ex + dvx * v * dt;
    const float fz = ez + dvz * v * dt;
    return (t + dt) * (t + dt) * (fx * fx + fz * fz) <= 0.000576f;
}

// Applies one action: facing and velocity first, then the animation state, then strafing, which
// depends on both.
void DummyUnit::ApplyPendingAction(float moveX, float moveZ, float faceX, float faceZ, ActionEnum state,
                                   int32_t /*frameForward*/) {
    if (IsDeadNow()) return;
    if (!IsZero(faceX, faceZ)) SetYaw(std::atan2(faceX, faceZ) * kRadToDeg);
    // Holds the base speed only. StepMovement applies the slot 3 percentage on each step, so a
    // buff gained in mid-walk acts without a new action.
    m_CurVelocity = engine::Vector3(moveX, 0, moveZ) * m_MovementSpeed;
    bool movingAttack = false;
    switch (state) {
        // NONE changes facing, velocity and strafing but leaves the current state and its end time
        // alone, and raises no event.
        case ActionEnum::NONE:
            SetStrafeParameters(m_CurVelocity);
            return;
        case ActionEnum::IDLE:
            m_CurVelocity = engine::Vector3::zero;
            break;
        case ActionEnum::DIE:
            m_CurVelocity = engine::Vector3::zero;
            engine::Log::Info("Die");
            // The collider change does not depend on the animator, so the body stops blocking even
            // if no model is loaded.
            SetColliders(false);
            break;
        case ActionEnum::MELEE_ATTACK:
            movingAttack = m_CurVelocity.x != 0 || m_CurVelocity.z != 0;
            break;
        default:
            break;
    }
    const bool unexpired = !IsStateExpired();
    // Comes down to an attack that is still running: AllowStrafe demands an unexpired attack or
    // walk, and the second term takes the walk out. IDLE or WALK then changes the velocity but
    // does not cut the attack animation short.
    const bool keepAttack = AllowStrafe() && !(m_LastState == ActionEnum::WALK && unexpired) &&
                            (state == ActionEnum::IDLE || state == ActionEnum::WALK);
    // Repeated attacks in dragon form let the running one finish rather than restart it. Its end
    // time is not extended, so the first attack after it expires starts a new one.
    const bool keepDragonAttack = state == ActionEnum::MELEE_ATTACK && IsDragonForm() &&
                                  m_LastState == ActionEnum::MELEE_ATTACK && unexpired;
    if (!keepAttack && !keepDragonAttack) SetAnimationState(state, movingAttack);
    // Has to follow SetAnimationState, which resets the strafe weights and sets the m_LastState
    // that AllowStrafe reads.
    SetStrafeParameters(m_CurVelocity);
    AnimationStateChangeEvent.Invoke();
}

void DummyUnit::SetAnimationState(ActionEnum nextState, bool movingAttack) {
    if (!m_UnitAnimator) return;
    if (nextState == ActionEnum::DIE) {
        // Death may have to bring back the robot model, and that can change m_UnitAnimator, hence
        // the second null check.
        RefreshModel();
        if (!m_UnitAnimator) return;
    } else if (IsInTransformMode() && m_UnitAnimator != m_TransformAnimator) {
        // The robot is still playing the change into the other form. A new action would interrupt
        // it, so the request is dropped and m_LastState stays as it is.
        return;
    }
    engine::Animator& animator = *m_UnitAnimator;
    // Ends a blend still in progress first, so the new action value starts from the state the
    // animator was heading for and not from halfway.
    AnimatorParameter::ClearTransition(animator);
    AnimatorParameter::SetActionEnum(animator, nextState);
    // A negative duration means no time limit and becomes kNeverExpires at the end; IDLE, WALK and
    // DIE keep it.
    float duration = -1;
    if (nextState == ActionEnum::MELEE_ATTACK) {
        // An attack on the move uses the aiming pose and a fixed time; a standing one plays the
        // gun's own shooting animation and lasts one base reload.
        if (movingAttack) {
            AnimatorParameter::SetAimingParameters(animator, true);
            duration = kMovingAttackSeconds;
        } else if (IsDragonForm()) {
            AnimatorParameter::SetNormalAttackParameters(animator, 0, false);
            duration = kMovingAttackSeconds;
        } else {
            AnimatorParameter::SetNormalAttackParameters(animator, m_GunShootAnimationType, false);
            duration = m_GunReloadTime;
        }
    } else if (nextState == ActionEnum::BEING_HIT) {
        AnimatorParameter::TriggerBeingHit(animator, 2, engine::Vector3::zero);
        duration = kBeingHitSeconds;
    }
    // Back to forward with the lower walk off, so the new state does not inherit the legs of the
    // old one; SetStrafeParameters sets them again where strafing is allowed.
    AnimatorParameter::SetStrafeWeight(animator, engine::Vector3::zero, false);
    m_LastState = nextState;
    m_ShootStrafeOn = false;
    m_LastStateEndTime = duration >= 0 ? engine::Time::time() + duration : kNeverExpires;
}

void DummyUnit::SetStrafeParameters(const engine::Vector3& velocity) {
    if (!m_UnitAnimator) return;
    if (IsInTransformMode() && m_UnitAnimator != m_TransformAnimator) return;
    engine::Animator& animator = *m_UnitAnimator;
    if (AllowStrafe()) {
        const bool moving = velocity != engine::Vector3::zero;
        if (moving) {
            // Turned into the unit's own frame: a unit facing +x that moves along +x gets (0, 0,
            // 1) and walks forward, while moving along +z it would step to its left.
            const engine::Vector3 local = transform()->InverseTransformDirection(velocity).normalized();
            AnimatorParameter::SetStrafeWeight(animator, local, true);
            m_ShootStrafeOn = true;
            // The ratio is the play speed of the legs: moving at the full base speed gives 1, at
            // half of it 0.5.
            AnimatorParameter::SetStrafeSpeed(animator, velocity.magnitude() / m_MovementSpeed);
            return;
        }
        // A unit that stops after strafing in this state keeps its last weights and freezes the
        // legs at speed 0, which avoids a jump to the forward pose. SetAnimationState clears the
        // flag.
        if (m_ShootStrafeOn) {
            AnimatorParameter::SetStrafeSpeed(animator, 0);
            return;
        }
    }
    AnimatorParameter::SetStrafeWeight(animator, engine::Vector3::zero, false);
}

void DummyUnit::StepMovement() {
    // An invisible unit is parked far below the arena and must stay there until SetVisible brings
    // it back.
    if (m_LastState == ActionEnum::DIE || m_Invisible || !m_UnitController) return;
    const engine::Vector3 extra = GetTotalExtraVelocity();
    // The percentage scales only the unit's own walking; extra velocities act in full on a slowed
    // or hastened unit.
    const engine::Vector3 velocity =
        m_Modifiers[3] != 0 ? m_CurVelocity * (static_cast<float>(m_Modifiers[3] + 100) / 100.0f) + extra
                            : m_CurVelocity + extra;
    m_UnitController->SimpleMove(velocity);
    // Judged by the unit's own velocity, so being pushed raises no dust.
    if (Zestrun::UnitFootDust* dust = m_UnitFootDust.Get()) dust->SetIsWalking(m_CurVelocity.x != 0 || m_CurVelocity.z != 0);
    if (IsLocal) {
        const FaceDirectionSample sample{Yaw(), transform()->position(), engine::Time::time(), 0.3f, 0};
        // A stored sample is left alone until its duration has passed: one taken at 10.0 for 0.3 s
        // is replaced from 10.3 on. This is what lets the direction of an attack outlive the steps
        // that follow it.
        if (!m_LastFaceDirSampleExist || m_LastFaceDirSample.m_Priority < 0 ||
            sample.m_Time - m_LastFaceDirSample.m_Time >= m_LastFaceDirSample.m_Duration) {
            m_LastFaceDirSample = sample;
            m_LastFaceDirSampleExist = true;
        }
    }
}

// --- extra velocities --------------------------------------------------------

void DummyUnit::AddExtraVelocity(const void* key, const engine::Vector3& velocity) {
    // One entry per key: adding again under the same key replaces the velocity, it does not add to
    // it. The sum is only marked stale here and rebuilt on the next read.
    m_ExtraVelocityTable[key] = velocity;
    m_ExtraVelocityUpdated = false;
}

void DummyUnit::RemoveExtraVelocity(const void* key) {
    m_ExtraVelocityTable.erase(key);
    m_ExtraVelocityUpdated = false;
}

void DummyUnit::ClearExtraVelocity() {
    m_ExtraVelocityTable.clear();
    m_ExtraVelocity = engine::Vector3::zero;
    // The sum of an empty table is known to be zero, so the cache is already valid.
    m_ExtraVelocityUpdated = true;
}

// Combines the extra velocities so that those pointing the same way do not pile up, and caches the
// result until the table changes.
engine::Vector3 DummyUnit::GetTotalExtraVelocity() {
    if (m_ExtraVelocityUpdated) return m_ExtraVelocity;
    engine::Vector3 e = engine::Vector3::zero;
    for (const auto& [key, v] : m_ExtraVelocityTable) {
        // Opposed or perpendicular velocities are added. Otherwise e's part along v is swapped for
        // v if it is the shorter: 3 and then 5 along x give 3 - 3 + 5 = 5, and 5 and then 3 stay
        // 5. A zero v lands in the first branch, so the division never sees a zero square.
        const float along = engine::Vector3::Dot(e, v);
        const float square = v.sqrMagnitude();
        if (along <= 0)
            e = e + v;
        else if (along < square)
            e = e - v * (along / square) + v;
    }
    m_ExtraVelocity = e;
    m_ExtraVelocityUpdated = true;
    return e;
}

// --- smoothing routines ------------------------------------------------------

engine::Routine DummyUnit::LerpPositionRoutine(engine::Vector3 target, int32_t frameLeft) {
    // With no frames left the unit snaps to the target; this also keeps a zero out of the
    // divisions below.
    if (frameLeft < 1) {
        transform()->SetPosition(target);
        SetStrafeParameters(engine::Vector3::zero);
        co_return;
    }
    const engine::Vector3 start = transform()->position();
    // Used only to pick the strafe animation; the position itself comes from the interpolation.
    const engine::Vector3 velocity = (target - start) / (engine::Time::fixedDeltaTime() * static_cast<float>(frameLeft));
    const float increment = 1.0f / static_cast<float>(frameLeft);
    // With 4 frames the unit stands at 0, 0.25, 0.5 and 0.75 of the way, one physics step each,
    // and reaches the target after the loop.
    for (float progress = 0; progress < 1; progress += increment) {
        transform()->SetPosition(engine::Vector3::Lerp(start, target, progress));
        SetStrafeParameters(velocity);
        co_yield engine::WaitForPhysicsStep{};
    }
    // Set outright, since the summed increments need not hit 1 exactly.
    transform()->SetPosition(target);
}

engine::Routine DummyUnit::LerpRotationRoutine(engine::Quaternion target, int32_t frameLeft) {
    if (frameLeft < 1) {
        transform()->SetRotation(target);
        co_return;
    }
    const engine::Quaternion start = transform()->rotation();
    const float increment = 1.0f / static_cast<float>(frameLeft);
    // Paced like LerpPositionRoutine, so both routines started together with the same frame count
    // finish together.
    for (float progress = 0; progress < 1; progress += increment) {
        transform()->SetRotation(engine::Quaternion::Lerp(start, target, progress));
        co_yield engine::WaitForPhysicsStep{};
    }
    transform()->SetRotation(target);
}

// --- visibility, placement, team ---------------------------------------------

void DummyUnit::SetVisible(bool visible) {
    if (!visible) {
        // Set before anything else is moved, as this flag is what stops StepMovement from walking
        // the parked unit.
        m_Invisible = true;
        transform()->SetPosition(engine::Vector3(0, -100, 0));
        // Without this the rigidbody would go on falling from the parking height.
        if (m_Rigibody) m_Rigibody->SetUseGravity(false);
        return;
    }
    m_Invisible = false;
    // Only a starting point at the centre of the arena: the real place has to be set afterwards.
    // ApplyTransformAttrib writes x and z and so keeps this height.
    transform()->SetPosition(engine::Vector3(0, 0.1f, 0));
}

void DummyUnit::ApplyTransformAttrib(const Pb::TransformAttrib& t) {
    if (!IsFinite(t)) {
        WarnNonFiniteOnce("placement");
        return;
    }
    const engine::Vector3 at = transform()->position();
    transform()->SetPosition(engine::Vector3(t.xpos(), at.y, t.zpos()));
    if (!IsZero(t.facevecx(), t.facevecz())) SetYaw(std::atan2(t.facevecx(), t.facevecz()) * kRadToDeg);
}

void DummyUnit::InitTeamDetail(const std::string& nickName) {
    const bool same = IsOnOwnTeam();
    const int32_t colour = same ? 0 : 1;
    // Both models are coloured, also the hidden one, because switching between them later does not
    // colour them again.
    for (const engine::Ref<engine::Animator>* model : {&m_RobotAnimator, &m_TransformAnimator})
        if (*model)
            for (engine::Outline* outline : (*model)->gameObject()->GetComponentsInChildren<engine::Outline>(true))
                outline->colorIndex = colour;
    if (m_RadarIcon) m_RadarIcon->Init(same);
    // With an empty name the panel is left untouched, including its team bars and its link check.
    if (m_UnitBillboard && !nickName.empty()) m_UnitBillboard->SetName(nickName, same);
    const IRoomReplica* replica = ArenaSeam::Replica();
    // Only a team battle marks the sides; one of the two effects is then shown and the other
    // hidden.
    if (replica && replica->RoomOption &&
        replica->RoomOption->mode() == static_cast<uint32_t>(RoomMode::ROOM_MODE_TEAM_BATTLE)) {
        ShowEffect(m_FriendTeamFXEffect, same);
        ShowEffect(m_EnemyTeamFXEffect, !same);
    }
}

// --- attributes --------------------------------------------------------------

float DummyUnit::LevelMoveSpeed(uint32_t level, uint32_t moveSpeedLevel) {
    // 64-bit: 5 x (level - 2 x upgrades) of wire values leaves 32 bits.
    const int64_t q = 5 * (static_cast<int64_t>(level) - 2 * static_cast<int64_t>(moveSpeedLevel)) / 2;
    // At level 15 with one upgrade q is 5 x 13 / 2 = 32, the fraction being dropped, which leaves
    // 108/140 of the base speed.
    const double speed = static_cast<double>(140 - q) / 140.0 * BASE_MOVE_SPEED;
    // Upgrades beyond half the level make q negative; the upper bound then holds the speed at the
    // base value. The lower bound keeps units of very high level moving.
    return static_cast<float>(std::clamp(speed, 1.0, static_cast<double>(BASE_MOVE_SPEED)));
}

float DummyUnit::SpreadAngle(const BulletInfo& info, uint32_t barrelLevel, uint32_t sizeLevel) {
    // Level 0 means no barrel on that side. The check must come first, as barrelLevel - 1 is
    // unsigned and would wrap around.
    if (barrelLevel == 0 || info.m_SpreadAngles.empty()) return 0;
    // Level 1 reads entry 0, and levels past the table reuse the last entry: with 3 angles, level
    // 5 reads entry 2.
    const size_t entry = std::min<size_t>(barrelLevel - 1, info.m_SpreadAngles.size() - 1);
    return info.m_SpreadAngles[entry] + info.m_SpreadAnglePerZoom * static_cast<float>(sizeLevel);
}

void DummyUnit::ReplaceModels(uint32_t charInfoId) {
    // Both copies go, whichever is in use: a change while transformed would
    // otherwise leave the robot model (and its gun) beside the new one.
    for (engine::Ref<engine::Animator>* model : {&m_RobotAnimator, &m_TransformAnimator}) {
        if (*model) engine::Object::Destroy((*model)->gameObject());
        *model = nullptr;
    }
    // Both pointed into the copies just destroyed. They stay null if the new character has no
    // model, so their users check them.
    m_UnitAnimator = nullptr;
    m_UnitGunModule = nullptr;
    // Recorded before the lookup, so an unknown id is reported once and not again with each
    // attribute update.
    m_LastCharInfoID = charInfoId;
    m_CharInfo = StaticResManager::GetInfoByID<CharInfo>(static_cast<int32_t>(charInfoId));
    if (!m_CharInfo) {
        engine::Log::Error("Cannot find Charinfo: " + std::to_string(charInfoId));
        return;
    }
    // The copy is hung under the unit and then given the template's own local placement, so an
    // offset set on the template is kept.
    auto copyModel = [this](engine::Animator* model) -> engine::Animator* {
        engine::GameObject* copy = engine::Instantiate(model->gameObject(), transform());
        copy->transform()->SetLocalPosition(model->transform()->localPosition());
        copy->transform()->SetLocalRotation(model->transform()->localRotation());
        return copy->GetComponent<engine::Animator>();
    };
    if (engine::Animator* robot = m_CharInfo->m_TempModelObject.Get()) {
        m_RobotAnimator = copyModel(robot);
        // The gun is looked up in the robot copy alone; the transformed model brings none.
        if (m_RobotAnimator) m_UnitGunModule = m_RobotAnimator->gameObject()->GetComponentInChildren<GunModule>(true);
    }
    if (engine::Animator* form = m_CharInfo->m_TransformModelObject.Get()) m_TransformAnimator = copyModel(form);
    RefreshModel();
}

// Takes over a full set of attributes and recomputes everything derived from them. The order
// matters: models first, since scaling and the gun need them, then size, which the radius and the
// gun use, and the event last.
void DummyUnit::ApplyUnitAttrib(std::shared_ptr<Pb::UnitAttrib> a) {
    if (!a) return;
    // Compared with m_LastCharLevel and not with the stored attributes, because SyncLevelExpSp has
    // already edited those in place when it calls this.
    if (a->level() > m_LastCharLevel) {
        if (m_LevelUpFXEffect) {
            // Switched off first, so an effect still active from the previous level plays again.
            m_LevelUpFXEffect->SetActive(false);
            m_LevelUpFXEffect->SetActive(true);
        }
        m_LastCharLevel = a->level();
    } else if (a->level() < m_LastCharLevel) {
        m_LastCharLevel = a->level();
    }
    m_UnitAttrib = std::move(a);
    const Pb::UnitAttrib& attrib = *m_UnitAttrib;
    if (attrib.charinfoid() != m_LastCharInfoID) ReplaceModels(attrib.charinfoid());
    if (!m_UnitAnimator) RefreshModel();

    engine::Transform* model = m_UnitAnimator ? m_UnitAnimator->transform() : nullptr;
    if (IsDragonForm()) {
        m_SizeScale = kDragonSizeScale;
        transform()->SetLocalScale(engine::Vector3(1, 1, 1) * kDragonSizeScale);
        // The inverse scale cancels the unit's, so the dragon model keeps its own size while the
        // rest of the unit grows.
        if (model) model->SetLocalScale(engine::Vector3(1, 1, 1) / kDragonSizeScale);
        m_MovementSpeed = kDragonMoveSpeed;
    } else {
        // Size follows the level in tenths: up to level 10 it is 1, level 15 gives 1.5, and
        // kDragonSizeScale is the ceiling.
        m_SizeScale = std::clamp(static_cast<float>(attrib.level()) / 10.0f, 1.0f, kDragonSizeScale);
        transform()->SetLocalScale(engine::Vector3(1, 1, 1) * m_SizeScale);
        if (model) model->SetLocalScale(engine::Vector3(1, 1, 1));
        m_MovementSpeed = LevelMoveSpeed(attrib.level(), attrib.movespeedlevel());
    }

    const float controllerRadius = m_UnitController ? m_UnitController->radius() : 0.0f;
    // The aim line's offset is in the model's unscaled space, so it is multiplied by the unit's
    // size.
    if (m_UnitGunModule && m_UnitGunModule->m_AimLine)
        FrontShootOffset = m_UnitGunModule->m_AimLine->transform()->localPosition().z * m_SizeScale;
    m_BodyRadius = m_SizeScale * controllerRadius;

    // The agent type of path searches: the smallest radius that fits the body, else the largest.
    const float need = m_BodyRadius + (m_UnitController ? m_UnitController->skinWidth() : 0.0f);
    int32_t fit = -1, largest = -1;
    float fitRadius = 0, largestRadius = 0;
    if (const auto* nav = engine::Application::GetModule<engine::NavigationModule>()) {
        const auto& agents = nav->agents();
        for (size_t i = 0; i < agents.size(); ++i) {
            const float r = agents[i].radius;
            // With agent radii of 0.5, 1 and 2, a need of 0.8 picks 1; a need of 3 fits none and
            // falls back to 2.
            if (r >= need && (fit < 0 || r < fitRadius)) {
                fit = static_cast<int32_t>(i);
                fitRadius = r;
            }
            if (r > largestRadius) {
                largest = static_cast<int32_t>(i);
                largestRadius = r;
            }
        }
    }
    // The id is the index in the agent list. Without a navigation module or agents both are -1 and
    // the id becomes 0.
    PathSearchQueryFilter.agentTypeID = fit >= 0 ? fit : std::max(largest, 0);
    PathSearchQueryFilter.areaMask = engine::kNavAllAreas;

    const Pb::GunAttrib& gun = attrib.gunattrib();
    CurrentGunBulletInfo = StaticResManager::GetInfoByID<BulletInfo>(static_cast<int32_t>(gun.guntype()));
    if (CurrentGunBulletInfo) {
        const BulletInfo& info = *CurrentGunBulletInfo;
        m_GunReloadTime = info.m_BulletBaseReload;
        m_GunShootAnimationType = info.m_ShootAnimationType;
        FrontGunSpreadAngle = SpreadAngle(info, gun.gunfrontlevel(), gun.gunsizelevel());
        SideGunSpreadAngle = SpreadAngle(info, gun.gunsidelevel(), gun.gunsizelevel());
        RearGunSpreadAngle = SpreadAngle(info, gun.gunrearlevel(), gun.gunsizelevel());
        RangeByBulletBody = info.m_RangePerZoom * GunModule::GunSizeLevelToBulletScale(gun.gunsizelevel());
    } else {
        // Neutral values for an unknown gun type, so nothing of the previous gun lingers.
        m_GunReloadTime = 1;
        m_GunShootAnimationType = 0;
        FrontGunSpreadAngle = SideGunSpreadAngle = RearGunSpreadAngle = 0;
        RangeByBulletBody = 0;
    }
    if (m_UnitGunModule)
        m_UnitGunModule->ChangeGunDetail(IsOwnPlayer(), gun.guntype(), gun.gundamagelevel(), m_SizeScale,
                                         IsOnOwnTeam() ? 0 : 1);
    // Raised last, so listeners such as the billboard see attributes and derived values that
    // agree.
    UnitAttribUpdateEvent.Invoke();
}

void DummyUnit::SyncCurHp(uint32_t hp) {
    // Edited in place without a full pass, as no derived value depends on the hit points.
    m_UnitAttrib->set_curhp(hp);
    UnitAttribUpdateEvent.Invoke();
}

void DummyUnit::SyncLevelExpSp(uint32_t level, uint32_t exp, uint32_t skillPoint) {
    m_UnitAttrib->set_level(level);
    m_UnitAttrib->set_exp(exp);
    m_UnitAttrib->set_skillpoint(skillPoint);
    // Level feeds size and speed, so here the whole derivation has to run again.
    ApplyUnitAttrib(m_UnitAttrib);
}

// --- buffs and models --------------------------------------------------------

void DummyUnit::AddBuff(std::shared_ptr<Pb::AddBuff> buff) {
    // Buffs are keyed by index: a second message with an index already held is ignored and the
    // first one stays.
    if (!buff || m_Buffs.count(buff->buffindex())) return;
    const uint32_t index = buff->buffindex();
    // Read before the move below empties the pointer.
    const bool transforms = buff->effecttype() == 4;
    m_Buffs.emplace(index, std::move(buff));
    UpdateModifier();
    if (transforms) RefreshModel();
    BuffUpdateEvent.Invoke(index);
}

void DummyUnit::RemoveBuff(std::shared_ptr<Pb::RemoveBuff> buff) {
    if (!buff) return;
    const auto held = m_Buffs.find(buff->buffindex());
    if (held == m_Buffs.end()) return;
    // Has to be read before the erase, which ends the held entry.
    const bool transformed = held->second->effecttype() == 4;
    m_Buffs.erase(held);
    UpdateModifier();
    if (transformed) RefreshModel();
}

void DummyUnit::ShowEffect(const engine::Ref<engine::GameObject>& effect, bool show) {
    if (effect) effect->SetActive(show);
}

// Rebuilds all modifiers from the held buffs instead of adjusting them, so adding and removing
// share one path and no error can build up.
void DummyUnit::UpdateModifier() {
    std::fill(std::begin(m_Modifiers), std::end(m_Modifiers), 0);
    int32_t speedUp = 0, slowDown = 0;
    for (const auto& [index, buff] : m_Buffs) {
        const uint32_t type = buff->effecttype();
        const int32_t value = buff->effectvalue1();
        // Speed changes do not stack: the strongest gain and the strongest loss count, and slot 3
        // gets their sum. Buffs of +30, +20 and -40 give 30 - 40 = -10. Other types add up in
        // their own slots.
        if (type == 2 || type == 3) {
            if (value > 0) speedUp = std::max(speedUp, value);
            if (value < 0) slowDown = std::min(slowDown, value);
        } else if (type < static_cast<uint32_t>(BUFF_COUNT)) {
            // Wrapping sum: the server's values may be anything.
            m_Modifiers[type] = static_cast<int32_t>(static_cast<uint32_t>(m_Modifiers[type]) + static_cast<uint32_t>(value));
        } else if (!m_EffectTypeWarned) {
            // Logged once per unit, since every rebuild would meet the same buff again.
            m_EffectTypeWarned = true;
            engine::Log::Warning("buff " + std::to_string(index) + " of unit " + std::to_string(PlayerIndex) +
                                 " has effect type " + std::to_string(type) + ", which has no slot");
        }
    }
    // The form's own gain competes with the speed buffs and is not added to them: a gain of 20
    // beside a buff of 30 leaves 30.
    if (IsInTransformMode() && m_CharInfo) speedUp = std::max(speedUp, m_CharInfo->m_TransformMoveSpeedGain);
    m_Modifiers[3] = speedUp + slowDown;

    ShowEffect(m_InvincibleUIEffect, m_Modifiers[1] > 0);
    ShowEffect(m_InvincibleFXEffect, m_Modifiers[1] > 0);
    ShowEffect(m_TrapSlowFXEffect, m_Modifiers[2] > 0);
    ShowEffect(m_SpeedUpFXEffect, m_Modifiers[3] > 0);
    ShowEffect(m_DamageGainFXEffect, m_Modifiers[5] > 0);
    ShowEffect(m_HPRegenFXEffect, m_Modifiers[6] > 0);
    const bool form = IsInTransformMode() && m_CharInfo;
    ShowEffect(m_DartAuraFXEffect, form && m_CharInfo->m_TransformAuraDamage > 0);
    ShowEffect(m_ReflectFXEffect, form && m_CharInfo->m_TransformDamageReflectPercent > 0);
}

// Chooses the model to show. A living unit in transform mode goes through the animated change; in
// all other cases the robot returns at once, without an animation.
void DummyUnit::RefreshModel() {
    if (m_TransformAnimator) {
        if (IsInTransformMode() && !IsDeadNow()) {
            StartRoutine(TransformOperation());
            return;
        }
        if (m_UnitGunModule) m_UnitGunModule->ShowGun(true);
        if (m_RobotAnimator) m_RobotAnimator->gameObject()->SetActive(true);
        m_TransformAnimator->gameObject()->SetActive(false);
    }
    m_UnitAnimator = m_RobotAnimator;
}

engine::Routine DummyUnit::TransformOperation() {
    if (m_UnitGunModule) m_UnitGunModule->ShowGun(false);
    if (!m_RobotAnimator || !m_TransformAnimator) co_return;
    m_RobotAnimator->gameObject()->SetActive(true);
    m_TransformAnimator->gameObject()->SetActive(false);
    // While the robot is the active animator in transform mode, SetAnimationState (except for DIE)
    // and SetStrafeParameters turn requests away, which protects the change.
    m_UnitAnimator = m_RobotAnimator;
    AnimatorParameter::SetActionEnum(*m_UnitAnimator, ActionEnum::TRANSFORM);
    AnimatorParameter::SetStrafeWeight(*m_UnitAnimator, engine::Vector3::zero, false);
    AnimatorParameter::SetStrafeSpeed(*m_UnitAnimator, 0);
    // The animator needs a frame to take up the new action; before that, a finished old clip could
    // pass for the end of the change.
    co_yield engine::WaitNextFrame{};
    while (true) {
        // Checked again on each pass, as ReplaceModels may destroy both copies while the routine
        // waits.
        if (!m_RobotAnimator || !m_TransformAnimator) co_return;
        const engine::Animator& robot = *m_RobotAnimator;
        // A normalised time of 1 is one full play; the transition check makes sure it is not the
        // time of the state being left.
        if (!robot.IsInTransition(0) && robot.GetCurrentAnimatorStateInfo(0).normalizedTime >= 1) {
            // The unit died during the change. RefreshModel now takes its robot branch, so the
            // body does not turn into the other form.
            if (IsDeadNow()) {
                RefreshModel();
            } else {
                m_RobotAnimator->gameObject()->SetActive(false);
                m_TransformAnimator->gameObject()->SetActive(true);
                m_UnitAnimator = m_TransformAnimator;
            }
            co_return;
        }
        co_yield engine::WaitNextFrame{};
    }
}

// --- life, hits, contacts ----------------------------------------------------

void DummyUnit::SetColliders(bool enabled) {
    for (engine::Collider* c : gameObject()->GetComponentsInChildren<engine::Collider>(true)) c->SetEnabled(enabled);
}

void DummyUnit::Die() {
    // StepMovement returns early for a dead unit and would not switch the dust off any more.
    if (Zestrun::UnitFootDust* dust = m_UnitFootDust.Get()) dust->SetIsWalking(false);
    SetAnimationState(ActionEnum::DIE, false);
    SetColliders(false);
    ClearExtraVelocity();
}

void DummyUnit::Revive(const engine::Vector3& position) {
    transform()->SetPosition(position);
    // Leaving DIE is what lets HandleNetworkMsg and StepMovement work again.
    SetAnimationState(ActionEnum::IDLE, false);
    SetColliders(true);
    ClearExtraVelocity();
}

void DummyUnit::OnBeingHit(uint32_t shooter, uint32_t bullet, uint32_t subIndex) {
    // A nonzero slot 1 swallows the hit before any listener hears of it.
    if (m_Modifiers[1] != 0) return;
    BeingHitEvent.Invoke(shooter, bullet, subIndex);
}

void DummyUnit::PickCrystal(Crystal* crystal) {
    // Created as a child of the unit, so the effect follows it as it moves on.
    if (m_OnEatCrystalEffect) engine::Instantiate(m_OnEatCrystalEffect.Get(), transform())->transform()->SetLocalPosition(engine::Vector3::zero);
    PickCrystalEvent.Invoke(crystal);
}

void DummyUnit::PickHealthPack(HealthPack* pack) {
    if (m_OnEatHealthPackEffect)
        engine::Instantiate(m_OnEatHealthPackEffect.Get(), transform())->transform()->SetLocalPosition(engine::Vector3::zero);
    PickHealthPackEvent.Invoke(pack);
}

void DummyUnit::PickWeaponChest(WeaponChest* chest) { PickWeaponChestEvent.Invoke(chest); }
void DummyUnit::TriggerTrap(TrapTrigger* trap) { TriggerTrapEvent.Invoke(trap); }
void DummyUnit::HitShootingTarget(ShootingTarget* target) { HitShootingTargetEvent.Invoke(target); }

}  // namespace Zestrun
