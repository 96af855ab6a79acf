/*
 * Flies a projectile, gathers what it touches and applies its skill event, then parks the bullet
 * in a pool or destroys it. InstantiateFromCache supplies a bullet and init launches it. onHit
 * only collects contacts and enables the component; the next OnPhysicsStep resolves them together
 * through onUnitCollidedCollected and ends the bullet unless it penetrates. Expiry resolves the
 * same way through onLifeEnd. Both ends lead to DestroyToCache, which wipes the launch state.
 * unitCollided holds the contacts of the current step and unitHittedIds the targets already
 * settled, so together they keep one bullet from handling a target twice.
 */
#include "combat/bullets/Bullet.h"
#include "engine/core/app/StepProfile.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "campaign/config/GameConfigManager.h"
#include "combat/bullets/ProjectileHit.h"
#include "combat/data/IAttackedStatic.h"
#include "engine/audio/AudioSource.h"
#include "engine/content/Instantiate.h"
#include "engine/core/app/Log.h"
#include "engine/core/time/Time.h"
#include "engine/math/LayerMask.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/TrailRenderer.h"
#include "foundation/geometry/Vector3B.h"

BD_REGISTER_TYPE(Bullet)

engine::Static<std::optional<std::map<int32_t, std::vector<engine::Ref<Bullet>>>>> Bullet::bulletCache;
engine::Static<int32_t> Bullet::collideLayerMask{0};

void Bullet::Reflect(engine::TypeBuilder<Bullet>& type) {
    type.Base<engine::Component>()
        .Field("initLocalVelocity", &Bullet::initLocalVelocity)
        .Field("lifeTime", &Bullet::lifeTime)
        .Field("penetrateUnit", &Bullet::penetrateUnit)
        .Field("penetrateObstacle", &Bullet::penetrateObstacle)
        .Field("explodeParticlePrefab", &Bullet::explodeParticlePrefab)
        .Field("cacheSize", &Bullet::cacheSize)
        .Method("onLifeEnd", &Bullet::onLifeEnd)
        .Method("restoreTrailTime", &Bullet::restoreTrailTime);
}

IAttacker* Bullet::SourceAttacker() const { return sourceComponent ? sourceAttacker : nullptr; }

// Builds the mask of layers that the NpcBullets layer can collide with, once, with 0 meaning not
// built yet. It starts with all bits set and clears one per ignored layer, so ignoring layer 5
// clears bit 5; if the layer name is unknown, all bits stay set.
int32_t Bullet::CollideLayerMask() {
    if (*collideLayerMask == 0) {
        int32_t mask = -1;
        const int npcBullets = engine::LayerMask::NameToLayer("NpcBullets");
        if (npcBullets >= 0)
            for (int layer = 0; layer < 32; ++layer)
                if (engine::Physics::GetIgnoreLayerCollision(layer, npcBullets)) mask &= ~(1 << layer);
        *collideLayerMask = mask;
    }
    return *collideLayerMask;
}

// The lookup runs once per instance and is kept across reuse from the pool, so trails added to the
// object later are not seen. Inactive children are included, and body stays null on a bullet
// without a rigidbody.
const Bullet::Parts& Bullet::parts() {
    if (!m_Parts) {
        m_Parts.emplace();
        m_Parts->body = gameObject()->GetComponent<engine::Rigidbody>();
        for (engine::TrailRenderer* t : gameObject()->GetComponentsInChildren<engine::TrailRenderer>(true))
            m_Parts->trails.push_back(t);
    }
    return *m_Parts;
}

float Bullet::yaw() const { return transform()->eulerAngles().y; }

// --- launch ------------------------------------------------------------------

