/*
 * Registers the glow description as a component type and exposes its five per-item fields by name;
 * the level limits and colour tables are compile-time constants and are not among them.
 */
#include "fx/data/InvItemEnhanceEffectInfo.h"

BD_REGISTER_TYPE(InvItemEnhanceEffectInfo)

void InvItemEnhanceEffectInfo::Reflect(engine::TypeBuilder<InvItemEnhanceEffectInfo>& type) {
    type.Base<engine::Component>()
        .Field("particleBoneName", &InvItemEnhanceEffectInfo::particleBoneName)
        .Field("enhanceParticleTemplate", &InvItemEnhanceEffectInfo::enhanceParticleTemplate)
        .Field("slotsParticleTemplate", &InvItemEnhanceEffectInfo::slotsParticleTemplate)
        .Field("enhanceParticleOnWeapon", &InvItemEnhanceEffectInfo::enhanceParticleOnWeapon)
        .Field("slotsParticleOnWeapon", &InvItemEnhanceEffectInfo::slotsParticleOnWeapon);
}
