/*
 * Holds the weighted draw of a drop table and the check of its authored weights. CheckContent
 * refuses tables that randomChestItem would have to clamp, while the draw still guards itself for
 * tables built in code.
 */
#include "campaign/battle/ChestInfo.h"

#include <limits>

#include "campaign/battle/ItemOnFloor.h"
#include "engine/core/random/Random.h"

BD_REGISTER_TYPE(ChestInfo)
BD_REGISTER_TYPE(ChestInfo::ChestItem)

void ChestInfo::ChestItem::Reflect(engine::TypeBuilder<ChestItem>& type) {
    type.Field("comment", &ChestItem::comment)
        .Field("probability", &ChestItem::probability)
        .Field("itemOnFloorTemplate", &ChestItem::itemOnFloorTemplate)
        .Field("skillInfo", &ChestItem::skillInfo)
        .Field("skilllevel", &ChestItem::skilllevel);
}

void ChestInfo::Reflect(engine::TypeBuilder<ChestInfo>& type) {
    type.Base<engine::Component>()
        .Field("chestItemList", &ChestInfo::chestItemList)
        .Field("failProbability", &ChestInfo::failProbability);
}

const ChestInfo::ChestItem* ChestInfo::randomChestItem() const {
    // Summed wide: a table built at run time (not through content) may
    // still exceed an int, and the draw's range must then be clamped, not
    // wrapped.
    int64_t total = failProbability;
    for (const ChestItem& item : chestItemList) total += item.probability;
    if (total <= 0) return nullptr;
    if (total > std::numeric_limits<int32_t>::max()) total = std::numeric_limits<int32_t>::max();
    // The draw walks the entries, taking each weight off r until it turns negative. With weights 3
    // and 5 and a fail weight of 2 the total is 10: r = 4 becomes 1, then -4, and picks the second
    // entry, while r = 8 ends at 0 and picks nothing.
    int64_t r = engine::Random::Range(0, static_cast<int>(total));
    for (const ChestItem& item : chestItemList) {
        r -= item.probability;
        // An entry of weight 0 cannot turn r negative, so it is never drawn. The pointer leads
        // into chestItemList and holds only while the list is unchanged.
        if (r < 0) return &item;
    }
    return nullptr;
}

std::string ChestInfo::CheckContent(std::string& where) const {
    constexpr int64_t kMax = std::numeric_limits<int32_t>::max();
    if (failProbability < 0) {
        where = "failProbability";
        return "a weight must not be negative, found " + std::to_string(failProbability);
    }
    // The fail weight counts first, and the sum is tested at each entry, so the path in where
    // names the one that passes the limit, such as "chestItemList/2/probability".
    int64_t total = failProbability;
    for (size_t i = 0; i < chestItemList.size(); ++i) {
        const int32_t p = chestItemList[i].probability;
        where = "chestItemList/" + std::to_string(i) + "/probability";
        if (p < 0) return "a weight must not be negative, found " + std::to_string(p);
        total += p;
        if (total > kMax) return "the weights sum past " + std::to_string(kMax) + " at this entry";
    }
    where.clear();
    return "";
}