void Bullet::init(IAttacker* srcUnit, SkillInfo* srcSkillInfo, int32_t srcSkilllevel, const SkillEvent* srcBulletEvent,
                  const UnitBattleAttrib& battleAttrib, const engine::Vector3& overrideLocalVelocity,
                  int32_t colliderLayer) {
    // A zero override means keep the template's velocity, so zero itself cannot be requested this
    // way.
    if (!(overrideLocalVelocity == engine::Vector3::zero)) initLocalVelocity = overrideLocalVelocity;
    sourceAttacker = srcUnit;
    sourceComponent = srcUnit ? dynamic_cast<engine::Component*>(srcUnit) : nullptr;
    // Without a source the bullet belongs to the hostile side.
    sourceSideId = srcUnit ? srcUnit->SideId() : 2;
    sourceSkillInfo = srcSkillInfo;
    sourceSkilllevel = srcSkilllevel;
    if (srcBulletEvent)
        bulletEvent = *srcBulletEvent;
    else
        bulletEvent.reset();
    attackerBattleAttrib = battleAttrib;

    // The colliders' layer is set at launch (player or enemy bullets).
    gameObject()->SetLayer(colliderLayer);
    for (engine::Collider* c : gameObject()->GetComponentsInChildren<engine::Collider>(true))
        c->gameObject()->SetLayer(colliderLayer);
    // The velocity is added along the body's own axes and regardless of its mass. It adds to what
    // the body already has, which is why a reused bullet is stopped before launch.
    if (engine::Rigidbody* body = parts().body.Get())
        body->AddRelativeForce(initLocalVelocity, engine::ForceMode::VelocityChange);
    SetEnabled(false);
    Invoke("onLifeEnd", lifeTime);
}

// --- contacts ----------------------------------------------------------------

void Bullet::OnContactEntered(const engine::Collision& collision) { onHit(collision.collider); }

void Bullet::onHit(engine::Collider* other) {
    if (!other || inCache) return;
    SkillInfo* skill = sourceSkillInfo.Get();
    if (IAttacked* target = IAttackedStatic::getIAttacked(other)) {
        const bool targetDead = skill && skill->targetDead;
        IUnitAttribCPN* stats = target->UnitAttribComponent();
        // A target is taken only if its dead flag equals what the skill asks for; a bullet for
        // living targets passes over corpses without remembering them.
        if (stats && stats->IsDead() != targetDead) return;
        const int32_t id = target->GetInstanceID();
        if (unitHittedIdsContains(id) || unitCollidedContains(target)) return;
        const SkillTargetEnum mask = skill ? skill->targetMask : SkillTargetEnum::HOSTILE;
        if (!target->isTargetType(SourceAttacker(), sourceSideId, mask)) {
            // A target of the wrong type is remembered, so its later contacts end at the id check
            // above.
            unitHittedIdsAddReject(id);
            return;
        }
        unitCollidedAdd(target, false);
    } else {
        // Triggers that belong to no target are not obstacles, while a trigger on a target counts
        // as a contact with that target.
        if (other->isTrigger()) return;
        hitObstacle = true;
    }
    SetEnabled(true);  // the next physics step resolves the contact
}

void Bullet::OnPhysicsStep() {
    engine::StepProfile::Scope profile(engine::StepProfile::Skills);
    SetEnabled(false);
    if (unitCollidedEmpty() && !hitObstacle) return;
    onUnitCollidedCollected();
    // This test has to follow the resolution, because single heals, buffs and cleanses set
    // penetrateUnit to false once they have found their target.
    if ((!unitCollidedEmpty() && !penetrateUnit) || (hitObstacle && !penetrateObstacle)) {
        playExplodeParticle();
        DestroyBeforeLifeEnd();
        return;
    }
    if (!unitCollidedEmpty()) {
        // A penetrating bullet flies on: the targets of this step move to the settled ids, so
        // touching them again has no effect, and the list is emptied for the next contacts.
        for (const Collected& c : *unitCollided)
            if (c.object) unitHittedIdsAdd(c.target->GetInstanceID());
        unitCollided->clear();
    }
}

// The game object is stored beside the interface pointer as the sign that the target still exists;
// readers test it before they use the pointer.
void Bullet::unitCollidedAdd(IAttacked* target, bool hitByExplode) {
    if (!unitCollided) unitCollided.emplace();
    unitCollided->push_back({target, target->gameObject(), hitByExplode});
}

bool Bullet::unitCollidedContains(const IAttacked* target) const {
    if (!unitCollided) return false;
    for (const Collected& c : *unitCollided)
        if (c.target == target && c.object) return true;
    return false;
}

// --- resolution ---------------------------------------------------------------

const SkillLevelInfo* Bullet::levelRecord() const {
    return CheckedLevelRecord(sourceSkillInfo.Get(), sourceSkilllevel,
                              bulletEvent ? bulletEvent->skillEventType : SkillEventEnum::NONE, "bullet");
}

