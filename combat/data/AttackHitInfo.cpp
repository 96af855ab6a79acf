/*
 * Binds the hit component and its reaction records to reflection names, and picks the reaction
 * that a victim's pain defence lets through. The pick is a first match, so it depends on
 * hitDataArray being ordered strongest first.
 */
#include "combat/data/AttackHitInfo.h"

BD_REGISTER_TYPE(AttackHitData)
BD_REGISTER_TYPE(AttackHitInfo)

void AttackHitData::Reflect(engine::TypeBuilder<AttackHitData>& type) {
    type.Field("painGrade", &AttackHitData::painGrade)
        .Field("beingHitAnimName", &AttackHitData::beingHitAnimName)
        .Field("endAnimName", &AttackHitData::endAnimName)
        .Field("minEndAnimStartTime", &AttackHitData::minEndAnimStartTime)
        .Field("beingHitLevel", &AttackHitData::beingHitLevel)
        .Field("minActionTime", &AttackHitData::minActionTime)
        .Field("protectPlayerTime", &AttackHitData::protectPlayerTime)
        .Field("protectPlayerFromOtherTime", &AttackHitData::protectPlayerFromOtherTime)
        .Field("protectPlayerAction", &AttackHitData::protectPlayerAction)
        .Field("playHitGroundEffect", &AttackHitData::playHitGroundEffect)
        .Field("faceEnemyDirection", &AttackHitData::faceEnemyDirection)
        .Field("ignoreHitLevelDuringAction", &AttackHitData::ignoreHitLevelDuringAction);
}

void AttackHitInfo::Reflect(engine::TypeBuilder<AttackHitInfo>& type) {
    type.Base<engine::Component>()
        .Field("painGrade", &AttackHitInfo::painGrade)
        .Field("hitDataArray", &AttackHitInfo::hitDataArray);
}

const AttackHitData* AttackHitInfo::getHitData(int32_t painDef) const {
    if (painDef < 1) return hitDataArray.empty() ? nullptr : &hitDataArray.front();
    // Widened to 64 bits so that the subtraction cannot overflow. Grade 5 against defence 2
    // reaches 3, so among entries of grades 4, 3 and 1 the second is returned. The pointer leads
    // into hitDataArray and goes stale if the array is reallocated.
    const int64_t reach = int64_t(painGrade) - painDef;
    for (const AttackHitData& data : hitDataArray)
        if (data.painGrade <= reach) return &data;
    return nullptr;
}
