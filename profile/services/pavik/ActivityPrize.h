#pragma once
// ActivityPrize — one prop of a publisher activity's prize tier, read from
// its "pp_identity" (type|id|quality|qty); an identity with too few parts
// leaves the defaults.

#include <cstdint>

#include "engine/core/reflect/Text.h"

class ActivityPrize {
public:
    engine::Text _type;             // the prop's type word; null when not read
    int32_t _itemOrCharInfoId = 0;  // item or character definition id
    int32_t _quality = 0;           // quality
    int32_t _qty = 0;               // quantity
};
