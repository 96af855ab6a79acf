#pragma once
// InvItemEnhanceEffectData — the enhancement and socket glow of one
// equipment slot of a unit.
//
// newUpdateInvItemData first takes off what the record showed, then shows
// the glows of an item. When the item's effect settings say "on the
// weapon" (either flag), the weapon's own enhancement and/or socket
// emitters get the glow steps and nothing is copied from the templates.
// Otherwise the glow templates are copied onto the bone named by the
// settings below the model's root bone (depth first, the root itself
// first): the enhancement glow from mod level 5, the socket glow once the
// socketed definitions' (maxQuality + 5) sum reaches 24.
//
// The glow steps multiply the emitter's present values: the enhancement
// step scales the emission rate by k = (modLevel - 1) / 80 clamped to 0..1
// with a floor of 1 a second and tints the colour over lifetime by the
// player's level tier; the socket step scales the rate by the clamped sum
// over 24 and the start lifetime by 1 + 0.25 per socket beyond the first.
// Running them twice on one emitter compounds, so the set-up runs once.
//
// newRestore destroys every object and weapon emitter object recorded in
// the two lists. restore (the slot lost its item) destroys only the two
// copies made from templates and forgets the settings.
//
// The effects stand below combat, so the record is given the model's root
// bone and the unit's melee weapon rather than the unit. The legacy fields
// are kept as data; the legacy update forms are not built (nothing in the
// running game calls them).

#include <memory>
#include <vector>

#include "engine/core/object/Ref.h"
#include "engine/core/object/Transform.h"
#include "engine/render/ParticleSystem.h"

class AbstractWeaponOnHand;
class InvItemData;
class InvItemEnhanceEffectInfo;

class InvItemEnhanceEffectData {
public:
    InvItemEnhanceEffectData() {}
    InvItemEnhanceEffectData(const InvItemEnhanceEffectData&) = delete;
    InvItemEnhanceEffectData& operator=(const InvItemEnhanceEffectData&) = delete;
    ~InvItemEnhanceEffectData() = default;

    // Shows the glows of `itemData` on the model under `rootBone` (the unit's
    // normal display model) with its melee weapon.
    void updateInvItemData(InvItemData* itemData, engine::Transform* rootBone, AbstractWeaponOnHand* meleeWeapon) {
        newUpdateInvItemData(itemData, rootBone, meleeWeapon);
    }
    void newUpdateInvItemData(InvItemData* itemData, engine::Transform* bipRoot, AbstractWeaponOnHand* unitMeleeWeapon);
    void newRestore();
    void restore();

    // The glow steps on one object or weapon emitter (nothing when it is missing).
    void applyEffectOnParticleInst(InvItemData* itemData, engine::Transform* inst);
    void applyEffectOnSlotsParticleInst(InvItemData* itemData, int slotsQuality, engine::Transform* inst);

    // The socket quality sum: (maxQuality + 5) of each socketed definition.
    static int SlotsQualityOf(const InvItemData& itemData);

    engine::Ref<InvItemEnhanceEffectInfo> enhanceEffectInfo;  // settings shown, or none
    engine::Ref<engine::Transform> enhanceParticleInst;      // the enhancement glow copy, or none
    engine::Ref<engine::Transform> slotsParticleInst;        // the socket glow copy, or none
    // Legacy form only: the emitters' own settings it scaled from.
    bool enhanceParticleParamStored = false;
    float enhanceParticleMinEmission = 0, enhanceParticleMaxEmission = 0;
    engine::MinMaxGradient enhanceParticleColorAnimation;
    bool slotsParticleParamStored = false;
    float slotsParticleMinEmission = 0, slotsParticleMaxEmission = 0;
    float slotsParticleMinEnergy = 0, slotsParticleMaxEnergy = 0;
    // Every object or weapon emitter that got a glow; made on first use.
    std::unique_ptr<std::vector<engine::Ref<engine::Transform>>> m_EnhanceParticleInstArray;
    std::unique_ptr<std::vector<engine::Ref<engine::Transform>>> m_SlotsParticleInstArray;

private:
    static void Record(std::unique_ptr<std::vector<engine::Ref<engine::Transform>>>& list, engine::Transform* t);
    engine::Transform* PlaceCopy(engine::Transform* prefab, engine::Transform* bone);
};
