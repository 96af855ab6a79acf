/*
 * Registers the character record and its per-star bonus record with the reflection registry,
 * binding a text name to each listed member. Those names are the contract with the JSON tables:
 * FillRecord looks a header name up among them and writes the cell through the field it finds. A
 * column whose name is not bound here is skipped without a log entry, so a renamed string loses
 * its data silently.
 */
#include "arena/data/CharInfo.h"

BD_REGISTER_TYPE(Zestrun::CharStarAttrib)
BD_REGISTER_TYPE(Zestrun::CharInfo)

namespace Zestrun {

void CharStarAttrib::Reflect(engine::TypeBuilder<CharStarAttrib>& type) {
    type.Field("hpAdd", &CharStarAttrib::hpAdd).Field("damageAdd", &CharStarAttrib::damageAdd);
}

// Single-valued fields such as unlockCost can be filled from a JSON cell. List fields such as
// m_StarAttribs cannot: a cell that holds an array has no cell text, so FillRecord passes over it
// and the list stays empty. A new member needs its own line here before a table column can reach
// it.
void CharInfo::Reflect(engine::TypeBuilder<CharInfo>& type) {
    type.Field("charInfoId", &CharInfo::charInfoId)
        .Field("nameId", &CharInfo::nameId)
        .Field("headIcon", &CharInfo::headIcon)
        .Field("CardImage", &CharInfo::CardImage)
        .Field("unlockCost", &CharInfo::unlockCost)
        .Field("unlockCostType_GoldCoin", &CharInfo::unlockCostType_GoldCoin)
        .Field("m_Rare", &CharInfo::m_Rare)
        .Field("m_InitStar", &CharInfo::m_InitStar)
        .Field("m_MaxStar", &CharInfo::m_MaxStar)
        .Field("m_StarAttribs", &CharInfo::m_StarAttribs)
        .Field("m_InitBulletInfoId", &CharInfo::m_InitBulletInfoId)
        .Field("m_InitSkillAttribs", &CharInfo::m_InitSkillAttribs)
        .Field("m_TempModelObject", &CharInfo::m_TempModelObject)
        .Field("m_TransformModelObject", &CharInfo::m_TransformModelObject)
        .Field("m_TransformDuration", &CharInfo::m_TransformDuration)
        .Field("m_TransformCoolDown", &CharInfo::m_TransformCoolDown)
        .Field("m_TransformMoveSpeedGain", &CharInfo::m_TransformMoveSpeedGain)
        .Field("m_TransformHPRecoverPercent", &CharInfo::m_TransformHPRecoverPercent)
        .Field("m_TransformLandmineInfoId", &CharInfo::m_TransformLandmineInfoId)
        .Field("m_TransformDamageGain", &CharInfo::m_TransformDamageGain)
        .Field("m_TransformDamageResist", &CharInfo::m_TransformDamageResist)
        .Field("m_TransformDamageReflectPercent", &CharInfo::m_TransformDamageReflectPercent)
        .Field("m_TransformAuraDamage", &CharInfo::m_TransformAuraDamage)
        .Field("m_TransformIgnoreLandmine", &CharInfo::m_TransformIgnoreLandmine)
        .Field("m_TransformIgnoreTrap", &CharInfo::m_TransformIgnoreTrap)
        .Field("m_TransformTeamMoveSpeedGain", &CharInfo::m_TransformTeamMoveSpeedGain)
        .Field("m_TransformTeamHPRecoverPercent", &CharInfo::m_TransformTeamHPRecoverPercent)
        .Field("m_TransformTeamDamageGain", &CharInfo::m_TransformTeamDamageGain)
        .Field("m_TransformEffectTemplate", &CharInfo::m_TransformEffectTemplate);
}

}  // namespace Zestrun
