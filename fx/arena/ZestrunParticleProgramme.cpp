/*
 * Runs lists of actions when the component starts, is enabled or disabled, is told to destroy, and
 * at set times along a timeline. The timeline itself is driven by the programme_core templates,
 * which receive this object and kLowest as the lower bound. Each action goes first to the shared
 * code and comes to the switch here only if that did not handle it. startTime and nextEventTime
 * carry the timeline's state between timer calls, and startActionDone holds back the enable and
 * disable lists until it is set.
 */
#include "fx/arena/ZestrunParticleProgramme.h"

#include <cfloat>
#include <string>

#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/time/Time.h"
#include "fx/arena/ProgrammeCore.h"

namespace Zestrun {

void Reflect(engine::EnumBuilder<ParticleProgramme::ActionEnum>& e) {
    programme_core::ReflectActions<engine::EnumBuilder<ParticleProgramme::ActionEnum>, ParticleProgramme::ActionEnum>(e);
}

}  // namespace Zestrun

BD_REGISTER_TYPE(Zestrun::ParticleProgramme::ActionEnum)
BD_REGISTER_TYPE(Zestrun::ParticleProgramme::ProgrammeAction)
BD_REGISTER_TYPE(Zestrun::ParticleProgramme::ProgrammeEvent)
BD_REGISTER_TYPE(Zestrun::ParticleProgramme)

