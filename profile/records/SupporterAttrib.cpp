/*
 * Manages an owned supporter's equipment and adds up what it contributes in battle. Three posting
 * methods add to a caller's modifier vector, one each for the accompanied character, its soldiers
 * and its opponents; all take their ability from supporterAbility, and the first two also add the
 * items. equipItem decides where an item may go, and canEquipItem runs the same rules without
 * changing anything. Loading looks the definition up in the main Inventory, so the supporter table
 * must be in place before a save is read.
 */
#include "profile/records/SupporterAttrib.h"

#include "engine/core/errors/Exceptions.h"
#include "foundation/savetext/SaveDeserializer.h"
#include "foundation/savetext/SaveSerializer.h"
#include "foundation/text/CompositeFormat.h"
#include "profile/Inventory.h"
#include "profile/defs/InvItemInfo.h"

// Indexed by slot number, so the order must agree with WEAPON_SLOT and ACCESSORY_SLOT.
const std::array<InvItemSubClass, 2> SupporterAttrib::EQUIP_SLOT_SUBCLASS = {InvItemSubClass::SUPPORTER_WEAPON,
                                                                            InvItemSubClass::SUPPORTER_ACCESSORY};
engine::Static<int64_t> SupporterAttrib::nextUniqueId{30000};

namespace {
void AddAll(ModifierVector& v, const std::vector<UnitAttribModifierInfo>& mods) {
    // A modifier type outside the vector is skipped, since it would index past the array. Values
    // add up, so several modifiers of one type accumulate.
    for (const UnitAttribModifierInfo& m : mods)
        if (int(m.modifierType) >= 0 && int(m.modifierType) < kModifierCount) v[size_t(m.modifierType)] += m.modifierValue;
}
}  // namespace

BD_REGISTER_TYPE(SupporterAttrib)

void SupporterAttrib::Reflect(engine::TypeBuilder<SupporterAttrib>& type) {
    type.Field("supporterInfo", &SupporterAttrib::supporterInfo)
        .Field("charUniqueId", &SupporterAttrib::charUniqueId)
        .Field("kingdomNameId", &SupporterAttrib::kingdomNameId)
        .Field("quality", &SupporterAttrib::quality);
}

std::shared_ptr<SupporterAttrib> SupporterAttrib::createSupporterAttrib(SupporterInfo* info, int q) {
    // The unique id is not assigned here; the caller has to set it before the record is saved,
    // because saving parses it as a number.
    auto s = std::make_shared<SupporterAttrib>();
    s->supporterInfo = info;
    s->kingdomNameId = info ? info->kingdomNameId : 0;
    s->quality = q;
    return s;
}

const SupporterInfo::SupporterAbilityInfo* SupporterAttrib::supporterAbility() const {
    const SupporterInfo* info = supporterInfo.Get();
    if (!info) return nullptr;
    // The result points into the definition, which keeps ownership; callers must not hold it
    // longer than the definition lives.
    return quality >= info->MaxQuality() ? &info->maxQualityAbility : &info->normalAbility;
}

void SupporterAttrib::PostEquipment(ModifierVector& v) const {
    // The rarity that scales the items is the definition's defaultQuality, not the supporter's
    // current quality.
    const int charRare = supporterInfo ? supporterInfo->defaultQuality : 0;
    for (const auto& item : *equipment)
        if (item && item->itemInfo) item->postToModifierVector(v, charRare, true);
}

void SupporterAttrib::postToModifierVector(ModifierVector& v) const {
    if (const auto* ability = supporterAbility()) AddAll(v, ability->unitAttribModifiers);
    // MP absorb: the player's own faction absorbs at 24 percent, others at 100.
    const Inventory* inv = Inventory::mainInstance();
    // A faction id of 0 never counts as the player's own, and without a profile the full 100
    // applies.
    const int32_t k = kingdomNameId != 0 && inv && inv->kingdomNameId == kingdomNameId ? UnitAttrib::EQUAL_KINGDOM_GAIN : 100;
    const int32_t rare = supporterInfo ? supporterInfo->rare : 0;
    // The division comes last, after all factors are multiplied, so precision is lost only once.
    // With k at 100 the term equals MpAbsorb times RareMulti / 100; with 24 it is 24 percent of
    // that.
    v[size_t(UnitAttribModifierEnum::MP_ABSORB_ADD)] += UnitAttrib::MpAbsorb(rare) * k * UnitAttrib::RareMulti(quality) / 10000;
    PostEquipment(v);
}

void SupporterAttrib::postToSoldierModifierVector(ModifierVector& v) const {
    // Soldiers get their own ability list and the same item modifiers as the character, but no MP
    // absorb.
    if (const auto* ability = supporterAbility()) AddAll(v, ability->soldierAttribModifiers);
    PostEquipment(v);
}

void SupporterAttrib::postToOpponentModifierVector(ModifierVector& v) const {
    // Items are not posted here: equipment affects only the supporter's own side.
    if (const auto* ability = supporterAbility()) AddAll(v, ability->opponentAttribModifiers);
}

