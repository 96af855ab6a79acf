#pragma once
// SoldierFrameset — the authored frame-by-frame pictures of a rank-and-file
// soldier of the formation battle, for one side of the field. Only the five
// animations are read: each holds one material per frame, which is what
// the soldier's billboard shows.

#include "engine/core/reflect/Reflection.h"
#include <cstdint>
#include <vector>

#include "combat/data/WeaponType.h"
#include "engine/content/assets/Texture2D.h"
#include "engine/core/object/Component.h"
#include "engine/core/object/Ref.h"
#include "engine/math/Vector2.h"
#include "engine/render/Material.h"

class SoldierFrameset : public engine::Component {
    BD_REFLECT_OBJECT(SoldierFrameset)
public:
    struct Anim {
        BD_REFLECT_RECORD(Anim)
        std::vector<engine::Ref<engine::Texture2D>> frames;       // source pictures (not read)
        std::vector<engine::Ref<engine::Material>> frameMaterials;  // one material per frame, shown in turn
    };

    static constexpr float idleAnimTime = 1.0f;    // seconds of one idle loop
    static constexpr float walkAnimTime = 1.0f;    // seconds of one walk loop
    static constexpr float attackAnimTime = 0.5f;  // seconds of the attack
    static constexpr float dieAnimTime = 0.5f;     // seconds of the fall
    static constexpr float hittedAnimTime = 0.5f;  // seconds of the hit reaction

    int32_t kingdomId = 0;                               // the faction drawn
    bool isGeneral = false;                              // pictures of a general
    WeaponType weaponType = WeaponType::NONE;            // weapon drawn in the main hand
    WeaponType weaponType2 = WeaponType::NONE;           // weapon drawn in the other hand
    bool isRightTeam = false;                            // drawn facing left, for the right side
    std::vector<engine::Ref<engine::Texture2D>> rawFrames;  // the packed source pictures (not read)
    engine::Vector2 hotspot;                             // picture origin (not read)
    Anim idleAnim;
    Anim walkAnim;
    Anim attackAnim;
    Anim dieAnim;
    Anim hittedAnim;
};
