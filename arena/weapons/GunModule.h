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
//
// Activate fires one shot: each shoot point of a level above 0 (front,
// then right and left with the side level, then rear) fires its pattern,
// each entry when its delay has passed on the physics-step clock, from the
// bullet pool; the sub-indexes of one shot count up across its points. A
// new shot cancels the entries of the last one still waiting. A gun kind
// without a record fires nothing. GunModuleDF, the flame-thrower, fires
// five bullets at its angles at once and keeps its flame alive for 0.25 s
// after the last shot.

#include <cstdint>
#include <memory>
#include <vector>

#include "arena/data/BulletInfo.h"
#include "engine/core/object/Component.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/object/Ref.h"
#include "engine/core/object/Transform.h"
#include "engine/core/reflect/Reflection.h"
#include "engine/math/Vector3.h"
#include "engine/core/routine/Routine.h"
#include "engine/render/ParticleSystem.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/Renderer.h"
#include "foundation/protocol/PbForward.h"
#include "realtime/pb.pb.h"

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
    engine::Ref<engine::Transform> m_ShootBase;
    engine::Ref<engine::Transform> m_FrontShootTransform;
    engine::Ref<engine::Transform> m_LeftShootTransform;
    engine::Ref<engine::Transform> m_RightShootTransform;
    engine::Ref<engine::Transform> m_RearShootTransform;

    // Bullet scale of a size level: 1, 1.2, 1.5, then 1.8 from level 3 on.
    static float GunSizeLevelToBulletScale(uint32_t sizeLevel);

    void ShowGun(bool show);
    void ChangeGunDetail(bool show, uint32_t gunType, uint32_t gunDamageLevel, float sizeScale, int32_t teamIndex);
    virtual void Activate(uint32_t playerIndex, uint32_t targetIndex, uint32_t bulletIndex, const engine::Vector3& faceVec,
                          const Pb::GunAttrib& gunAttrib, uint32_t landmineLevel, int32_t teamIndex);
    engine::Routine CreateBulletRoutine(uint32_t gunLevel, engine::Transform* shootTransform,
                                        std::shared_ptr<const BulletInfo> targetBullet, uint32_t playerIndex,
                                        uint32_t targetIndex, uint32_t bulletIndex, engine::Vector3 faceVec,
                                        uint32_t bulletFxIndex, float bulletSize, int32_t teamIndex);
    // The muzzle in the gun's space: the aim line's local position.
    engine::Vector3 MuzzlePosition() const;

protected:
    void OnCreated() override;
    void BuildShootPoints();

    // The record of the gun kind, cached; false when the kind has none.
    bool CacheBulletInfo(uint32_t gunType);
};

class GunModuleDF : public GunModule {
    BD_REFLECT_OBJECT(GunModuleDF)
public:
    static constexpr float kFlameSeconds = 0.25f;

    engine::Ref<engine::ParticleSystem> m_FlameEffect;
    engine::Ref<engine::AudioSource> m_FlameSFXEffect;
    std::vector<int32_t> m_FlameAngle = {0, -10, 10, -20, 20};

    void Activate(uint32_t playerIndex, uint32_t targetIndex, uint32_t bulletIndex, const engine::Vector3& faceVec,
                  const Pb::GunAttrib& gunAttrib, uint32_t landmineLevel, int32_t teamIndex) override;
    void DisableFlame();
};

}  // namespace Zestrun
