/*
 * Registers the character definition, its table and the hidden-character row, and works out
 * answers from a definition: its name, shard costs, weapon classes and motion sets. Asset
 * operations run over two groups, the pictures kept by the base class and the model links listed
 * here, and the state queries join the two results. The table passes the same operations to its
 * characters, so one call on it reaches down through each definition to the pictures and models.
 */
#include "profile/defs/CharInfo.h"

#include "engine/core/errors/Exceptions.h"
#include "foundation/text/CompositeFormat.h"
#include "foundation/text/TextResLang.h"
#include "profile/defs/InvItemInfo.h"

BD_REGISTER_TYPE(CharType)
BD_REGISTER_TYPE(CharInfo)
BD_REGISTER_TYPE(CharInfoRes)
BD_REGISTER_TYPE(CharInfoLimitData)

void Reflect(engine::EnumBuilder<CharType>& e) {
    e.Value("Normal", CharType::Normal).Value("Composition", CharType::Composition);
}

void CharInfo::CheckRarities(CharInfo& info) {
    // Both rarities must pass. The message carries the id and the two values, so the definition at
    // fault can be found in the authored data.
    if (!UnitAttrib::IsRarityInTable(info.initRare) || !UnitAttrib::IsRarityInTable(info.maxRare))
        throw ArgumentOutOfRangeException(CompositeFormat::Format("charInfo {0}: rarities {1} and {2} must lie in 0..7",
                                                                  info.charInfoId, info.initRare, info.maxRare));
}

void CharInfo::Reflect(engine::TypeBuilder<CharInfo>& type) {
    type.Settle(&CharInfo::CheckRarities);
    type.Base<CharBaseInfo>()
        .Field("charType", &CharInfo::charType)
        .Field("gameObjectName", &CharInfo::gameObjectName)
        .Field("initLevel", &CharInfo::initLevel)
        .Field("initRare", &CharInfo::initRare)
        .Field("maxRare", &CharInfo::maxRare)
        .Field("initQuality", &CharInfo::initQuality)
        .Field("weaponCategories", &CharInfo::weaponCategories)
        .Field("useCharPrimaryAttrib", &CharInfo::useCharPrimaryAttrib)
        .Field("initCharPrimaryAttrib", &CharInfo::initCharPrimaryAttrib)
        .Field("incCharPrimaryAttribArray", &CharInfo::incCharPrimaryAttribArray)
        .Field("initUnitAttrib", &CharInfo::initUnitAttrib)
        .Field("incUnitAttrib", &CharInfo::incUnitAttrib)
        .Field("painDef", &CharInfo::painDef)
        .Field("defaultDamageElementType", &CharInfo::defaultDamageElementType)
        .Field("teammateAttribModifiers", &CharInfo::teammateAttribModifiers)
        .Field("modelPrefabRef", &CharInfo::modelPrefabRef)
        .Field("defaultWeaponInfo", &CharInfo::defaultWeaponInfo)
        .Field("defaultWeaponPrefab", &CharInfo::defaultWeaponPrefab)
        .Field("weaponOnHandParam", &CharInfo::weaponOnHandParam)
        .Field("equipModelId", &CharInfo::equipModelId)
        .Field("bodyRadius", &CharInfo::bodyRadius)
        .Field("bodyHeight", &CharInfo::bodyHeight)
        .Field("skillAttacks", &CharInfo::skillAttacks)
        .Field("learnSkillPatterns", &CharInfo::learnSkillPatterns)
        .Field("soundEffects", &CharInfo::soundEffects)
        .Field("soundEffectsLooped", &CharInfo::soundEffectsLooped)
        .Field("noTransformState", &CharInfo::noTransformState)
        .Field("transformModelPrefabRef", &CharInfo::transformModelPrefabRef)
        .Field("transformSkill", &CharInfo::transformSkill)
        .Field("transformIdleAnimName", &CharInfo::transformIdleAnimName)
        .Field("transformWalkAnimName", &CharInfo::transformWalkAnimName)
        .Field("transformFootDustDisable", &CharInfo::transformFootDustDisable)
        .Field("transformMoveSpeedGain", &CharInfo::transformMoveSpeedGain)
        .Field("transformMoveSpeedAdd", &CharInfo::transformMoveSpeedAdd)
        .Field("transformSoundEffects", &CharInfo::transformSoundEffects)
        .Field("transformSoundEffectsLooped", &CharInfo::transformSoundEffectsLooped)
        .Field("alternateTransformSkill", &CharInfo::alternateTransformSkill)
        .Field("alternateTransformBackgroundSkill", &CharInfo::alternateTransformBackgroundSkill)
        .Field("canUnlockEffect", &CharInfo::canUnlockEffect)
        .Field("effectBasePrefab", &CharInfo::effectBasePrefab)
        .Field("effectLightPrefab", &CharInfo::effectLightPrefab)
        .Field("effectLightAttachPath", &CharInfo::effectLightAttachPath)
        .Field("shardItem", &CharInfo::shardItem)
        .Field("rareReqShardCount", &CharInfo::rareReqShardCount)
        .Field("crystalUnlockCost", &CharInfo::crystalUnlockCost)
        .Field("hideDrawEggBtn", &CharInfo::hideDrawEggBtn)
        .Field("giftBoxIndex", &CharInfo::giftBoxIndex)
        .Field("canTryUse", &CharInfo::canTryUse)
        .Field("sortOrderOverride", &CharInfo::sortOrderOverride)
        .Field("superShardExchangeRate", &CharInfo::superShardExchangeRate);
}

