#include "fx/unit/InvItemEnhanceEffectData.h"

#include "combat/data/WeaponOnHand.h"
#include "engine/content/Instantiate.h"
#include "engine/core/object/GameObject.h"
#include "fx/data/InvItemEnhanceEffectInfo.h"
#include "profile/defs/InvItemInfo.h"
#include "profile/records/InvItemData.h"

void InvItemEnhanceEffectData::updateInvItemData(InvItemData* invItemData, engine::Transform* rootBone,
                                                 AbstractWeaponOnHand* meleeWeapon) {
    restore();
    InvItemInfo* itemInfo = invItemData ? invItemData->itemInfo.Get() : nullptr;
    InvItemEnhanceEffectInfo* info = itemInfo ? itemInfo->enhanceEffectInfo.Get() : nullptr;
    if (!info) return;
    engine::Transform* bone = nullptr;
    if (rootBone) {
        bone = rootBone->GetName() == info->particleBoneName ? rootBone
                                                              : rootBone->FindInDescendants(info->particleBoneName);
        if (!bone) bone = rootBone;
    }
    if (info->enhanceParticleOnWeapon && meleeWeapon)
        placeOnWeapon(meleeWeapon->getEnhanceParticleEmitter());
    else if (info->enhanceParticleTemplate)
        placeCopy(info->enhanceParticleTemplate.Get(), bone);
    if (invItemData->MaxSlot() > 0) {
        if (info->slotsParticleOnWeapon && meleeWeapon)
            placeOnWeapon(meleeWeapon->getSlotsParticleEmitter());
        else if (info->slotsParticleTemplate)
            placeCopy(info->slotsParticleTemplate.Get(), bone);
    }
}

void InvItemEnhanceEffectData::placeOnWeapon(const std::vector<engine::Transform*>& points) {
    for (engine::Transform* point : points) {
        if (!point) continue;
        for (engine::ParticleSystem* ps : point->gameObject()->GetComponentsInChildren<engine::ParticleSystem>(true)) {
            weaponEmitters.push_back({ps, ps->isEmitting()});
            ps->Play(false);
        }
    }
}

void InvItemEnhanceEffectData::placeCopy(engine::Transform* prefab, engine::Transform* bone) {
    if (!bone) return;
    if (engine::GameObject* copy = engine::Instantiate(prefab->gameObject(), bone)) placed.push_back(copy->transform());
}

void InvItemEnhanceEffectData::restore() {
    for (auto& t : placed)
        if (engine::Transform* tr = t.Get()) engine::Object::Destroy(tr->gameObject());
    placed.clear();
    for (auto& e : weaponEmitters)
        if (engine::ParticleSystem* ps = e.particle.Get())
            if (!e.wasEmitting) ps->Stop(false);
    weaponEmitters.clear();
}
