/*
 * Equips both hands through the base class, then settles which bullet emitter each gun uses.
 */
#include "combat/weapons/TwoGunOnHand.h"

#include "engine/core/object/GameObject.h"

BD_REGISTER_TYPE(TwoGunOnHand)

void TwoGunOnHand::Reflect(engine::TypeBuilder<TwoGunOnHand>& type) {
    type.Base<TwoWeaponOnHand>()
        .Field("bulletEmitterLeft", &TwoGunOnHand::bulletEmitterLeft)
        .Field("bulletEmitterRight", &TwoGunOnHand::bulletEmitterRight);
}

// The authored emitter counts only when no model is given; a model without one on its root leads
// straight to the search under the hand. The result may be null.
BulletEmitter* TwoGunOnHand::FindEmitter(engine::Transform* attachModel, BulletEmitter* authored, WeaponOnHand* hand) {
    BulletEmitter* emitter = attachModel ? attachModel->gameObject()->GetComponent<BulletEmitter>() : authored;
    if (!emitter && hand) emitter = hand->gameObject()->GetComponentInChildren<BulletEmitter>(false);
    return emitter;
}

bool TwoGunOnHand::equip(engine::Transform* bipRoot, engine::Transform* attachModelPrefab, int weaponRare,
                         engine::Transform* attachModelPrefab2, const WeaponOnHandParam* weaponOnHandParam) {
    if (!TwoWeaponOnHand::equip(bipRoot, attachModelPrefab, weaponRare, attachModelPrefab2, weaponOnHandParam))
        return false;
    // Both hand copies exist once the base has succeeded. Each field is input and result, so a
    // later equip without a model starts from the emitter stored here.
    bulletEmitterLeft = FindEmitter(attachModelPrefab, bulletEmitterLeft.Get(), weaponOnHandLeftInst.Get());
    bulletEmitterRight = FindEmitter(attachModelPrefab2, bulletEmitterRight.Get(), weaponOnHandRightInst.Get());
    return true;
}