// Applies the event to the collected targets. Single kinds act on the nearest one; multiple kinds
// act on all of them and then search the area around the bullet. With nothing collected, as can
// happen at the end of life or on an obstacle, single kinds do nothing while multiple kinds still
// act on the area.
void Bullet::onUnitCollidedCollected() {
    if (!bulletEvent) return;
    SkillInfo* skill = sourceSkillInfo.Get();
    const SkillLevelInfo* level = levelRecord();
    if (!skill || !level) return;
    const SkillEvent& e = *bulletEvent;
    BuffInfo* buff = level->adjustBuffInfo(e);

    // The collected targets still alive, in collection order.
    std::vector<IAttacked*> collected;
    // A separate copy, because widen appends to unitCollided while it searches.
    if (unitCollided)
        for (const Collected& c : *unitCollided)
            if (c.object) collected.push_back(c.target);
    auto nearest = [&]() -> IAttacked* { return unitCollided ? searchSingleTargetInLine(*unitCollided) : nullptr; };
    auto widen = [&](const std::function<void(IAttacked*)>& act) {
        searchAllTargetInArea(level->adjustDamageRect(e), level->adjustDamageEulerAngles(e), skill->targetMask,
                              [&](IAttacked* t) {
                                  // Recorded before the action, so the search skips the target's
                                  // other colliders and a penetrating bullet later settles it
                                  // along with the direct hits.
                                  unitCollidedAdd(t, true);
                                  act(t);
                              });
    };
    auto heal = [&](IAttacked* t) { t->receiveHeal(SourceAttacker(), skill, sourceSkilllevel, &e); };
    auto addBuff = [&](IAttacked* t) {
        if (buff)
            if (IUnitAttribCPN* s = t->UnitAttribComponent()) s->addBuff(buff, true);
    };
    auto clean = [&](IAttacked* t) {
        // For clean events the level's two damage parameters hold the lowest and highest clean
        // level.
        if (IUnitAttribCPN* s = t->UnitAttribComponent()) s->cleanBuff(level->damagePara1, level->damagePara2, true);
    };
    auto damage = [&](IAttacked* t) { damageTarget(t, false); };

    switch (e.skillEventType) {
        case SkillEventEnum::DAMAGE_SINGLE:
        case SkillEventEnum::HP_DAMAGE_SINGLE:
            if (IAttacked* t = nearest()) damage(t);
            break;
        case SkillEventEnum::DAMAGE_MULTIPLE:
        case SkillEventEnum::HP_DAMAGE_MULTIPLE:
            for (IAttacked* t : collected) damage(t);
            widen(damage);
            break;
        case SkillEventEnum::HEAL_SINGLE:
            if (IAttacked* t = nearest()) {
                heal(t);
                penetrateUnit = false;
            }
            break;
        case SkillEventEnum::HEAL_MULTIPLE:
            for (IAttacked* t : collected) heal(t);
            widen(heal);
            break;
        case SkillEventEnum::BUFF_SINGLE:
            if (IAttacked* t = nearest()) {
                addBuff(t);
                penetrateUnit = false;
            }
            break;
        case SkillEventEnum::BUFF_MULTIPLE:
            for (IAttacked* t : collected) addBuff(t);
            widen(addBuff);
            break;
        case SkillEventEnum::CLEAN_BUFF_SINGLE:
            if (IAttacked* t = nearest()) {
                clean(t);
                penetrateUnit = false;
            }
            break;
        case SkillEventEnum::CLEAN_BUFF_MULTIPLE:
            for (IAttacked* t : collected) clean(t);
            widen(clean);
            break;
        default:
            break;
    }
}

IAttacked* Bullet::searchSingleTargetInLine(const std::vector<Collected>& candidateUnits) {
    std::vector<IAttacked*> live;
    for (const Collected& c : candidateUnits)
        if (c.object) live.push_back(c.target);
    if (live.size() == 1) return live.front();
    engine::Vector3 dir;
    engine::Vector3 v;
    if (engine::Rigidbody* body = parts().body.Get()) v = body->velocity();
    v.y = 0;
    // Below a horizontal speed of 0.001 (its square is 1e-6) the direction of the velocity means
    // nothing, so the bullet's heading is used; yaw 90 gives (1, 0, 0).
    if (v.sqrMagnitude() <= 1e-6f) {
        const float y = yaw() * engine::Mathf::Deg2Rad;
        dir = engine::Vector3(std::sin(y), 0, std::cos(y));
    } else {
        dir = v.normalized();
    }
    // Distances count from one unit behind the bullet: at (0, 1, 10) flying along +z, from (0, 1,
    // 9). This can still tell apart two targets whose bounds both contain the bullet's position,
    // which would otherwise both measure 0. On a tie the one collected first stays.
    const engine::Vector3 origin = transform()->position() - dir;
    IAttacked* best = nullptr;
    float bestDistance = std::numeric_limits<float>::max();
    for (IAttacked* t : live) {
        const float d = (t->ClosestPointOnBounds(origin) - origin).magnitude();
        if (!best || d < bestDistance) {
            best = t;
            bestDistance = d;
        }
    }
    return best;
}

