/*
 * Keeps dust particles under a walking robot for as long as it touches matching floor areas.
 * Controller hits and zone stays both pass through Touched to onHitFootDustArea, which either
 * refreshes the contact time of a matching entry or spawns a new one. OnPhysicsStep then works
 * from those times alone: it stops emission, moves the particles and destroys expired ones.
 * Spawning enables the component and an empty list disables it, so it steps only while there is
 * dust to look after.
 */
#include "fx/arena/ZestrunFootDust.h"

#include <cmath>

#include "engine/content/Instantiate.h"
#include "engine/core/time/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ControllerHit.h"

BD_REGISTER_TYPE(Zestrun::FootDustPosEnum)
BD_REGISTER_TYPE(Zestrun::FootDustArea)
BD_REGISTER_TYPE(Zestrun::UnitFootDust)

namespace Zestrun {

void Reflect(engine::EnumBuilder<FootDustPosEnum>& e) {
    e.Value("FOOT", FootDustPosEnum::FOOT).Value("AREA_Y", FootDustPosEnum::AREA_Y);
}

void FootDustArea::Reflect(engine::TypeBuilder<FootDustArea>& type) {
    type.Base<engine::Component>()
        .Field("particleTemplate", &FootDustArea::particleTemplate)
        .Field("particleRetainTime", &FootDustArea::particleRetainTime)
        .Field("dustPosType", &FootDustArea::dustPosType)
        .Field("spaceGround", &FootDustArea::spaceGround);
}

void UnitFootDust::Reflect(engine::TypeBuilder<UnitFootDust>& type) {
    type.Base<engine::Component>().Field("floorLayerMask", &UnitFootDust::floorLayerMask);
}

// The early return avoids touching every particle system again, since contacts repeat this call
// with the same value.
void UnitFootDust::SpawnedParticle::SetIsEmit(bool value) {
    if (value == m_IsEmit) return;
    m_IsEmit = value;
    for (const auto& ref : m_ParticleSystemComponents)
        if (engine::ParticleSystem* ps = ref.Get()) ps->emission.enabled = value;
}

// Replaces the list of systems and gives each the current flag, so SetIsEmit may be called before
// an instance exists. Null leaves the list empty.
void UnitFootDust::SpawnedParticle::SetParticleInstance(engine::Transform* instance) {
    m_ParticleInstance = instance;
    m_ParticleSystemComponents.clear();
    if (!instance) return;
    for (engine::ParticleSystem* ps : instance->gameObject()->GetComponentsInChildren<engine::ParticleSystem>(true)) {
        m_ParticleSystemComponents.emplace_back(ps);
        ps->emission.enabled = m_IsEmit;
    }
}

// Reaches every live entry, even one whose contact has lapsed; the next OnPhysicsStep switches
// such an entry off again.
void UnitFootDust::SetIsWalking(bool value) {
    if (value == m_IsWalking) return;
    m_IsWalking = value;
    for (SpawnedParticle& p : particleList) p.SetIsEmit(value);
}

void UnitFootDust::OnControllerHit(const engine::ControllerHit& hit) { Touched(hit.gameObject()); }

void UnitFootDust::OnZoneStay(engine::Collider& other) { Touched(other.gameObject()); }

void UnitFootDust::Touched(engine::GameObject* go) {
    // The shift binds tighter than the mask. With mask 0x300, layer 8 gives 3 & 1 = 1 and passes,
    // while layer 10 gives 0 and is ignored. The layer must be below 32 for the shift to be
    // defined.
    if (!go || (static_cast<uint32_t>(floorLayerMask.value) >> go->layer() & 1u) == 0) return;
    if (FootDustArea* area = go->GetComponent<FootDustArea>()) onHitFootDustArea(*area);
}

void UnitFootDust::onHitFootDustArea(FootDustArea& area) {
    const float now = engine::Time::time();
    for (SpawnedParticle& p : particleList) {
        if (p.particleTemplate.Get() != area.particleTemplate.Get() || p.dustPosType != area.dustPosType) continue;
        // Height separates only AREA_Y entries: floors at 0 and 0.5 get their own dust, floors at
        // 0 and 0.005 share it. FOOT entries match at any height.
        if (p.dustPosType == FootDustPosEnum::AREA_Y && std::fabs(p.floorY - area.FloorY()) > 0.01f) continue;
        p.SetIsEmit(m_IsWalking);
        p.lastEffectTime = now;
        return;
    }
    engine::Transform* tmpl = area.particleTemplate.Get();
    if (!tmpl) return;
    SpawnedParticle p;
    p.particleTemplate = tmpl;
    p.particleRetainTime = area.particleRetainTime;
    p.dustPosType = area.dustPosType;
    p.floorY = area.FloorY();
    engine::Vector3 at = transform()->position();
    if (p.dustPosType == FootDustPosEnum::AREA_Y) at.y = p.floorY;
    engine::GameObject* copy = engine::Instantiate(tmpl->gameObject(), at, transform()->rotation());
    if (!copy) return;
    copy->SetActive(true);  // templates are kept inactive
    engine::Transform* t = copy->transform();
    t->SetParent(transform(), true);
    // Set after parenting because these values are relative to the parent; the copy ends up with
    // the template's own local rotation and scale under the robot.
    t->SetLocalRotation(tmpl->localRotation());
    t->SetLocalScale(tmpl->localScale());
    p.SetIsEmit(m_IsWalking);
    p.SetParticleInstance(t);
    p.lastEffectTime = now;
    particleList.push_back(std::move(p));
    ++m_Spawned;
    // OnPhysicsStep may have disabled the component when the list ran empty, and the new entry
    // needs it to age.
    SetEnabled(true);
}

void UnitFootDust::OnPhysicsStep() {
    const float now = engine::Time::time();
    const float step = engine::Time::fixedDeltaTime();
    for (auto it = particleList.begin(); it != particleList.end();) {
        // With a 0.02 step and 0.2 retain time, emission stops once the last contact is over 0.04
        // old, and the object goes after 0.2, leaving emitted dust time to fade. erase returns the
        // next entry, hence no increment.
        if (now - it->lastEffectTime > it->particleRetainTime) {
            if (engine::Transform* t = it->particleInstance()) engine::Object::Destroy(t->gameObject());
            it = particleList.erase(it);
            continue;
        }
        if (now - it->lastEffectTime > 2 * step) it->SetIsEmit(false);
        // As a child of the robot the particle would rise and fall with it, so its height is put
        // back to floorY while x and z follow.
        if (it->dustPosType == FootDustPosEnum::AREA_Y)
            if (engine::Transform* t = it->particleInstance()) {
                const engine::Vector3 me = transform()->position();
                t->SetPosition({me.x, it->floorY, me.z});
            }
        ++it;
    }
    if (particleList.empty()) SetEnabled(false);
}

}  // namespace Zestrun
