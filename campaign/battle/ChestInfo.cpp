#include "campaign/battle/ChestInfo.h"

#include "campaign/battle/ItemOnFloor.h"
#include "engine/core/random/Random.h"

BD_REGISTER_TYPE(ChestInfo)
BD_REGISTER_TYPE(ChestInfo::ChestItem)

void ChestInfo::ChestItem::Reflect(engine::TypeBuilder<ChestItem>& type) {
    type.Field("probability", &ChestItem::probability)
        .Field("itemOnFloorPrefab", &ChestItem::itemOnFloorPrefab)
        .Field("skillInfo", &ChestItem::skillInfo)
        .Field("skilllevel", &ChestItem::skilllevel);
}

void ChestInfo::Reflect(engine::TypeBuilder<ChestInfo>& type) {
    type.Base<engine::Component>()
        .Field("chestItemList", &ChestInfo::chestItemList)
        .Field("failProbability", &ChestInfo::failProbability);
}

const ChestInfo::ChestItem* ChestInfo::randomChestItem() const {
    int64_t total = failProbability;
    for (const ChestItem& item : chestItemList) total += item.probability;
    if (total <= 0) return nullptr;
    int64_t r = engine::Random::Range(0, static_cast<int>(total));
    for (const ChestItem& item : chestItemList) {
        r -= item.probability;
        if (r < 0) return &item;
    }
    return nullptr;
}
