/*
 * Describes the item definitions and their table to the reflection layer and supplies the item
 * logic for names, mod prices and loadable models. The Reflect functions bind field names to
 * members, and a check attached to the item type rejects a bad rarity as a definition loads. The
 * other functions are const or static and only read what was loaded. The loading methods in the
 * header run over the link lists built here: an item over its models, the table over its items.
 */
#include "profile/defs/InvItemInfo.h"

#include "engine/core/errors/Exceptions.h"
#include "foundation/text/TextResLang.h"

// The modifier, instant effect and team bonus records are declared in ItemModifierRecords.h, but
// their registration and Reflect functions stand here. Defining those functions in a second source
// file as well would break the link.
BD_REGISTER_TYPE(InvItemClass)
BD_REGISTER_TYPE(InvItemSubClass)
BD_REGISTER_TYPE(BodyPartEnum)
BD_REGISTER_TYPE(UnitAttribModifierInfo)
BD_REGISTER_TYPE(ImmediateEffect)
BD_REGISTER_TYPE(TeammateAttribModifier)
BD_REGISTER_TYPE(InvItemInfo)
BD_REGISTER_TYPE(InvItemInfoRes)

void Reflect(engine::EnumBuilder<InvItemClass>& e) {
    // SLOT_ITEM, QUEST and FUNCTIONAL are also names of subclasses, with other numbers: QUEST is 4
    // as a class and 20 as a subclass. A number therefore means nothing without knowing which of
    // the two enums it belongs to.
    e
        .Value("NONE", InvItemClass::NONE)
        .Value("EQUIP", InvItemClass::EQUIP)
        .Value("FOOD", InvItemClass::FOOD)
        .Value("SLOT_ITEM", InvItemClass::SLOT_ITEM)
        .Value("QUEST", InvItemClass::QUEST)
        .Value("MATERIAL", InvItemClass::MATERIAL)
        .Value("FUNCTIONAL", InvItemClass::FUNCTIONAL)
        .Value("CHAR_SHARD", InvItemClass::CHAR_SHARD);
}

void Reflect(engine::EnumBuilder<InvItemSubClass>& e) {
    // The numeric order matters here, because a slot item states the subclasses it fits as a first
    // and a last one. A range from WEAPON to ACCESSORY, for instance, spans the numbers 1 to 5.
    e
        .Value("NONE", InvItemSubClass::NONE)
        .Value("WEAPON", InvItemSubClass::WEAPON)
        .Value("HELMET", InvItemSubClass::HELMET)
        .Value("BODY_ARMOR", InvItemSubClass::BODY_ARMOR)
        .Value("LEG_ARMOR", InvItemSubClass::LEG_ARMOR)
        .Value("ACCESSORY", InvItemSubClass::ACCESSORY)
        .Value("EQUIP_R6", InvItemSubClass::EQUIP_R6)
        .Value("SUPPORTER_WEAPON", InvItemSubClass::SUPPORTER_WEAPON)
        .Value("SUPPORTER_ACCESSORY", InvItemSubClass::SUPPORTER_ACCESSORY)
        .Value("EQUIP_R9", InvItemSubClass::EQUIP_R9)
        .Value("FOOD_HP", InvItemSubClass::FOOD_HP)
        .Value("FOOD_MP", InvItemSubClass::FOOD_MP)
        .Value("FOOD_REVIVE", InvItemSubClass::FOOD_REVIVE)
        .Value("FOOD_BUFF", InvItemSubClass::FOOD_BUFF)
        .Value("FOOD_CLEARBUFF", InvItemSubClass::FOOD_CLEARBUFF)
        .Value("FOOD_6", InvItemSubClass::FOOD_6)
        .Value("FOOD_7", InvItemSubClass::FOOD_7)
        .Value("FOOD_8", InvItemSubClass::FOOD_8)
        .Value("FOOD_9", InvItemSubClass::FOOD_9)
        .Value("SLOT_ITEM", InvItemSubClass::SLOT_ITEM)
        .Value("QUEST", InvItemSubClass::QUEST)
        .Value("MATERIAL_WEAPON", InvItemSubClass::MATERIAL_WEAPON)
        .Value("MATERIAL_CHAR", InvItemSubClass::MATERIAL_CHAR)
        .Value("MATERIAL_SUPPORTER", InvItemSubClass::MATERIAL_SUPPORTER)
        .Value("MATERIAL_SLOT_ITEM", InvItemSubClass::MATERIAL_SLOT_ITEM)
        .Value("MATERIAL_5", InvItemSubClass::MATERIAL_5)
        .Value("MATERIAL_6", InvItemSubClass::MATERIAL_6)
        .Value("MATERIAL_7", InvItemSubClass::MATERIAL_7)
        .Value("MATERIAL_8", InvItemSubClass::MATERIAL_8)
        .Value("CAPSULE", InvItemSubClass::CAPSULE)
        .Value("FUNCTIONAL", InvItemSubClass::FUNCTIONAL)
        .Value("SHARD_NORMAL", InvItemSubClass::SHARD_NORMAL)
        .Value("SHARD_MERGE", InvItemSubClass::SHARD_MERGE)
        .Value("SHARD_SUPER", InvItemSubClass::SHARD_SUPER);
}

