#pragma once
// Bullet — the campaign projectile a skill event or a cannon fires.
//
// A launched bullet flies as a rigid body with its component disabled, so
// flight costs no physics-step work. A contact with an attack target that
// the skill may affect collects it and enables the component; the next
// physics step applies the bullet event to what was collected (the nearest
// in line for the single kinds, each one, then the area around the bullet,
// for the multiple kinds) and either ends the bullet or lets it fly on.
// Every target met is remembered for the whole flight (hit or rejected), so
// a penetrating bullet hits each target once.
//
// Bullets are reused through the pool (static, per root template): the
// battle driver switches it on and off; InstantiateFromCache takes a free
// copy or makes one, DestroyToCache parks it (its life end cancelled) or
// destroys it; a parked bullet is never parked twice. Each take counts a
// launch, so a holder that kept the object can tell whether it still
// holds the same shot.
//
// Targets are held as IAttacked pointers beside a Ref to their object, so
// a target destroyed between its contact and the resolution is skipped.

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <unordered_map>
#include <vector>

#include "combat/data/IAttacked.h"
#include "combat/data/SkillEvent.h"
#include "combat/data/SkillInfo.h"
#include "combat/data/UnitBattleAttrib.h"
#include "engine/core/app/Static.h"
#include "engine/core/events/IContactEnteredHandler.h"
#include "engine/core/events/IZoneEnteredHandler.h"
#include "engine/core/object/Component.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/object/Ref.h"
#include "engine/core/object/Transform.h"
#include "engine/math/Vector3.h"

namespace engine {
class Collider;
class Rigidbody;
class TrailRenderer;
}

class Bullet : public engine::Component, public engine::IZoneEnteredHandler, public engine::IContactEnteredHandler {
    BD_REFLECT_OBJECT(Bullet)
public:
    // One collected target: its interface, its object (liveness) and whether
    // the area widening added it.
    struct Collected {
        IAttacked* target = nullptr;
        engine::Ref<engine::GameObject> object;
        bool hitByExplode = false;
    };

    engine::Vector3 initLocalVelocity;              // launch velocity change, own frame
    float lifeTime = 1;                             // seconds from launch to onLifeEnd
    bool penetrateUnit = false;                     // flies on after hitting targets
    bool penetrateObstacle = false;                 // flies on after touching solid scenery
    engine::Ref<engine::Transform> explodeParticlePrefab;  // effect where it ends, or none
    int32_t sourceSideId = 2;                       // the source's side, fixed at launch
    engine::Ref<SkillInfo> sourceSkillInfo;         // the skill that fired it
    int32_t sourceSkilllevel = 0;                   // its level, 1-based
    std::optional<SkillEvent> bulletEvent;          // what it does to targets, or none
    std::optional<UnitBattleAttrib> attackerBattleAttrib;  // the source's attack values at launch
    std::optional<std::vector<Collected>> unitCollided;      // targets since the last resolution
    std::optional<std::unordered_map<int32_t, bool>> unitHittedIds;  // every target met: hit or rejected
    bool hitObstacle = false;                       // solid scenery was touched
    float lastHitSoundTime = -1;                    // game time of its last hit sound
    int32_t cacheSize = 0;                          // free copies kept for this template (authored)
    engine::Ref<Bullet> cacheKey;                   // the root template of a pooled copy
    bool inCache = false;                           // parked in a free list
    uint32_t launchCount = 0;                       // takes of this object from the pool (the first make counts)

    IAttacker* SourceAttacker() const;
    SkillInfo* SourceSkillInfo() const { return sourceSkillInfo.Get(); }
    int32_t SourceSkilllevel() const { return sourceSkilllevel; }
    const SkillEvent* BulletEvent() const { return bulletEvent ? &*bulletEvent : nullptr; }

    // Layers a bullet of the enemy side collides with (the line-of-sight
    // test of the computer's units reads it); computed on first use.
    static int32_t CollideLayerMask();

    void init(IAttacker* srcUnit, SkillInfo* srcSkillInfo, int32_t srcSkilllevel, const SkillEvent* srcBulletEvent,
              const UnitBattleAttrib& battleAttrib, const engine::Vector3& overrideLocalVelocity,
              int32_t colliderLayer);
    void onLifeEnd();
    void onHit(engine::Collider* other);
    void OnPhysicsStep() override;
    void onUnitCollidedCollected();
    IAttacked* searchSingleTargetInLine(const std::vector<Collected>& candidateUnits);
    // Visits, one at a time, every valid target in the area around the bullet.
    void searchAllTargetInArea(const engine::Vector3& searchDimension, const engine::Vector3& searchEAngles,
                               SkillTargetEnum targetType, const std::function<void(IAttacked*)>& visit);
    void damageTarget(IAttacked* target, bool hitByExplode);
    void playExplodeParticle();

    void unitCollidedAdd(IAttacked* target, bool hitByExplode);
    bool unitCollidedEmpty() const { return !unitCollided || unitCollided->empty(); }
    bool unitCollidedContains(const IAttacked* target) const;
    void unitHittedIdsAdd(int32_t id) { ids()[id] = true; }
    void unitHittedIdsAddReject(int32_t id) { ids()[id] = false; }
    bool unitHittedIdsEmpty() const { return !unitHittedIds || unitHittedIds->empty(); }
    bool unitHittedIdsContains(int32_t id) const { return unitHittedIds && unitHittedIds->count(id) > 0; }

    // --- the pool ---------------------------------------------------------------
    static void CacheEnable();
    static void CacheDisable();
    static void ClearCache();
    static bool CacheEnabled() { return bulletCache->has_value(); }
    static Bullet* InstantiateFromCache(Bullet* bulletPrefab, const engine::Vector3& initPos,
                                        const engine::Quaternion& initRot);
    static void DestroyToCache(Bullet* bulletInstance);
    // Free copies parked for a root template.
    static size_t CachedCount(const Bullet* rootTemplate);
    void DestroyBeforeLifeEnd();
    void restoreTrailTime();

    void OnZoneEntered(engine::Collider& other) override { onHit(&other); }
    void OnContactEntered(const engine::Collision& collision) override;
    void OnDestroyed() override;

    static constexpr float TRAIL_RESTORE_DELAY = 0.07f;  // seconds a reused bullet's trails record nothing

private:
    // Free lists by the root template's instance id, oldest first.
    static engine::Static<std::optional<std::map<int32_t, std::vector<engine::Ref<Bullet>>>>> bulletCache;
    static engine::Static<int32_t> collideLayerMask;

    std::unordered_map<int32_t, bool>& ids() {
        if (!unitHittedIds) unitHittedIds.emplace();
        return *unitHittedIds;
    }
    // The level record the bullet works with, or none (with an error) when
    // the level lies outside the skill's levels.
    const SkillLevelInfo* levelRecord() const;
    float yaw() const;

    // The body and trail renderers of this bullet object, looked up once
    // (a pooled bullet is set up again at every take).
    struct Parts {
        engine::Ref<engine::Rigidbody> body;
        std::vector<engine::Ref<engine::TrailRenderer>> trails;
    };
    const Parts& parts();
    std::optional<Parts> m_Parts;

    engine::Ref<engine::Component> sourceComponent;  // the source's component (liveness)
    IAttacker* sourceAttacker = nullptr;             // the source, valid while sourceComponent lives
};
