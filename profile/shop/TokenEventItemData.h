#pragma once
// TokenEventItemData — one reward of the token event: the resource it grants
// and what it costs in tokens.

#include <cstdint>

#include "engine/core/reflect/Reflection.h"
#include "profile/records/ResourceData.h"

class TokenEventItemData : public ResourceData {
    BD_REFLECT_RECORD(TokenEventItemData)

    int32_t Index = 0;      // read and kept; rewards keep the row order
    int32_t CostToken = 0;  // tokens the reward costs
    int32_t IsBoxItem = 0;  // 1: a prize of the box; 0: a direct exchange
    int32_t BoxChance = 0;  // a box prize's weight; the event character's model scale in hundredths
};