namespace Zestrun {

void ParticleProgramme::ProgrammeAction::Reflect(engine::TypeBuilder<ProgrammeAction>& type) {
    programme_core::ReflectAction(type);
}

void ParticleProgramme::ProgrammeEvent::Reflect(engine::TypeBuilder<ProgrammeEvent>& type) {
    programme_core::ReflectEvent(type);
}

// The running state (startTime, nextEventTime, startActionDone) is not registered. The name
// "timerHandler" is also passed to Invoke and CancelInvoke below, so the strings must change
// together.
void ParticleProgramme::Reflect(engine::TypeBuilder<ParticleProgramme>& type) {
    type.Base<engine::Component>()
        .Field("deactiveChildrenAtAwake", &ParticleProgramme::deactiveChildrenAtAwake)
        .Field("startAction", &ParticleProgramme::startAction)
        .Field("timedEvents", &ParticleProgramme::timedEvents)
        .Field("destroyAction", &ParticleProgramme::destroyAction)
        .Field("enableAction", &ParticleProgramme::enableAction)
        .Field("disableAction", &ParticleProgramme::disableAction)
        .Field("looping", &ParticleProgramme::looping)
        .Field("restartOnEnable", &ParticleProgramme::restartOnEnable)
        .Field("kilnEventsNonParam", &ParticleProgramme::kilnEventsNonParam)
        .Method("timerHandler", &ParticleProgramme::timerHandler)
        .Method("Destroy", &ParticleProgramme::Destroy);
}

namespace {
using Action = ParticleProgramme::ActionEnum;
// FLT_MIN would not do here, as it is the smallest positive normal float and would lie above an
// event at time 0.
constexpr float kLowest = -FLT_MAX;  // the timeline's lower bound at each start

// Accepts null, so callers can pass an unset target directly.
engine::AudioSource* SourceOf(const engine::Transform* t) {
    return t ? t->gameObject()->GetComponent<engine::AudioSource>() : nullptr;
}
}  // namespace

void ParticleProgramme::ProgrammeAction::execute(ParticleProgramme& programme) const {
    // A true result means the action is finished; going on to the switch could run it twice.
    if (programme_core::RunShared(*this, programme.transform(), programme.kilnEventsNonParam)) return;
    engine::Transform* target = targetTransform.Get();
    // An empty name means no asset was given, and selects the calls without a name below.
    const std::string refName = paraRef ? paraRef->GetName() : std::string();
    switch (actionType) {
    case Action::EMIT_ON:
        if (targetEmitter) targetEmitter->Play();
        if (targetParticleSystem) targetParticleSystem->Play();
        break;
    case Action::PLAY_ANIMATION:
    case Action::STOP_ANIMATION: {
        engine::Animation* anim = target ? target->gameObject()->GetComponent<engine::Animation>() : nullptr;
        // Covers both an unset target and a target without the component.
        if (!anim) anim = programme.gameObject()->GetComponent<engine::Animation>();
        if (anim) {
            if (actionType == Action::PLAY_ANIMATION)
                refName.empty() ? anim->Play() : anim->Play(refName);
            else if (refName.empty())
                anim->Stop();
            else
                anim->Stop(refName);
        }
        // Independent of the block above, so one action can start both an Animation and an
        // Animator. Without a name there is no state to ask for, and the animator is left alone.
        if (actionType == Action::PLAY_ANIMATION && !refName.empty()) {
            engine::Animator* animator = target ? target->gameObject()->GetComponent<engine::Animator>() : nullptr;
            if (!animator) animator = programme.gameObject()->GetComponent<engine::Animator>();
            if (animator) animator->Play(refName);
        }
        break;
    }
    case Action::SOUND_ONESHOT: {
        engine::AudioSource* source = SourceOf(target);
        if (!source) break;
        // The cast gives null for an unset reference and for an asset of another type; either way
        // the source's own clip is used.
        engine::AudioClip* clip = dynamic_cast<engine::AudioClip*>(paraRef.Get());
        if (!clip) clip = source->clip();
        // para1 is a percentage offset from 1: 0 gives 1.0, -50 gives 0.5 and 50 gives 1.5. The
        // cast comes before the division because integer division would turn -50 / 100 into 0.
        if (clip) source->PlayOneShot(clip, static_cast<float>(para1) / 100.0f + 1.0f);
        break;
    }
    case Action::SOUND_ON:
    case Action::SOUND_OFF: {
        engine::AudioSource* source = SourceOf(target);
        if (!source) source = SourceOf(programme.transform());
        if (!source) break;
        actionType == Action::SOUND_ON ? source->Play() : source->Stop();
        break;
    }
    default: break;
    }
}

void ParticleProgramme::ProgrammeEvent::execute(ParticleProgramme& programme) const {
    programme_core::RunAll(actions, programme);
}

void ParticleProgramme::OnCreated() {
    if (deactiveChildrenAtAwake) programme_core::DeactivateBelow(transform());
}

void ParticleProgramme::OnStarted() { programme_core::Start(*this, kLowest); }

void ParticleProgramme::OnEnabled() {
    // enableAction runs on every later enabling, whereas the timeline is reset only with
    // restartOnEnable.
    if (!startActionDone) return;
    programme_core::RunAll(enableAction, *this);
    if (!restartOnEnable) return;
    // Both values are reset before the timer call is scheduled, so that call starts from a fresh
    // timeline and not from where the last run stopped.
    startTime = programme_core::Now();
    nextEventTime = kLowest;
    Invoke("timerHandler", 0);
}

void ParticleProgramme::OnDisabled() {
    if (!startActionDone) return;
    // Cancelled before the actions run, so a timer call left over from before cannot fire timeline
    // events on the disabled component.
    CancelInvoke("timerHandler");
    programme_core::RunAll(disableAction, *this);
}

float ParticleProgramme::process(float min, float max) {
    return programme_core::Process(timedEvents, *this, min, max);
}

void ParticleProgramme::timerHandler() { programme_core::Tick(*this, kLowest); }

// Moving the start back makes more time seem to have passed. With startTime 10 at time 12,
// TimeWarp(3) sets startTime to 7 and the elapsed time goes from 2 to 5. The direct timerHandler
// call handles the jump now instead of at the next scheduled call.
void ParticleProgramme::TimeWarp(float incTime) {
    startTime -= incTime;
    timerHandler();
}

// Only runs the destroyAction list; whether an object is removed depends on the actions in it.
void ParticleProgramme::Destroy() { programme_core::RunAll(destroyAction, *this); }

float ParticleProgramme::CurEventTime() const { return programme_core::Since(startTime); }

}  // namespace Zestrun
