#pragma once
// CharInfo — the authored definition of one playable robot character, and
// CharInfoRes, the id-aligned table of them from 1001. Owned characters
// point at their definition; battle units, screens and grants read it.

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "assets/campaign/DynLoadedAnimation.h"
#include "combat/data/DamageType.h"
#include "combat/data/SkillInfo.h"
#include "combat/data/WeaponOnHand.h"
#include "engine/audio/AudioClip.h"
#include "profile/defs/CharBaseInfo.h"
#include "profile/defs/ItemModifierRecords.h"
#include "profile/defs/LearnSkillPatternInfo.h"
#include "profile/records/CharPrimaryAttrib.h"
#include "profile/records/UnitAttrib.h"

class InvItemInfo;

enum class CharType : int32_t { Normal = 0, Composition = 1 };
void Reflect(engine::EnumBuilder<CharType>& e);

class CharInfo : public CharBaseInfo {
    BD_REFLECT_OBJECT(CharInfo)
public:
    static constexpr int EQUIP_MODEL_ID_COUNT = 1;
    // Shards needed to leave rarity 0..6 when the character has no table of its own.
    static constexpr std::array<int32_t, 7> rareShardCostTable = {10, 20, 50, 80, 120, 170, 250};

    CharType charType = CharType::Normal;          // Composition: made by merging others
    std::string gameObjectName;                    // not read
    int32_t initLevel = 0;                         // level of a new owned character
    int32_t initRare = 0;                          // rarity of a new owned character (0..7)
    int32_t maxRare = 0;                           // highest rarity (0..7)
    int32_t initQuality = 0;                       // quality of a new owned character
    std::vector<engine::Ref<WeaponOnHandCategory>> weaponCategories;  // weapon kinds it can hold
    bool useCharPrimaryAttrib = false;             // attributes from primary attributes instead of increments
    CharPrimaryAttrib initCharPrimaryAttrib;       // primary attributes at initLevel
    CharPrimaryAttrib incCharPrimaryAttribArray;   // primary attributes gained per level
    UnitAttrib initUnitAttrib;                     // attributes at initLevel
    UnitAttrib incUnitAttrib;                      // attributes gained per level, in tenths
    int32_t painDef = 0;                           // base pain defence
    DamageElementType defaultDamageElementType = DamageElementType::NONE;  // the character's element
    std::vector<TeammateAttribModifier> teammateAttribModifiers;           // team bonuses (never applied)
    engine::Ref<DynLoadedAnimation> modelPrefabRef;        // the model template, or none
    engine::Ref<InvItemInfo> defaultWeaponInfo;            // the default weapon's definition, or none
    engine::Ref<AbstractWeaponOnHand> defaultWeaponPrefab; // weapon model without a default weapon
    WeaponOnHandParam weaponOnHandParam;           // weapon model options
    int32_t equipModelId = 0;                      // equipment model variant worn
    float bodyRadius = 0;                          // unit body radius
    float bodyHeight = 0;                          // unit body height
    std::vector<engine::Ref<SkillInfo>> skillAttacks;                  // skills in skill-id order
    std::vector<engine::Ref<LearnSkillPatternInfo>> learnSkillPatterns;  // learn rule per skill (may be shorter)
    std::vector<engine::Ref<engine::AudioClip>> soundEffects;          // sounds
    std::vector<uint8_t> soundEffectsLooped;       // per sound: looped (0 or 1)
    bool noTransformState = false;                 // no transform button
    engine::Ref<DynLoadedAnimation> transformModelPrefabRef;  // transformed model, or none
    engine::Ref<SkillInfo> transformSkill;         // skill played when transforming
    std::string transformIdleAnimName;             // idle while transformed
    std::string transformWalkAnimName;             // walk while transformed
    bool transformFootDustDisable = false;         // no foot dust while transformed
    float transformMoveSpeedGain = 0;              // move speed gain while transformed
    float transformMoveSpeedAdd = 0;               // move speed added while transformed
    std::vector<engine::Ref<engine::AudioClip>> transformSoundEffects;  // sounds while transformed
    std::vector<uint8_t> transformSoundEffectsLooped;  // per transformed sound: looped (0 or 1)
    engine::Ref<SkillInfo> alternateTransformSkill;            // super-transform skill, or none
    engine::Ref<SkillInfo> alternateTransformBackgroundSkill;  // background skill after it, or none
    bool canUnlockEffect = false;                  // has an unlockable effect
    engine::Ref<engine::Transform> effectBasePrefab;   // effect placed with the unit once unlocked
    engine::Ref<engine::Transform> effectLightPrefab;  // light effect attached once unlocked
    std::string effectLightAttachPath;             // child path of the light effect in the model
    engine::Ref<InvItemInfo> shardItem;            // the character's shard item, or none
    std::optional<std::vector<int32_t>> rareReqShardCount;  // own shards to leave each rarity, or none
    int32_t crystalUnlockCost = 0;                 // gold coins to unlock after trying
    bool hideDrawEggBtn = false;                   // not read
    int32_t giftBoxIndex = 0;                      // > 0: a gift box on the promotion screen
    bool canTryUse = false;                        // may be tried before it is owned
    int32_t sortOrderOverride = 0;                 // sort key in character lists
    int32_t superShardExchangeRate = 0;            // > 0: super shards exchange at this rate

