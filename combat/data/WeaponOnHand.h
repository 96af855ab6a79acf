#pragma once
// The weapon family's data: the abstract weapon component a unit holds
// (its behaviour is the base's "do nothing" until combat derives the real
// weapons), the motion set per weapon kind a character definition carries,
// and the per-hand options of a character's weapon model.

#include <string>
#include <vector>

#include "combat/data/SkillInfo.h"
#include "combat/data/WeaponType.h"
#include "engine/core/object/Component.h"
#include "engine/core/object/Ref.h"
#include "engine/core/object/Transform.h"
#include "engine/math/Vector3.h"

namespace engine { class Animation; }

struct WeaponOnHandParam {
    BD_REFLECT_RECORD(WeaponOnHandParam)

    bool rightHandDontEquip = false;          // no weapon in the right hand
    bool leftHandDontEquip = false;           // no weapon in the left hand
    bool rightHandDontAttachWeapon = false;   // no attached model in the right hand
    bool leftHandDontAttachWeapon = false;    // no attached model in the left hand
    engine::Vector3 weaponMarkerOffset;       // offset of the weapon marker

    WeaponOnHandParam Clone() const { return *this; }
};

class AbstractWeaponOnHand : public engine::Component {
    BD_REFLECT_OBJECT(AbstractWeaponOnHand)
public:
    WeaponType weaponType = WeaponType::NONE;  // the weapon's kind
    bool forceDisable = false;                 // must stay hidden (a hand not to be equipped)

    virtual void OnStart() {}
    virtual void OnUpdate() {}
    virtual void destroy() {}
    virtual void startSwing(engine::Animation* animationComponent, const std::string& animName) {
        (void)animationComponent;
        (void)animName;
    }
    virtual void stopSwing() {}
    virtual bool IsTrailOn() const { return false; }
    virtual void trailOn(int handPos) { (void)handPos; }
    virtual void trailOff(int handPos) { (void)handPos; }
    virtual bool IsHideRenderer() const { return false; }
    virtual void rendererOn(int handPos) { (void)handPos; }
    virtual void rendererOff(int handPos) { (void)handPos; }
    virtual bool equip(engine::Transform* bipRoot, engine::Transform* attachModelPrefab, int weaponRare,
                       engine::Transform* attachModelPrefab2, const WeaponOnHandParam* weaponOnHandParam) {
        (void)bipRoot, (void)attachModelPrefab, (void)weaponRare, (void)attachModelPrefab2, (void)weaponOnHandParam;
        return false;
    }
    virtual std::vector<engine::Transform*> getEnhanceParticleEmitter() {
        std::vector<engine::Transform*> points;
        collectEnhanceParticleEmitter(points);
        return points;
    }
    virtual void collectEnhanceParticleEmitter(std::vector<engine::Transform*>& points) { (void)points; }
    virtual std::vector<engine::Transform*> getSlotsParticleEmitter() {
        std::vector<engine::Transform*> points;
        collectSlotsParticleEmitter(points);
        return points;
    }
    virtual void collectSlotsParticleEmitter(std::vector<engine::Transform*>& points) { (void)points; }

    void OnStarted() override { OnStart(); }
    void OnFrame() override { OnUpdate(); }
};

class WeaponOnHandCategory : public engine::Component {
    BD_REFLECT_OBJECT(WeaponOnHandCategory)
public:
    WeaponType weaponType = WeaponType::NONE;       // the kind this motion set serves
    std::string idleAnimName;                       // idle animation with this weapon
    std::vector<engine::Ref<SkillInfo>> normalAttackSeq;  // one skill per step of the normal combo
};
