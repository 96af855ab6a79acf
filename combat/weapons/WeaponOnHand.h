#pragma once
// WeaponOnHand — a single weapon model fixed to one marker bone of a
// unit's skeleton. Equipping parents it to the bone with its template's
// offsets, tints its swing trails by rarity and fixes an attached model to
// it. It idles with the component disabled; a swing enables it, and each
// frame it watches the unit's animation and ends the swing when that
// animation stops. SwordOnHand and BowOnHand are the same weapon under the
// names content uses.

#include <string>
#include <vector>

#include "combat/data/WeaponOnHand.h"
#include "engine/anim/Animation.h"
#include "engine/core/object/Ref.h"
#include "engine/core/object/Transform.h"

class WeaponOnHand : public AbstractWeaponOnHand {
    BD_REFLECT_OBJECT(WeaponOnHand)
public:
    std::string attachBoneName = "RMarker";                     // the marker bone to sit on
    engine::Ref<engine::Animation> targetAnimationComponent;    // the weapon's own animations
    engine::Ref<engine::Transform> enhanceParticleEmitter;      // where the enhancement glow appears
    engine::Ref<engine::Transform> slotsParticleEmitter;        // where the socket glow appears
    engine::Ref<engine::Animation> monitorAnimation;            // the unit animation a swing follows
    std::string monitorAnimName;                                // its clip name
    bool isSwinging = false;                                    // a swing is on
    bool isTrailOn = false;                                     // the trails record
    bool isHideRenderer = false;                                // the renderers are hidden
    engine::Ref<engine::Transform> attachBone;                  // the bone found by equip

    void OnStart() override;
    void OnUpdate() override;
    void startSwing(engine::Animation* animationComponent, const std::string& animName) override;
    void stopSwing() override;
    bool IsTrailOn() const override { return isTrailOn; }
    void trailOn(int handPos) override;
    void trailOff(int handPos) override;
    bool IsHideRenderer() const override { return isHideRenderer; }
    void rendererOn(int handPos) override;
    void rendererOff(int handPos) override;
    bool equip(engine::Transform* bipRoot, engine::Transform* attachModelPrefab, int weaponRare,
               engine::Transform* attachModelPrefab2, const WeaponOnHandParam* weaponOnHandParam) override;
    std::vector<engine::Transform*> getEnhanceParticleEmitter() override;
    void collectEnhanceParticleEmitter(std::vector<engine::Transform*>& points) override;
    std::vector<engine::Transform*> getSlotsParticleEmitter() override;
    void collectSlotsParticleEmitter(std::vector<engine::Transform*>& points) override;

    // The first transform named boneName at or below root, depth first.
    static engine::Transform* FindBone(engine::Transform* root, const std::string& boneName);

private:
    void setTrails(bool taking);
    void setRenderers(bool enabled);
};

class SwordOnHand : public WeaponOnHand {
    BD_REFLECT_OBJECT(SwordOnHand)
};

class BowOnHand : public WeaponOnHand {
    BD_REFLECT_OBJECT(BowOnHand)
};
