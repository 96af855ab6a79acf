/*
 * Carries out an effect object's authored actions and connects its lifecycle and timer calls to
 * programme_core. The hooks and Destroy() hand their action lists to the core, while
 * ProgrammeAction::execute deals with a single action: the core's RunShared gets the first chance,
 * and the switch here covers starting emission, animation and sound. The timeline hangs on
 * startTime, which TimeWarp shifts and CurEventTime measures from. The enable and disable lists
 * depend on startActionDone, so they stay silent until it is set.
 */
#include "fx/unit/ParticleProgramme.h"

#include <string>

#include "campaign/config/GameConfigManager.h"
#include "engine/anim/Animation.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/time/Time.h"
#include "fx/arena/ProgrammeCore.h"
#include "fx/battle/BattleAudioController.h"
#include "fx/sfx/ConfigControlledSFX.h"

void Reflect(engine::EnumBuilder<ParticleProgramme::ActionEnum>& e) {
    programme_core::ReflectActions<engine::EnumBuilder<ParticleProgramme::ActionEnum>, ParticleProgramme::ActionEnum>(e);
}
BD_REGISTER_TYPE(ParticleProgramme::ActionEnum)

void ParticleProgramme::ProgrammeAction::Reflect(engine::TypeBuilder<ProgrammeAction>& type) {
    programme_core::ReflectAction(type);
}
BD_REGISTER_TYPE(ParticleProgramme::ProgrammeAction)

void ParticleProgramme::ProgrammeEvent::Reflect(engine::TypeBuilder<ProgrammeEvent>& type) {
    programme_core::ReflectEvent(type);
}
BD_REGISTER_TYPE(ParticleProgramme::ProgrammeEvent)

void ParticleProgramme::Reflect(engine::TypeBuilder<ParticleProgramme>& type) {
    // The delayed self-call of the timeline finds timerHandler by this registered name, so
    // renaming it here alone would stop the timeline.
    type.Base<engine::Component>()
        .Field("deactiveChildrenAtAwake", &ParticleProgramme::deactiveChildrenAtAwake)
        .Field("startAction", &ParticleProgramme::startAction)
        .Field("timedEvents", &ParticleProgramme::timedEvents)
        .Field("destroyAction", &ParticleProgramme::destroyAction)
        .Field("enableAction", &ParticleProgramme::enableAction)
        .Field("disableAction", &ParticleProgramme::disableAction)
        .Field("looping", &ParticleProgramme::looping)
        .Field("kilnEventsNonParam", &ParticleProgramme::kilnEventsNonParam)
        .Method("timerHandler", &ParticleProgramme::timerHandler)
        .Method("Destroy", &ParticleProgramme::Destroy);
}
BD_REGISTER_TYPE(ParticleProgramme)

namespace {

using Action = ParticleProgramme::ActionEnum;

// Accepts null, so callers can pass an unset target straight in and test only the result.
engine::AudioSource* SourceOf(const engine::Transform* t) {
    return t ? t->gameObject()->GetComponent<engine::AudioSource>() : nullptr;
}

bool SfxOn() { return GameConfigManager::I()->EnableSFX->Value(); }

}  // namespace

