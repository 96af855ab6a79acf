#pragma once
// WishingPoolPrizeData — one prize of the running wishing pool (a row of its
// table "wishingPoolPrize"): what a virtual prize grants, the name the draw
// reply refers to, whether it is granted in the game, and its picture.

#include <cstdint>
#include <string>

#include "engine/core/reflect/Reflection.h"
#include "profile/records/ResourceData.h"

class WishingPoolPrizeData : public ResourceData {
    BD_REFLECT_RECORD(WishingPoolPrizeData)

    std::string Prize;      // the prize name the draw reply names
    int32_t IsVirtual = 0;  // above 0: granted in the game; else a real-world prize
    std::string ImgUrl;     // address of its picture; empty for none
};
