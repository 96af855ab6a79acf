#pragma once
// InvItemEnhanceEffectInfo — where and how enhanced equipment glows. Item
// definitions point at one; the effect that reads it comes with the visual
// effects.

#include <array>
#include <string>

#include "engine/core/object/Component.h"
#include "engine/core/object/Ref.h"
#include "engine/core/object/Transform.h"
#include "engine/core/reflect/Reflection.h"
#include "engine/math/Color.h"

class InvItemEnhanceEffectInfo : public engine::Component {
    BD_REFLECT_OBJECT(InvItemEnhanceEffectInfo)
public:
    // Tint of equipment by rarity 0..5 (weapons multiply their trails by it).
    static constexpr std::array<engine::Color, 6> rareColor = {
        engine::Color(0.75f, 0.75f, 0.75f, 1), engine::Color(0, 0.5f, 0, 1), engine::Color(0, 0, 0.75f, 1),
        engine::Color(0.9f, 0.9f, 0, 1),       engine::Color(0, 1, 1, 1),    engine::Color(1, 0, 1, 1)};

    std::string particleBoneName = "Bip001";                // bone carrying the glow objects
    engine::Ref<engine::Transform> enhanceParticleTemplate;  // the enhancement glow, or none
    engine::Ref<engine::Transform> slotsParticleTemplate;    // the socket glow, or none
    bool enhanceParticleOnWeapon = false;  // glow the weapon's own enhancement emitters instead
    bool slotsParticleOnWeapon = false;    // glow the weapon's own socket emitters instead
};
