/*
 * Builds, copies, saves and loads the record of one inventory item, and adds the item's battle
 * bonuses to a modifier vector supplied by the caller. The definition, reached through itemInfo,
 * holds the base numbers, while the record holds what varies per item, such as mod level and
 * slotted gems. Saving and loading walk the same values in the same order, with definitions stored
 * as ids and looked up again in the main Inventory's table. That Inventory must therefore exist
 * with its table set before a record is loaded.
 */
#include "profile/records/InvItemData.h"

#include <charconv>

#include "engine/core/errors/Exceptions.h"
#include "foundation/savetext/SaveDeserializer.h"
#include "foundation/savetext/SaveSerializer.h"
#include "foundation/text/CompositeFormat.h"
#include "profile/Inventory.h"
#include "profile/defs/InvItemInfo.h"

BD_REGISTER_TYPE(InvItemData)

engine::Static<int64_t> InvItemData::nextUniqueId{20000};

// Accepts only text that is a decimal integer from its first to its last character. from_chars
// skips no leading spaces and takes no plus sign, and the end check rejects trailing characters,
// so "12x" throws instead of giving 12. A missing id is treated as empty text and throws too.
int64_t ParseUniqueId(const engine::Text& uniqueId) {
    int64_t value = 0;
    const std::string& text = uniqueId ? *uniqueId : std::string();
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size())
        throw FormatException("the unique id '" + text + "' is not a 64-bit integer");
    return value;
}

void InvItemData::Reflect(engine::TypeBuilder<InvItemData>& type) {
    type.Field("itemInfo", &InvItemData::itemInfo)
        .Field("itemUniqueId", &InvItemData::itemUniqueId)
        .Field("qty", &InvItemData::qty)
        .Field("quality", &InvItemData::quality)
        .Field("minLevel", &InvItemData::minLevel)
        .Field("rare", &InvItemData::rare)
        .Field("newFlag", &InvItemData::newFlag)
        .Field("modExp", &InvItemData::modExp)
        .Field("modLevel", &InvItemData::modLevel);
}

// A SLOT_ITEM takes the definition's maxQuality and ignores itemQuality. The unique id is not set
// here, and AppendSaveString throws while the record has none. Starting modLevel at 1 makes the
// per-level share in postToModifierVector zero for a new item.
std::shared_ptr<InvItemData> InvItemData::createItemData(InvItemInfo* src, int itemQty, int itemQuality) {
    auto d = std::make_shared<InvItemData>();
    d->itemInfo = src;
    d->qty = itemQty;
    d->quality = src && src->itemClass == InvItemClass::SLOT_ITEM ? src->maxQuality : itemQuality;
    d->minLevel = src ? src->minLevel : 0;
    d->rare = src ? src->rare : 0;
    d->newFlag = true;
    d->modExp = 0;
    d->modLevel = 1;
    if (src) d->SetName(src->GetName());
    return d;
}

int InvItemData::modLevelLimit() const {
    const Inventory* inv = Inventory::mainInstance();
    return inv ? inv->kingLevel : 0;
}

// Ten king levels make one step: 1 to 10 give 0, 11 gives 1, 41 gives 4. Without a main Inventory
// the limit is 0 and the result is 0.
int InvItemData::modQuality() const { return std::max(0, (modLevelLimit() - 1) / 10); }

bool InvItemData::isQtyItem() const { return itemInfo && InvItemInfo::isQtyItem(itemInfo->itemClass); }

// Returns the index of the first empty slot, or -1 both when the item has no slot list and when
// every slot is filled.
int InvItemData::getAvailableSlot() const {
    if (!slotItemInfos) return -1;
    for (size_t i = 0; i < slotItemInfos->size(); ++i)
        if (!(*slotItemInfos)[i]) return int(i);
    return -1;
}

