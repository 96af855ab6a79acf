#include "profile/defs/SupporterInfo.h"
#include "profile/defs/NPCInfo.h"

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

void SupporterInfo::Reflect(engine::TypeBuilder<SupporterInfo>& type) {
    type.Base<CharBaseInfo>()
        .Field("rare", &SupporterInfo::rare)
        .Field("defaultQuality", &SupporterInfo::defaultQuality)
        .Field("passiveSkillNameId", &SupporterInfo::passiveSkillNameId)
        .Field("normalAbility", &SupporterInfo::normalAbility)
        .Field("maxQualityAbility", &SupporterInfo::maxQualityAbility);
}

void SupporterInfoRes::Reflect(engine::TypeBuilder<SupporterInfoRes>& type) {
    type.Base<engine::Component>()
        .Implements<IIndexedInfoRes>()
        .Implements<IStoreAssetPath>()
        .Field("firstInfoId", &SupporterInfoRes::firstInfoId)
        .Field("supporterInfoArray", &SupporterInfoRes::supporterInfoArray);
}

void NPCInfo::Reflect(engine::TypeBuilder<NPCInfo>& type) {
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
