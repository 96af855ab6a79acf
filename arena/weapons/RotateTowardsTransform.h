#pragma once
// Zestrun::RotateTowardsTransform — steers a projectile towards a target
// point (targetRelativePosition in the target's space) within a cone of
// limitAngle degrees about its forward axis, each physics step.
//
// With a rigid body the turning rate moves towards angularSpeed about the
// target by at most angularAcceleration per second (radians); a target
// outside the cone, straight ahead, inactive or gone brakes the turning
// instead, and a gone target disables the component once the body has
// stopped turning. Without a rigid body the object itself turns by at most
// angularSpeed × dt degrees. With 0 < maxSpeed < acceleration × 10000 the
// body's velocity is also moved towards forward × maxSpeed by at most
// acceleration per second.

#include "engine/core/object/Component.h"
#include "engine/core/object/Ref.h"
#include "engine/core/object/Transform.h"
#include "engine/core/reflect/Reflection.h"
#include "engine/math/Vector3.h"
#include "engine/physics/Rigidbody.h"

namespace Zestrun {

class RotateTowardsTransform : public engine::Component {
    BD_REFLECT_OBJECT(RotateTowardsTransform)
public:
    engine::Ref<engine::Transform> target;
    engine::Vector3 targetRelativePosition;
    float angularSpeed = 60.0f;           // degrees per second
    float limitAngle = 75.0f;             // degrees
    float angularAcceleration = 3000.0f;  // radians per second squared
    float acceleration = 0.0f;            // units per second squared
    float maxSpeed = 0.0f;                // units per second; 0 is off
    engine::Ref<engine::Rigidbody> myRigidbody;

    void SetTarget(engine::Transform* newTarget, const engine::Vector3& relativePosition);
    void ClearTarget();
    void AddSpeed();

protected:
    void OnCreated() override;
    void OnPhysicsStep() override;

private:
    // Moves the body's turning rate (own space) towards `goal` by at most the angular acceleration.
    void TurnRateTowards(const engine::Vector3& goal, float dt);
};

}  // namespace Zestrun
