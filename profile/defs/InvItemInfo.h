#pragma once
// InvItemInfo — the authored definition of one kind of item (equipment,
// food, slot gems, materials, quest and functional items, shards), and
// InvItemInfoRes, the id-aligned table of them from 4001. Owned item records
// point at their definition; the save file stores only its id.

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "assets/campaign/DynLoadedSkinnedMeshRenderer.h"
#include "assets/campaign/DynLoadedTransform.h"
#include "assets/campaign/IStoreAssetPath.h"
#include "assets/campaign/ResourcesLoadedInlineTexture2D.h"
#include "combat/data/BuffInfo.h"
#include "combat/data/DamageType.h"
#include "combat/data/WeaponOnHand.h"
#include "combat/data/WeaponType.h"
#include "engine/core/object/Component.h"
#include "engine/math/Vector3.h"
#include "fx/data/InvItemEnhanceEffectInfo.h"
#include "profile/defs/AssetChain.h"
#include "profile/defs/IIndexedInfo.h"
#include "profile/defs/ItemModifierRecords.h"
#include "profile/records/RewardItemRec.h"
#include "profile/records/UnitAttrib.h"

enum class InvItemClass : int32_t {
    NONE = 0,
    EQUIP = 1,
    FOOD = 2,
    SLOT_ITEM = 3,
    QUEST = 4,
    MATERIAL = 5,
    FUNCTIONAL = 6,
    CHAR_SHARD = 7,
};
void Reflect(engine::EnumBuilder<InvItemClass>& e);

enum class InvItemSubClass : int32_t {
    NONE = 0,
    WEAPON = 1,
    HELMET = 2,
    BODY_ARMOR = 3,
    LEG_ARMOR = 4,
    ACCESSORY = 5,
    EQUIP_R6 = 6,
    SUPPORTER_WEAPON = 7,
    SUPPORTER_ACCESSORY = 8,
    EQUIP_R9 = 9,
    FOOD_HP = 10,
    FOOD_MP = 11,
    FOOD_REVIVE = 12,
    FOOD_BUFF = 13,
    FOOD_CLEARBUFF = 14,
    FOOD_6 = 15,
    FOOD_7 = 16,
    FOOD_8 = 17,
    FOOD_9 = 18,
    SLOT_ITEM = 19,
    QUEST = 20,
    MATERIAL_WEAPON = 21,
    MATERIAL_CHAR = 22,
    MATERIAL_SUPPORTER = 23,
    MATERIAL_SLOT_ITEM = 24,
    MATERIAL_5 = 25,
    MATERIAL_6 = 26,
    MATERIAL_7 = 27,
    MATERIAL_8 = 28,
    CAPSULE = 29,
    FUNCTIONAL = 30,
    SHARD_NORMAL = 31,
    SHARD_MERGE = 32,
    SHARD_SUPER = 33,
};
void Reflect(engine::EnumBuilder<InvItemSubClass>& e);

// The body part an equipment mesh replaces.
enum class BodyPartEnum : int32_t { HEAD = 0, BODY = 1, LEG = 2, COUNT = 3 };
void Reflect(engine::EnumBuilder<BodyPartEnum>& e);

class InvItemInfo : public engine::Component, public IIndexedInfo, public IStoreAssetPath {
    BD_REFLECT_OBJECT(InvItemInfo)
public:
    static constexpr int RARE_NAME_GROUP_ID = 1;
    static constexpr int ITEMCLASS_NAME_GROUP_ID = 3;
    static constexpr int ITEMTYPE_NAME_GROUP_ID = 4;
    static constexpr int WEAPON_NAME_GROUP_ID = 5;
    static constexpr int ITEM_NAME_GROUP_ID = 11;
    // Price of the next mod level by the current one (0..80): the levels
    // 4, 9, ..., 74 cost crystals, the others cash; 0 and 80 cost nothing.
    static const std::array<int32_t, 81> levelUpCashTable;
    static const std::array<int32_t, 81> levelUpCrystalTable;