void Bullet::searchAllTargetInArea(const engine::Vector3& searchDimension, const engine::Vector3& searchEAngles,
                                   SkillTargetEnum targetType, const std::function<void(IAttacked*)>& visit) {
    const engine::Vector3 centre = transform()->position();
    // The sphere is only a coarse filter that must reach as far as the larger of the two shapes;
    // inUnitSearchArea makes the exact test below.
    const float radius = std::max(searchEAngles.z, searchDimension.magnitude());
    // The reference frame: the bullet's position turned by its yaw only.
    const engine::Quaternion toLocal = engine::Quaternion::Inverse(Vector3B::EulerYQuaternion(yaw()));
    const std::vector<engine::Collider*> colliders =
        engine::Physics::OverlapSphere(centre, radius, *IAttackedStatic::allAttackedLayerMask);
    for (engine::Collider* c : colliders) {
        if (!c->IsAlive() || !c->enabled()) continue;
        IAttacked* target = IAttackedStatic::getIAttacked(c);
        if (!target) continue;
        IUnitAttribCPN* stats = target->UnitAttribComponent();
        if (stats && stats->IsDead()) continue;
        const int32_t id = target->GetInstanceID();
        // Each target once: a second collider of a handled target finds it here.
        if (unitHittedIdsContains(id) || unitCollidedContains(target)) continue;
        if (!target->isTargetType(SourceAttacker(), sourceSideId, targetType)) {
            unitHittedIdsAddReject(id);
            continue;
        }
        // The offset is turned into the bullet's frame: with yaw 90, a target 3 units along +x
        // lies at (0, 0, 3), straight ahead.
        const engine::Vector3 local = toLocal * (target->transform()->position() - centre);
        if (target->inUnitSearchArea(transform(), local, 0, 0, searchDimension, searchEAngles)) visit(target);
    }
}

void Bullet::damageTarget(IAttacked* target, bool hitByExplode) {
    (void)hitByExplode;  // every caller passes false; the flag changes nothing
    if (!target || !bulletEvent) return;
    IAttacker* source = SourceAttacker();
    if (!target->canSufferDamage(source, sourceSideId)) return;
    if (target->execBeforeHitEvent(source) && !target->canSufferDamage(source, sourceSideId)) return;
    const SkillLevelInfo* level = levelRecord();
    SkillInfo* skill = sourceSkillInfo.Get();
    if (!level) return;
    const SkillEvent& e = *bulletEvent;
    IUnitAttribCPN* stats = target->UnitAttribComponent();
    if (!stats) return;
    // Only the level's own buff: the event's buff is not used by bullets.
    if (BuffInfo* buff = level->buffInfo.Get()) stats->addBuff(buff, true);

    const ProjectileDamageParams p = ProjectileDamageParams::For(*level, e);
    const UnitBattleAttrib* attack = attackerBattleAttrib ? &*attackerBattleAttrib : nullptr;
    const DamageResult result = stats->sufferAttackDamage(source, e.paraDamageType, attack, p.atkGain, p.atkAdd,
                                                          p.damageAdd, p.damagePerHpMax, p.damageGain);
    const int32_t amount = result.amount();
    // A no-effect result still triggers the target's reaction and the hit effect, whereas the
    // source is credited below only for a non-zero amount.
    if (result.isNoEffect() || amount != 0) {
        const AttackHitData* hit = nullptr;
        if (!result.has(DamageResult::KILL) && e.attackHitInfo) hit = e.attackHitInfo->getHitData(stats->CurPainDef());
        target->onSufferDamage(source, result, hit, skill, sourceSkilllevel, &e);
        if (!(e.paraVelocity == engine::Vector3::zero))
            target->addImpact(Vector3B::EulerYQuaternion(yaw()) * e.paraVelocity);
        PlaceHitEffect(e.paraPrefab.Get(), target, transform()->position(), yaw());
        const float now = engine::Time::time();
        // The strict comparison allows one hit sound per moment of game time, so a bullet striking
        // five targets in one step plays it once.
        if (e.sound && now > lastHitSoundTime && GameConfigManager::I()->EnableSFX->Value()) {
            if (auto* audio = target->gameObject()->GetComponent<engine::AudioSource>()) {
                audio->PlayOneShot(e.sound.Get());
                lastHitSoundTime = now;
            }
        }
    }
    if (amount != 0 && source) {
        if (level->mpCost == 0)
            if (IUnitAttribCPN* own = source->UnitAttribComponent()) own->absorbMpByHit();
        source->onMakeDamage(target, amount);
    }
    if (result.has(DamageResult::KILL) && source) source->onKill(target);
}