std::string CharInfo::DisplayName() const {
    return std::string(TextResLang::get(TextResGroupEnum::Char, charUniqueNameId));
}

// The character's own table comes first and the shared one covers rarities past its end: an own
// table of {5, 15} gives 15 at rarity 1, but rarity 2 gives the shared 50. A rarity outside both
// tables gives the shared first entry, 10.
int32_t CharInfo::GetRareUpShardCost(int currentRare) const {
    if (rareReqShardCount && currentRare >= 0 && currentRare < int(rareReqShardCount->size()))
        return (*rareReqShardCount)[size_t(currentRare)];
    if (currentRare >= 0 && currentRare < int(rareShardCostTable.size())) return rareShardCostTable[size_t(currentRare)];
    return rareShardCostTable[0];
}

// Adds the costs of the rarities below targetRare: an own table of {5, 15, 30} with target 2 gives
// 5 + 15 = 20. A target past the end adds the whole table, and zero or less gives 0. Unlike
// GetRareUpShardCost, it does not turn to the shared table.
int32_t CharInfo::GetReturnShardCountForRare(int targetRare) const {
    int32_t sum = 0;
    if (!rareReqShardCount) return 0;
    for (int i = 0; i < targetRare && i < int(rareReqShardCount->size()); ++i) sum += (*rareReqShardCount)[size_t(i)];
    return sum;
}

bool CharInfo::isTwoWeaponOnHandType(WeaponType t) {
    return t == WeaponType::WSWORD_2H || t == WeaponType::CLAW_2H || t == WeaponType::GUN_2H ||
           t == WeaponType::NSHOOT_2H || t == WeaponType::WMALLET_2H;
}

bool CharInfo::isLongWeaponType(WeaponType t) { return t == WeaponType::LSWORD || t == WeaponType::SPEAR; }

DamageType CharInfo::getWeaponDamageType(WeaponType t) {
    // The ranged kinds are picked out before the number test, so one that lies within 0..15 does
    // not come out as melee.
    if (t == WeaponType::BOW || t == WeaponType::GUN_1H || t == WeaponType::GUN_2H) return DamageType::PHY_RANGE;
    const int v = static_cast<int>(t);
    if (v >= 0 && v <= 15) return DamageType::PHY_MELEE;
    return DamageType::NONE;
}

