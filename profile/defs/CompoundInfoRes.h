#pragma once
// The composition tables: ItemCompoundInfoRes (a required item from which
// an item, a character or a supporter is made) and SlotItemCompoundInfoRes
// (which slot gem upgrades into which, at how many copies). Both are
// searched in array order and the first match wins, so one required item
// decides the entry for all three compound lookups.
//
// A lookup asks for one kind of thing; an entry that makes another kind (an
// item lookup on an entry without an item, a character lookup on a supporter
// entry, and the reverse) gives null instead of a record built from nothing.

#include <array>
#include <memory>
#include <vector>

#include "engine/core/object/Component.h"
#include "engine/core/object/Ref.h"
#include "engine/core/reflect/Reflection.h"

class InvItemInfo;
class CharBaseInfo;
class InvItemData;
class CharAttrib;
class SupporterAttrib;

class ItemCompoundInfoRes : public engine::Component {
    BD_REFLECT_OBJECT(ItemCompoundInfoRes)
public:
    static constexpr std::array<int32_t, 3> QUALITY_REQ_QTY = {10, 30, 99};  // not read

    struct CompoundInfo {
        BD_REFLECT_RECORD(CompoundInfo)
        bool isDisabled = false;                  // not read
        engine::Ref<InvItemInfo> reqItemInfo;     // the required item
        engine::Ref<InvItemInfo> itemInfo;        // the item made, for an item compound
        engine::Ref<CharBaseInfo> charBaseInfo;   // the character or supporter made
    };

    std::vector<CompoundInfo> compoundInfoArray;  // searched in order

    // A new item record (quantity 1, quality 0) of the first entry for the item; null when none or not an item.
    std::shared_ptr<InvItemData> getCompoundItem(int32_t reqItemId) const;
    // A new character of the first entry for the item; null when none or not a character.
    std::shared_ptr<CharAttrib> getCompoundChar(int32_t reqItemId) const;
    // A new supporter (quality 0) of the first entry for the item; null when none or not a supporter.
    std::shared_ptr<SupporterAttrib> getCompoundSupporter(int32_t reqItemId) const;

private:
    const CompoundInfo* Find(int32_t reqItemId) const;
};

struct SlotItemCompoundInfo {
    BD_REFLECT_RECORD(SlotItemCompoundInfo)
    int32_t _itemId = 0;              // the gem's item id
    int32_t _compoundItemId = 0;      // the gem it becomes; 0 or less: no upgrade
    int32_t _reqCounter = 0;          // gems the upgrade takes
    int32_t _cashPercentage = 0;      // not read
    int32_t _goldcoinPercentage = 0;  // not read
};

class SlotItemCompoundInfoRes : public engine::Component {
    BD_REFLECT_OBJECT(SlotItemCompoundInfoRes)
public:
    std::vector<SlotItemCompoundInfo> _slotItemCompoundInfoArray;  // searched in order

    const SlotItemCompoundInfo* getSlotItemCompoundInfo(int32_t itemId) const;
    bool canUpQuality(int32_t itemId) const;
    int32_t upQualityReqJiSiCardCount(int32_t itemId) const;
};
