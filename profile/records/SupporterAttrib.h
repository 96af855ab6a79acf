#pragma once
// SupporterAttrib — one owned supporter with its two equipment slots. Its
// ability (by quality) and its items post modifiers for the character it
// accompanies, its soldiers and its opponents.

#include <array>
#include <cstdint>
#include <memory>

#include "engine/core/app/Static.h"
#include "engine/core/object/Ref.h"
#include "engine/core/reflect/Reflection.h"
#include "engine/core/reflect/Text.h"
#include "foundation/savetext/ISaveSerializable.h"
#include "profile/defs/InvItemInfo.h"
#include "profile/defs/SupporterInfo.h"
#include "profile/records/InvItemData.h"

class SaveDeserializer;

class SupporterAttrib : public ISaveSerializable {
    BD_REFLECT_RECORD(SupporterAttrib)  // what a scene authors of a starting supporter
public:
    static constexpr int WEAPON_SLOT = 0;
    static constexpr int ACCESSORY_SLOT = 1;
    static constexpr int EQUIP_SLOT_COUNT = 2;
    static const std::array<InvItemSubClass, 2> EQUIP_SLOT_SUBCLASS;  // the subclass each slot takes
    // The next unique id the profile hands out; each Application starts at 30000.
    static engine::Static<int64_t> nextUniqueId;

    using Equipment = std::array<std::shared_ptr<InvItemData>, EQUIP_SLOT_COUNT>;

    engine::Ref<SupporterInfo> supporterInfo;  // the definition
    engine::Text charUniqueId;                 // decimal text of a 64-bit id; none until assigned
    int32_t kingdomNameId = 0;                 // the definition's faction id
    int32_t quality = 0;                       // quality step (indexes the rarity table)
    std::shared_ptr<Equipment> equipment = std::make_shared<Equipment>();  // items by slot; empty slots null

    static std::shared_ptr<SupporterAttrib> createSupporterAttrib(SupporterInfo* supporterInfo, int quality);

    // normalAbility below the definition's MaxQuality, maxQualityAbility from it on; null without a definition.
    const SupporterInfo::SupporterAbilityInfo* supporterAbility() const;
    void postToModifierVector(ModifierVector& modifierVector) const;
    void postToSoldierModifierVector(ModifierVector& modifierVector) const;
    void postToOpponentModifierVector(ModifierVector& modifierVector) const;
    int equipItem(const std::shared_ptr<InvItemData>& itemData, int slot, std::shared_ptr<InvItemData>& replacedItemData,
                  bool realOrTest);
    bool canEquipItem(const std::shared_ptr<InvItemData>& itemData);
    bool isEmptyEquipment() const;
    void unequipAllItem();
    int unequipItem(const std::shared_ptr<InvItemData>& itemData);
    bool isItemEquiped(const std::shared_ptr<InvItemData>& itemData) const;
    // A field-by-field copy; it shares the equipment array.
    std::shared_ptr<SupporterAttrib> Clone() const { return std::make_shared<SupporterAttrib>(*this); }

    void AppendSaveString(SaveSerializer& serializer) const override;
    void LoadSaveString(SaveDeserializer& deserializer);
    static std::shared_ptr<SupporterAttrib> LoadSaveStringA(SaveDeserializer& deserializer);

private:
    void PostEquipment(ModifierVector& v) const;
};
