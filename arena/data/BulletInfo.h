#pragma once
// Zestrun::BulletInfo — one gun kind of the gun table with its bullet:
// damage, range, speed, reload, the bullet patterns by shoot-point level,
// the gun models by damage level and the aiming figures.
//
// GetBulletLevelSetting and GetGunModelSetting take a level counted from 1:
// level 1 to the array's length gives entry level - 1, level 0 and any
// level past the end give the last entry, and an empty array gives none.

#include <cstdint>
#include <vector>

#include "arena/data/IIndexedInfo.h"
#include "engine/content/assets/Sprite.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/reflect/Reflection.h"
#include "engine/math/LayerMask.h"
#include "engine/math/Vector3.h"

namespace Zestrun {

class BulletInfo : public IIndexedInfo {
    BD_REFLECT_RECORD(BulletInfo)

    static constexpr int32_t kTextGroupBullet = 5;  // the text group of gun names

    // One bullet of a pattern.
    class SubBulletSetting {
        BD_REFLECT_RECORD(SubBulletSetting)
        engine::Vector3 m_BulletOffset;  // x along the shoot point's right, y up, z along its forward
        float m_BulletAngle = 0;         // degrees added to the shoot point's heading
        float m_DelaySecond = 0;         // seconds after the shot
    };
    // The bullets of one shot, by delay (which does not decrease).
    class BulletLevelSetting {
        BD_REFLECT_RECORD(BulletLevelSetting)
        std::vector<SubBulletSetting> m_AngleSetting;
    };
    class GunModelSetting {
        BD_REFLECT_RECORD(GunModelSetting)
        engine::Ref<engine::GameObject> m_GunModelTemplate;
        engine::Ref<engine::GameObject> m_ShootingFX;  // the muzzle effect, optional
    };

    int32_t InfoId() const override { return m_BulletInfoId; }

    const BulletLevelSetting* GetBulletLevelSetting(uint32_t level) const;
    const GunModelSetting* GetGunModelSetting(uint32_t level) const;
    // Nothing blocks the gun's line of sight.
    bool ignoreVisibility() const { return m_BulletObstacleLayerMask.value == 0; }

    int32_t m_BulletInfoId = 0;    // the gun's id, the gun type of its attributes
    int32_t m_DisplayNameId = 0;   // text index of its name in the group Bullet
    engine::Ref<engine::Sprite> m_BulletIcon;
    int32_t m_BulletBaseDamage = 0;
    int32_t m_BulletLevelDamage = 0;  // damage added per damage level
    std::vector<int32_t> m_BulletDamageDecay;
    int32_t m_BulletRange = 0;      // world units
    float m_BulletSpeed = 0;        // world units per second
    float m_BulletBaseReload = 0.5f;  // seconds between two shots
    std::vector<BulletLevelSetting> m_BulletLevelSetting;  // by shoot-point level
    engine::Ref<engine::GameObject> m_BulletModelDetail;   // the bullet's template
    std::vector<GunModelSetting> m_GunModelSetting;        // by damage level
    int32_t m_ShootAnimationType = 0;
    float m_MinAttackRange = 0;
    std::vector<float> m_SpreadAngles;  // by shoot-point level
    float m_SpreadAnglePerZoom = 0;
    float m_RangePerZoom = 0;
    float m_BulletStayTime = 0;
    engine::LayerMask m_BulletObstacleLayerMask;
};

}  // namespace Zestrun
