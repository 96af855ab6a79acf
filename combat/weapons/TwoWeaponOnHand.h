#pragma once
// TwoWeaponOnHand — one single weapon per hand. Each hand is a copy of its
// template, made on first use and destroyed with this weapon; equipping
// fixes both (both are always tried) and then hangs this object under the
// right hand's marker bone. Swings go to the left hand, then the right;
// trail and renderer switches go by hand code (0 both, 1 left, 2 right). A
// hand the parameters say not to equip stays deactivated for good.

#include "combat/weapons/WeaponOnHand.h"

class TwoWeaponOnHand : public AbstractWeaponOnHand {
    BD_REFLECT_OBJECT(TwoWeaponOnHand)
public:
    engine::Ref<WeaponOnHand> weaponOnHandLeftPrfab;   // left-hand template
    engine::Ref<WeaponOnHand> weaponOnHandRightPrfab;  // right-hand template
    engine::Ref<WeaponOnHand> weaponOnHandLeftInst;    // left-hand copy
    engine::Ref<WeaponOnHand> weaponOnHandRightInst;   // right-hand copy

    // The hand's copy, made from its template on first use (unparented until equip).
    WeaponOnHand* weaponOnHandLeft();
    WeaponOnHand* weaponOnHandRight();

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
    void collectEnhanceParticleEmitter(std::vector<engine::Transform*>& points) override;
    void collectSlotsParticleEmitter(std::vector<engine::Transform*>& points) override;
    void OnDestroyed() override;

protected:
    static WeaponOnHand* MakeCopy(engine::Ref<WeaponOnHand>& inst, const engine::Ref<WeaponOnHand>& prefab);
};