void Bullet::onLifeEnd() {
    // Resolved before the bullet is parked, since parking clears the skill, event and source this
    // needs.
    onUnitCollidedCollected();
    playExplodeParticle();
    DestroyToCache(this);
}

void Bullet::playExplodeParticle() {
    if (engine::Transform* fx = explodeParticlePrefab.Get())
        engine::Instantiate(fx->gameObject(), transform()->position(), transform()->rotation());
}

// --- the pool -------------------------------------------------------------------

void Bullet::CacheEnable() {
    // Calling this again keeps the bullets already parked; while the pool is off, finished bullets
    // are destroyed and new ones copied.
    if (!bulletCache->has_value()) bulletCache->emplace();
}

void Bullet::CacheDisable() {
    // Emptied first: dropping the map alone would leave the parked, inactive objects in the scene.
    ClearCache();
    bulletCache->reset();
}

void Bullet::ClearCache() {
    if (!bulletCache->has_value()) return;
    for (auto& [key, list] : **bulletCache) {
        for (auto& entry : list)
            if (Bullet* b = entry.Get()) {
                // Cleared before the destruction, so OnDestroyed returns at once and does not
                // erase from the list being walked.
                b->inCache = false;
                engine::Object::Destroy(b->gameObject());
            }
        list.clear();
    }
    (*bulletCache)->clear();
}

size_t Bullet::CachedCount(const Bullet* rootTemplate) {
    if (!bulletCache->has_value() || !rootTemplate) return 0;
    auto it = (*bulletCache)->find(rootTemplate->GetInstanceID());
    if (it == (*bulletCache)->end()) return 0;
    return size_t(std::count_if(it->second.begin(), it->second.end(), [](const engine::Ref<Bullet>& b) { return bool(b); }));
}

Bullet* Bullet::InstantiateFromCache(Bullet* bulletPrefab, const engine::Vector3& initPos,
                                     const engine::Quaternion& initRot) {
    if (!bulletPrefab) return nullptr;
    // A prefab may itself be an instance taken from another template; following cacheKey to its
    // end gives the root under which bullets are pooled.
    Bullet* root = bulletPrefab;
    while (Bullet* next = root->cacheKey.Get()) root = next;

    Bullet* taken = nullptr;
    if (bulletCache->has_value()) {
        auto it = (*bulletCache)->find(root->GetInstanceID());
        if (it != (*bulletCache)->end() && !it->second.empty()) {
            auto& list = it->second;
            // The last entry still alive; it and everything behind it leave the list.
            int k = int(list.size()) - 1;
            while (k >= 0 && !list[size_t(k)]) --k;
            if (k < 0) {
                list.clear();
            } else {
                taken = list[size_t(k)].Get();
                // With two live entries followed by a dead one, k is 1: the second is taken and
                // the list shrinks to the first.
                list.erase(list.begin() + k, list.end());
            }
        }
    }

    if (taken) {
        taken->inCache = false;
        engine::GameObject* go = taken->gameObject();
        const Parts& own = taken->parts();
        // The body is put at rest before the object is active again, so it
        // re-enters the world once, already at rest, whatever speed it ended
        // with.
        if (engine::Rigidbody* body = own.body.Get()) {
            body->SetIsKinematic(false);
            body->SetVelocity(engine::Vector3::zero);
            body->SetAngularVelocity(engine::Vector3::zero);
            if (engine::Rigidbody* tmplBody = bulletPrefab->parts().body.Get()) {
                body->SetIsKinematic(tmplBody->isKinematic());
                body->SetUseGravity(tmplBody->useGravity());
            }
        }
        go->SetActive(true);
        go->hideFlags &= ~engine::HideFlags::HideInHierarchy;
        taken->transform()->SetPosition(initPos);
        taken->transform()->SetRotation(initRot);
        go->SetLayer(bulletPrefab->gameObject()->layer());
        bool anyTrail = false;
        for (const auto& trail : own.trails)
            if (engine::TrailRenderer* t = trail.Get()) {
                // A trail of length 0 draws nothing while the bullet jumps from where it was
                // parked to the new position; restoreTrailTime brings the length back after the
                // delay.
                t->SetTime(0);
                anyTrail = true;
            }
        if (anyTrail) taken->Invoke("restoreTrailTime", TRAIL_RESTORE_DELAY);
        // Restored because the previous flight can have changed them: init may override the
        // velocity, and single heals, buffs and cleanses clear penetrateUnit.
        taken->initLocalVelocity = bulletPrefab->initLocalVelocity;
        taken->lifeTime = bulletPrefab->lifeTime;
        taken->penetrateUnit = bulletPrefab->penetrateUnit;
        taken->penetrateObstacle = bulletPrefab->penetrateObstacle;
    } else {
        taken = engine::Instantiate(bulletPrefab, initPos, initRot);
        if (!taken) return nullptr;
    }
    // Set on fresh copies as well: DestroyToCache finds the pool list, and its size limit, through
    // this key.
    taken->cacheKey = root;
    ++taken->launchCount;
    return taken;
}