// COUNT is registered like the real parts although it names none: its value 3 is the number of
// parts before it, so a new part must go in ahead of it and raise it.
void Reflect(engine::EnumBuilder<BodyPartEnum>& e) {
    e
        .Value("HEAD", BodyPartEnum::HEAD)
        .Value("BODY", BodyPartEnum::BODY)
        .Value("LEG", BodyPartEnum::LEG)
        .Value("COUNT", BodyPartEnum::COUNT);
}

void UnitAttribModifierInfo::Reflect(engine::TypeBuilder<UnitAttribModifierInfo>& type) {
    type.Field("modifierType", &UnitAttribModifierInfo::modifierType)
        .Field("modifierValue", &UnitAttribModifierInfo::modifierValue);
}

void ImmediateEffect::Reflect(engine::TypeBuilder<ImmediateEffect>& type) {
    // Flat and percent amounts are separate fields, so one effect can carry both. The sign of
    // cleanBuffLevel picks the kind removed: 3 covers buffs 1 to 3, while -2 covers debuffs -2 and
    // -1.
    type.Field("hpChange", &ImmediateEffect::hpChange)
        .Field("hpChangePerMax", &ImmediateEffect::hpChangePerMax)
        .Field("mpChange", &ImmediateEffect::mpChange)
        .Field("mpChangePerMax", &ImmediateEffect::mpChangePerMax)
        .Field("raiseDead", &ImmediateEffect::raiseDead)
        .Field("cleanBuffLevel", &ImmediateEffect::cleanBuffLevel);
}

void TeammateAttribModifier::Reflect(engine::TypeBuilder<TeammateAttribModifier>& type) {
    type.Field("charUniqueNameId", &TeammateAttribModifier::charUniqueNameId)
        .Field("charUniqueNameId2", &TeammateAttribModifier::charUniqueNameId2)
        .Field("itemNameId", &TeammateAttribModifier::itemNameId)
        .Field("displayTeamModifierNameId", &TeammateAttribModifier::displayTeamModifierNameId)
        .Field("attributeModifiers", &TeammateAttribModifier::attributeModifiers);
}

