/*
 * Translates a unit's actions, hits, aim and movement into parameters of the Animator passed in.
 * Values a transition may read are written before the trigger that starts it. The action and
 * being-hit triggers compete, so raising a hit clears a pending action and TriggerSkill clears a
 * pending hit. CopyParameters and ClearTransition instead work on an animator's existing state.
 */
#include "arena/unit/AnimatorParameter.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Mathf.h"

namespace Zestrun {

using engine::Animator;

// The strings must match the parameter names in the animator controller; the hashes are computed
// once and reused by every call.
const int32_t AnimatorParameter::ACTION_ENUM = Animator::StringToHash("action");
const int32_t AnimatorParameter::TRIGGER_ACTION = Animator::StringToHash("triggerAction");
const int32_t AnimatorParameter::NORMAL_ATTACK_SEQ = Animator::StringToHash("normalAttackSeq");
const int32_t AnimatorParameter::AIMING = Animator::StringToHash("aiming");
const int32_t AnimatorParameter::SKILL_INDEX = Animator::StringToHash("skillIndex");
const int32_t AnimatorParameter::AIR = Animator::StringToHash("air");
const int32_t AnimatorParameter::HITTED_LEVEL = Animator::StringToHash("hittedLevel");
const int32_t AnimatorParameter::TRIGGER_BEING_HIT = Animator::StringToHash("triggerBeingHit");
const int32_t AnimatorParameter::HITTED_ABS_DIR = Animator::StringToHash("hittedAbsDir");
const int32_t AnimatorParameter::AIM_EULER_X = Animator::StringToHash("aimEulerX");
const int32_t AnimatorParameter::AIM_EULER_Y = Animator::StringToHash("aimEulerY");
const int32_t AnimatorParameter::AIM_DOWN_WEIGHT = Animator::StringToHash("aimDownWeight");
const int32_t AnimatorParameter::AIM_UP_WEIGHT = Animator::StringToHash("aimUpWeight");
const int32_t AnimatorParameter::STRAFE_FORWARD_WEIGHT = Animator::StringToHash("strafeForwardWeight");
const int32_t AnimatorParameter::STRAFE_BACKWARD_WEIGHT = Animator::StringToHash("strafeBackwardWeight");
const int32_t AnimatorParameter::STRAFE_LEFT_WEIGHT = Animator::StringToHash("strafeLeftWeight");
const int32_t AnimatorParameter::STRAFE_RIGHT_WEIGHT = Animator::StringToHash("strafeRightWeight");
const int32_t AnimatorParameter::LOWER_WALK = Animator::StringToHash("lowerWalk");
const int32_t AnimatorParameter::STRAFE_SPEED = Animator::StringToHash("strafeSpeed");
const int32_t AnimatorParameter::SPEED_Y = Animator::StringToHash("speedY");

namespace {
float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
}  // namespace

// Gives the angle between the reversed direction and +z, from 0 to 180, with the fraction cut off.
// The sign is dropped, so left and right read alike. For d = (1, 0, -2) the reverse is (-1, 0, 2),
// its yaw is about -26.57 and the result is 26.
int32_t AnimatorParameter::HitAbsDir(const engine::Vector3& d) {
    // 0 - v rather than -v: a zero direction reverses to +0, whose yaw is 0, not 180.
    const double x = 0.0 - static_cast<double>(d.x);
    const double z = 0.0 - static_cast<double>(d.z);
    const double yaw = std::atan2(x, z) * 180.0 / 3.14159265358979323846;
    return static_cast<int32_t>(std::fabs(yaw));
}

void AnimatorParameter::TriggerSkill(Animator& animator) {
    animator.ResetTrigger(TRIGGER_BEING_HIT);
    animator.SetTrigger(TRIGGER_ACTION);
}

void AnimatorParameter::SetNormalAttackParameters(Animator& animator, int32_t sequence, bool aiming) {
    animator.SetInteger(NORMAL_ATTACK_SEQ, sequence);
    animator.SetBool(AIMING, aiming);
    animator.SetTrigger(TRIGGER_ACTION);
}

void AnimatorParameter::SetAimingParameters(Animator& animator, bool aiming) { animator.SetBool(AIMING, aiming); }

// Raises no trigger: call it before TriggerSkill, so the transition sees the new index.
void AnimatorParameter::SetSkillAttackParameters(Animator& animator, int32_t skillIndex, bool aiming) {
    animator.SetInteger(SKILL_INDEX, skillIndex);
    animator.SetBool(AIMING, aiming);
}

void AnimatorParameter::SetOnAir(Animator& animator, bool onAir) { animator.SetBool(AIR, onAir); }

void AnimatorParameter::TriggerBeingHit(Animator& animator, int32_t hitLevel, const engine::Vector3& impactDirection) {
    animator.SetInteger(HITTED_LEVEL, hitLevel);
    animator.SetInteger(HITTED_ABS_DIR, HitAbsDir(impactDirection));
    // A pending action trigger would otherwise compete with the hit reaction.
    animator.ResetTrigger(TRIGGER_ACTION);
    animator.SetTrigger(TRIGGER_BEING_HIT);
}

void AnimatorParameter::SetDead(Animator& animator, const engine::Vector3& impactDirection) {
    const float horizontal = std::sqrt(impactDirection.x * impactDirection.x + impactDirection.z * impactDirection.z);
    // A nearly vertical impact has no usable heading: (0.0005, -1, 0) gives 0 here, where
    // HitAbsDir alone would return 90.
    animator.SetInteger(HITTED_ABS_DIR, horizontal <= 0.001f ? 0 : HitAbsDir(impactDirection));
    animator.ResetTrigger(TRIGGER_ACTION);
    animator.ResetTrigger(TRIGGER_BEING_HIT);
}

void AnimatorParameter::SetAimEulerAngles(Animator& animator, const engine::Vector3& e) {
    animator.SetFloat(AIM_EULER_X, e.x);
    animator.SetFloat(AIM_EULER_Y, e.y);
    // At most one of the two weights is above 0. When e.x is half of kAimWeightDegrees, down is
    // 0.5 and up is -0.5 clamped to 0; the opposite sign swaps them.
    animator.SetFloat(AIM_DOWN_WEIGHT, Clamp01(e.x / kAimWeightDegrees));
    animator.SetFloat(AIM_UP_WEIGHT, Clamp01(-e.x / kAimWeightDegrees));
}

void AnimatorParameter::SetStrafeWeight(Animator& animator, const engine::Vector3& v, bool lowerWalkEnabled) {
    // The larger axis wins and a tie goes to z, so one weight is 1 and the rest 0: (-2, 0, 1)
    // gives left, (0.5, 0, -0.5) backward. Standing still gives forward, with LOWER_WALK false.
    const bool alongZ = std::fabs(v.z) >= std::fabs(v.x);
    animator.SetFloat(STRAFE_FORWARD_WEIGHT, alongZ && v.z >= 0 ? 1.0f : 0.0f);
    animator.SetFloat(STRAFE_BACKWARD_WEIGHT, alongZ && v.z < 0 ? 1.0f : 0.0f);
    animator.SetFloat(STRAFE_LEFT_WEIGHT, !alongZ && v.x < 0 ? 1.0f : 0.0f);
    animator.SetFloat(STRAFE_RIGHT_WEIGHT, !alongZ && v.x > 0 ? 1.0f : 0.0f);
    animator.SetBool(LOWER_WALK, lowerWalkEnabled && (v.x != 0 || v.z != 0));
}

void AnimatorParameter::SetStrafeSpeed(Animator& animator, float speed) { animator.SetFloat(STRAFE_SPEED, speed); }

void AnimatorParameter::SetSpeedY(Animator& animator, float speed) { animator.SetFloat(SPEED_Y, speed); }

// Triggers are not copied, so no pending action or hit is replayed on the target. A new parameter
// must be added to the list of its own type to be carried over.
void AnimatorParameter::CopyParameters(Animator& animator, const Animator& source) {
    for (const int32_t hash : {ACTION_ENUM, NORMAL_ATTACK_SEQ, SKILL_INDEX, HITTED_LEVEL})
        animator.SetInteger(hash, source.GetInteger(hash));
    for (const int32_t hash : {AIMING, AIR}) animator.SetBool(hash, source.GetBool(hash));
    for (const int32_t hash : {AIM_EULER_X, AIM_EULER_Y, AIM_DOWN_WEIGHT, AIM_UP_WEIGHT, STRAFE_FORWARD_WEIGHT,
                               STRAFE_BACKWARD_WEIGHT, STRAFE_LEFT_WEIGHT, STRAFE_RIGHT_WEIGHT, SPEED_Y})
        animator.SetFloat(hash, source.GetFloat(hash));
}

void AnimatorParameter::ClearTransition(Animator& animator) {
    if (!animator.IsInTransition(0)) return;
    const engine::AnimatorStateInfo next = animator.GetNextAnimatorStateInfo(0);
    // Ends the blend on layer 0 by jumping to the state being entered, at the time it has already
    // reached, so that state does not restart.
    animator.Play(next.shortNameHash, 0, next.normalizedTime);
}

}  // namespace Zestrun