void ParticleProgramme::ProgrammeAction::execute(ParticleProgramme& programme) const {
    // True means the action is already dealt with; going on to the switch would risk running it
    // twice.
    if (programme_core::RunShared(*this, programme.transform(), programme.kilnEventsNonParam)) return;
    engine::Transform* target = targetTransform.Get();
    const std::string refName = paraRef ? paraRef->GetName() : std::string();
    switch (actionType) {
    case Action::EMIT_ON:
        // The first system is left alone while it plays; the second gets Play() on each run of the
        // action.
        if (targetEmitter && !targetEmitter->isPlaying()) targetEmitter->Play();
        if (targetParticleSystem) targetParticleSystem->Play();
        break;
    case Action::PLAY_ANIMATION:
    case Action::STOP_ANIMATION: {
        auto* own = programme.gameObject()->GetComponent<engine::Animation>();
        // A stop needs an Animation on the programme's own object even when the target has one; a
        // play does not.
        if (actionType == Action::STOP_ANIMATION && !own) break;
        engine::Animation* anim = target ? target->gameObject()->GetComponent<engine::Animation>() : nullptr;
        // A target without an Animation counts as no target, and the programme's own one is used.
        if (!anim) anim = own;
        if (!anim) break;
        if (actionType == Action::PLAY_ANIMATION)
            refName.empty() ? anim->Play() : anim->Play(refName);
        else if (refName.empty())
            anim->Stop();
        else
            anim->Stop(refName);
        break;
    }
    case Action::SOUND_ONESHOT: {
        if (!SfxOn()) break;
        engine::AudioSource* source = SourceOf(target);
        // An asset of another kind casts to null, and the target source's own clip then takes its
        // place.
        engine::AudioClip* clip = dynamic_cast<engine::AudioClip*>(paraRef.Get());
        if (!clip && source) clip = source->clip();
        if (!clip) break;
        // para1 is an offset from full volume: 0 gives 1.0, -50 gives 0.5 and 20 gives 1.2.
        // Without a source the battle controller gets the clip alone, so the offset has no effect
        // there.
        if (source)
            source->PlayOneShot(clip, static_cast<float>(para1 + 100) / 100.0f);
        else if (BattleAudioController* battle = BattleAudioController::findInstance())
            battle->PlaySFX(clip);
        break;
    }
    case Action::SOUND_ON:
    case Action::SOUND_OFF: {
        engine::AudioSource* source = SourceOf(target);
        // Unlike the one-shot, which uses only the target's source, these two actions fall back to
        // the programme's own object.
        if (!source) source = SourceOf(programme.transform());
        if (!source) break;
        // A ConfigControlledSFX beside the source takes both calls in its place, and the EnableSFX
        // setting is tested here only for a bare source.
        auto* wrapper = source->gameObject()->GetComponent<ConfigControlledSFX>();
        if (actionType == Action::SOUND_ON) {
            if (wrapper)
                wrapper->Play();
            else if (SfxOn())
                source->Play();
        } else if (wrapper) {
            wrapper->Stop();
        } else {
            // Stopping does not look at the setting, so a sound started earlier can still be ended
            // after effects are switched off.
            source->Stop();
        }
        break;
    }
    default: break;
    }
}

void ParticleProgramme::ProgrammeEvent::execute(ParticleProgramme& programme) const {
    programme_core::RunAll(actions, programme);
}

void ParticleProgramme::OnCreated() {
    // Done at creation, ahead of the start actions, so those can switch chosen children back on.
    if (deactiveChildrenAtAwake) programme_core::DeactivateBelow(transform());
}

void ParticleProgramme::OnStarted() { programme_core::Start(*this, -1); }

void ParticleProgramme::OnEnabled() {
    if (startActionDone) programme_core::RunAll(enableAction, *this);
}

void ParticleProgramme::OnDisabled() {
    if (startActionDone) programme_core::RunAll(disableAction, *this);
}

float ParticleProgramme::process(float min, float max) {
    return programme_core::Process(timedEvents, *this, min, max);
}

void ParticleProgramme::timerHandler() { programme_core::Tick(*this, -1); }

void ParticleProgramme::TimeWarp(float incTime) {
    // An earlier start means more elapsed time: with startTime 10 at game time 12, a warp of 3
    // gives startTime 7, and the elapsed time goes from 2 to 5.
    startTime -= incTime;
    timerHandler();
}

// Only runs the list; the object goes away only if an action in it does that.
void ParticleProgramme::Destroy() { programme_core::RunAll(destroyAction, *this); }

float ParticleProgramme::CurEventTime() const { return programme_core::Since(startTime); }
