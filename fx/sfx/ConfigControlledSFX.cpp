/*
 * Keeps an audio source in step with a sound switch by stopping what plays when the switch goes
 * off and seeking back in when it comes on. OnEnabled saves the source's own flags and subscribes
 * onConfigChange, which then sends a change to muteByConfig or restoreMuteByConfig as the source's
 * state requires. These two share the soundMuteByConfig record with Play and Stop. OnDisabled
 * unsubscribes, puts the saved flags back and drops the record.
 */
#include "fx/sfx/ConfigControlledSFX.h"

#include <cmath>

#include "engine/core/object/GameObject.h"
#include "engine/core/routine/Wait.h"
#include "engine/core/time/Time.h"

BD_REGISTER_TYPE(ConfigControlledSFX)

void ConfigControlledSFX::Reflect(engine::TypeBuilder<ConfigControlledSFX>& type) {
    type.Base<engine::Component>()
        .Field("targetAudio", &ConfigControlledSFX::targetAudio)
        .Field("backupPlayOnAwake", &ConfigControlledSFX::backupPlayOnAwake)
        .Field("backupMute", &ConfigControlledSFX::backupMute)
        .Method("Play", &ConfigControlledSFX::Play)
        .Method("Stop", &ConfigControlledSFX::Stop);
}

bool ConfigControlledSFX::SoundEnable() const {
    const GameConfigManager* settings = configManager.Get();
    return !settings || settings->EnableSFX->Value();
}

void ConfigControlledSFX::AddSoundEnableChangeEvent(const engine::Delegate<void()>& callback) {
    if (GameConfigManager* settings = configManager.Get()) settings->EnableSFX->editEvent.Add(callback);
}

void ConfigControlledSFX::RemoveSoundEnableChangeEvent(const engine::Delegate<void()>& callback) {
    // OnEnabled and OnDisabled each build a new delegate from the same object and method, so
    // removal relies on the two comparing equal.
    if (GameConfigManager* settings = configManager.Get()) settings->EnableSFX->editEvent.Remove(callback);
}

bool ConfigControlledSFX::SourceLive() const {
    const engine::AudioSource* source = targetAudio.Get();
    return source && source->isActiveAndEnabled();
}

void ConfigControlledSFX::OnEnabled() {
    targetAudio = engine::Ref<engine::AudioSource>(gameObject()->GetComponent<engine::AudioSource>());
    configManager = engine::Ref<GameConfigManager>(GameConfigManager::I());
    engine::AudioSource* source = targetAudio.Get();
    // The flags must be saved before the block below overwrites them, since OnDisabled and
    // onConfigChange restore from these copies.
    if (source) {
        backupPlayOnAwake = source->m_PlayOnAwake;
        backupMute = source->m_Mute;
    }
    if (source && configManager) {
        if (!SoundEnable()) {
            source->m_PlayOnAwake = false;
            // A source that has not started but would play on awake is recorded as if it started
            // now, at position 0, so a later switch-on joins it part-way.
            if (source->isPlaying())
                muteByConfig();
            else if (backupPlayOnAwake && source->clip())
                muteByConfigBeforePlay();
        }
        source->m_Mute = !SoundEnable();
    }
    if (configManager) AddSoundEnableChangeEvent(ChangeHandler());
}

void ConfigControlledSFX::OnDisabled() {
    if (!configManager) return;
    RemoveSoundEnableChangeEvent(ChangeHandler());
    if (engine::AudioSource* source = targetAudio.Get()) {
        source->m_Mute = backupMute;
        // With the switch on, the flag already has the source's own value: either it was not
        // changed or onConfigChange put it back.
        if (!SoundEnable()) source->m_PlayOnAwake = backupPlayOnAwake;
        soundMuteByConfig = false;
    }
}

void ConfigControlledSFX::muteByConfigBeforePlay() {
    engine::AudioSource* source = targetAudio.Get();
    soundMuteByConfig = true;
    muteRealtime = engine::Time::realtimeSinceStartup();
    muteClipId = source && source->clip() ? source->clip()->GetInstanceID() : 0;
    muteClipTime = 0;
}

void ConfigControlledSFX::muteByConfig() {
    engine::AudioSource* source = targetAudio.Get();
    // This call resets the position to 0, so the real one is written after it, and it is read
    // before Stop while the source is still playing.
    muteByConfigBeforePlay();
    if (!source) return;
    muteClipTime = source->time();
    source->Stop();
}

void ConfigControlledSFX::Play() {
    soundMuteByConfig = false;
    engine::AudioSource* source = targetAudio.Get();
    if (!source) return;
    // A request that cannot sound now, because the switch is off or the source is inactive, is
    // recorded as starting at this moment.
    if (SoundEnable() && SourceLive())
        source->Play();
    else if (source->clip())
        muteByConfigBeforePlay();
}

void ConfigControlledSFX::PlayOneShot(engine::AudioClip* clip) {
    // One-shots are dropped while the switch is off; they leave no record and are not resumed.
    if (targetAudio && SoundEnable() && SourceLive()) targetAudio->PlayOneShot(clip);
}

void ConfigControlledSFX::Stop() {
    if (engine::AudioSource* source = targetAudio.Get()) source->Stop();
    soundMuteByConfig = false;
}

void ConfigControlledSFX::onConfigChange() {
    engine::AudioSource* source = targetAudio.Get();
    if (!source) return;
    const bool on = SoundEnable();
    // The mute goes first: the stop and the resume below happen at the
    // volume the switch now gives, and the recorder keeps that volume.
    source->m_Mute = !on;
    // A source that is not playing keeps its earlier record, so a repeated switch-off does not
    // reset the time of muting.
    if (!on && source->isPlaying())
        muteByConfig();
    else if (on && soundMuteByConfig && SourceLive())
        restoreMuteByConfig();
    if (on) source->m_PlayOnAwake = backupPlayOnAwake;
}

void ConfigControlledSFX::restoreMuteByConfig() {
    engine::AudioSource* source = targetAudio.Get();
    engine::AudioClip* clip = source ? source->clip() : nullptr;
    // If another clip was set meanwhile, nothing resumes and the record is still dropped below.
    if (clip && clip->GetInstanceID() == muteClipId) {
        const float pitch = source->m_Pitch;
        // Stopped at 2 s and resumed 5 s later at pitch 1, t is 7: a looping 4 s clip restarts at
        // 3 s, a 10 s clip at 7 s, and a 4 s clip without loop stays silent.
        const float t = muteClipTime + (engine::Time::realtimeSinceStartup() - muteRealtime) * pitch;
        const float length = clip->length();
        if (t < 0) {
            source->PlayDelayed(-t);
        } else if (t < length) {
            source->Play();
            source->SetTime(t);
        } else if (source->m_Loop) {
            source->Play();
            // An empty clip has no position to wrap into (the remainder by 0
            // is undefined): it starts from its beginning.
            if (length > 0) source->SetTime(std::fmod(t, length));
        }
    }
    soundMuteByConfig = false;
}

engine::Routine ConfigControlledSFX::restorePlayOnAwake() {
    co_yield nullptr;
    // The source is looked up again because it may have gone during the wait.
    if (targetAudio) targetAudio->m_PlayOnAwake = true;
}

engine::Routine ConfigControlledSFX::delayRestoreMuteByConfig() {
    co_yield engine::WaitForEndOfFrame{};
    // Both conditions are tested after the wait, since Play or Stop may have cleared the record in
    // the meantime.
    if (SourceLive() && soundMuteByConfig) restoreMuteByConfig();
}
