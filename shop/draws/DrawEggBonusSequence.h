#pragma once
// DrawEggBonusSequence — the every-ten bonus of the egg draw by the number
// of such bonuses granted so far: the characters 1014, 1017 and 1026 (rarity
// 1) for the first three, then 3 of item 4095 for every later one. Each
// call builds a new record (quality and level 0).

#include <cstdint>
#include <memory>

#include "profile/records/ResourceData.h"

class DrawEggBonusSequence {
public:
    static std::shared_ptr<ResourceData> Get(int32_t grantedSoFar);
};
