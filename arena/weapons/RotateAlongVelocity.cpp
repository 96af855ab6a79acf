/*
 * Turns an object to face along its body's velocity in the late frame step, once a physics step
 * has set the flag that allows it.
 */
#include "arena/weapons/RotateAlongVelocity.h"

#include "engine/core/object/GameObject.h"
#include "engine/core/object/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/Rigidbody.h"

BD_REGISTER_TYPE(Zestrun::RotateAlongVelocity)

namespace Zestrun {

void RotateAlongVelocity::Reflect(engine::TypeBuilder<RotateAlongVelocity>& type) {
    type.Base<engine::Component>().Field("needLateUpdate", &RotateAlongVelocity::needLateUpdate, engine::NonSerialized);
}

void RotateAlongVelocity::OnPhysicsStep() { needLateUpdate = true; }

void RotateAlongVelocity::OnLateFrame() {
    if (!needLateUpdate) return;
    const auto* body = gameObject()->GetComponent<engine::Rigidbody>();
    if (body == nullptr) return;
    const engine::Vector3 velocity = body->velocity();
    // A velocity near zero has no usable direction, so the last rotation stays; this also keeps a
    // zero vector away from LookRotation.
    if (velocity.magnitude() <= kLeastSpeed) return;
    transform()->SetRotation(engine::Quaternion::LookRotation(velocity.normalized(), engine::Vector3::up));
}

}  // namespace Zestrun
