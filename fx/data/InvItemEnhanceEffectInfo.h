#pragma once
// InvItemEnhanceEffectInfo — where and how enhanced equipment glows. Item
// definitions point at one; the effect that reads it comes with the visual
// effects.

#include <string>

#include "engine/core/object/Component.h"
#include "engine/core/object/Ref.h"
#include "engine/core/object/Transform.h"
#include "engine/core/reflect/Reflection.h"

class InvItemEnhanceEffectInfo : public engine::Component {
    BD_REFLECT_OBJECT(InvItemEnhanceEffectInfo)
public:
    std::string particleBoneName = "Bip001";                // bone carrying the glow objects
    engine::Ref<engine::Transform> enhanceParticleTemplate;  // the enhancement glow, or none
    engine::Ref<engine::Transform> slotsParticleTemplate;    // the socket glow, or none
    bool enhanceParticleOnWeapon = false;  // glow the weapon's own enhancement emitters instead
    bool slotsParticleOnWeapon = false;    // glow the weapon's own socket emitters instead
};
