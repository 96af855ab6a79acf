#pragma once
// ChestInfo — a drop table: weighted entries and the weight of drawing
// nothing. Enemies carry one as their drop list; chests open with one.
//
// What it guarantees:
//   - A draw picks an entry with the chance weight / total, where total is
//     the fail weight plus every entry's weight; none when total is 0 or
//     less, or when the draw falls on the fail weight (walked last).
//   - Authored weights are never negative and their total fits a 32-bit
//     int: content breaking either fails its load at the offending value
//     (its file and JSON pointer), so a draw never narrows an overflowed
//     total.

#include "engine/core/reflect/Reflection.h"
#include <cstdint>
#include <string>
#include <vector>

#include "combat/data/SkillInfo.h"
#include "engine/core/object/Component.h"
#include "engine/core/object/IContentChecked.h"
#include "engine/core/object/Ref.h"

class ItemOnFloor;

class ChestInfo : public engine::Component, public engine::IContentChecked {
    BD_REFLECT_OBJECT(ChestInfo)
public:
    struct ChestItem {
        BD_REFLECT_RECORD(ChestItem)
        std::string comment;                           // authoring note
        int32_t probability = 0;                       // weight of this entry
        engine::Ref<ItemOnFloor> itemOnFloorTemplate;  // prize left on the floor, or none
        engine::Ref<SkillInfo> skillInfo;              // skill given to the prize (or played by a dying unit)
        int32_t skilllevel = 1;                        // its level
    };

    std::vector<ChestItem> chestItemList;  // the entries, in draw order
    int32_t failProbability = 0;           // weight of drawing nothing

    // One entry by weight; none when the draw falls on the fail weight or
    // no weight is positive.
    const ChestItem* randomChestItem() const;

    // A negative weight, or a total past INT32_MAX, is refused.
    std::string CheckContent(std::string& where) const override;
};
