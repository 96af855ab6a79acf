#pragma once
// ItemOnFloor — a prize lying on the floor: the skill (and level) the unit
// that claims it plays. The drop of a dying enemy writes the prize.

#include "engine/core/reflect/Reflection.h"
#include <cstdint>

#include "combat/data/SkillInfo.h"
#include "engine/core/object/Component.h"
#include "engine/core/object/Ref.h"

class ItemOnFloor : public engine::Component {
    BD_REFLECT_OBJECT(ItemOnFloor)
public:
    engine::Ref<SkillInfo> PrizeSkillInfo;  // skill the claiming unit plays
    int32_t PrizeSkilllevel = 1;            // its level
};
