/*
 * Flies the arena's bullets from launch to their return to BulletManager. InitBullet dresses a
 * copy for one shot and ends in the virtual InitFlight, which sets the velocity and starts any
 * routine or timer the weapon needs. Collisions arrive through OnBulletHit, which some weapons
 * override to choose what counts as a hit and what stops the bullet. Flights end in ShowDestroyFX,
 * or in RemoveBullet once a mortar shell has exploded. A copy can fly again, so state left by one
 * flight must be reset by the end of it or by the next InitBullet.
 */
#include "arena/weapons/BaseBullet.h"

#include <algorithm>
#include <cmath>

#include "arena/room/LobbyManager.h"
#include "arena/unit/DummyUnit.h"
#include "arena/weapons/BulletManager.h"
#include "arena/weapons/FXCache.h"
#include "engine/content/Instantiate.h"
#include "engine/core/random/Random.h"
#include "engine/core/time/Time.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"

BD_REGISTER_TYPE(Zestrun::BaseBullet)
BD_REGISTER_TYPE(Zestrun::SnipingBullet)
BD_REGISTER_TYPE(Zestrun::MinigunBullet)
BD_REGISTER_TYPE(Zestrun::FlameBullet)
BD_REGISTER_TYPE(Zestrun::HomingBullet)
BD_REGISTER_TYPE(Zestrun::LandmineBullet)
BD_REGISTER_TYPE(Zestrun::MortarBullet)
BD_REGISTER_TYPE(Zestrun::BubbleBullet)