void Bullet::DestroyToCache(Bullet* bulletInstance) {
    // Parking twice would put one bullet in the list two times and hand it to two launches.
    if (!bulletInstance || !bulletInstance->IsAlive() || bulletInstance->inCache) return;
    Bullet* root = bulletInstance->cacheKey.Get();
    if (!root && !bulletInstance->gameObject()->activeInHierarchy()) return;
    if (root && root->cacheSize >= 1 && bulletCache->has_value()) {
        auto& list = (**bulletCache)[root->GetInstanceID()];
        if (list.capacity() == 0) list.reserve(size_t(root->cacheSize));
        // With cacheSize 3 and three entries in the list, a fourth bullet skips this block and is
        // destroyed at the end.
        if (int(list.size()) < root->cacheSize) {
            Bullet* b = bulletInstance;
            b->sourceSkillInfo = nullptr;
            b->sourceAttacker = nullptr;
            b->sourceComponent = nullptr;
            b->bulletEvent.reset();
            b->attackerBattleAttrib.reset();
            if (b->unitCollided) b->unitCollided->clear();
            // Left in place, these ids would make the next launch ignore targets hit by this one.
            if (b->unitHittedIds) b->unitHittedIds->clear();
            b->hitObstacle = false;
            b->CancelInvoke("onLifeEnd");  // a parked bullet has no life to end
            engine::GameObject* go = b->gameObject();
            go->SetActive(false);
            go->hideFlags |= engine::HideFlags::HideInHierarchy;
            // Detached with its world pose kept, so destroying a former parent does not take the
            // parked bullet along.
            b->transform()->SetParent(nullptr, true);
            b->SetEnabled(root->enabled());
            list.push_back(b);
            b->inCache = true;
            return;
        }
    }
    engine::Object::Destroy(bulletInstance->gameObject());
}

void Bullet::DestroyBeforeLifeEnd() {
    CancelInvoke("onLifeEnd");
    DestroyToCache(this);
}

void Bullet::restoreTrailTime() {
    Bullet* root = cacheKey.Get();
    if (!root) return;
    for (const auto& ref : parts().trails) {
        engine::TrailRenderer* trail = ref.Get();
        if (!trail) continue;
        engine::Transform* rootTr = root->transform();
        // The authored length is read from the root's direct child of the same name; the first
        // match ends the search.
        for (size_t i = 0; i < rootTr->childCount(); ++i) {
            engine::Transform* child = rootTr->GetChild(i);
            if (child->GetName() != trail->GetName()) continue;
            if (auto* authored = child->gameObject()->GetComponent<engine::TrailRenderer>()) trail->SetTime(authored->time());
            break;
        }
    }
}

void Bullet::OnDestroyed() {
    // Only a parked bullet is in a list. This covers parked objects destroyed from outside the
    // pool.
    if (!inCache) return;
    inCache = false;
    if (!bulletCache->has_value()) return;
    Bullet* root = cacheKey.Get();
    if (!root) return;
    auto it = (*bulletCache)->find(root->GetInstanceID());
    if (it == (*bulletCache)->end()) return;
    auto& list = it->second;
    // Entries that already read as dead go too, which also covers this bullet if its own reference
    // no longer resolves.
    list.erase(std::remove_if(list.begin(), list.end(), [this](const engine::Ref<Bullet>& b) { return b.Get() == this || !b; }),
               list.end());
}