int InvItemData::nextLevelCashCost() const { return InvItemInfo::GetLevelUpCashCost(modLevel); }
int InvItemData::nextLevelCrystalCost() const { return InvItemInfo::GetLevelUpCrystalCost(modLevel); }
int InvItemData::nextQualityCrystalCost() const { return InvItemInfo::GetQualityUpCrystalCost(modLevelLimit()); }

// Adds to what v already holds, so several items can post into one vector in turn. Without a
// definition it adds nothing.
void InvItemData::postToModifierVector(ModifierVector& v, int charRare, bool includeSlotItem) const {
    const InvItemInfo* info = itemInfo.Get();
    if (!info) return;
    using E = UnitAttribModifierEnum;
    // Used as a percentage: the products below are divided by 100.
    const int32_t r = UnitAttrib::RareMulti(charRare);
    // These three are summed before scaling so that rounding happens once: two values of 5 at 150
    // percent give 15, whereas scaling each alone would give 7 + 7.
    int32_t a40 = 0, a42 = 0, a43 = 0;
    for (const UnitAttribModifierInfo& m : info->unitAttribModifiers) {
        switch (m.modifierType) {
            case E::HP_MAX_ADD:
            case E::MP_MAX_ADD:
            case E::SP_MAX_ADD:
            case E::PHY_ATK_ADD:
            case E::PHY_DEF_ADD: break;  // these come from the attribute records below
            case E::MP_ABSORB_ADD: a40 += m.modifierValue; break;
            case E::PHY_ATK_ADD_LOW: a42 += m.modifierValue; break;
            case E::PHY_ATK_ADD_HIGH: a43 += m.modifierValue; break;
            default:
                // The bound check keeps a type from the definition data from indexing outside the
                // fixed array. Modifiers taking this branch are added without the rarity
                // percentage.
                if (int(m.modifierType) >= 0 && int(m.modifierType) < kModifierCount)
                    v[size_t(m.modifierType)] += m.modifierValue;
        }
    }
    // A friend's weapon may carry any mod level: the level products run in
    // 64 bits and the slots saturate at the 32-bit range.
    const int64_t lv = int64_t(modLevel) - 1;
    const UnitAttrib& I = info->initUnitAttrib;
    const UnitAttrib& C = info->incUnitAttrib;
    auto add = [&](E slot, int64_t i, int64_t c) {
        // Both divisions drop the fraction, the level share first. With i = 100, c = 25, modLevel
        // 11 and r = 150, the share is 25 * 10 / 10 = 25, and 150 * 125 / 100 adds 187. A small c
        // can add nothing at low levels: 5 * 1 / 10 is 0.
        v[size_t(slot)] = UnitAttrib::Saturate(v[size_t(slot)] + int64_t(r) * (i + c * lv / 10) / 100);
    };
    add(E::HP_MAX_ADD, I.hpMax, C.hpMax);
    add(E::MP_MAX_ADD, I.mpMax, C.mpMax);
    add(E::SP_MAX_ADD, I.spMax, C.spMax);
    add(E::PHY_ATK_ADD, I.phyAtk, C.phyAtk);
    add(E::PHY_DEF_ADD, I.phyDef, C.phyDef);
    v[size_t(E::MP_ABSORB_ADD)] += r * a40 / 100;
    v[size_t(E::PHY_ATK_ADD_LOW)] += r * a42 / 100;
    v[size_t(E::PHY_ATK_ADD_HIGH)] += r * a43 / 100;
    if (!includeSlotItem || !slotItemInfos) return;
    for (const auto& slot : *slotItemInfos) {
        const InvItemInfo* gem = slot.Get();
        if (!gem) continue;
        // Gem values go in unscaled by rarity or mod level, and the five basic types skipped for
        // the item itself do count here.
        for (const UnitAttribModifierInfo& m : gem->unitAttribModifiers)
            if (int(m.modifierType) >= 0 && int(m.modifierType) < kModifierCount)
                v[size_t(m.modifierType)] += m.modifierValue;
    }
}

