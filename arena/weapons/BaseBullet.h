#pragma once
// Zestrun::BaseBullet and its six kinds — the arena's bullets, taken from
// the bullet pool (BulletManager), placed by the gun (or the room replica
// for a landmine) and started by InitBullet.
//
// Rules it keeps:
// - A bullet flies by its body and ends (ShowDestroyFX, once per flight)
//   when it has covered its range or on its first contact, other than its
//   own shooter's unit; its end effect shows where it was one physics step
//   earlier, and it goes back to the pool.
// - The range check sleeps for the flight time less three physics steps,
//   then measures the distance from the start at every step.
// - A hit on a living unit is reported to the unit (OnBeingHit) and to the
//   room replica (OnPlayerSuccessHit) with the shooter, bullet and
//   sub-index; during the first three steps (the flight effect still
//   hidden) a unit of the shooter's team is passed through.
// - Every per-flight field is set again by InitBullet and InitFlight, so a
//   pooled bullet starts afresh.

#include <cstdint>
#include <memory>
#include <vector>

#include "arena/data/BulletInfo.h"
#include "engine/core/events/IZoneEnteredHandler.h"
#include "engine/core/object/Component.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/object/Ref.h"
#include "engine/core/object/Transform.h"
#include "engine/core/reflect/Reflection.h"
#include "engine/core/routine/Routine.h"
#include "engine/math/LayerMask.h"
#include "engine/math/Vector3.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Outline.h"

namespace Zestrun {

class DummyUnit;

class BaseBullet : public engine::Component, public engine::IZoneEnteredHandler {
    BD_REFLECT_OBJECT(BaseBullet)
public:
    static constexpr int kHiddenSteps = 3;  // physics steps the flight effect stays hidden

    engine::Ref<engine::GameObject> m_ShootingFX;
    engine::Ref<engine::GameObject> m_ExplodeFX;
    std::vector<engine::Ref<engine::GameObject>> m_LevelExplodeFX;
    std::vector<engine::Ref<engine::GameObject>> m_LevelFXEffect;
    engine::Ref<engine::Rigidbody> m_BulletPart;
    engine::Ref<engine::GameObject> m_PreviewPart;
    engine::Ref<engine::Transform> m_LevelFXParent;
    engine::Vector3 m_LevelFXParentRandom;
    bool m_NeedDelayDisplay = true;

    uint32_t m_PlayerIndex = 0;
    uint32_t m_BulletIndex = 0;
    uint32_t m_BulletSubIndex = 0;
    float m_InitBulletScalar = 1;
    std::vector<engine::Ref<engine::GameObject>> m_CachedLevelFXEffect;
    engine::Vector3 m_LevelFXParentInitPos;
    bool m_IsDestroyed = false;
    std::shared_ptr<const BulletInfo> m_CachedBulletInfo;
    std::vector<engine::Outline*> m_OutlineComponents;
    bool m_DelayAppear = false;
    bool m_Prepared = false;

    virtual void InitBullet(std::shared_ptr<const BulletInfo> bulletInfo, uint32_t playerIndex, uint32_t targetIndex,
                            uint32_t bulletIndex, uint32_t subIndex, const engine::Vector3& direction,
                            uint32_t displayIndex, float bulletScalar, int32_t teamIndex);
    virtual void InitFlight(const engine::Vector3& direction, uint32_t targetIndex);
    virtual void OnBulletHit(engine::Collider& other);

    void ShowDestroyFX();
    void CacheAllBullet();
    void OnZoneEntered(engine::Collider& other) override { OnBulletHit(other); }

    float Range() const { return m_CachedBulletInfo ? static_cast<float>(m_CachedBulletInfo->m_BulletRange) : 0.0f; }
    float Speed() const { return m_CachedBulletInfo ? m_CachedBulletInfo->m_BulletSpeed : 0.0f; }
    void SetVelocity(const engine::Vector3& v);
    engine::Vector3 Velocity() const;

protected:
    void OnCreated() override { Prepare(); }
    // The creation steps, once: a copy of an inactive template is started
    // before its object has ever been active.
    void Prepare();

