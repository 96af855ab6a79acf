#pragma once
// Item and stage definitions made in code and placed in a profile's tables
// at their ids (the tables grow as needed).

#include <cstdint>
#include <string>

#include "engine/core/object/GameObject.h"
#include "profile/Inventory.h"
#include "profile/defs/InvItemInfo.h"
#include "profile/defs/StageInfo.h"

namespace social_defs {

template <class Array, class T>
void PlaceAt(Array& array, int32_t first, int32_t id, T* value) {
    const size_t index = size_t(id - first);
    if (array.size() <= index) array.resize(index + 1);
    array[index] = value;
}

// A stackable item definition.
inline InvItemInfo* Item(Inventory& inv, int32_t id) {
    auto* info = engine::GameObject::Create("Item" + std::to_string(id))->AddComponent<InvItemInfo>();
    info->itemId = id;
    info->maxQty = 999;
    PlaceAt(inv.invItemInfoRes->itemInfoArray, inv.invItemInfoRes->firstInfoId, id, info);
    return info;
}

// A stage definition of the type (the stage table made when missing).
inline StageInfo* Stage(Inventory& inv, int32_t id, StageType type) {
    if (!inv.stageInfoRes) inv.stageInfoRes = engine::GameObject::Create("StageInfoRes")->AddComponent<StageInfoRes>();
    auto* stage = engine::GameObject::Create("Stage" + std::to_string(id))->AddComponent<StageInfo>();
    stage->stageId = id;
    stage->stageType = type;
    PlaceAt(inv.stageInfoRes->stageInfoArray, inv.stageInfoRes->firstStageId, id, stage);
    return stage;
}

}  // namespace social_defs
