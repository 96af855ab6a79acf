#pragma once
// BodyWeapon — a two-hand weapon that adds one weapon per foot. Every
// operation does the two-hand part and then the feet (hand codes 3 left
// foot, 4 right foot, 0 everything); equipping tries all three parts and
// succeeds only when all do.

#include "combat/weapons/TwoWeaponOnHand.h"

class BodyWeapon : public TwoWeaponOnHand {
    BD_REFLECT_OBJECT(BodyWeapon)
public:
    engine::Ref<WeaponOnHand> leftFootPrfab;   // left-foot template
    engine::Ref<WeaponOnHand> rightFootPrfab;  // right-foot template
    engine::Ref<WeaponOnHand> leftFootInst;    // left-foot copy
    engine::Ref<WeaponOnHand> rightFootInst;   // right-foot copy

    WeaponOnHand* leftFoot() { return MakeCopy(leftFootInst, leftFootPrfab); }
    WeaponOnHand* rightFoot() { return MakeCopy(rightFootInst, rightFootPrfab); }

    void OnStart() override;
    void OnUpdate() override;
    void startSwing(engine::Animation* animationComponent, const std::string& animName) override;
    void stopSwing() override;
    void trailOn(int handPos) override;
    void trailOff(int handPos) override;
    void rendererOn(int handPos) override;
    void rendererOff(int handPos) override;
    bool equip(engine::Transform* bipRoot, engine::Transform* attachModelPrefab, int weaponRare,
               engine::Transform* attachModelPrefab2, const WeaponOnHandParam* weaponOnHandParam) override;
    void OnDestroyed() override;
};
