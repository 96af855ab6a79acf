#pragma once
// The authored packages that make a display wrapper holding a new record
// from authored values: a character with its level and weapon, an item with
// its level, quality, quantity and gems, a supporter with its quality and
// weapon. Reward, shop and try-out screens show them.

#include <memory>
#include <vector>

#include "engine/core/object/Component.h"
#include "engine/core/object/Ref.h"
#include "profile/display/ItemCharSupporterInfo.h"

class CharInfo;
class SupporterInfo;

enum class ItemCharSupporterPackageEnum : int32_t { NONE = 0, ITEM = 1, CHAR = 2, SUPPORTER = 3 };
void Reflect(engine::EnumBuilder<ItemCharSupporterPackageEnum>& e);

class ItemCharSupporterPackage : public engine::Component {
    BD_REFLECT_OBJECT(ItemCharSupporterPackage)
public:
    int32_t packageId = 0;  // the package's id

    virtual ItemCharSupporterPackageEnum getType() const { return ItemCharSupporterPackageEnum::NONE; }
    virtual std::shared_ptr<ItemCharSupporterInfo> create() const { return nullptr; }
};

class InvItemDataPackage : public ItemCharSupporterPackage {
    BD_REFLECT_OBJECT(InvItemDataPackage)
public:
    engine::Ref<InvItemInfo> itemInfo;                  // the item
    int32_t modLevel = 0;                               // its upgrade level
    int32_t quality = 0;                                // its quality
    int32_t qty = 0;                                    // its quantity
    std::vector<engine::Ref<InvItemInfo>> embedItemInfo;  // the gems in its slots

    ItemCharSupporterPackageEnum getType() const override { return ItemCharSupporterPackageEnum::ITEM; }
    std::shared_ptr<ItemCharSupporterInfo> create() const override;
    std::shared_ptr<InvItemData> createItem() const;
};

class CharAttribPackage : public ItemCharSupporterPackage {
    BD_REFLECT_OBJECT(CharAttribPackage)
public:
    engine::Ref<CharInfo> charInfo;                  // the character
    int32_t level = 0;                               // its level
    int32_t quality = 0;                             // authored, not read
    engine::Ref<InvItemDataPackage> weaponPackage;   // the weapon put in its weapon slot, or none

    ItemCharSupporterPackageEnum getType() const override { return ItemCharSupporterPackageEnum::CHAR; }
    std::shared_ptr<ItemCharSupporterInfo> create() const override;
};

class SupporterAttribPackage : public ItemCharSupporterPackage {
    BD_REFLECT_OBJECT(SupporterAttribPackage)
public:
    engine::Ref<SupporterInfo> supporterInfo;        // the supporter
    int32_t quality = 0;                             // its quality
    engine::Ref<InvItemDataPackage> weaponPackage;   // the item put in slot 0, or none

    ItemCharSupporterPackageEnum getType() const override { return ItemCharSupporterPackageEnum::SUPPORTER; }
    std::shared_ptr<ItemCharSupporterInfo> create() const override;
};
