/*
 * Converts between character level and skill level in both directions, so a change to one formula
 * needs the matching change in the other.
 */
#include "profile/defs/LearnSkillPatternInfo.h"

#include <algorithm>

BD_REGISTER_TYPE(ExtendLevelEnum)
BD_REGISTER_TYPE(LearnSkillPatternInfo)

void Reflect(engine::EnumBuilder<ExtendLevelEnum>& e) {
    e.Value("NONE", ExtendLevelEnum::NONE).Value("CHAR_LEVEL_INTERVAL", ExtendLevelEnum::CHAR_LEVEL_INTERVAL);
}

void LearnSkillPatternInfo::Reflect(engine::TypeBuilder<LearnSkillPatternInfo>& type) {
    type.Base<engine::Component>()
        .Field("reqCharLevel", &LearnSkillPatternInfo::reqCharLevel)
        .Field("extendLevelForm", &LearnSkillPatternInfo::extendLevelForm)
        .Field("incReqCharLevel", &LearnSkillPatternInfo::incReqCharLevel);
}

int LearnSkillPatternInfo::getSkilllevel(int charLevel, int maxSkilllevel) const {
    if (charLevel < reqCharLevel) return 0;
    if (extendLevelForm != ExtendLevelEnum::CHAR_LEVEL_INTERVAL) return 1;
    // Guards the division below: with no interval, the full level comes at once.
    if (incReqCharLevel == 0) return maxSkilllevel;
    // With required level 5, interval 3 and maximum 4, character level 10 gives 5 / 3 + 1 = 2, and
    // level 17 is capped from 5 to 4.
    return std::min((charLevel - reqCharLevel) / incReqCharLevel + 1, maxSkilllevel);
}

bool LearnSkillPatternInfo::getReqCharLevel(int skilllevel, int maxSkilllevel, int& charLevel) const {
    charLevel = 0;
    if (extendLevelForm == ExtendLevelEnum::CHAR_LEVEL_INTERVAL) {
        if (skilllevel > maxSkilllevel) return false;
        // Same numbers: skill level 3 needs 5 + 3 * 2 = 11.
        charLevel = reqCharLevel + incReqCharLevel * (skilllevel - 1);
        return true;
    }
    if (skilllevel > 1) return false;
    charLevel = reqCharLevel;
    return true;
}