    int32_t InfoId() const override { return charInfoId; }
    int DefaultQuality() const override { return initRare; }
    int MaxQuality() const override { return maxRare; }
    std::string DisplayName() const;
    int32_t GetRareUpShardCost(int currentRare) const;
    int32_t GetReturnShardCountForRare(int targetRare) const;
    WeaponOnHandCategory* findWeaponOnHandCategory(WeaponType weaponType) const;
    WeaponOnHandCategory* findFirstTwoWeaponOnHandCategory() const;
    static DamageType getWeaponDamageType(WeaponType weaponType);
    static bool isLongWeaponType(WeaponType weaponType);
    static bool isTwoWeaponOnHandType(WeaponType weaponType);

    // The pictures, then the model, the default weapon and the transformed model.
    engine::Routine loadRes() override;
    void freeRes() override;
    void addLoadResRefCount() override;
    bool isLoadResSuccess() override;
    bool isLoadResFinish() override;
    bool isLoadResInProgress() override;

    // Refuses, when the definition is loaded, rarities outside the rarity table.
    static void CheckRarities(CharInfo& info);

private:
    AssetChain::Links ModelLinks() const;
};

class CharInfoRes : public engine::Component, public IIndexedInfoRes, public IStoreAssetPath {
    BD_REFLECT_OBJECT(CharInfoRes)
public:
    static constexpr int32_t FIRST_INFO_ID = 1001;

    int32_t firstInfoId = FIRST_INFO_ID;                // id of entry 0
    std::vector<engine::Ref<CharInfo>> charInfoArray;   // id-aligned; holes are null

    CharInfo* getCharInfo(int32_t charInfoId) const { return IndexedLookup(charInfoArray, firstInfoId, charInfoId); }
    int32_t getFirstInfoId() const override { return firstInfoId; }
    void setFirstInfoId(int32_t id) override { firstInfoId = id; }
    std::vector<IIndexedInfo*> getInfoArray() const override { return IndexedArray(charInfoArray); }
    void setInfoArray(const std::vector<IIndexedInfo*>& infos) override { charInfoArray = IndexedFrom<CharInfo>(infos); }
    IIndexedInfo* getInfo(int32_t infoId) const override { return getCharInfo(infoId); }
    void sortCharInfoArray() { CharBaseInfo::sortInfoArray(*this); }

    engine::Routine loadRes() override { return AssetChain::Load(Links()); }
    void freeRes() override { AssetChain::Free(Links()); }
    void addLoadResRefCount() override { AssetChain::AddRef(Links()); }
    bool isLoadResSuccess() override { return AssetChain::AllSucceeded(Links()); }
    bool isLoadResFinish() override { return AssetChain::AllFinished(Links()); }
    bool isLoadResInProgress() override { return AssetChain::AnyInProgress(Links()); }

private:
    AssetChain::Links Links() const;
};

// A character the distribution channel hides, read by field name from the
// channel's configuration rows.
struct CharInfoLimitData {
    BD_REFLECT_RECORD(CharInfoLimitData)

    int32_t CharInfoId = 0;  // the hidden character
};
