#pragma once
// RmbRewardData — one reward of a top-up tier: the resource it grants and
// the top-up total, in whole currency units, the tier requires. Rewards of
// one ReqAccRMB form one tier.

#include <cstdint>

#include "engine/core/reflect/Reflection.h"
#include "profile/records/ResourceData.h"

class RmbRewardData : public ResourceData {
    BD_REFLECT_RECORD(RmbRewardData)

    int32_t ReqAccRMB = 0;  // the total the tier requires

    // Ascending ReqAccRMB: negative, zero or positive.
    int32_t CompareTo(const RmbRewardData& other) const;
};
