#pragma once
// RewardItemReceived — one reward actually granted from a RewardItemRec,
// with the records the grant created (they belong to the profile).

#include <cstdint>
#include <memory>

#include "profile/records/ResourceData.h"
#include "profile/records/RewardItemRec.h"

class InvItemData;
class CharAttrib;
class SupporterAttrib;

class RewardItemReceived {
public:
    std::shared_ptr<RewardItemRec> sourceRec;        // the entry granted (shared)
    std::shared_ptr<InvItemData> itemData;           // the new equipment record, or none
    std::shared_ptr<CharAttrib> charData;            // the new character record, or none
    std::shared_ptr<SupporterAttrib> supporterData;  // the new supporter record, or none
    int32_t rewardItemQty = 0;                       // the quantity granted

    // The same source and quantity; copies of the records (the character by
    // CharAttrib::Clone, so its arrays and attributes are its own).
    std::shared_ptr<RewardItemReceived> Clone() const;
    // What was granted, for display.
    std::shared_ptr<ResourceData> ConvertToResourceData() const;
};
