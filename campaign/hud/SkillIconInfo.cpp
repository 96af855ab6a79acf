/*
 * Looks up the picture for a skill's attack type in a table filled through reflection.
 */
#include "campaign/hud/SkillIconInfo.h"

BD_REGISTER_TYPE(SkillIconInfo)
BD_REGISTER_TYPE(SkillIconInfo::SkillIconDisplayInfo)

void SkillIconInfo::SkillIconDisplayInfo::Reflect(engine::TypeBuilder<SkillIconDisplayInfo>& type) {
    type.Field("m_AttackType", &SkillIconDisplayInfo::m_AttackType)
        .Field("m_IconSprite", &SkillIconDisplayInfo::m_IconSprite);
}

void SkillIconInfo::Reflect(engine::TypeBuilder<SkillIconInfo>& type) {
    type.Base<engine::Component>().Field("m_SkillIconArray", &SkillIconInfo::m_SkillIconArray);
}

// With duplicate types the earliest record wins. The pointer leads into m_SkillIconArray, so it
// must not be kept across changes to that array; callers have to handle null.
const SkillIconInfo::SkillIconDisplayInfo* SkillIconInfo::GetInfoByType(SkillAttackType type) const {
    for (const SkillIconDisplayInfo& info : m_SkillIconArray)
        if (info.m_AttackType == type) return &info;
    return nullptr;
}