    int32_t itemId = 0;                                   // definition id, from 4001
    InvItemClass itemClass = InvItemClass::NONE;          // class
    InvItemSubClass itemSubClass = InvItemSubClass::NONE; // subclass; equipment slots match by it
    int32_t itemNameId = 0;                               // name text (group Item; Char for most shards)
    int32_t itemDescId = 0;                               // description text
    std::shared_ptr<ResourcesLoadedInlineTexture2D> iconTextureRef;   // icon
    std::shared_ptr<ResourcesLoadedInlineTexture2D> nameVTextureRef;  // vertical name picture
    std::shared_ptr<ResourcesLoadedInlineTexture2D> cardGraphicRef;   // card picture
    int32_t maxQty = 1;                                   // largest stack of an owned record
    int32_t maxQuality = 0;                               // highest quality; slot items are made at it
    int32_t minLevel = 0;                                 // character level needed to equip
    int32_t rare = 0;                                     // rarity, copied into new owned records
    int32_t kingdomNameId = 0;                            // kingdom text (not read for items)
    int32_t maxSlot = 0;                                  // gem slots (the owned record's array decides)
    engine::Ref<InvItemEnhanceEffectInfo> enhanceEffectInfo;  // glow of enhanced equipment, or none
    WeaponType weaponType = WeaponType::NONE;             // weapon kind
    engine::Ref<AbstractWeaponOnHand> weaponModelPrefab;  // model held by the wearer
    std::vector<engine::Ref<DynLoadedSkinnedMeshRenderer>> changePartPrefabRef;  // by equipment model id; may hold nulls
    BodyPartEnum changeBodyPart = BodyPartEnum::HEAD;     // which part the mesh replaces
    engine::Ref<DynLoadedTransform> attachModelPrefabRef;   // first attached model, or none
    engine::Ref<DynLoadedTransform> attachModelPrefabRef2;  // second attached model, or none
    engine::Vector3 longWeaponMarkerOffset;               // not read
    int32_t limitEquipToCharInfoId = 0;                   // > 0: only this character may equip it
    std::string attachBoneName;                           // bone carrying armour's attached model
    float itemCoolDown = 0;                               // not read
    InvItemSubClass applyItemSubClassMin = InvItemSubClass::NONE;  // slot item: first subclass it fits
    InvItemSubClass applyItemSubClassMax = InvItemSubClass::NONE;  // slot item: last subclass it fits
    UnitAttrib initUnitAttrib;                            // base battle attributes
    UnitAttrib incUnitAttrib;                             // increase per level
    std::vector<UnitAttribModifierInfo> unitAttribModifiers;  // modifiers while equipped or slotted
    std::vector<engine::Ref<BuffInfo>> buffEffects;       // buffs applied on use
    std::vector<ImmediateEffect> immediateEffects;        // instant effects on use
    engine::Ref<engine::Transform> useParticleEffect;     // not read
    std::vector<std::shared_ptr<RewardItemRec>> prizeList;  // not read
    DamageElementType m_ShardDamageElementType = DamageElementType::NONE;  // not read

    // Every class but EQUIP is counted by quantity.
    static bool isQtyItem(InvItemClass itemClass) { return itemClass != InvItemClass::EQUIP; }
    int32_t InfoId() const override { return itemId; }
    engine::Texture2D* iconTexture() const { return iconTextureRef ? iconTextureRef->getResLoaded() : nullptr; }
    engine::Texture2D* nameVTexture() const { return nameVTextureRef ? nameVTextureRef->getResLoaded() : nullptr; }
    engine::Texture2D* cardGraphic() const { return cardGraphicRef ? cardGraphicRef->getResLoaded() : nullptr; }
    std::string DisplayName() const;
    static int32_t GetLevelUpCashCost(int level);
    static int32_t GetLevelUpCrystalCost(int level);
    // 2 x (maximum level / 10)^2 in integers.
    static int32_t GetQualityUpCrystalCost(int maxLevel) { return 2 * (maxLevel / 10) * (maxLevel / 10); }

    // Over the model references only: each part mesh, then the two attached models.
    engine::Routine loadRes() override { return AssetChain::Load(ModelLinks()); }
    void freeRes() override { AssetChain::Free(ModelLinks()); }
    void addLoadResRefCount() override { AssetChain::AddRef(ModelLinks()); }
    bool isLoadResSuccess() override { return AssetChain::AllSucceeded(ModelLinks()); }
    bool isLoadResFinish() override { return AssetChain::AllFinished(ModelLinks()); }
    bool isLoadResInProgress() override { return AssetChain::AnyInProgress(ModelLinks()); }

private:
    AssetChain::Links ModelLinks() const;
};

class InvItemInfoRes : public engine::Component, public IIndexedInfoRes, public IStoreAssetPath {
    BD_REFLECT_OBJECT(InvItemInfoRes)
public:
    static constexpr int32_t FIRST_INFO_ID = 4001;

    int32_t firstInfoId = FIRST_INFO_ID;               // id of entry 0
    std::vector<engine::Ref<InvItemInfo>> itemInfoArray;  // id-aligned; holes are null

    InvItemInfo* getItemInfo(int32_t itemId) const { return IndexedLookup(itemInfoArray, firstInfoId, itemId); }
    int32_t getFirstInfoId() const override { return firstInfoId; }
    void setFirstInfoId(int32_t id) override { firstInfoId = id; }
    std::vector<IIndexedInfo*> getInfoArray() const override { return IndexedArray(itemInfoArray); }
    void setInfoArray(const std::vector<IIndexedInfo*>& infos) override { itemInfoArray = IndexedFrom<InvItemInfo>(infos); }
    IIndexedInfo* getInfo(int32_t infoId) const override { return getItemInfo(infoId); }
    void sortItemInfoArray() { SortInfoArray(*this); }

    engine::Routine loadRes() override { return AssetChain::Load(Links()); }
    void freeRes() override { AssetChain::Free(Links()); }
    void addLoadResRefCount() override { AssetChain::AddRef(Links()); }
    bool isLoadResSuccess() override { return AssetChain::AllSucceeded(Links()); }
    bool isLoadResFinish() override { return AssetChain::AllFinished(Links()); }
    bool isLoadResInProgress() override { return AssetChain::AnyInProgress(Links()); }

private:
    AssetChain::Links Links() const;
};
