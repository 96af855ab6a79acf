#pragma once
// What bullets and bombs share on the damage road: the five damage
// parameters of an event at a skill level, and the hit effect placed on a
// target's surface facing away from the projectile.

#include <cstdint>

#include "combat/data/IAttacked.h"
#include "combat/data/SkillEvent.h"
#include "combat/data/SkillLevelInfo.h"
#include "engine/core/object/Transform.h"
#include "engine/math/Vector3.h"

struct ProjectileDamageParams {
    int32_t atkGain = 0;         // percent on the rolled attack
    int32_t atkAdd = 0;          // flat attack
    int32_t damageAdd = 0;       // flat damage
    int32_t damagePerHpMax = 0;  // percent of the target's maximum HP
    int32_t damageGain = 0;      // percent on the attack-based part

    // DAMAGE_SINGLE and DAMAGE_MULTIPLE scale the attack; every other kind
    // (the HP damage kinds) deals fixed and max-HP damage.
    static ProjectileDamageParams For(const SkillLevelInfo& level, const SkillEvent& event);
};

// Copies effectPrefab at the target's bounds point nearest `from`, turned to
// the heading from `from` to the target (fromYaw when they are at most
// 0.001 apart horizontally).
void PlaceHitEffect(engine::Transform* effectPrefab, IAttacked* target, const engine::Vector3& from, float fromYaw);

// The level record of a skill at a 1-based level, or none with an error
// naming the skill, the event kind and the caller when the level lies
// outside the skill's levels.
const SkillLevelInfo* CheckedLevelRecord(const SkillInfo* skill, int32_t level, SkillEventEnum eventType,
                                         const char* caller);
