/*
 * Describes the two records that together give a skill step its values: the timed event and the
 * costs and adjustments of one skill level. The level's readers take an event and return merged
 * values, leaving both records unchanged.
 */
#include "combat/data/SkillEvent.h"

#include "combat/data/SkillLevelInfo.h"

BD_REGISTER_TYPE(SkillEvent)
BD_REGISTER_TYPE(SkillLevelInfo)

void SkillEvent::Reflect(engine::TypeBuilder<SkillEvent>& type) {
    type.Field("eventTime", &SkillEvent::eventTime)
        .Field("skillEventType", &SkillEvent::skillEventType)
        .Field("para1", &SkillEvent::para1)
        .Field("para2", &SkillEvent::para2)
        .Field("para3", &SkillEvent::para3)
        .Field("paraEulerAngles", &SkillEvent::paraEulerAngles)
        .Field("paraPos", &SkillEvent::paraPos)
        .Field("paraVelocity", &SkillEvent::paraVelocity)
        .Field("isVelocityZForward", &SkillEvent::isVelocityZForward)
        .Field("paraPrefab", &SkillEvent::paraPrefab)
        .Field("paraDamageType", &SkillEvent::paraDamageType)
        .Field("paraBuffInfo", &SkillEvent::paraBuffInfo)
        .Field("attackHitInfo", &SkillEvent::attackHitInfo)
        .Field("sound", &SkillEvent::sound);
}

void SkillLevelInfo::Reflect(engine::TypeBuilder<SkillLevelInfo>& type) {
    // The same number can be merged in two ways. With para1 at 20 and damagePara1 at 50,
    // adjustDamagePara1 compounds the percentages, 120 * 150 / 100 - 100 = 80, while
    // adjustAddPara1 plainly adds them to 70.
    type.Field("lifeCost", &SkillLevelInfo::lifeCost)
        .Field("mpCost", &SkillLevelInfo::mpCost)
        .Field("dashPtCost", &SkillLevelInfo::dashPtCost)
        .Field("reqLifePerMax", &SkillLevelInfo::reqLifePerMax)
        .Field("skillCoolDown", &SkillLevelInfo::skillCoolDown)
        .Field("damagePara1", &SkillLevelInfo::damagePara1)
        .Field("damagePara2", &SkillLevelInfo::damagePara2)
        .Field("damagePara3", &SkillLevelInfo::damagePara3)
        .Field("rangeAdd", &SkillLevelInfo::rangeAdd)
        .Field("buffInfo", &SkillLevelInfo::buffInfo);
}