// Tries an exact match first, and gives only the two no-shoot kinds a second pass. With categories
// {GUN_1H, SPEAR}, NSHOOT_1H gives the SPEAR entry while BOW gives null. The first fitting entry
// wins, so the order of weaponCategories matters.
WeaponOnHandCategory* CharInfo::findWeaponOnHandCategory(WeaponType weaponType) const {
    for (const auto& c : weaponCategories)
        if (c && c->weaponType == weaponType) return c.Get();
    if (weaponType != WeaponType::NSHOOT_1H && weaponType != WeaponType::NSHOOT_2H) return nullptr;
    // A no-shoot weapon borrows any melee motion set.
    for (const auto& c : weaponCategories) {
        if (!c) continue;
        const WeaponType t = c->weaponType;
        // Other no-shoot entries are not shut out, so NSHOOT_2H can borrow from an NSHOOT_1H
        // entry.
        if (t != WeaponType::BOW && t != WeaponType::GUN_1H && t != WeaponType::GUN_2H && t != WeaponType::SHIELD_1H && t != WeaponType::SHIELD_2H)
            return c.Get();
    }
    return nullptr;
}

WeaponOnHandCategory* CharInfo::findFirstTwoWeaponOnHandCategory() const {
    for (const auto& c : weaponCategories)
        if (c && isTwoWeaponOnHandType(c->weaponType)) return c.Get();
    return nullptr;
}

// The asset operations below all take their model links from here, so what is loaded is also what
// is counted, queried and freed.
AssetChain::Links CharInfo::ModelLinks() const {
    AssetChain::Links links;
    AssetChain::AddIfPresent(links, modelPrefabRef);
    AssetChain::AddIfPresent(links, defaultWeaponInfo);
    AssetChain::AddIfPresent(links, transformModelPrefabRef);
    return links;
}

engine::Routine CharInfo::loadRes() {
    // The qualified name calls the base version directly; a plain loadRes() would start this
    // override again without end.
    co_yield CharBaseInfo::loadRes();
    // This list is built only when the routine gets here, after the pictures. The routine reads
    // the definition at that point, so the definition must outlive it.
    co_yield AssetChain::Load(ModelLinks());
}

void CharInfo::freeRes() {
    // The groups are freed in the reverse of their load order, models before pictures; inside a
    // group the order is the same as for loading.
    AssetChain::Free(ModelLinks());
    CharBaseInfo::freeRes();
}

void CharInfo::addLoadResRefCount() {
    CharBaseInfo::addLoadResRefCount();
    AssetChain::AddRef(ModelLinks());
}

// An empty group counts as loaded, so a definition with no references reports success and finish
// but no progress. The pictures are asked first, and when they decide the answer the model list is
// not built.
bool CharInfo::isLoadResSuccess() { return CharBaseInfo::isLoadResSuccess() && AssetChain::AllSucceeded(ModelLinks()); }
bool CharInfo::isLoadResFinish() { return CharBaseInfo::isLoadResFinish() && AssetChain::AllFinished(ModelLinks()); }
bool CharInfo::isLoadResInProgress() {
    return CharBaseInfo::isLoadResInProgress() || AssetChain::AnyInProgress(ModelLinks());
}

void CharInfoRes::Reflect(engine::TypeBuilder<CharInfoRes>& type) {
    type.Base<engine::Component>()
        .Implements<IIndexedInfoRes>()
        .Implements<IStoreAssetPath>()
        .Field("firstInfoId", &CharInfoRes::firstInfoId)
        .Field("charInfoArray", &CharInfoRes::charInfoArray);
}

AssetChain::Links CharInfoRes::Links() const {
    AssetChain::Links links;
    // Holes in the table add nothing, so only the characters present are worked on. The links are
    // the definitions themselves, whose own overrides then handle pictures and models.
    for (const auto& info : charInfoArray) AssetChain::AddIfPresent(links, info);
    return links;
}

void CharInfoLimitData::Reflect(engine::TypeBuilder<CharInfoLimitData>& type) {
    // The channel's rows are matched by this name, so the two must stay in step.
    type.Field("CharInfoId", &CharInfoLimitData::CharInfoId);
}
