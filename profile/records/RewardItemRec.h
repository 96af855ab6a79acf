#pragma once
// RewardItemRec — one possible reward as authored on definitions (a stage's
// chest items, a chapter's star rewards): what it gives, a quantity range
// and a weight for the weighted draw. Shared by reference; the definitions
// it names belong to their tables and are never copied.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/object/Ref.h"
#include "engine/core/reflect/Reflection.h"
#include "profile/QuantityResourceEnum.h"

class InvItemInfo;
class CharBaseInfo;

class RewardItemRec {
    BD_REFLECT_RECORD(RewardItemRec)

    QuantityResourceEnum resourceType = QuantityResourceEnum::NONE;  // counted resource; NONE: an item or character
    engine::Ref<InvItemInfo> itemInfo;                               // the item given, or none
    engine::Ref<CharBaseInfo> charBaseInfo;                          // the character or supporter given
    int32_t qtyMin = 0;                                              // smallest quantity
    int32_t qtyMax = 0;                                              // largest quantity (inclusive)
    int32_t probability = 0;                                         // weight in the draw; 0 never wins

    // One element by weight, walking from the last element back; null when
    // the weights sum below 1 (an empty list too).
    static std::shared_ptr<RewardItemRec> randomRewardItem(const std::vector<std::shared_ptr<RewardItemRec>>& recs);
    // A random quantity in [qtyMin, qtyMax]; on a coarse step of 1, 2 or 5
    // times a power of ten for ranges of 30 or more.
    int32_t qtyRandom() const;
    std::shared_ptr<RewardItemRec> Clone() const { return std::make_shared<RewardItemRec>(*this); }
    static std::vector<std::shared_ptr<RewardItemRec>> CloneArray(const std::vector<std::shared_ptr<RewardItemRec>>& recs);
};
