/*
 * Keeps one dust emitter under a walking robot, fed by floor contacts and ended by a countdown.
 * Contacts and zone stays both go through Touched, which filters by layer and passes the area to
 * onHitFootDustArea; that makes, moves or refreshes the emitter and raises curSustainCount.
 * OnPhysicsStep lowers the count and switches emission and the component off when it runs out. The
 * enabled state therefore follows the emission, and contacts or walking switch it on again.
 */
#include "fx/unit/UnitFootDust.h"

#include <algorithm>

#include "engine/content/Instantiate.h"
#include "engine/core/object/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ControllerHit.h"

BD_REGISTER_TYPE(FootDustPosEnum)
BD_REGISTER_TYPE(FootDustArea)
BD_REGISTER_TYPE(FootEffect)
BD_REGISTER_TYPE(UnitFootDust)

void Reflect(engine::EnumBuilder<FootDustPosEnum>& e) {
    e.Value("FOOT", FootDustPosEnum::FOOT).Value("FLOORY", FootDustPosEnum::FLOORY);
}

void FootDustArea::Reflect(engine::TypeBuilder<FootDustArea>& type) {
    type.Base<engine::Component>()
        .Field("particleTemplate", &FootDustArea::particleTemplate)
        .Field("dustPosType", &FootDustArea::dustPosType)
        .Field("floorLocalY", &FootDustArea::floorLocalY);
}

void FootEffect::Reflect(engine::TypeBuilder<FootEffect>& type) {
    type.Base<engine::Component>().Field("effect", &FootEffect::effect);
}

void UnitFootDust::Reflect(engine::TypeBuilder<UnitFootDust>& type) {
    type.Base<engine::Component>().Field("floorLayerMask", &UnitFootDust::floorLayerMask);
}

void UnitFootDust::PlayAll(bool play) {
    for (const auto& ref : particleEmitterComponents)
        if (engine::ParticleSystem* ps = ref.Get()) {
            // Contacts call this again and again, so a system already playing is not restarted.
            if (!play) ps->Stop(false);
            else if (!ps->isPlaying()) ps->Play(false);
        }
}

void UnitFootDust::SetIsWalking(bool value) {
    isWalking = value;
    // Without an emitter only the flag is kept; the next floor contact reads it and may make one.
    if (!curParticleEmitter) return;
    PlayAll(value);
    SetEnabled(value);
}

void UnitFootDust::OnControllerHit(const engine::ControllerHit& hit) { Touched(hit.gameObject()); }

void UnitFootDust::OnZoneStay(engine::Collider& other) { Touched(other.gameObject()); }

void UnitFootDust::Touched(engine::GameObject* go) {
    // The shift binds tighter than the &, so this tests the layer's bit: layer 8 passes with a
    // mask of 256.
    if (!go || (static_cast<uint32_t>(floorLayerMask.value) >> go->layer() & 1u) == 0) return;
    if (FootDustArea* area = go->GetComponent<FootDustArea>()) onHitFootDustArea(*area);
}

engine::Vector3 UnitFootDust::DustPosition(const FootDustArea& area) const {
    engine::Vector3 at = transform()->position();
    if (area.dustPosType == FootDustPosEnum::FLOORY) at.y = area.FloorY();
    return at;
}

void UnitFootDust::onHitFootDustArea(FootDustArea& area) {
    engine::ParticleSystem* tmpl = area.particleTemplate.Get();
    if (!tmpl) return;  // an area without a template raises no dust
    if (tmpl != curParticleEmitterTemplate.Get()) {
        // Leaving here also skips the refresh below, so touching the new floor does not prolong
        // the old dust and its count can run out.
        if (!isWalking || curSustainCount > 0) return;
        if (engine::ParticleSystem* old = curParticleEmitter.Get()) {
            for (const auto& ref : particleEmitterComponents)
                if (engine::ParticleSystem* ps = ref.Get()) ps->Stop(false);
            // The delay lets particles already in the air finish: with a longest lifetime of 2 s
            // the object goes after 2.05 s.
            engine::Object::Destroy(old->gameObject(), old->LongestStartLifetime() + 0.05f);
        }
        curParticleEmitter = nullptr;
        particleEmitterComponents.clear();
        curFootDustArea = &area;
        curParticleEmitterTemplate = tmpl;
        engine::GameObject* copy = engine::Instantiate(tmpl->gameObject(), DustPosition(area), transform()->rotation());
        if (!copy) return;
        copy->transform()->SetParent(transform(), true);
        copy->SetActive(true);  // templates are kept inactive
        curParticleEmitter = copy->GetComponent<engine::ParticleSystem>();
        ++m_Made;
        ++m_Switches;
        curSustainCount = SUSTAIN_DURATION_FIRST;
        for (engine::ParticleSystem* ps : copy->GetComponentsInChildren<engine::ParticleSystem>(true))
            particleEmitterComponents.emplace_back(ps);
        PlayAll(true);
        SetEnabled(true);
        return;
    }
    if (curFootDustArea.Get() != &area) {
        // Where two areas meet, this stops the emitter jumping between them. A contact leaves the
        // count at 6 or more, so at least three steps without a refresh must pass before the
        // neighbour takes over.
        if (curSustainCount > 3) return;
        curFootDustArea = &area;
        if (engine::ParticleSystem* ps = curParticleEmitter.Get()) ps->transform()->SetPosition(DustPosition(area));
    } else if (area.dustPosType == FootDustPosEnum::FLOORY) {
        // The emitter is the robot's child and rises and falls with it, so its height is set back
        // to the floor on each contact.
        if (engine::ParticleSystem* ps = curParticleEmitter.Get()) ps->transform()->SetPosition(DustPosition(area));
    }
    // Never shortens a longer run: a count of 24 stays 24, while 2 becomes 6.
    curSustainCount = std::max(curSustainCount, SUSTAIN_DURATION);
    PlayAll(isWalking);
    SetEnabled(isWalking);
}

void UnitFootDust::OnPhysicsStep() {
    if (!curParticleEmitter) {
        SetEnabled(false);
        return;
    }
    ++m_EmittingSteps;
    // Tests the value before the decrement, so a fresh count of 30 stops on the 30th step and
    // leaves 0. Walking again without a floor contact restarts the dust for one step and takes the
    // count to -1.
    if (curSustainCount-- <= 1) {
        PlayAll(false);
        SetEnabled(false);
    }
}