int SupporterAttrib::equipItem(const std::shared_ptr<InvItemData>& item, int slot,
                               std::shared_ptr<InvItemData>& replaced, bool realOrTest) {
    // Cleared first so that a refused item never leaves an old value with the caller.
    replaced.reset();
    const InvItemInfo* info = item ? item->itemInfo.Get() : nullptr;
    if (!info || info->itemClass != InvItemClass::EQUIP) return -1;
    // An item limited to one character id fits only a supporter whose definition has that id; 0 or
    // less means no limit.
    if (info->limitEquipToCharInfoId > 0 && (!supporterInfo || info->limitEquipToCharInfoId != supporterInfo->charInfoId))
        return -1;
    int found = -1;
    // A negative slot searches all slots, any other value tests just that one. Slot 2 or higher
    // never enters the loop and ends in -1.
    const int from = slot < 0 ? 0 : slot, to = slot < 0 ? EQUIP_SLOT_COUNT - 1 : slot;
    for (int i = from; i <= to && i < EQUIP_SLOT_COUNT; ++i) {
        if (EQUIP_SLOT_SUBCLASS[size_t(i)] != info->itemSubClass) continue;
        found = i;
        // A free matching slot ends the search; otherwise the last matching slot is kept and its
        // item will be replaced.
        if (!(*equipment)[size_t(i)]) break;
    }
    if (found < 0) return -1;
    // The displaced item is reported in a test run too, but only a real run stores the new one.
    // Keeping the displaced item is up to the caller.
    replaced = (*equipment)[size_t(found)];
    if (realOrTest) (*equipment)[size_t(found)] = item;
    return found;
}

bool SupporterAttrib::canEquipItem(const std::shared_ptr<InvItemData>& item) {
    std::shared_ptr<InvItemData> replaced;
    return equipItem(item, -1, replaced, false) >= 0;
}

bool SupporterAttrib::isEmptyEquipment() const { return !(*equipment)[0] && !(*equipment)[1]; }

void SupporterAttrib::unequipAllItem() { equipment->fill(nullptr); }

int SupporterAttrib::unequipItem(const std::shared_ptr<InvItemData>& item) {
    // Items are matched by pointer, so an equal copy is not found. A null item matches the first
    // empty slot and returns its index.
    for (int i = 0; i < EQUIP_SLOT_COUNT; ++i)
        if ((*equipment)[size_t(i)] == item) {
            (*equipment)[size_t(i)].reset();
            return i;
        }
    return -1;
}

bool SupporterAttrib::isItemEquiped(const std::shared_ptr<InvItemData>& item) const {
    return (*equipment)[0] == item || (*equipment)[1] == item;
}

void SupporterAttrib::AppendSaveString(SaveSerializer& w) const {
    w.writeInt(supporterInfo ? supporterInfo->charInfoId : 0);
    // ParseUniqueId throws a FormatException for an id that is not a number, which stops the save
    // at this point.
    w.writeLong(ParseUniqueId(charUniqueId));
    w.writeInt(kingdomNameId);
    w.writeInt(quality);
    // Two empty slots are written as a single null object in place of the array.
    if (equipment && !isEmptyEquipment())
        w.writeClassObjectArray(*equipment);
    else
        w.writeClassObject(static_cast<const ISaveSerializable*>(nullptr));
}

void SupporterAttrib::LoadSaveString(SaveDeserializer& r) {
    const SupporterInfoRes* table = Inventory::mainInstance() ? Inventory::mainInstance()->supporterInfoRes.Get() : nullptr;
    const int32_t id = r.readInt();
    // Without a profile or table every id stays unresolved and the load ends in the exception
    // below.
    supporterInfo = table ? table->getSupporterInfo(id) : nullptr;
    charUniqueId = std::to_string(r.readLong());
    kingdomNameId = r.readInt();
    quality = r.readInt();
    const auto items = r.readClassObjectArray(InvItemData::LoadSaveStringA, EQUIP_SLOT_COUNT);
    // A new array is made rather than the old one refilled, because clones of this record may
    // share the old one. If no array was saved, both slots stay empty.
    equipment = std::make_shared<Equipment>();
    if (items)
        for (size_t i = 0; i < items->size() && i < size_t(EQUIP_SLOT_COUNT); ++i) (*equipment)[i] = (*items)[i];
    // Checked only after the whole record has been read, so the other fields are already replaced
    // when this throws.
    if (!supporterInfo) throw SerializationException(CompositeFormat::Format("supporterInfo {0} not found", id));
}

std::shared_ptr<SupporterAttrib> SupporterAttrib::LoadSaveStringA(SaveDeserializer& r) {
    // If loading throws, the new record is dropped and the caller gets no half-filled supporter.
    auto s = std::make_shared<SupporterAttrib>();
    s->LoadSaveString(r);
    return s;
}
