/*
 * Launches a rolling body once at start, then steers its speed across gravity on each physics
 * step. Both stages read the same curve: the launch takes its value at 0, the steps its value at
 * the running life. The body fetched at start is shared by both, and without one neither applies
 * any force.
 */
#include "combat/stage/RockBallTrap.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioClip.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/random/Random.h"
#include "engine/core/time/Time.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"

void RockBallTrap::Reflect(engine::TypeBuilder<RockBallTrap>& type) {
    type.Base<engine::Component>()
        .Field("collisionSound", &RockBallTrap::collisionSound)
        .Field("collisionSoundLayerMask", &RockBallTrap::collisionSoundLayerMask)
        .Field("initialSpeed", &RockBallTrap::initialSpeed)
        .Field("randomMoveDirAngle", &RockBallTrap::randomMoveDirAngle)
        .Field("maintainSpeed", &RockBallTrap::maintainSpeed)
        .Field("speedOverLife", &RockBallTrap::speedOverLife)
        .Field("speedTolerance", &RockBallTrap::speedTolerance)
        .Field("maxAcceleration", &RockBallTrap::maxAcceleration);
}
BD_REGISTER_TYPE(RockBallTrap)

void RockBallTrap::OnStarted() {
    rigidbodyComponent = gameObject()->GetComponent<engine::Rigidbody>();
    life = 0;
    engine::Rigidbody* body = rigidbodyComponent.Get();
    if (!body || !initialSpeed) return;
    const float s = speedOverLife.Evaluate(0);
    engine::Vector3 dir = engine::Vector3::forward;
    // Each angle is scaled by its own random factor from -1 to 1, so a spread of 10 turns the
    // launch by -10 to 10 degrees.
    if (randomMoveDirAngle.x != 0 || randomMoveDirAngle.y != 0) {
        const float pitch = randomMoveDirAngle.x * engine::Random::Range(-1.f, 1.f);
        const float yaw = randomMoveDirAngle.y * engine::Random::Range(-1.f, 1.f);
        dir = engine::Quaternion::Euler(pitch, yaw, 0) * dir;
    }
    body->AddRelativeForce(dir * s, engine::ForceMode::VelocityChange);
}

void RockBallTrap::OnPhysicsStep() {
    const float dt = engine::Time::deltaTime();
    // Life advances before the early return, so the curve keeps running while maintainSpeed is
    // off.
    life += dt;
    engine::Rigidbody* body = rigidbodyComponent.Get();
    if (!maintainSpeed || !body) return;
    engine::Vector3 v = body->velocity();
    const engine::Vector3 g = engine::Physics::gravity();
    if (g.sqrMagnitude() > 0) {
        const engine::Vector3 gDir = g.normalized();
        // Taking out the part along gravity leaves falling and bouncing untouched by the
        // correction.
        v = v - gDir * engine::Vector3::Dot(v, gDir);
    }
    const float speed = v.magnitude();
    if (speed * body->mass() <= body->sleepThreshold() || speed <= 0) return;
    float diff = speedOverLife.Evaluate(life) - speed;
    if (std::fabs(diff) <= speedTolerance) return;
    // With maxAcceleration 10 and a step of 0.02 s, an error of 2 is corrected by 0.2 in this
    // step.
    const float limit = maxAcceleration * dt;
    diff = std::clamp(diff, -limit, limit);
    body->AddForce(v / speed * diff, engine::ForceMode::VelocityChange);
}
