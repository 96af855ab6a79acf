/*
 * Runs a short effect from the object's own callbacks: OnCreated fills the two lists, OnEnabled
 * starts what they hold, and OnFrame compares the clock with startTime until it can destroy the
 * object.
 */
#include "fx/unit/CachedEffect.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/object/Transform.h"
#include "engine/core/time/Time.h"

BD_REGISTER_TYPE(CachedEffect)

void CachedEffect::Reflect(engine::TypeBuilder<CachedEffect>& type) {
    type.Base<engine::Component>().Field("duration", &CachedEffect::duration);
}

void CachedEffect::OnCreated() {
    childs.clear();
    cEmitters.clear();
    engine::Transform* t = transform();
    for (size_t i = 0; i < t->childCount(); ++i) childs.emplace_back(t->GetChild(i)->gameObject());
    for (engine::ParticleSystem* p : gameObject()->GetComponentsInChildren<engine::ParticleSystem>(true)) {
        cEmitters.emplace_back(p);
        // Each system is stopped by itself, as nested ones have their own entry in the list.
        p->Stop(false);
    }
}

void CachedEffect::OnEnabled() {
    startTime = engine::Time::time();
    // Children are activated before the systems are played, because a system may sit on one of
    // them.
    for (const engine::Ref<engine::GameObject>& child : childs)
        if (engine::GameObject* c = child.Get()) c->SetActive(true);
    if (engine::AudioSource* sound = gameObject()->GetComponent<engine::AudioSource>()) sound->Play();
    for (const engine::Ref<engine::ParticleSystem>& emitter : cEmitters)
        if (engine::ParticleSystem* p = emitter.Get(); p && !p->isPlaying()) p->Play(false);
}

void CachedEffect::OnFrame() {
    if (!(engine::Time::time() > startTime + duration)) return;
    int alive = 0;
    for (const engine::Ref<engine::ParticleSystem>& emitter : cEmitters) {
        engine::ParticleSystem* p = emitter.Get();
        if (!p) continue;
        p->Stop(false);
        // Counted after emission stops, so particles already out can finish; with no systems the
        // sum stays 0 and the object goes at once.
        alive += p->particleCount();
    }
    if (alive == 0) engine::Object::Destroy(gameObject());
}

void CachedEffect::OnDisabled() {
    for (const engine::Ref<engine::ParticleSystem>& emitter : cEmitters)
        if (engine::ParticleSystem* p = emitter.Get()) p->Stop(false);
}