namespace Zestrun {

// ShowDestroyFX is registered under the same name that the Invoke and CancelInvoke calls below
// pass as a string; renaming one means renaming all of them.
void BaseBullet::Reflect(engine::TypeBuilder<BaseBullet>& type) {
    type.Base<engine::Component>()
        .Field("m_ShootingFX", &BaseBullet::m_ShootingFX)
        .Field("m_ExplodeFX", &BaseBullet::m_ExplodeFX)
        .Field("m_LevelExplodeFX", &BaseBullet::m_LevelExplodeFX)
        .Field("m_LevelFXEffect", &BaseBullet::m_LevelFXEffect)
        .Field("m_BulletPart", &BaseBullet::m_BulletPart)
        .Field("m_PreviewPart", &BaseBullet::m_PreviewPart)
        .Field("m_LevelFXParent", &BaseBullet::m_LevelFXParent)
        .Field("m_LevelFXParentRandom", &BaseBullet::m_LevelFXParentRandom)
        .Field("m_NeedDelayDisplay", &BaseBullet::m_NeedDelayDisplay)
        .Method("ShowDestroyFX", &BaseBullet::ShowDestroyFX);
}
void SnipingBullet::Reflect(engine::TypeBuilder<SnipingBullet>& type) { type.Base<BaseBullet>(); }
void MinigunBullet::Reflect(engine::TypeBuilder<MinigunBullet>& type) {
    type.Base<BaseBullet>().Field("m_BulletMeshes", &MinigunBullet::m_BulletMeshes);
}
void FlameBullet::Reflect(engine::TypeBuilder<FlameBullet>& type) { type.Base<BaseBullet>(); }
void HomingBullet::Reflect(engine::TypeBuilder<HomingBullet>& type) {
    type.Base<BaseBullet>().Field("m_TurningForce", &HomingBullet::m_TurningForce);
}
void LandmineBullet::Reflect(engine::TypeBuilder<LandmineBullet>& type) {
    type.Base<BaseBullet>().Field("m_ActiveDuration", &LandmineBullet::m_ActiveDuration);
}
void MortarBullet::Reflect(engine::TypeBuilder<MortarBullet>& type) {
    type.Base<BaseBullet>()
        .Field("m_BulletModel", &MortarBullet::m_BulletModel)
        .Field("m_ExplosionModel", &MortarBullet::m_ExplosionModel)
        .Field("m_GravityForce", &MortarBullet::m_GravityForce)
        .Method("RemoveBullet", &MortarBullet::RemoveBullet);
}
void BubbleBullet::Reflect(engine::TypeBuilder<BubbleBullet>& type) {
    type.Base<BaseBullet>()
        .Field("m_MaxScaleModifier", &BubbleBullet::m_MaxScaleModifier)
        .Field("explodeLayers", &BubbleBullet::explodeLayers)
        .Field("stopLayers", &BubbleBullet::stopLayers);
}

namespace {

// Without a room two players are on the same team only if they are the same player, so a bullet
// then treats everyone but its shooter as an opponent.
bool SameTeam(uint32_t a, uint32_t b) {
    const LobbyManager* room = LobbyManager::I();
    return room ? room->IsSameTeam(a, b) : a == b;
}

// The layer is checked against the mask's width before the shift, because shifting by a negative
// or too large count is undefined.
bool OnLayers(const engine::Collider& c, engine::LayerMask mask) {
    const int layer = c.gameObject()->layer();
    return layer >= 0 && layer < engine::LayerMask::kLayerCount && (mask.value & (1 << layer)) != 0;
}

// Physics steps a wait of `seconds` takes: whole steps, rounding a
// fraction of a step up (a float sum of steps lands a hair off the mark).
int StepsFor(float seconds) {
    const float dt = engine::Time::fixedDeltaTime();
    // The small 1e-3 keeps rounding noise from adding a step: with 0.02 s steps, 0.1 s gives 5
    // steps even if the division lands just above 5, while 0.05 s is 2.5 steps and becomes 3.
    return seconds <= 0 ? 0 : static_cast<int>(std::ceil(seconds / dt - 1e-3f));
}

}  // namespace

// --- base ------------------------------------------------------------------------

void BaseBullet::Prepare() {
    // Runs its body once per copy, however often the copy is fired: the parent's authored position
    // must be read before InitBullet first shifts it, and the preview part is destroyed only once.
    if (m_Prepared) return;
    m_Prepared = true;
    if (!m_BulletPart) m_BulletPart = gameObject()->GetComponent<engine::Rigidbody>();
    if (!m_LevelFXParent) m_LevelFXParent = transform();
    m_CachedLevelFXEffect.assign(m_LevelFXEffect.size(), nullptr);
    m_LevelFXParentInitPos = m_LevelFXParent->localPosition();
    if (m_PreviewPart) {
        engine::Object::Destroy(m_PreviewPart.Get());
        m_PreviewPart = nullptr;
    }
}

void BaseBullet::SetVelocity(const engine::Vector3& v) {
    if (m_BulletPart) m_BulletPart->SetVelocity(v);
}

engine::Vector3 BaseBullet::Velocity() const { return m_BulletPart ? m_BulletPart->velocity() : engine::Vector3::zero; }

void BaseBullet::InitBullet(std::shared_ptr<const BulletInfo> bulletInfo, uint32_t playerIndex, uint32_t targetIndex,
                            uint32_t bulletIndex, uint32_t subIndex, const engine::Vector3& direction,
                            uint32_t displayIndex, float bulletScalar, int32_t teamIndex) {
    Prepare();
    m_CachedBulletInfo = std::move(bulletInfo);
    m_PlayerIndex = playerIndex;
    m_BulletIndex = bulletIndex;
    m_BulletSubIndex = subIndex;
    m_InitBulletScalar = bulletScalar;
    // The random offset is added to the stored start position, so it does not build up from shot
    // to shot. It is skipped when the parent is the bullet's own transform, where it would move
    // the bullet itself.
    if (m_LevelFXParent && m_LevelFXParent.Get() != transform()) {
        const engine::Vector3 r = engine::Random::insideUnitSphere();
        m_LevelFXParent->SetLocalPosition(m_LevelFXParentInitPos + engine::Vector3(r.x * m_LevelFXParentRandom.x,
                                                                                   r.y * m_LevelFXParentRandom.y,
                                                                                   r.z * m_LevelFXParentRandom.z));
    }
    if (displayIndex < m_LevelFXEffect.size() && m_LevelFXEffect[displayIndex]) {
        engine::GameObject* effect = m_LevelFXEffect[displayIndex].Get();
        if (m_CachedLevelFXEffect.size() < m_LevelFXEffect.size()) m_CachedLevelFXEffect.resize(m_LevelFXEffect.size());
        engine::Ref<engine::GameObject>& copy = m_CachedLevelFXEffect[displayIndex];
        // The copy for a display index is made on first use and kept; later shots with that index
        // only reset and show it.
        if (!copy) copy = engine::Instantiate(effect, m_LevelFXParent.Get());
        copy->transform()->SetLocalPosition(effect->transform()->localPosition());
        copy->transform()->SetLocalRotation(effect->transform()->localRotation());
        // The scale must come from the template each time: a bullet that ends while
        // InitHidingRoutine is waiting leaves its copy at 0.01.
        copy->transform()->SetLocalScale(effect->transform()->localScale());
        copy->SetActive(true);
        m_OutlineComponents = copy->GetComponentsInChildren<engine::Outline>(true);
    }
    for (engine::Outline* outline : m_OutlineComponents)
        if (outline && outline->IsAlive()) outline->colorIndex = teamIndex;
    // A display index past the list takes the last explosion: with 3 entries, index 5 uses entry
    // 2.
    if (!m_LevelExplodeFX.empty())
        m_ExplodeFX = m_LevelExplodeFX[std::min<size_t>(displayIndex, m_LevelExplodeFX.size() - 1)];
    transform()->SetLocalScale(engine::Vector3(1, 1, 1) * bulletScalar);
    // A zero direction has no facing to look along, so the bullet keeps its rotation.
    if (direction != engine::Vector3::zero) transform()->SetRotation(engine::Quaternion::LookRotation(direction));
    gameObject()->SetActive(true);
    // Cleared before InitFlight, since a set flag makes the hit handlers and ShowDestroyFX return
    // at once and the bullet would never end.
    m_IsDestroyed = false;
    if (m_NeedDelayDisplay) {
        m_DelayAppear = false;
        // Only a flight effect is hidden: without one the routine would end at once.
        if (displayIndex < m_CachedLevelFXEffect.size() && m_CachedLevelFXEffect[displayIndex])
            StartRoutine(InitHidingRoutine(displayIndex));
    }
    InitFlight(direction, targetIndex);
}

// Shrinks the flight effect to near nothing for kHiddenSteps physics steps, then restores its
// scale. While m_DelayAppear is set, BaseBullet::OnBulletHit lets the bullet pass through the
// shooter's team-mates.
engine::Routine BaseBullet::InitHidingRoutine(uint32_t displayIndex) {
    if (displayIndex >= m_CachedLevelFXEffect.size() || !m_CachedLevelFXEffect[displayIndex]) co_return;
    engine::Transform* effect = m_CachedLevelFXEffect[displayIndex]->transform();
    const engine::Vector3 scale = effect->localScale();
    effect->SetLocalScale(engine::Vector3(0.01f, 0.01f, 0.01f));
    m_DelayAppear = true;
    for (int i = 0; i < kHiddenSteps; ++i) co_yield engine::WaitForPhysicsStep{};
    m_DelayAppear = false;
    effect->SetLocalScale(scale);
}

void BaseBullet::InitFlight(const engine::Vector3& direction, uint32_t /*targetIndex*/) {
    SetVelocity(direction * Speed());
    StartRoutine(RangeCheckRoutine());
}

// Ends the flight once the bullet is Range() away from its start in a straight line, so a curved
// path may take longer to get there, or never does.
engine::Routine BaseBullet::RangeCheckRoutine() {
    const engine::Vector3 start = transform()->position();
    const float range = Range();
    const float speed = Speed();
    const float dt = engine::Time::fixedDeltaTime();
    // Most of the flight is waited out without measuring: the distance check starts about
    // kHiddenSteps steps before range / speed is reached. A speed of 0 skips this wait, as the
    // division would have no meaning.
    if (speed > 0) {
        const float flight = range / speed;
        if (flight > kHiddenSteps * dt)
            for (int i = StepsFor(flight - kHiddenSteps * dt); i > 0; --i) co_yield engine::WaitForPhysicsStep{};
    }
    while (true) {
        co_yield engine::WaitForPhysicsStep{};
        if ((transform()->position() - start).magnitude() >= range) {
            ShowDestroyFX();
            co_return;
        }
    }
}

// Returns null for a dead unit as well as for a collider without one, so callers treat a body like
// any other obstacle.
DummyUnit* BaseBullet::LivingUnit(engine::Collider& other) {
    DummyUnit* unit = other.gameObject()->GetComponent<DummyUnit>();
    return unit && unit->LatestActionEnum() != ActionEnum::DIE ? unit : nullptr;
}

// Index 0 never matches, so a bullet without a player index has no shooter to spare.
bool BaseBullet::IsShooter(const DummyUnit& unit) const { return m_PlayerIndex != 0 && m_PlayerIndex == unit.PlayerIndex; }

void BaseBullet::ReportHit(DummyUnit& unit) {
    // Read before OnBeingHit, so the room is told of the same victim whatever that call changes on
    // the unit.
    const uint32_t victim = unit.PlayerIndex;
    unit.OnBeingHit(m_PlayerIndex, m_BulletIndex, m_BulletSubIndex);
    if (LobbyManager* room = LobbyManager::I()) room->OnPlayerSuccessHit(m_PlayerIndex, victim, m_BulletIndex, m_BulletSubIndex);
}

// The shooter, and team-mates during the hidden steps, are passed through. Everything else ends
// the bullet, but only a living unit is reported as hit; team-mates are not spared after the
// hidden steps.
void BaseBullet::OnBulletHit(engine::Collider& other) {
    if (m_IsDestroyed) return;
    if (DummyUnit* unit = LivingUnit(other)) {
        if (IsShooter(*unit)) return;
        if (m_DelayAppear && SameTeam(unit->PlayerIndex, m_PlayerIndex)) return;
        ReportHit(*unit);
    }
    ShowDestroyFX();
}

void BaseBullet::ShowExplodeFX() {
    if (!m_ExplodeFX) return;
    // The effect is placed one physics step back along the path, so it shows in front of the
    // surface rather than inside it: at speed 10 and 0.02 s steps that is 0.2 units.
    if (engine::GameObject* fx = FXCache::CreateFX(m_ExplodeFX.Get()))
        fx->transform()->SetPosition(transform()->position() - Velocity() * engine::Time::fixedDeltaTime());
}

void BaseBullet::HideFlightEffects() {
    for (const engine::Ref<engine::GameObject>& copy : m_CachedLevelFXEffect)
        if (copy) copy->SetActive(false);
}

// The common end of a flight. The flag makes it run once even if a hit and a timer both ask for
// it, and ShowExplodeFX must come before the velocity is zeroed because it steps back along that
// velocity.
void BaseBullet::ShowDestroyFX() {
    if (m_IsDestroyed) return;
    StopAllRoutines();
    // A timed end still pending, as homing bullets and mines set, would otherwise cut short the
    // next flight of this copy.
    CancelInvoke("ShowDestroyFX");
    m_IsDestroyed = true;
    ShowExplodeFX();
    HideFlightEffects();
    SetVelocity(engine::Vector3::zero);
    m_DelayAppear = false;
    BulletManager::ReturnBullet(this);
}

// Makes an inactive copy of every level effect ahead of time. Each copy sits at its template's
// index, the one InitBullet looks up by displayIndex, so an empty template leaves a gap instead of
// shifting the rest.
void BaseBullet::CacheAllBullet() {
    m_CachedLevelFXEffect.resize(m_LevelFXEffect.size());
    for (size_t i = 0; i < m_LevelFXEffect.size(); ++i) {
        engine::GameObject* effect = m_LevelFXEffect[i].Get();
        if (!effect) continue;
        engine::GameObject* copy = engine::Instantiate(effect, m_LevelFXParent ? m_LevelFXParent.Get() : transform());
        copy->transform()->SetLocalPosition(effect->transform()->localPosition());
        copy->transform()->SetLocalRotation(effect->transform()->localRotation());
        copy->transform()->SetLocalScale(effect->transform()->localScale());
        copy->SetActive(false);
        m_CachedLevelFXEffect[i] = copy;
    }
}

// --- minigun, flame ------------------------------------------------------------------

void MinigunBullet::InitBullet(std::shared_ptr<const BulletInfo> bulletInfo, uint32_t playerIndex, uint32_t targetIndex,
                               uint32_t bulletIndex, uint32_t subIndex, const engine::Vector3& direction,
                               uint32_t displayIndex, float bulletScalar, int32_t teamIndex) {
    BaseBullet::InitBullet(std::move(bulletInfo), playerIndex, targetIndex, bulletIndex, subIndex, direction,
                           displayIndex, bulletScalar, teamIndex);
    if (m_BulletMeshes.empty()) return;
    const int shown = engine::Random::Range(0, static_cast<int>(m_BulletMeshes.size()));
    // The other meshes are switched off explicitly, because a reused copy still shows the one from
    // its last shot.
    for (size_t i = 0; i < m_BulletMeshes.size(); ++i)
        if (m_BulletMeshes[i]) m_BulletMeshes[i]->SetActive(static_cast<int>(i) == shown);
}

// Flames do not end on contact: they pass through walls and units, can hit several units on the
// way, and stop only when the range check ends them.
void FlameBullet::OnBulletHit(engine::Collider& other) {
    if (m_IsDestroyed) return;
    DummyUnit* unit = LivingUnit(other);
    if (unit && !IsShooter(*unit)) ReportHit(*unit);
}

// --- homing ------------------------------------------------------------------------------

void HomingBullet::InitFlight(const engine::Vector3& direction, uint32_t targetIndex) {
    BaseBullet::InitFlight(direction, targetIndex);
    m_TargetTransform = nullptr;
    // Homes only on a target closer than 1.5 times the range: with range 10, one 14 away is
    // followed and one 16 away is not. Otherwise the bullet flies straight under the base rules.
    if (LobbyManager* room = LobbyManager::I())
        if (DummyUnit* target = room->UnitOf(targetIndex))
            if ((target->transform()->position() - transform()->position()).magnitude() < Range() * 1.5f) {
                m_TargetTransform = target->transform();
                StartRoutine(HomingRoutine());
            }
    // A time limit beside the range check, since a turning bullet can stay close to its start:
    // range 14 at speed 7 ends after 2.5 s at the latest.
    if (Speed() > 0) Invoke("ShowDestroyFX", Range() / Speed() + 0.5f);
}

engine::Routine HomingBullet::HomingRoutine() {
    // The first two steps are flown straight before any steering.
    co_yield engine::WaitForPhysicsStep{};
    co_yield engine::WaitForPhysicsStep{};
    const float dt = engine::Time::fixedDeltaTime();
    while (true) {
        engine::Transform* target = m_TargetTransform.Get();
        // If the target is gone the routine ends and the bullet keeps its last velocity.
        if (!target) co_return;
        engine::Vector3 aim = target->position();
        // Aims at the height of the controller's centre and one scaled radius ahead in the
        // direction the target is moving, instead of at its origin.
        if (const auto* controller = target->gameObject()->GetComponent<engine::CharacterController>()) {
            aim = aim + controller->velocity().normalized() * (target->localScale().z * controller->radius());
            aim.y += target->localScale().y * controller->center().y;
        }
        const engine::Vector3 local = transform()->InverseTransformPoint(aim);
        const float side = std::sqrt(local.x * local.x + local.y * local.y);
        // No turn is made when the aim point is nearly dead ahead: at 10 units ahead it must be
        // more than 0.1 off to the side. Once behind, it is followed only while further to the
        // side than behind, so a bullet that has passed its target flies on instead of circling
        // back.
        if ((local.z > 0 && side > local.z * 0.01f) || (local.z <= 0 && side > -local.z)) {
            const engine::Quaternion toward = engine::Quaternion::LookRotation(aim - transform()->position());
            // m_TurningForce acts as radians per second, converted to degrees per step: 2 with
            // 0.02 s steps allows about 2.3 degrees.
            transform()->SetRotation(
                engine::Quaternion::RotateTowards(transform()->rotation(), toward, m_TurningForce * 57.29578f * dt));
        }
        SetVelocity(transform()->forward() * Speed());
        co_yield engine::WaitForPhysicsStep{};
    }
}

// --- landmine ------------------------------------------------------------------------------

void LandmineBullet::InitFlight(const engine::Vector3& /*direction*/, uint32_t /*targetIndex*/) {
    // A mine lies still, so no range check is started; it would never be reached.
    SetVelocity(engine::Vector3::zero);
    // m_ActiveDuration only decides whether the mine expires on its own; the time it waits is
    // kLifeSeconds.
    if (m_ActiveDuration > 0) Invoke("ShowDestroyFX", kLifeSeconds);
}

// Only a living unit can set off a mine, so the ground it lies on does not. A transformed unit
// whose character ignores mines walks over it, and the base handler then spares the shooter.
void LandmineBullet::OnBulletHit(engine::Collider& other) {
    DummyUnit* unit = LivingUnit(other);
    if (!unit) return;
    if (unit->IsInTransformMode() && unit->m_CharInfo && unit->m_CharInfo->m_TransformIgnoreLandmine) return;
    BaseBullet::OnBulletHit(other);
}

// --- mortar --------------------------------------------------------------------------------

void MortarBullet::InitBullet(std::shared_ptr<const BulletInfo> bulletInfo, uint32_t playerIndex, uint32_t targetIndex,
                              uint32_t bulletIndex, uint32_t subIndex, const engine::Vector3& direction,
                              uint32_t displayIndex, float bulletScalar, int32_t teamIndex) {
    BaseBullet::InitBullet(std::move(bulletInfo), playerIndex, targetIndex, bulletIndex, subIndex, direction,
                           displayIndex, bulletScalar, teamIndex);
    // A reused shell may have been left showing either model, so both are set for each shot.
    if (m_BulletModel) m_BulletModel->SetActive(true);
    if (m_ExplosionModel) m_ExplosionModel->SetActive(false);
}

void MortarBullet::InitFlight(const engine::Vector3& direction, uint32_t /*targetIndex*/) {
    // Set before the routine starts, because the routine adds its upward kick on top of this
    // velocity.
    SetVelocity(direction * Speed());
    StartRoutine(ApplyGravityForce());
}

engine::Routine MortarBullet::ApplyGravityForce() {
    const float flight = Speed() > 0 ? Range() / Speed() : 0.0f;
    // The kick is half of what gravity takes away over the flight, so the shell is back at launch
    // height when it has covered its range. With range 20, speed 10 and m_GravityForce -10 the
    // flight is 2 s: the kick is 10 up, the top comes after 1 s, and the fall takes the other
    // second. m_GravityForce must be negative for an arc.
    if (m_BulletPart) m_BulletPart->AddForce(engine::Vector3::up * (-m_GravityForce * flight * 0.5f), engine::ForceMode::VelocityChange);
    m_AliveTimer = 0;
    const engine::Vector3 spin(static_cast<float>(engine::Random::Range(-100, 100)),
                               static_cast<float>(engine::Random::Range(-100, 100)),
                               static_cast<float>(engine::Random::Range(-100, 100)));
    // The loop has no end of its own; it runs until OnBulletHit stops all routines.
    while (true) {
        if (m_BulletPart) {
            m_BulletPart->AddForce(engine::Vector3::up * m_GravityForce, engine::ForceMode::Acceleration);
            m_BulletPart->AddTorque(spin);
        }
        co_yield engine::WaitForPhysicsStep{};
        m_AliveTimer += engine::Time::fixedDeltaTime();
    }
}

void MortarBullet::OnBulletHit(engine::Collider& other) {
    if (m_IsDestroyed) return;
    bool hit = false;
    if (DummyUnit* unit = LivingUnit(other)) {
        if (IsShooter(*unit)) return;
        ReportHit(*unit);
        hit = true;
    }
    // For the first kArmedSeconds only a living unit or the floor sets the shell off, so other
    // things near the launch point are ignored.
    if (m_AliveTimer <= kArmedSeconds && !hit && other.gameObject()->layer() != engine::LayerMask::NameToLayer("IOFloor"))
        return;
    StopAllRoutines();
    // Units that touch the shell while the explosion model is showing are still reported above, as
    // m_IsDestroyed is not set until RemoveBullet; only the effect and the removal timer must not
    // start twice.
    if (m_ExplosionModel && m_ExplosionModel->activeSelf()) return;
    ShowExplodeFX();
    SetVelocity(engine::Vector3::zero);
    if (m_BulletModel) m_BulletModel->SetActive(false);
    if (m_ExplosionModel) m_ExplosionModel->SetActive(true);
    Invoke("RemoveBullet", kExplosionSeconds);
}

// Returns the shell without ShowDestroyFX, since the explosion effect was already shown on impact.
void MortarBullet::RemoveBullet() {
    if (m_IsDestroyed) return;
    m_IsDestroyed = true;
    if (m_BulletModel) m_BulletModel->SetActive(true);
    if (m_ExplosionModel) m_ExplosionModel->SetActive(false);
    HideFlightEffects();
    BulletManager::ReturnBullet(this);
}

// --- bubble --------------------------------------------------------------------------------

void BubbleBullet::InitFlight(const engine::Vector3& direction, uint32_t /*targetIndex*/) {
    SetVelocity(direction * Speed());
    // Both flags are reset here because a reused bubble may have been stopped by something on its
    // last flight.
    m_StopLayerEnble = false;
    m_HitStopObject = false;
    StartRoutine(ScalingRoutine(direction, m_InitBulletScalar));
}

// Slows the bubble from its speed to 5% of it over the range while it grows, then lets it drift
// briefly and burst. With speed 10 and range 21 the end speed is 0.5, the life 2 x 21 / 10.5 = 4 s
// and the first deceleration 2.375.
engine::Routine BubbleBullet::ScalingRoutine(engine::Vector3 direction, float startScale) {
    const float dt = engine::Time::fixedDeltaTime();
    const float s = Speed();
    const float e = 0.05f * s;
    float d = Range();
    const float life = s + e > 0 ? 2 * d / (s + e) : 0.0f;
    float t = 0, v = s;
    engine::Transform* body = m_BulletPart ? m_BulletPart->transform() : transform();
    const float grown = startScale * m_MaxScaleModifier;
    while (d > 0) {
        // Worked out anew every step from the speed and distance left, so errors from the stepwise
        // sum are corrected along the way.
        const float a = (e * e - v * v) / (2 * d);
        // A stopped bubble gets no more force, but speed and distance are still counted, so it
        // grows and bursts at the same time as a free one.
        if (!m_HitStopObject && m_BulletPart) m_BulletPart->AddForce(direction * a, engine::ForceMode::Acceleration);
        const float k = life > 0 ? std::min(t / life, 1.0f) : 1.0f;
        // The scale goes from 1 to the grown size in proportion to time: with a grown size of 3 it
        // is 2 at half the life.
        body->SetLocalScale(engine::Vector3(1, 1, 1) * (1 + (grown - 1) * k));
        co_yield engine::WaitForPhysicsStep{};
        t += dt;
        v += a * dt;
        d -= v * dt;
        // The margin lets a sum of float steps that lands a hair short of the mark still count.
        if (t >= kStopArmedSeconds - 1e-6f) m_StopLayerEnble = true;
    }
    // Cancels what is left of the difference to the end speed, so the drift before the burst is at
    // exactly 5%.
    if (!m_HitStopObject && m_BulletPart) m_BulletPart->AddForce(direction * (e - v), engine::ForceMode::VelocityChange);
    body->SetLocalScale(engine::Vector3(1, 1, 1) * grown);
    for (int i = StepsFor(kBurstWaitSeconds); i > 0; --i) co_yield engine::WaitForPhysicsStep{};
    ShowDestroyFX();
}

// Holds the bubble in place without ending it; ScalingRoutine goes on and bursts it later.
void BubbleBullet::OnHitStopObject() {
    if (m_HitStopObject) return;
    SetVelocity(engine::Vector3::zero);
    m_HitStopObject = true;
}

// Passes through the shooter's whole team. A hit on anyone else is reported, but the bubble bursts
// or stops only if that collider's layer is in one of the masks.
void BubbleBullet::OnBulletHit(engine::Collider& other) {
    if (m_IsDestroyed) return;
    if (DummyUnit* unit = LivingUnit(other)) {
        if (SameTeam(unit->PlayerIndex, m_PlayerIndex)) return;
        ReportHit(*unit);
    }
    // Stopping is checked before bursting, so once armed a layer in both masks holds the bubble;
    // before that the same layer bursts it.
    if (OnLayers(other, stopLayers) && m_StopLayerEnble) {
        OnHitStopObject();
        return;
    }
    if (OnLayers(other, explodeLayers)) ShowDestroyFX();
}

}  // namespace Zestrun
