#pragma once
// ConfigControlledSFX — wraps its object's audio source so that it follows
// the campaign's effect-sound switch (GameConfigManager::EnableSFX).
//
// While the switch is off the source is muted; a sound that was playing when
// it went off (or was asked to play while off) is tracked: its clip, its
// position and the real time of muting are kept, and turning the switch on
// again resumes it at the position it would have reached by then (the
// elapsed time scaled by the pitch), wrapped into the clip when it loops, or
// not at all when it would have ended. Play() and Stop() reset the tracking.
//
// A looping clip of length 0 has no position to wrap into: it resumes from
// its start rather than seeking to an undefined position.
//
// The two routines restorePlayOnAwake and delayRestoreMuteByConfig belong to
// the component for callers that start them; none of its own operations do.

#include "campaign/config/GameConfigManager.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/events/Delegate.h"
#include "engine/core/object/Component.h"
#include "engine/core/object/Ref.h"
#include "engine/core/reflect/Reflection.h"
#include "engine/core/routine/Routine.h"

class ConfigControlledSFX : public engine::Component {
    BD_REFLECT_OBJECT(ConfigControlledSFX)
public:
    engine::Ref<engine::AudioSource> targetAudio;       // the wrapped source (the object's own)
    engine::Ref<GameConfigManager> configManager;        // the campaign settings, or none
    bool backupPlayOnAwake = false;                      // the source's play-on-awake when shown
    bool backupMute = false;                             // the source's mute when shown
    bool soundMuteByConfig = false;                      // a sound is tracked, to resume
    float muteRealtime = 0;                              // real time of muting
    int32_t muteClipId = 0;                              // instance id of the clip then set
    float muteClipTime = 0;                              // its play position then

    // True without settings, else EnableSFX.
    virtual bool SoundEnable() const;
    // Subscribes to / unsubscribes from the change event of EnableSFX.
    virtual void AddSoundEnableChangeEvent(const engine::Delegate<void()>& callback);
    virtual void RemoveSoundEnableChangeEvent(const engine::Delegate<void()>& callback);

    void Play();
    void PlayOneShot(engine::AudioClip* clip);
    void Stop();
    void onConfigChange();
    void muteByConfig();
    void muteByConfigBeforePlay();
    void restoreMuteByConfig();

    engine::Routine restorePlayOnAwake();
    engine::Routine delayRestoreMuteByConfig();

protected:
    void OnEnabled() override;
    void OnDisabled() override;

private:
    bool SourceLive() const;
    engine::Delegate<void()> ChangeHandler() { return {this, &ConfigControlledSFX::onConfigChange}; }
};