// Orders by definition id, not unique id, so two records of the same definition compare equal. A
// record without a definition counts as id 0.
int InvItemData::CompareItemId(const InvItemData& a, const InvItemData& b) {
    const int32_t ia = a.itemInfo ? a.itemInfo->itemId : 0, ib = b.itemInfo ? b.itemInfo->itemId : 0;
    return ia < ib ? -1 : (ia > ib ? 1 : 0);
}

// The copy keeps the same unique id and shares the slot list, since only the pointer is copied: a
// gem changed in the list through one record shows in the other.
std::shared_ptr<InvItemData> InvItemData::Clone() const {
    auto c = std::make_shared<InvItemData>();
    c->SetName(GetName());
    c->itemInfo = itemInfo;
    c->itemUniqueId = itemUniqueId;
    c->qty = qty;
    c->quality = quality;
    c->minLevel = minLevel;
    c->rare = rare;
    c->newFlag = newFlag;
    c->modExp = modExp;
    c->modLevel = modLevel;
    c->slotItemInfos = slotItemInfos;
    return c;
}

// The order must match LoadSaveString exactly. An unreadable unique id throws after the definition
// id has already been written, leaving a partial record in the serializer.
void InvItemData::AppendSaveString(SaveSerializer& w) const {
    w.writeInt(itemInfo ? itemInfo->itemId : 0);
    w.writeLong(ParseUniqueId(itemUniqueId));
    w.writeInt(qty);
    w.writeInt(quality);
    w.writeInt(minLevel);
    w.writeInt(rare);
    w.writeBool(newFlag);
    w.writeInt(modExp);
    w.writeInt(modLevel);
    if (!slotItemInfos) {
        // A missing slot list is written as a null array, which keeps it distinct from a list with
        // no slots. The cast selects the pointer overload.
        w.writeNumArray(static_cast<const std::vector<int32_t>*>(nullptr));
        return;
    }
    std::vector<int32_t> ids;
    ids.reserve(slotItemInfos->size());
    // Id 0 marks an empty slot and keeps the later gems at their positions.
    for (const auto& slot : *slotItemInfos) ids.push_back(slot ? slot->itemId : 0);
    w.writeNumArray(ids);
}

void InvItemData::LoadSaveString(SaveDeserializer& r) {
    const InvItemInfoRes* table = Inventory::mainInstance() ? Inventory::mainInstance()->invItemInfoRes.Get() : nullptr;
    auto lookup = [table](int32_t id) { return table ? table->getItemInfo(id) : nullptr; };
    const int32_t itemId = r.readInt();
    itemInfo = lookup(itemId);
    itemUniqueId = std::to_string(r.readLong());
    qty = r.readInt();
    quality = r.readInt();
    minLevel = r.readInt();
    rare = r.readInt();
    newFlag = r.readBool();
    modExp = r.readInt();
    modLevel = r.readInt();
    const auto slotIds = r.readNumArray<int32_t>(-1);
    // An unknown id is only remembered here and reported after the whole record has been read. The
    // throw then leaves this record already overwritten, and of several unknown gems only the
    // first is named.
    int32_t missingSlotId = 0;
    slotItemInfos.reset();
    if (slotIds) {
        slotItemInfos = std::make_shared<std::vector<engine::Ref<InvItemInfo>>>();
        for (int32_t id : *slotIds) {
            InvItemInfo* gem = id != 0 ? lookup(id) : nullptr;
            if (id != 0 && !gem && missingSlotId == 0) missingSlotId = id;
            slotItemInfos->emplace_back(gem);
        }
    }
    if (!itemInfo) throw SerializationException(CompositeFormat::Format("InvItemInfo {0} not found", itemId));
    if (missingSlotId != 0)
        throw SerializationException(CompositeFormat::Format("slot ItemInfo {0} not found", missingSlotId));
    SetName(itemInfo->GetName());
}

std::shared_ptr<InvItemData> InvItemData::LoadSaveStringA(SaveDeserializer& r) {
    auto d = std::make_shared<InvItemData>();
    d->LoadSaveString(r);
    return d;
}
