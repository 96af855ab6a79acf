#pragma once
// InvItemData — one owned item: a piece of equipment, a stack of a counted
// item, or a character's default weapon. An engine-managed data object held
// by std::shared_ptr: the profile's item list, character slots and
// supporter slots share the same records. Its modifiers go into the 49-slot
// vector from which a character's battle attributes are computed.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/app/Static.h"
#include "engine/core/object/Object.h"
#include "engine/core/object/Ref.h"
#include "engine/core/reflect/Text.h"
#include "foundation/savetext/ISaveSerializable.h"
#include "profile/records/UnitAttrib.h"

class InvItemInfo;
class SaveDeserializer;

// Parses a record's unique id (the decimal text of a 64-bit integer); a
// FormatException when it is none.
int64_t ParseUniqueId(const engine::Text& uniqueId);

class InvItemData : public engine::Object, public ISaveSerializable {
    BD_REFLECT_OBJECT(InvItemData)
public:
    static constexpr int PHY_ATK_PER_MOD_LEVEL = 3;
    static constexpr int PHY_DEF_PER_MOD_LEVEL = 1;
    static constexpr int CRITICAL_ADD_PER_10LEVELS = 1;
    static constexpr int HP_MAX_ADD_PER_MOD_LEVEL = 2;
    static constexpr int MOVE_SPEED_ADD_PER_10LEVELS = 1;
    static constexpr int QTY_ITEM_QUALITY = 0;
    static constexpr int DEFAULT_WEAPON_QUALITY = 1;
    static constexpr int DEFAULT_INIT_LEVEL = 1;
    static constexpr int DEFAULT_MAX_LEVEL = 1;

    // The next unique id the profile hands out; each Application starts at 20000.
    static engine::Static<int64_t> nextUniqueId;

    engine::Ref<InvItemInfo> itemInfo;     // the definition
    engine::Text itemUniqueId;             // decimal text of a 64-bit id; none until assigned
    int32_t qty = 1;                       // quantity in the stack (1 for equipment)
    int32_t quality = 0;                   // quality step
    int32_t minLevel = 0;                  // character level needed to equip it
    int32_t rare = 0;                      // rarity
    bool newFlag = false;                  // not yet seen by the player
    int32_t modExp = 0;                    // modification experience (never raised)
    int32_t modLevel = 0;                  // upgrade level; a default weapon's is the weapon level
    std::shared_ptr<std::vector<engine::Ref<InvItemInfo>>> slotItemInfos;  // slotted definitions, or none

    static std::shared_ptr<InvItemData> createItemData(InvItemInfo* srcItemInfo, int itemQty, int itemQuality);

    int modLevelLimit() const;  // the player's king level
    int modQuality() const;
    int MaxSlot() const { return slotItemInfos ? int(slotItemInfos->size()) : 0; }
    bool isQtyItem() const;
    int getAvailableSlot() const;
    int nextLevelCashCost() const;
    int nextLevelCrystalCost() const;
    int nextQualityCrystalCost() const;
    // Adds the item's modifiers scaled by the wearer's rarity (nearest end outside the table).
    void postToModifierVector(ModifierVector& modifierVector, int charRare, bool includeSlotItem) const;
    static int CompareItemId(const InvItemData& a, const InvItemData& b);
    bool gainExp(int expAdd) const { (void)expAdd; return false; }
    // A field-by-field copy; it shares the slot array.
    std::shared_ptr<InvItemData> Clone() const;

    void AppendSaveString(SaveSerializer& serializer) const override;
    void LoadSaveString(SaveDeserializer& deserializer);
    static std::shared_ptr<InvItemData> LoadSaveStringA(SaveDeserializer& deserializer);
};
