#pragma once
// TwoGunOnHand — a pair of guns: a two-hand weapon that also finds the
// bullet emitter of each hand (on the attached model's root, else the
// authored one, else the first active one below the hand). The unit's
// FIRE_BULLET event fires from one of them.

#include "combat/bullets/BulletEmitter.h"
#include "combat/weapons/TwoWeaponOnHand.h"

class TwoGunOnHand : public TwoWeaponOnHand {
    BD_REFLECT_OBJECT(TwoGunOnHand)
public:
    engine::Ref<BulletEmitter> bulletEmitterLeft;   // the left gun's muzzle
    engine::Ref<BulletEmitter> bulletEmitterRight;  // the right gun's muzzle

    BulletEmitter* BulletEmitterLeft() const { return bulletEmitterLeft.Get(); }
    BulletEmitter* BulletEmitterRight() const { return bulletEmitterRight.Get(); }

    bool equip(engine::Transform* bipRoot, engine::Transform* attachModelPrefab, int weaponRare,
               engine::Transform* attachModelPrefab2, const WeaponOnHandParam* weaponOnHandParam) override;

private:
    static BulletEmitter* FindEmitter(engine::Transform* attachModel, BulletEmitter* authored, WeaponOnHand* hand);
};
