#pragma once
// ActivityPrizeInfo — one prize tier of a publisher activity.

#include <cstdint>
#include <vector>

#include "engine/core/reflect/Text.h"
#include "profile/services/pavik/ActivityPrize.h"

class ActivityPrizeInfo {
public:
    int32_t _type = 0;                     // "pz_type"
    engine::Text _pzIdentify;              // "pz_identity"
    engine::Text _textureUrl;              // "pz_url", unescaped
    std::vector<ActivityPrize> _prizeList;  // "game_prop_list", in order
};
