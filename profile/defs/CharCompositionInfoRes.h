#pragma once
// CharCompositionInfoRes — the merge recipes of composition characters: the
// character made, the characters needed, and the price by its rarity. The
// merge itself is the profile's.

#include <vector>

#include "engine/core/object/Component.h"
#include "engine/core/object/Ref.h"
#include "profile/QuantityResourceEnum.h"

class CharInfo;

class CharCompositionInfoRes : public engine::Component {
    BD_REFLECT_OBJECT(CharCompositionInfoRes)
public:
    struct CompositionRareCost {
        BD_REFLECT_RECORD(CompositionRareCost)
        QuantityResourceEnum costType = QuantityResourceEnum::NONE;  // CASH or GOLDCOIN
        int32_t cost = 0;                                            // amount paid
    };
    struct CompositionInfo {
        BD_REFLECT_RECORD(CompositionInfo)
        engine::Ref<CharInfo> charInfo;                  // the character made by merging
        bool isDisabled = false;                         // recipe switched off
        std::vector<engine::Ref<CharInfo>> reqCharInfo;  // the characters needed
        std::vector<CompositionRareCost> reqCostToRare;  // by the target's current rarity
    };

    std::vector<CompositionInfo> compositionInfoArray;  // the recipes
};