    engine::Routine InitHidingRoutine(uint32_t displayIndex);
    engine::Routine RangeCheckRoutine();
    // The living unit of a collider (latest action not DIE), or none.
    static DummyUnit* LivingUnit(engine::Collider& other);
    // Reports a hit on both sides.
    void ReportHit(DummyUnit& unit);
    bool IsShooter(const DummyUnit& unit) const;
    void ShowExplodeFX();
    void HideFlightEffects();
};

class SnipingBullet : public BaseBullet {
    BD_REFLECT_OBJECT(SnipingBullet)
};

class MinigunBullet : public BaseBullet {
    BD_REFLECT_OBJECT(MinigunBullet)
public:
    std::vector<engine::Ref<engine::GameObject>> m_BulletMeshes;

    void InitBullet(std::shared_ptr<const BulletInfo> bulletInfo, uint32_t playerIndex, uint32_t targetIndex,
                    uint32_t bulletIndex, uint32_t subIndex, const engine::Vector3& direction, uint32_t displayIndex,
                    float bulletScalar, int32_t teamIndex) override;
};

// Passes through everything and hits each living unit it touches but its
// shooter; it ends by its range only. No team test.
class FlameBullet : public BaseBullet {
    BD_REFLECT_OBJECT(FlameBullet)
public:
    void OnBulletHit(engine::Collider& other) override;
};

class HomingBullet : public BaseBullet {
    BD_REFLECT_OBJECT(HomingBullet)
public:
    float m_TurningForce = 0;  // radians per second
    engine::Ref<engine::Transform> m_TargetTransform;

    void InitFlight(const engine::Vector3& direction, uint32_t targetIndex) override;

private:
    engine::Routine HomingRoutine();
};

// Lies still; goes off on a living unit (not its layer's own, not a
// transformed unit whose character ignores landmines); ends 2 s after it
// is laid when its active duration is positive.
class LandmineBullet : public BaseBullet {
    BD_REFLECT_OBJECT(LandmineBullet)
public:
    static constexpr float kLifeSeconds = 2.0f;
    float m_ActiveDuration = 2;

    void InitFlight(const engine::Vector3& direction, uint32_t targetIndex) override;
    void OnBulletHit(engine::Collider& other) override;
};

// Flies an arc back to its start height after range / speed seconds;
// passes walls for its first 0.3 s (the floor and units end it), then
// explodes on any contact and returns to the pool 0.1 s later.
class MortarBullet : public BaseBullet {
    BD_REFLECT_OBJECT(MortarBullet)
public:
    static constexpr float kArmedSeconds = 0.3f;
    static constexpr float kExplosionSeconds = 0.1f;

    engine::Ref<engine::GameObject> m_BulletModel;
    engine::Ref<engine::GameObject> m_ExplosionModel;
    float m_GravityForce = -78.48f;
    float m_AliveTimer = 0;

    void InitBullet(std::shared_ptr<const BulletInfo> bulletInfo, uint32_t playerIndex, uint32_t targetIndex,
                    uint32_t bulletIndex, uint32_t subIndex, const engine::Vector3& direction, uint32_t displayIndex,
                    float bulletScalar, int32_t teamIndex) override;
    void InitFlight(const engine::Vector3& direction, uint32_t targetIndex) override;
    void OnBulletHit(engine::Collider& other) override;
    void RemoveBullet();

private:
    engine::Routine ApplyGravityForce();
};

// Slows to a twentieth of its speed over its range while it grows, then
// waits 1.5 s and bursts; stops on a stop layer (from 0.06 s on) and bursts
// on an explode layer; passes the shooter's team.
class BubbleBullet : public BaseBullet {
    BD_REFLECT_OBJECT(BubbleBullet)
public:
    static constexpr float kStopArmedSeconds = 0.06f;
    static constexpr float kBurstWaitSeconds = 1.5f;

    float m_MaxScaleModifier = 1;
    engine::LayerMask explodeLayers;
    engine::LayerMask stopLayers;
    bool m_StopLayerEnble = false;
    bool m_HitStopObject = false;

    void InitFlight(const engine::Vector3& direction, uint32_t targetIndex) override;
    void OnBulletHit(engine::Collider& other) override;

private:
    engine::Routine ScalingRoutine(engine::Vector3 direction, float startScale);
    void OnHitStopObject();
};

}  // namespace Zestrun
