/*
 * Turns values authored on a component into a display wrapper around a newly built record. Each
 * create() override gets the record from its factory, writes the values the factory does not take,
 * then hands it to a new wrapper, whose setter marks the kind held. Character and supporter
 * packages arm their record through the weapon package's createItem(), because an equipment slot
 * takes the bare item record and not a wrapper. The Reflect functions tie the authored fields to
 * their names.
 */
#include "profile/display/ItemCharSupporterPackage.h"

#include "profile/defs/CharInfo.h"
#include "profile/defs/SupporterInfo.h"
#include "profile/records/CharAttrib.h"
#include "profile/records/SupporterAttrib.h"

BD_REGISTER_TYPE(ItemCharSupporterPackageEnum)
BD_REGISTER_TYPE(ItemCharSupporterPackage)
BD_REGISTER_TYPE(InvItemDataPackage)
BD_REGISTER_TYPE(CharAttribPackage)
BD_REGISTER_TYPE(SupporterAttribPackage)

void Reflect(engine::EnumBuilder<ItemCharSupporterPackageEnum>& e) {
    e.Value("NONE", ItemCharSupporterPackageEnum::NONE)
        .Value("ITEM", ItemCharSupporterPackageEnum::ITEM)
        .Value("CHAR", ItemCharSupporterPackageEnum::CHAR)
        .Value("SUPPORTER", ItemCharSupporterPackageEnum::SUPPORTER);
}

void ItemCharSupporterPackage::Reflect(engine::TypeBuilder<ItemCharSupporterPackage>& type) {
    type.Base<engine::Component>().Field("packageId", &ItemCharSupporterPackage::packageId);
}

void InvItemDataPackage::Reflect(engine::TypeBuilder<InvItemDataPackage>& type) {
    type.Base<ItemCharSupporterPackage>()
        .Field("itemInfo", &InvItemDataPackage::itemInfo)
        .Field("modLevel", &InvItemDataPackage::modLevel)
        .Field("quality", &InvItemDataPackage::quality)
        .Field("qty", &InvItemDataPackage::qty)
        .Field("embedItemInfo", &InvItemDataPackage::embedItemInfo);
}

void CharAttribPackage::Reflect(engine::TypeBuilder<CharAttribPackage>& type) {
    type.Base<ItemCharSupporterPackage>()
        .Field("charInfo", &CharAttribPackage::charInfo)
        .Field("level", &CharAttribPackage::level)
        .Field("quality", &CharAttribPackage::quality)
        .Field("weaponPackage", &CharAttribPackage::weaponPackage);
}

void SupporterAttribPackage::Reflect(engine::TypeBuilder<SupporterAttribPackage>& type) {
    type.Base<ItemCharSupporterPackage>()
        .Field("supporterInfo", &SupporterAttribPackage::supporterInfo)
        .Field("quality", &SupporterAttribPackage::quality)
        .Field("weaponPackage", &SupporterAttribPackage::weaponPackage);
}

std::shared_ptr<InvItemData> InvItemDataPackage::createItem() const {
    auto item = InvItemData::createItemData(itemInfo.Get(), qty, quality);
    item->modLevel = modLevel;
    // The gem list is copied into a new vector, so adding or removing gems on the item leaves the
    // package's list as authored. With no gems the item gets an empty vector, not null.
    item->slotItemInfos = std::make_shared<std::vector<engine::Ref<InvItemInfo>>>(embedItemInfo);
    return item;
}

std::shared_ptr<ItemCharSupporterInfo> InvItemDataPackage::create() const {
    auto info = std::make_shared<ItemCharSupporterInfo>();
    info->setItemData(createItem());
    return info;
}

std::shared_ptr<ItemCharSupporterInfo> CharAttribPackage::create() const {
    auto c = CharAttrib::createCharAttrib(charInfo.Get());
    c->level = level;
    // Without a weapon package the slot keeps whatever the factory put there.
    if (weaponPackage) c->equipment[CharAttrib::WEAPON_SLOT] = weaponPackage->createItem();
    auto info = std::make_shared<ItemCharSupporterInfo>();
    // The move leaves c null, so every write to the record has to come before it.
    info->setCharAttrib(std::move(c));
    return info;
}

std::shared_ptr<ItemCharSupporterInfo> SupporterAttribPackage::create() const {
    auto s = SupporterAttrib::createSupporterAttrib(supporterInfo.Get(), quality);
    // Here equipment is a pointer to the slots, hence the dereference; the character's is indexed
    // directly.
    if (weaponPackage) (*s->equipment)[SupporterAttrib::WEAPON_SLOT] = weaponPackage->createItem();
    auto info = std::make_shared<ItemCharSupporterInfo>();
    info->setSupporterAttrib(std::move(s));
    return info;
}
