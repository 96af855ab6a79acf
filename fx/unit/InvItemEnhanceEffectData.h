#pragma once
// InvItemEnhanceEffectData — the enhancement and socket glow of one
// equipment slot of a unit. updateInvItemData places the glows of an
// equipped item: on the weapon's own emitter points when the item's effect
// says so (their emission is switched on and remembered), else as copies of
// the effect templates on the named bone below the model's root bone.
// restore takes them off again: copies are destroyed, the weapon's emitters
// get their emission back. Afterwards the record holds no effect.
//
// The visual effects stand below combat, so the record is given the
// model's root bone and the unit's melee weapon rather than the unit.

#include <vector>

#include "engine/core/object/Ref.h"
#include "engine/core/object/Transform.h"
#include "engine/render/ParticleSystem.h"

class AbstractWeaponOnHand;
class InvItemData;

class InvItemEnhanceEffectData {
public:
    InvItemEnhanceEffectData() {}
    InvItemEnhanceEffectData(const InvItemEnhanceEffectData&) = delete;
    InvItemEnhanceEffectData& operator=(const InvItemEnhanceEffectData&) = delete;
    ~InvItemEnhanceEffectData() = default;

    void updateInvItemData(InvItemData* invItemData, engine::Transform* rootBone, AbstractWeaponOnHand* meleeWeapon);
    void restore();

    bool hasEffect() const { return !placed.empty() || !weaponEmitters.empty(); }
    const std::vector<engine::Ref<engine::Transform>>& placedEffects() const { return placed; }

private:
    struct WeaponEmitter {
        engine::Ref<engine::ParticleSystem> particle;  // an emitter on the weapon
        bool wasEmitting = false;                      // its emission before the glow
    };
    void placeOnWeapon(const std::vector<engine::Transform*>& points);
    void placeCopy(engine::Transform* prefab, engine::Transform* bone);

    std::vector<engine::Ref<engine::Transform>> placed;  // glow copies placed apart from the weapon
    std::vector<WeaponEmitter> weaponEmitters;            // weapon emitters switched on
};