// Indexed by the current level, not the one being bought: going from 3 to 4 costs entry 3, which
// is 200. The array size is fixed at 81, so a dropped number would still compile, shift the later
// prices down by one level and leave a zero at the end.
const std::array<int32_t, 81> InvItemInfo::levelUpCashTable = {
    0, 80, 150, 200, 0, 250, 300, 350, 500, 0,
    700, 800, 950, 1000, 0, 1200, 1400, 1600, 1800, 0,
    2200, 2400, 2600, 2800, 0, 3000, 3400, 3700, 4000, 0,
    4500, 5000, 5300, 5600, 0, 5000, 6200, 6500, 6900, 0,
    7000, 7500, 8000, 8600, 0, 9000, 9400, 9800, 11000, 0,
    11500, 12000, 12300, 13000, 0, 13200, 13700, 14100, 14600, 0,
    15600, 16000, 16600, 17200, 0, 18200, 18800, 19400, 19800, 0,
    21000, 21600, 22200, 22800, 0, 24000, 24600, 25200, 25900, 27000,
    0,
};

// Must stay the counterpart of the cash table: for levels 1 to 79 exactly one of the two holds a
// price. Level 4 has 0 cash and 5 crystals, level 5 has 250 cash and 0 crystals.
const std::array<int32_t, 81> InvItemInfo::levelUpCrystalTable = {
    0, 0, 0, 0, 5, 0, 0, 0, 0, 10,
    0, 0, 0, 0, 20, 0, 0, 0, 0, 30,
    0, 0, 0, 0, 40, 0, 0, 0, 0, 50,
    0, 0, 0, 0, 100, 0, 0, 0, 0, 200,
    0, 0, 0, 0, 400, 0, 0, 0, 0, 600,
    0, 0, 0, 0, 800, 0, 0, 0, 0, 1000,
    0, 0, 0, 0, 2000, 0, 0, 0, 0, 3000,
    0, 0, 0, 0, 5000, 0, 0, 0, 0, 0,
    0,
};

void InvItemInfo::Reflect(engine::TypeBuilder<InvItemInfo>& type) {
    // A rarity outside the rarity table is refused when the definition loads.
    type.Settle([](InvItemInfo& info) {
        // New owned records copy the rarity, so a bad value is stopped here before it can spread
        // to them. The message carries the item id and the rejected number to point at the entry.
        if (!UnitAttrib::IsRarityInTable(info.rare))
            throw ArgumentOutOfRangeException("InvItemInfo " + std::to_string(info.itemId) + ": rarity " +
                                              std::to_string(info.rare) + " must lie in 0..7");
    });
    // This list is kept in step with the class by hand: a member added without a Field call still
    // compiles, but the reflection layer does not know it.
    type.Base<engine::Component>()
        .Implements<IIndexedInfo>()
        .Implements<IStoreAssetPath>()
        .Field("itemId", &InvItemInfo::itemId)
        .Field("itemClass", &InvItemInfo::itemClass)
        .Field("itemSubClass", &InvItemInfo::itemSubClass)
        .Field("itemNameId", &InvItemInfo::itemNameId)
        .Field("itemDescId", &InvItemInfo::itemDescId)
        .Field("iconTextureRef", &InvItemInfo::iconTextureRef)
        .Field("nameVTextureRef", &InvItemInfo::nameVTextureRef)
        .Field("cardGraphicRef", &InvItemInfo::cardGraphicRef)
        .Field("maxQty", &InvItemInfo::maxQty)
        .Field("maxQuality", &InvItemInfo::maxQuality)
        .Field("minLevel", &InvItemInfo::minLevel)
        .Field("rare", &InvItemInfo::rare)
        .Field("kingdomNameId", &InvItemInfo::kingdomNameId)
        .Field("maxSlot", &InvItemInfo::maxSlot)
        .Field("enhanceEffectInfo", &InvItemInfo::enhanceEffectInfo)
        .Field("weaponType", &InvItemInfo::weaponType)
        .Field("weaponModelPrefab", &InvItemInfo::weaponModelPrefab)
        .Field("changePartPrefabRef", &InvItemInfo::changePartPrefabRef)
        .Field("changeBodyPart", &InvItemInfo::changeBodyPart)
        .Field("attachModelPrefabRef", &InvItemInfo::attachModelPrefabRef)
        .Field("attachModelPrefabRef2", &InvItemInfo::attachModelPrefabRef2)
        .Field("longWeaponMarkerOffset", &InvItemInfo::longWeaponMarkerOffset)
        .Field("limitEquipToCharInfoId", &InvItemInfo::limitEquipToCharInfoId)
        .Field("attachBoneName", &InvItemInfo::attachBoneName)
        .Field("itemCoolDown", &InvItemInfo::itemCoolDown)
        .Field("applyItemSubClassMin", &InvItemInfo::applyItemSubClassMin)
        .Field("applyItemSubClassMax", &InvItemInfo::applyItemSubClassMax)
        .Field("initUnitAttrib", &InvItemInfo::initUnitAttrib)
        .Field("incUnitAttrib", &InvItemInfo::incUnitAttrib)
        .Field("unitAttribModifiers", &InvItemInfo::unitAttribModifiers)
        .Field("buffEffects", &InvItemInfo::buffEffects)
        .Field("immediateEffects", &InvItemInfo::immediateEffects)
        .Field("useParticleEffect", &InvItemInfo::useParticleEffect)
        .Field("prizeList", &InvItemInfo::prizeList)
        .Field("m_ShardDamageElementType", &InvItemInfo::m_ShardDamageElementType);
}

