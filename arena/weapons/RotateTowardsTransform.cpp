/*
 * Steers an object towards a point on a target, by torque when it has a rigid body and by direct
 * rotation when it has none. SetTarget enables the component, and each physics step then measures
 * the aim in the object's own space, picks a turning rate and, if configured, corrects the speed.
 * Losing the target does not stop it at once: the body is braked over further steps before the
 * component disables itself.
 */
#include "arena/weapons/RotateTowardsTransform.h"

#include <cmath>

#include "engine/core/object/GameObject.h"
#include "engine/core/time/Time.h"
#include "engine/math/Quaternion.h"

BD_REGISTER_TYPE(Zestrun::RotateTowardsTransform)

namespace Zestrun {

namespace {
constexpr float kDegToRad = 3.14159265358979323846f / 180.0f;
}

void RotateTowardsTransform::Reflect(engine::TypeBuilder<RotateTowardsTransform>& type) {
    using C = RotateTowardsTransform;
    type.Base<engine::Component>()
        .Field("target", &C::target)
        .Field("targetRelativePosition", &C::targetRelativePosition)
        .Field("angularSpeed", &C::angularSpeed)
        .Field("limitAngle", &C::limitAngle)
        .Field("angularAcceleration", &C::angularAcceleration)
        .Field("acceleration", &C::acceleration)
        .Field("maxSpeed", &C::maxSpeed);
}

void RotateTowardsTransform::OnCreated() {
    myRigidbody = engine::Ref<engine::Rigidbody>(gameObject()->GetComponent<engine::Rigidbody>());
}

// A null target does not enable the component; if it is already running, the next step treats the
// target as gone.
void RotateTowardsTransform::SetTarget(engine::Transform* newTarget, const engine::Vector3& relativePosition) {
    target = engine::Ref<engine::Transform>(newTarget);
    targetRelativePosition = relativePosition;
    if (target) SetEnabled(true);
}

void RotateTowardsTransform::ClearTarget() {
    target = engine::Ref<engine::Transform>();
    targetRelativePosition = engine::Vector3();
}

// This adds to the present velocity instead of replacing it: a body already moving forward at 10
// with maxSpeed 10 ends at 20.
void RotateTowardsTransform::AddSpeed() {
    if (!myRigidbody) return;
    myRigidbody->AddForce(transform()->forward() * maxSpeed, engine::ForceMode::VelocityChange);
}

// The caller must have checked myRigidbody. The rate is compared in the object's own space because
// AddRelativeTorque expects that space, and VelocityChange applies the difference regardless of
// mass.
void RotateTowardsTransform::TurnRateTowards(const engine::Vector3& goal, float dt) {
    const engine::Vector3 w = transform()->InverseTransformDirection(myRigidbody->angularVelocity());
    const engine::Vector3 next = engine::Vector3::MoveTowards(w, goal, angularAcceleration * dt);
    myRigidbody->AddRelativeTorque(next - w, engine::ForceMode::VelocityChange);
}

void RotateTowardsTransform::OnPhysicsStep() {
    const float dt = engine::Time::deltaTime();
    const bool targetGone = !target;
    if (targetGone || !target->gameObject()->activeInHierarchy()) {
        bool braking = false;
        if (myRigidbody) {
            const engine::Vector3 w = transform()->InverseTransformDirection(myRigidbody->angularVelocity());
            // The limit is a squared rate, so braking lasts until the body turns at 0.1 radians
            // per second or less; the rest is then set to zero.
            if (w.sqrMagnitude() > 0.01f) {
                braking = true;
                TurnRateTowards(engine::Vector3(), dt);
            } else {
                myRigidbody->SetAngularVelocity(engine::Vector3());
            }
        }
        // An inactive target keeps the component enabled, so that steering resumes when the target
        // becomes active again.
        if (targetGone && !braking) SetEnabled(false);
        return;
    }
    const engine::Vector3 aim = transform()->InverseTransformPoint(target->TransformPoint(targetRelativePosition));
    if (aim.sqrMagnitude() <= 1e-5f) return;
    const engine::Quaternion wanted = engine::Quaternion::LookRotation(aim);
    // The w part of a rotation is the cosine of half its angle, and its sign carries no meaning,
    // hence fabs. With limitAngle 75 the bound is cos(37.5°), about 0.793: a target 60 degrees to
    // the side gives 0.866 and is followed, one at 90 degrees gives 0.707 and is not.
    const float c = std::fabs(wanted.w);
    const bool inCone = c >= std::cos(limitAngle * 0.5f * kDegToRad);
    const bool ahead = c >= 0.9999f;
    const bool follow = inCone && !ahead;
    if (myRigidbody) {
        engine::Vector3 goal;
        if (follow) {
            engine::Vector3 e = wanted.eulerAngles();
            // Angles above 180 become negative to turn the short way: 350 degrees becomes -10.
            if (e.x > 180.0f) e.x -= 360.0f;
            if (e.y > 180.0f) e.y -= 360.0f;
            e.z = 0;
            goal = e.normalized() * (angularSpeed * kDegToRad);
        }
        // When the target is not followed, goal is still zero, so this call brakes the turning.
        TurnRateTowards(goal, dt);
    } else if (follow) {
        transform()->SetLocalRotation(transform()->localRotation() *
                                      engine::Quaternion::RotateTowards(engine::Quaternion::identity, wanted, angularSpeed * dt));
    }
    // With acceleration 0 the upper bound is 0 too, so the speed control stays off whatever
    // maxSpeed is.
    if (myRigidbody && maxSpeed > 0 && maxSpeed < acceleration * 10000.0f) {
        const engine::Vector3 v = myRigidbody->velocity();
        const engine::Vector3 next = engine::Vector3::MoveTowards(v, transform()->forward() * maxSpeed, acceleration * dt);
        myRigidbody->AddForce(next - v, engine::ForceMode::VelocityChange);
    }
}

}  // namespace Zestrun
