/*
 * Keeps animations and particle systems running at real speed while game time is slowed or
 * stopped. OnFrame in the base calls the virtual updateComponentTime, and each effect there adds
 * the part of the real frame that scaled time left out. The returned bool drives autoDisable. The
 * particle version also takes over the system's start delay: OnStarted moves it into this
 * component, OnEnabled rewinds it, and the update counts it down before any catch-up.
 */
#include "fx/arena/ZestrunRealtime.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/Animation.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/random/Random.h"
#include "engine/core/routine/Wait.h"
#include "engine/core/time/Time.h"
#include "engine/render/ParticleSystem.h"

BD_REGISTER_TYPE(Zestrun::RealtimeComponent)
BD_REGISTER_TYPE(Zestrun::RealtimeAnimation)
BD_REGISTER_TYPE(Zestrun::RealtimeParticleSystem)

namespace Zestrun {

void RealtimeComponent::Reflect(engine::TypeBuilder<RealtimeComponent>& type) {
    type.Base<engine::Component>()
        .Field("autoDisable", &RealtimeComponent::autoDisable)
        .Field("autoHold", &RealtimeComponent::autoHold)
        .Field("testTimeScale", &RealtimeComponent::testTimeScale)
        .Method("WakeOnPlay", &RealtimeComponent::WakeOnPlay)
        .Method("pauseTimeScale", &RealtimeComponent::pauseTimeScale)
        .Method("unpauseTimeScale", &RealtimeComponent::unpauseTimeScale);
}

void RealtimeAnimation::Reflect(engine::TypeBuilder<RealtimeAnimation>& type) { type.Base<RealtimeComponent>(); }

void RealtimeParticleSystem::Reflect(engine::TypeBuilder<RealtimeParticleSystem>& type) {
    type.Base<RealtimeComponent>()
        .Field("burstTime", &RealtimeParticleSystem::burstTime)
        .Field("burstCount", &RealtimeParticleSystem::burstCount)
        .Field("delayRemainSetting", &RealtimeParticleSystem::delayRemainSetting)
        .Field("delayRemain", &RealtimeParticleSystem::delayRemain)
        .Method("Play", &RealtimeParticleSystem::Play)
        .Method("Stop", &RealtimeParticleSystem::Stop)
        .Method("Pause", &RealtimeParticleSystem::Pause);
}

// A 3 second hitch counts as 1 second, so an effect does not leap to its end after a long stall.
float RealtimeComponent::deltaRealtime() { return std::min(engine::Time::unscaledDeltaTime(), maxDeltaRealtime); }

void RealtimeComponent::OnFrame() {
    // The update stands first in the condition, so it runs every frame whether or not autoDisable
    // is set.
    if (!updateComponentTime() && autoDisable) SetEnabled(false);
}

void RealtimeComponent::pauseTimeScale() { engine::Time::SetTimeScale(0); }
void RealtimeComponent::unpauseTimeScale() { engine::Time::SetTimeScale(1); }

engine::Routine RealtimeComponent::delayTestSpeed() {
    co_yield engine::WaitForEndOfFrame{};
    engine::Time::SetTimeScale(testTimeScale);
}

bool RealtimeAnimation::updateComponentTime() {
    engine::Animation* anim = gameObject()->GetComponent<engine::Animation>();
    if (!anim) return false;
    const bool playing = anim->isPlaying();
    // Tested before the time scale, so a finished animation is put away at normal speed too.
    if (!playing && autoHold) {
        gameObject()->SetActive(false);
        return false;
    }
    // At a scale of 1 or more there is nothing to add and the result is false, so with autoDisable
    // the component switches off even while the animation plays.
    if (!playing || !(engine::Time::timeScale() < 1)) return false;
    // With a real frame of 0.02 s at scale 0.25, the scaled frame is 0.005 s and 0.015 s is left
    // to add.
    const float extra = deltaRealtime() - engine::Time::deltaTime();
    bool moved = false;
    for (engine::AnimationState* s : anim->states()) {
        if (!s->enabled()) continue;
        // Multiplying by the state's own speed keeps its rate, and a state with negative speed
        // moves backwards.
        s->SetTime(s->time() + extra * s->speed());
        moved = true;
    }
    if (!moved) return false;
    if (engine::Time::deltaTime() == 0) anim->Sample();  // the pose shows while the game is paused
    return true;
}

namespace {
engine::ParticleSystem* SystemOn(const engine::Component& c) {
    return c.gameObject()->GetComponent<engine::ParticleSystem>();
}
}  // namespace

void RealtimeParticleSystem::Play() {
    if (engine::ParticleSystem* ps = SystemOn(*this)) ps->Play();
}
void RealtimeParticleSystem::Stop() {
    if (engine::ParticleSystem* ps = SystemOn(*this)) ps->Stop();
}
void RealtimeParticleSystem::Pause() {
    if (engine::ParticleSystem* ps = SystemOn(*this)) ps->Pause();
}

void RealtimeParticleSystem::OnStarted() {
    engine::ParticleSystem* ps = SystemOn(*this);
    if (!ps) return;
    engine::MinMaxConstant& d = ps->main.startDelay;
    float delay = d.constant;
    // The two bounds may be stored in either order, as fmin and fmax sort them. In any other mode
    // the plain constant is used.
    if (d.mode == engine::ParticleSystemCurveMode::TwoConstants)
        delay = engine::Random::Range(std::fmin(d.constantMin, d.constantMax), std::fmax(d.constantMin, d.constantMax));
    if (!std::isfinite(delay) || delay < 0) delay = 0;
    // Both are set: delayRemain for the current run, and the setting for OnEnabled to restore on
    // later ones.
    delayRemainSetting = delayRemain = delay;
    // `d` refers to the system's own setting. Left in place, that delay would run on top of the
    // one counted here.
    d = engine::MinMaxConstant{engine::ParticleSystemCurveMode::Constant, 0, 0, 0};  // this component runs the delay
}

void RealtimeParticleSystem::OnEnabled() { delayRemain = delayRemainSetting; }

bool RealtimeParticleSystem::updateComponentTime() {
    engine::ParticleSystem* ps = SystemOn(*this);
    if (!ps) return false;
    const float real = deltaRealtime();
    if (delayRemain > 0) {
        // The delay shrinks at the system's simulation speed: 1 second of delay at speed 2 is over
        // after half a real second.
        delayRemain -= real * ps->main.simulationSpeed;
        if (delayRemain > 0) {
            if (!ps->isStopped()) ps->Stop();
            return true;
        }
        // Reached once per delay, on the frame that uses it up; control then goes on to the
        // catch-up step below in the same frame.
        ps->Play();
    }
    const float extra = real - engine::Time::deltaTime();
    // The 5 % margin skips tiny differences. For a real frame of 0.02 s the limit is 0.001 s, so
    // scale 0.25 (0.015 s missing) simulates and scale 1 does not. Above scale 1 the difference is
    // negative and nothing is added.
    if (extra > 0.05f * real) {
        ps->Simulate(extra, true, false);
        // Called after each manual step so the system is playing when the frame ends, whatever
        // state Simulate leaves it in.
        ps->Play();
    }
    return true;
}

}  // namespace Zestrun