std::string InvItemInfo::DisplayName() const {
    // The same itemNameId is looked up in different text groups, so the wrong group would show an
    // unrelated name. A shard other than SHARD_SUPER with name id 12 gets Char text 12 followed
    // directly by Attribute text 1; a SHARD_SUPER gets Item text 12 alone.
    if (itemClass == InvItemClass::CHAR_SHARD && itemSubClass != InvItemSubClass::SHARD_SUPER)
        return std::string(TextResLang::get(TextResGroupEnum::Char, itemNameId)) +
               std::string(TextResLang::get(TextResGroupEnum::Attribute, 1));
    return std::string(TextResLang::get(TextResGroupEnum::Item, itemNameId));
}

// A result of 0 does not mean the level is free: it also stands for a level paid in crystals and
// for one outside 0 to 80. A caller has to ask for both costs; level 9 gives 0 here and 10 from
// GetLevelUpCrystalCost.
int32_t InvItemInfo::GetLevelUpCashCost(int level) {
    return level >= 0 && level < int(levelUpCashTable.size()) ? levelUpCashTable[size_t(level)] : 0;
}

int32_t InvItemInfo::GetLevelUpCrystalCost(int level) {
    // The test for a negative level must come before the cast to size_t, which would turn -1 into
    // a huge index.
    return level >= 0 && level < int(levelUpCrystalTable.size()) ? levelUpCrystalTable[size_t(level)] : 0;
}

// The list is built anew on each call, so loading and freeing cover the same models only if the
// references stay unchanged in between. Pictures are left out; they are reached through their own
// accessors.
AssetChain::Links InvItemInfo::ModelLinks() const {
    AssetChain::Links links;
    for (const auto& part : changePartPrefabRef) AssetChain::AddIfPresent(links, part);
    AssetChain::AddIfPresent(links, attachModelPrefabRef);
    AssetChain::AddIfPresent(links, attachModelPrefabRef2);
    return links;
}

void InvItemInfoRes::Reflect(engine::TypeBuilder<InvItemInfoRes>& type) {
    // The two fields belong together, since an entry's id follows from its position: with
    // firstInfoId 4001, entry 2 is item 4003. Changing one without the other shifts every lookup.
    type.Base<engine::Component>()
        .Implements<IIndexedInfoRes>()
        .Implements<IStoreAssetPath>()
        .Field("firstInfoId", &InvItemInfoRes::firstInfoId)
        .Field("itemInfoArray", &InvItemInfoRes::itemInfoArray);
}

// Links the item definitions themselves rather than their models, and passes over the holes in the
// id-aligned array.
AssetChain::Links InvItemInfoRes::Links() const {
    AssetChain::Links links;
    for (const auto& info : itemInfoArray) AssetChain::AddIfPresent(links, info);
    return links;
}
