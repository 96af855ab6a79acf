#pragma once
// Zestrun::AnimatorParameter — the parameters of the arena units' animator
// controllers, by the hash of their names (taken once), and the operations
// the unit drives its animator with.
//
// SetStrafeWeight makes exactly one of the four strafe weights 1: forward
// or backward when |z| >= |x| (a zero velocity counts as forward), else left
// or right. A hit direction becomes "hittedAbsDir", the absolute yaw of the
// reversed direction in whole degrees (0 to 180). ClearTransition ends a
// base-layer transition by playing the state it was moving to at that
// state's normalised time.

#include <cstdint>
#include <type_traits>

#include "engine/anim/Animator.h"
#include "engine/math/Vector3.h"

namespace Zestrun {

class AnimatorParameter {
public:
    AnimatorParameter() = delete;

    static const int32_t ACTION_ENUM;
    static const int32_t TRIGGER_ACTION;
    static const int32_t NORMAL_ATTACK_SEQ;
    static const int32_t AIMING;
    static const int32_t SKILL_INDEX;
    static const int32_t AIR;
    static const int32_t HITTED_LEVEL;
    static const int32_t TRIGGER_BEING_HIT;
    static const int32_t HITTED_ABS_DIR;
    static const int32_t AIM_EULER_X;
    static const int32_t AIM_EULER_Y;
    static const int32_t AIM_DOWN_WEIGHT;
    static const int32_t AIM_UP_WEIGHT;
    static const int32_t STRAFE_FORWARD_WEIGHT;
    static const int32_t STRAFE_BACKWARD_WEIGHT;
    static const int32_t STRAFE_LEFT_WEIGHT;
    static const int32_t STRAFE_RIGHT_WEIGHT;
    static const int32_t LOWER_WALK;
    static const int32_t STRAFE_SPEED;
    static const int32_t SPEED_Y;

    static constexpr float kAimWeightDegrees = 22.5f;  // pitch at which an aim weight is full

    // "action" = the action state (an enumeration of the unit's actions).
    template <class Action>
    static void SetActionEnum(engine::Animator& animator, Action action) {
        static_assert(std::is_enum_v<Action> || std::is_integral_v<Action>, "an action is an enumeration value");
        animator.SetInteger(ACTION_ENUM, static_cast<int32_t>(action));
    }
    static void TriggerSkill(engine::Animator& animator);
    static void SetNormalAttackParameters(engine::Animator& animator, int32_t sequence, bool aiming);
    static void SetAimingParameters(engine::Animator& animator, bool aiming);
    static void SetSkillAttackParameters(engine::Animator& animator, int32_t skillIndex, bool aiming);
    static void SetOnAir(engine::Animator& animator, bool onAir);
    static void TriggerBeingHit(engine::Animator& animator, int32_t hitLevel, const engine::Vector3& impactDirection);
    static void SetDead(engine::Animator& animator, const engine::Vector3& impactDirection);
    static void SetAimEulerAngles(engine::Animator& animator, const engine::Vector3& localEulerAngles);
    static void SetStrafeWeight(engine::Animator& animator, const engine::Vector3& localVelocity, bool lowerWalkEnabled);
    static void SetStrafeSpeed(engine::Animator& animator, float speed);
    static void SetSpeedY(engine::Animator& animator, float speed);
    static void CopyParameters(engine::Animator& animator, const engine::Animator& source);
    static void ClearTransition(engine::Animator& animator);

    // The absolute yaw of the reversed direction, whole degrees 0 to 180.
    static int32_t HitAbsDir(const engine::Vector3& impactDirection);
};

}  // namespace Zestrun
