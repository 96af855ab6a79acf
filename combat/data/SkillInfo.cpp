/*
 * Describes authored skills and learned skills to reflection, and tells whether a learned skill
 * refers to a given definition. A SkillInfo holds the shared data: one record per level and the
 * time lines of events. A UnitSkill only pairs a reference to such a definition with the level
 * reached, and is read through ILearnSkill.
 */
#include "combat/data/SkillInfo.h"

#include "combat/data/UnitSkill.h"

BD_REGISTER_TYPE(SkillAttackType)
BD_REGISTER_TYPE(SkillInfo)
BD_REGISTER_TYPE(ILearnSkill)
BD_REGISTER_TYPE(UnitSkill)

void Reflect(engine::EnumBuilder<SkillAttackType>& e) {
    e.Value("NONE", SkillAttackType::NONE)
        .Value("PBAOE", SkillAttackType::PBAOE)
        .Value("MultiAttack", SkillAttackType::MultiAttack)
        .Value("Explosion", SkillAttackType::Explosion)
        .Value("Laser", SkillAttackType::Laser)
        .Value("SlashAttack", SkillAttackType::SlashAttack)
        .Value("SingleAttack", SkillAttackType::SingleAttack)
        .Value("CombineAttack", SkillAttackType::CombineAttack);
}

// The highest level is not a field of its own: MaxSkilllevel() counts the entries of
// levelInfoArray. Three entries give levels 1 to 3, read at indexes 0 to 2, and an empty array
// gives 0.
void SkillInfo::Reflect(engine::TypeBuilder<SkillInfo>& type) {
    type.Base<engine::Component>()
        .Field("displayName", &SkillInfo::displayName)
        .Field("skillNameId", &SkillInfo::skillNameId)
        .Field("skillDetailTextId", &SkillInfo::skillDetailTextId)
        .Field("skillAttackType", &SkillInfo::skillAttackType)
        .Field("buttonTex", &SkillInfo::buttonTex)
        .Field("skillNameSpriteRef", &SkillInfo::skillNameSpriteRef)
        .Field("animationName", &SkillInfo::animationName)
        .Field("endAnimationName", &SkillInfo::endAnimationName)
        .Field("weaponPlayAnimation", &SkillInfo::weaponPlayAnimation)
        .Field("levelInfoArray", &SkillInfo::levelInfoArray)
        .Field("targetDead", &SkillInfo::targetDead)
        .Field("targetMask", &SkillInfo::targetMask)
        .Field("initAcceptingBufferedAction", &SkillInfo::initAcceptingBufferedAction)
        .Field("useReadySkill", &SkillInfo::useReadySkill)
        .Field("allowMove", &SkillInfo::allowMove)
        .Field("endAfterLastEventTime", &SkillInfo::endAfterLastEventTime)
        .Field("moveAnimationName", &SkillInfo::moveAnimationName)
        .Field("events", &SkillInfo::events)
        .Field("locomotionEnable", &SkillInfo::locomotionEnable)
        .Field("locomotionX", &SkillInfo::locomotionX)
        .Field("locomotionY", &SkillInfo::locomotionY)
        .Field("locomotionZ", &SkillInfo::locomotionZ)
        .Field("bulletEvents", &SkillInfo::bulletEvents)
        .Field("cameraZoomLevel", &SkillInfo::cameraZoomLevel)
        .Field("NeedUnlockCharList", &SkillInfo::NeedUnlockCharList);
}

// Compares addresses, not contents: two definitions with identical fields are still different
// skills. A learned skill without a definition returns null and so matches none.
bool SkillInfo::EqualSkillInfo(const ILearnSkill& learnSkill) const { return learnSkill.skillInfo() == this; }

void UnitSkill::Reflect(engine::TypeBuilder<UnitSkill>& type) {
    // The reflected names differ from the members they stand for, so renaming a member must leave
    // these strings as they are.
    type.Implements<ILearnSkill>()
        .Field("skillInfo", &UnitSkill::m_SkillInfo)
        .Field("skilllevel", &UnitSkill::m_Skilllevel);
}
