/*
 * Describes supporter and NPC definitions and their tables to the reflection system, and attaches
 * a rarity check to both kinds of definition. Supporters are checked by a function written here,
 * while NPCs hand themselves to the one of CharInfo. A definition with values outside the rarity
 * tables is thus refused with an exception before other code uses them as table positions.
 */
#include "profile/defs/SupporterInfo.h"
#include "profile/defs/NPCInfo.h"

#include "engine/core/errors/Exceptions.h"
#include "foundation/text/CompositeFormat.h"

BD_REGISTER_TYPE(SupporterInfo::SupporterAbilityInfo)
BD_REGISTER_TYPE(SupporterInfo)
BD_REGISTER_TYPE(SupporterInfoRes)
BD_REGISTER_TYPE(NPCInfo)
BD_REGISTER_TYPE(NPCInfoPair)
BD_REGISTER_TYPE(NPCInfoRes)

void SupporterInfo::SupporterAbilityInfo::Reflect(engine::TypeBuilder<SupporterAbilityInfo>& type) {
    type.Field("unitCharPrimaryAttribGain", &SupporterAbilityInfo::unitCharPrimaryAttribGain)
        .Field("unitAttribModifiers", &SupporterAbilityInfo::unitAttribModifiers)
        .Field("soldierCharPrimaryAttribGain", &SupporterAbilityInfo::soldierCharPrimaryAttribGain)
        .Field("soldierAttribModifiers", &SupporterAbilityInfo::soldierAttribModifiers)
        .Field("opponentAttribModifiers", &SupporterAbilityInfo::opponentAttribModifiers)
        .Field("supporterSkills", &SupporterAbilityInfo::supporterSkills);
}

void SupporterInfo::CheckRarities(SupporterInfo& info) {
    // Both bounds come from the tables themselves, so a rarity equal to the table's size is
    // already refused. The ranges in the message are plain text and have to be edited by hand if a
    // table changes size. The id in the message tells which definition to correct.
    if (info.rare < 0 || info.rare >= int(UnitAttrib::mpAbsorbTable.size()) || !UnitAttrib::IsRarityInTable(info.defaultQuality))
        throw ArgumentOutOfRangeException(CompositeFormat::Format(
            "supporterInfo {0}: rarity {1} must lie in 0..5 and quality {2} in 0..7", info.charInfoId, info.rare, info.defaultQuality));
}

void SupporterInfo::Reflect(engine::TypeBuilder<SupporterInfo>& type) {
    // Settle takes the check as a callback on the type, so code that loads definitions need not
    // call it.
    type.Settle(&SupporterInfo::CheckRarities);
    type.Base<CharBaseInfo>()
        .Field("rare", &SupporterInfo::rare)
        .Field("defaultQuality", &SupporterInfo::defaultQuality)
        .Field("passiveSkillNameId", &SupporterInfo::passiveSkillNameId)
        .Field("normalAbility", &SupporterInfo::normalAbility)
        .Field("maxQualityAbility", &SupporterInfo::maxQualityAbility);
}

void SupporterInfoRes::Reflect(engine::TypeBuilder<SupporterInfoRes>& type) {
    // The table is also an asset owner: through IStoreAssetPath its entries are loaded, counted
    // and freed as one chain.
    type.Base<engine::Component>()
        .Implements<IIndexedInfoRes>()
        .Implements<IStoreAssetPath>()
        .Field("firstInfoId", &SupporterInfoRes::firstInfoId)
        .Field("supporterInfoArray", &SupporterInfoRes::supporterInfoArray);
}

void NPCInfo::Reflect(engine::TypeBuilder<NPCInfo>& type) {
    // The lambda takes an NPCInfo and passes it on as the CharInfo it derives from, so NPCs obey
    // the same rule as playable characters. Supporters derive from CharBaseInfo instead, which is
    // why they have their own check.
    type.Settle([](NPCInfo& info) { CharInfo::CheckRarities(info); });
    type.Base<CharInfo>()
        .Field("exp", &NPCInfo::exp)
        .Field("cash", &NPCInfo::cash)
        .Field("fame", &NPCInfo::fame)
        .Field("aiPara", &NPCInfo::aiPara)
        .Field("changeMaterials", &NPCInfo::changeMaterials)
        .Field("changePartPrefabs", &NPCInfo::changePartPrefabs)
        .Field("radarObjectPrefab", &NPCInfo::radarObjectPrefab)
        .Field("usableSkills", &NPCInfo::usableSkills);
}

void NPCInfoPair::Reflect(engine::TypeBuilder<NPCInfoPair>& type) {
    type.Field("source", &NPCInfoPair::source).Field("targets", &NPCInfoPair::targets);
}

void NPCInfoRes::Reflect(engine::TypeBuilder<NPCInfoRes>& type) {
    type.Base<engine::Component>()
        .Implements<IIndexedInfoRes>()
        .Implements<IStoreAssetPath>()
        .Field("firstInfoId", &NPCInfoRes::firstInfoId)
        .Field("npcInfoArray", &NPCInfoRes::npcInfoArray);
}
