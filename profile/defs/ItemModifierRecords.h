#pragma once
// Small records that item, character and supporter definitions share: one
// stat modifier, the instant effect of a used item, and a team bonus.

#include <cstdint>
#include <vector>

#include "combat/data/UnitAttribModifierEnum.h"
#include "engine/core/reflect/Reflection.h"

struct UnitAttribModifierInfo {
    BD_REFLECT_RECORD(UnitAttribModifierInfo)

    UnitAttribModifierEnum modifierType = UnitAttribModifierEnum::HP_MAX_ADD;  // the slot
    int32_t modifierValue = 0;                                                  // added to it
};

struct ImmediateEffect {
    BD_REFLECT_RECORD(ImmediateEffect)

    int32_t hpChange = 0;        // HP restored (only positive values act)
    int32_t hpChangePerMax = 0;  // HP restored in percent of the maximum
    int32_t mpChange = 0;        // MP added
    int32_t mpChangePerMax = 0;  // MP added in percent of the maximum
    bool raiseDead = false;      // revives a dead unit
    int32_t cleanBuffLevel = 0;  // > 0 removes buffs 1..value, < 0 debuffs value..-1
};

struct TeammateAttribModifier {
    BD_REFLECT_RECORD(TeammateAttribModifier)

    int32_t charUniqueNameId = 0;
    int32_t charUniqueNameId2 = 0;
    int32_t itemNameId = 0;
    int32_t displayTeamModifierNameId = 0;
    std::vector<UnitAttribModifierInfo> attributeModifiers;  // never applied: the team test answers no
};
