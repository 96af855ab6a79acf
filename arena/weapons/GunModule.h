#pragma once
// Zestrun::GunModule — the gun of an arena robot model: the gun model of
// the unit's gun kind and damage level under the mount, and the aim line.
//
// ChangeGunDetail looks the gun record up only when the gun kind changes;
// a kind without a record changes nothing (the shown model and aim line
// stay). The gun model is copied again only when the template's name
// differs from the shown copy's. Outlines under the shown model, inactive
// ones included, take the team colour index; the aim line's scale undoes
// the unit's size scale, so that it keeps its length in the world.

#include <cstdint>
#include <memory>

#include "arena/data/BulletInfo.h"
#include "engine/core/object/Component.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/object/Ref.h"
#include "engine/core/object/Transform.h"
#include "engine/core/reflect/Reflection.h"
#include "engine/math/Vector3.h"
#include "engine/render/Renderer.h"

namespace Zestrun {

class GunModule : public engine::Component {
    BD_REFLECT_OBJECT(GunModule)
public:
    engine::Ref<engine::Transform> m_GunAnchor;  // mount of the gun model; its object is the visible gun
    engine::Ref<engine::Renderer> m_AimLine;     // aim line; its local position is the muzzle in the gun's space
    uint32_t m_SubIndex = 0;                     // next bullet sub-index of the current shot
    std::shared_ptr<const BulletInfo> m_CachedBulletInfo;  // the gun record in use
    engine::Ref<engine::GameObject> m_LastGunTemplate;     // the gun model copy under the mount
    engine::Vector3 m_AimLineEnd;                // the aim line's far point, in its own space

    // Bullet scale of a size level: 1, 1.2, 1.5, then 1.8 from level 3 on.
    static float GunSizeLevelToBulletScale(uint32_t sizeLevel);

    void ShowGun(bool show);
    void ChangeGunDetail(bool show, uint32_t gunType, uint32_t gunDamageLevel, float sizeScale, int32_t teamIndex);

protected:
    void OnCreated() override;

    // The record of the gun kind, cached; false when the kind has none.
    bool CacheBulletInfo(uint32_t gunType);
};

}  // namespace Zestrun
