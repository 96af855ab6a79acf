/*
 * Registers two projectile components for reflection and turns a moving body along its flight. The
 * emitter exposes its two bullet templates as fields; RotateAlongVelocity exposes none, so its
 * physics-step flag starts false.
 */
#include "combat/bullets/BulletEmitter.h"

#include "combat/bullets/Bullet.h"
#include "combat/bullets/RotateAlongVelocity.h"
#include "engine/core/object/GameObject.h"
#include "engine/physics/Rigidbody.h"

BD_REGISTER_TYPE(BulletEmitter)
BD_REGISTER_TYPE(RotateAlongVelocity)

void BulletEmitter::Reflect(engine::TypeBuilder<BulletEmitter>& type) {
    type.Base<engine::Component>()
        .Field("bulletPrefab", &BulletEmitter::bulletPrefab)
        .Field("specialBulletPrefab", &BulletEmitter::specialBulletPrefab);
}

void RotateAlongVelocity::Reflect(engine::TypeBuilder<RotateAlongVelocity>& type) {
    type.Base<engine::Component>();
}

void RotateAlongVelocity::OnLateFrame() {
    if (!needLateUpdate) return;
    engine::Rigidbody* body = gameObject()->GetComponent<engine::Rigidbody>();
    if (!body) return;
    const engine::Vector3 v = body->velocity();
    // At or below the sleep velocity the last rotation stays, since a near-zero vector gives no
    // usable direction.
    if (v.magnitude() > body->sleepVelocity()) transform()->SetRotation(engine::Quaternion::LookRotation(v));
}
