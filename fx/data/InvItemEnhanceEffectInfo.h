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
    static constexpr float MOD_LEVEL_DIV = 80.0f;  // mod level over which the glow reaches its full rate
    static constexpr int MIN_MOD_LEVEL = 5;        // least mod level that glows
    static constexpr int MIN_SLOTS_QUALITY = 24;   // least socket sum that glows
    static constexpr int MAX_SLOTS_QUALITY = 24;   // socket sum of the full rate (the glow is off or full)

    // Tint of the enhancement glow by the player's level tier 0..5.
    static constexpr std::array<engine::Color, 6> modLevelLimitColor = {
        engine::Color(1, 1, 1, 1), engine::Color(0, 1, 0, 1),          engine::Color(0, 0, 1, 1),
        engine::Color(1, 0, 1, 1), engine::Color(0.86f, 0.4f, 0.06f, 1), engine::Color(0.5f, 0.5f, 0.5f, 1)};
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
