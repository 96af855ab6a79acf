#pragma once
// ChestInfo — a drop table: weighted entries and the weight of drawing
// nothing. Enemies carry one as their drop list; chests open with one.

#include "engine/core/reflect/Reflection.h"
#include <cstdint>
#include <vector>

#include "combat/data/SkillInfo.h"
#include "engine/core/object/Component.h"
#include "engine/core/object/Ref.h"

class ItemOnFloor;

class ChestInfo : public engine::Component {
    BD_REFLECT_OBJECT(ChestInfo)
public:
    struct ChestItem {
        BD_REFLECT_RECORD(ChestItem)
        int32_t probability = 0;                   // weight of this entry
        engine::Ref<ItemOnFloor> itemOnFloorPrefab;  // prize left on the floor, or none
        engine::Ref<SkillInfo> skillInfo;          // skill the prize (or the dying unit) plays
        int32_t skilllevel = 1;                    // its level
    };

    std::vector<ChestItem> chestItemList;  // the entries, in draw order
    int32_t failProbability = 0;           // weight of drawing nothing

    // One entry by weight; none when the draw falls on the fail weight or
    // no weight is positive.
    const ChestItem* randomChestItem() const;
};
