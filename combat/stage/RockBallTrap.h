#pragma once
// RockBallTrap — a rolling obstacle on a rigid body. It is launched along
// its own forward (spread by up to randomMoveDirAngle) at the speed its
// curve gives for life 0, and then keeps the speed of its curve: each
// physics step the velocity across gravity is pulled toward the curve's
// speed by at most maxAcceleration, once it is off by more than the
// tolerance. A resting rock (below the body's sleep threshold) is left
// alone, so it can fall asleep.

#include "engine/core/object/Component.h"
#include "engine/core/reflect/Reflection.h"
#include "engine/core/object/Ref.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Vector2.h"

namespace engine {
class AudioClip;
class Rigidbody;
}  // namespace engine

class RockBallTrap : public engine::Component {
    BD_REFLECT_OBJECT(RockBallTrap)
public:
    engine::Ref<engine::AudioClip> collisionSound;  // authored; nothing plays it
    int32_t collisionSoundLayerMask = 0;            // authored; nothing reads it
    float lastCollisionSoundRealtime = 0;           // authored; nothing reads it
    bool initialSpeed = true;                       // launched at start
    engine::Vector2 randomMoveDirAngle;             // pitch and yaw spread of the launch, degrees
    bool maintainSpeed = true;                      // keeps the speed of the curve
    engine::AnimationCurve speedOverLife;           // speed over life seconds
    float speedTolerance = 1;                       // speed error left alone
    float maxAcceleration = 10;                     // largest speed correction per second
    float life = 0;                                 // seconds since start
    engine::Ref<engine::Rigidbody> rigidbodyComponent;  // the body, taken at start

    void OnStarted() override;
    void OnPhysicsStep() override;
};
