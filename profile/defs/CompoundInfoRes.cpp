/*
 * Registers two tables and answers lookups in them by item id, scanning the rows in order. In the
 * first, a required item leads through Find to a row, and three methods each turn one kind of
 * product into a record, or give null when the row has no product of that kind. In the second, a
 * slot item's id leads to its upgrade row. The lookups leave the tables unchanged.
 */
#include "profile/defs/CompoundInfoRes.h"

#include "profile/defs/CharInfo.h"
#include "profile/defs/InvItemInfo.h"
#include "profile/defs/SupporterInfo.h"
#include "profile/records/CharAttrib.h"
#include "profile/records/InvItemData.h"
#include "profile/records/SupporterAttrib.h"

BD_REGISTER_TYPE(ItemCompoundInfoRes::CompoundInfo)
BD_REGISTER_TYPE(ItemCompoundInfoRes)
BD_REGISTER_TYPE(SlotItemCompoundInfo)
BD_REGISTER_TYPE(SlotItemCompoundInfoRes)

void ItemCompoundInfoRes::CompoundInfo::Reflect(engine::TypeBuilder<CompoundInfo>& type) {
    type.Field("isDisabled", &CompoundInfo::isDisabled)
        .Field("reqItemInfo", &CompoundInfo::reqItemInfo)
        .Field("itemInfo", &CompoundInfo::itemInfo)
        .Field("charBaseInfo", &CompoundInfo::charBaseInfo);
}

void ItemCompoundInfoRes::Reflect(engine::TypeBuilder<ItemCompoundInfoRes>& type) {
    type.Base<engine::Component>().Field("compoundInfoArray", &ItemCompoundInfoRes::compoundInfoArray);
}

const ItemCompoundInfoRes::CompoundInfo* ItemCompoundInfoRes::Find(int32_t reqItemId) const {
    // Rows without a required item are skipped, and of duplicates the first wins. The result
    // points into compoundInfoArray, so it holds only until that array changes.
    for (const CompoundInfo& entry : compoundInfoArray)
        if (entry.reqItemInfo && entry.reqItemInfo->itemId == reqItemId) return &entry;
    return nullptr;
}

std::shared_ptr<InvItemData> ItemCompoundInfoRes::getCompoundItem(int32_t reqItemId) const {
    const CompoundInfo* entry = Find(reqItemId);
    if (!entry || !entry->itemInfo) return nullptr;
    return InvItemData::createItemData(entry->itemInfo.Get(), 1, 0);
}

std::shared_ptr<CharAttrib> ItemCompoundInfoRes::getCompoundChar(int32_t reqItemId) const {
    const CompoundInfo* entry = Find(reqItemId);
    // The reference can hold different character-like definitions, so the cast picks the kind: a
    // supporter's row gives null here and a record from getCompoundSupporter. A null reference
    // casts to null as well.
    auto* info = entry ? dynamic_cast<CharInfo*>(entry->charBaseInfo.Get()) : nullptr;
    if (!info) return nullptr;
    return CharAttrib::createCharAttrib(info);
}

std::shared_ptr<SupporterAttrib> ItemCompoundInfoRes::getCompoundSupporter(int32_t reqItemId) const {
    const CompoundInfo* entry = Find(reqItemId);
    auto* info = entry ? dynamic_cast<SupporterInfo*>(entry->charBaseInfo.Get()) : nullptr;
    if (!info) return nullptr;
    return SupporterAttrib::createSupporterAttrib(info, 0);
}

void SlotItemCompoundInfo::Reflect(engine::TypeBuilder<SlotItemCompoundInfo>& type) {
    type.Field("_itemId", &SlotItemCompoundInfo::_itemId)
        .Field("_compoundItemId", &SlotItemCompoundInfo::_compoundItemId)
        .Field("_reqCounter", &SlotItemCompoundInfo::_reqCounter)
        .Field("_cashPercentage", &SlotItemCompoundInfo::_cashPercentage)
        .Field("_goldcoinPercentage", &SlotItemCompoundInfo::_goldcoinPercentage);
}

void SlotItemCompoundInfoRes::Reflect(engine::TypeBuilder<SlotItemCompoundInfoRes>& type) {
    type.Base<engine::Component>().Field("_slotItemCompoundInfoArray", &SlotItemCompoundInfoRes::_slotItemCompoundInfoArray);
}

const SlotItemCompoundInfo* SlotItemCompoundInfoRes::getSlotItemCompoundInfo(int32_t itemId) const {
    for (const SlotItemCompoundInfo& entry : _slotItemCompoundInfoArray)
        if (entry._itemId == itemId) return &entry;
    return nullptr;
}

bool SlotItemCompoundInfoRes::canUpQuality(int32_t itemId) const {
    // Rows without a product are passed over: with rows (item 5, product 0) and (item 5, product
    // 9) this gives true, although getSlotItemCompoundInfo returns the first of them.
    for (const SlotItemCompoundInfo& entry : _slotItemCompoundInfoArray)
        if (entry._itemId == itemId && entry._compoundItemId > 0) return true;
    return false;
}

int32_t SlotItemCompoundInfoRes::upQualityReqJiSiCardCount(int32_t itemId) const {
    // The test matches the one in canUpQuality, so both rest on the same row. A result of 0 can
    // mean no upgrade or a row whose _reqCounter is 0; canUpQuality tells them apart.
    for (const SlotItemCompoundInfo& entry : _slotItemCompoundInfoArray)
        if (entry._itemId == itemId && entry._compoundItemId > 0) return entry._reqCounter;
    return 0;
}
