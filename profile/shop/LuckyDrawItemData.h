#pragma once
// LuckyDrawItemData — one prize of a lucky-draw prize group: the resource
// it grants, its group, its place in the group's order and its weight.

#include <cstdint>

#include "engine/core/reflect/Reflection.h"
#include "profile/records/ResourceData.h"

class LuckyDrawItemData : public ResourceData {
    BD_REFLECT_RECORD(LuckyDrawItemData)

    int32_t GroupId = 0;   // its prize group
    int32_t Index = 0;     // its place in the group's order
    int32_t DrawProb = 0;  // its weight in the draw
};
