/*
 * Looks up a weapon's settings by level and describes its data types to the reflection system.
 * Both getters share ByLevel, so bullet patterns and gun models follow one rule for levels outside
 * their lists, and each list may have its own length.
 */
#include "arena/data/BulletInfo.h"

BD_REGISTER_TYPE(Zestrun::BulletInfo::SubBulletSetting)
BD_REGISTER_TYPE(Zestrun::BulletInfo::BulletLevelSetting)
BD_REGISTER_TYPE(Zestrun::BulletInfo::GunModelSetting)
BD_REGISTER_TYPE(Zestrun::BulletInfo)

namespace Zestrun {

namespace {

// Entry level - 1, the last entry for level 0 or past the end, none for no entries.
template <class E>
const E* ByLevel(const std::vector<E>& entries, uint32_t level) {
    // Checked first because back() on an empty vector is undefined; callers must be ready for
    // null.
    if (entries.empty()) return nullptr;
    // With three entries, level 1 gives the first and level 3 the third, while 0 and 4 both give
    // the third. Testing 0 here also keeps level - 1 from wrapping.
    if (level == 0 || level > entries.size()) return &entries.back();
    return &entries[level - 1];
}

}  // namespace

// The pointer leads into the vector held by this object, so it must not be kept after the list
// changes or the object goes away.
const BulletInfo::BulletLevelSetting* BulletInfo::GetBulletLevelSetting(uint32_t level) const {
    return ByLevel(m_BulletLevelSetting, level);
}

// The same level may fall within this list and past the end of the other, as the two are clamped
// separately.
const BulletInfo::GunModelSetting* BulletInfo::GetGunModelSetting(uint32_t level) const {
    return ByLevel(m_GunModelSetting, level);
}

void BulletInfo::SubBulletSetting::Reflect(engine::TypeBuilder<SubBulletSetting>& type) {
    type.Field("m_BulletOffset", &SubBulletSetting::m_BulletOffset)
        .Field("m_BulletAngle", &SubBulletSetting::m_BulletAngle)
        .Field("m_DelaySecond", &SubBulletSetting::m_DelaySecond);
}

void BulletInfo::BulletLevelSetting::Reflect(engine::TypeBuilder<BulletLevelSetting>& type) {
    type.Field("m_AngleSetting", &BulletLevelSetting::m_AngleSetting);
}

void BulletInfo::GunModelSetting::Reflect(engine::TypeBuilder<GunModelSetting>& type) {
    type.Field("m_GunModelTemplate", &GunModelSetting::m_GunModelTemplate)
        .Field("m_ShootingFX", &GunModelSetting::m_ShootingFX);
}

// Reflection knows a member by the string given here, so a new or renamed one needs its line
// changed as well.
void BulletInfo::Reflect(engine::TypeBuilder<BulletInfo>& type) {
    type.Field("m_BulletInfoId", &BulletInfo::m_BulletInfoId)
        .Field("m_DisplayNameId", &BulletInfo::m_DisplayNameId)
        .Field("m_BulletIcon", &BulletInfo::m_BulletIcon)
        .Field("m_BulletBaseDamage", &BulletInfo::m_BulletBaseDamage)
        .Field("m_BulletLevelDamage", &BulletInfo::m_BulletLevelDamage)
        .Field("m_BulletDamageDecay", &BulletInfo::m_BulletDamageDecay)
        .Field("m_BulletRange", &BulletInfo::m_BulletRange)
        .Field("m_BulletSpeed", &BulletInfo::m_BulletSpeed)
        .Field("m_BulletBaseReload", &BulletInfo::m_BulletBaseReload)
        .Field("m_BulletLevelSetting", &BulletInfo::m_BulletLevelSetting)
        .Field("m_BulletModelDetail", &BulletInfo::m_BulletModelDetail)
        .Field("m_GunModelSetting", &BulletInfo::m_GunModelSetting)
        .Field("m_ShootAnimationType", &BulletInfo::m_ShootAnimationType)
        .Field("m_MinAttackRange", &BulletInfo::m_MinAttackRange)
        .Field("m_SpreadAngles", &BulletInfo::m_SpreadAngles)
        .Field("m_SpreadAnglePerZoom", &BulletInfo::m_SpreadAnglePerZoom)
        .Field("m_RangePerZoom", &BulletInfo::m_RangePerZoom)
        .Field("m_BulletStayTime", &BulletInfo::m_BulletStayTime)
        .Field("m_BulletObstacleLayerMask", &BulletInfo::m_BulletObstacleLayerMask);
}

}  // namespace Zestrun
