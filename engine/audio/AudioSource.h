#pragma once
// engine::AudioSource — plays clips on its object. No sound is made: each
// Play, PlayOneShot and Stop goes to the AudioRecorder with the game time
// and volume, and the source keeps what game code reads back.
//
// A played clip counts as playing until its length (over the pitch) of game
// time has passed, for ever when looping, until Stop. One-shots do not
// change the source's clip or its playing state. With playOnAwake the clip
// plays when the source is enabled.
//
// PlayDelayed(d) counts as playing from the call; its play position stays 0
// until d seconds of game time have passed, and its length counts from
// then. SetTime seeks a playing clip: the position moves to the given
// seconds (clamped into the clip) and the clip's end moves with it; on a
// stopped source it does nothing; a position that is not finite is refused
// with an error and changes nothing. outputAudioMixerGroup names the group
// (and through it the mixer) the source is routed to, or none.

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/object/Component.h"
#include "engine/core/object/Ref.h"
#include "engine/core/reflect/Reflection.h"

namespace engine {

class AudioSource : public Component {
    BD_REFLECT_OBJECT(AudioSource)
public:
    void Play();
    void Stop();
    void PlayOneShot(AudioClip* clip, float volumeScale = 1.0f);
    void PlayDelayed(float delaySeconds);

    bool isPlaying() const;
    // Seconds into the playing clip (0 when stopped).
    float time() const;
    void SetTime(float seconds);

    AudioClip* clip() const { return m_Clip.Get(); }
    void SetClip(AudioClip* c) { m_Clip = c; }
    float volume() const { return m_Volume; }
    void SetVolume(float v);

    Ref<AudioClip> m_Clip;      // the clip Play plays
    float m_Volume = 1;         // 0-1
    float m_Pitch = 1;          // playback speed
    bool m_Loop = false;        // plays until stopped
    bool m_PlayOnAwake = true;  // plays its clip when enabled
    bool m_Mute = false;        // recorded at volume 0
    Ref<AudioMixerGroup> outputAudioMixerGroup;  // where the source is routed, or none

protected:
    void OnEnabled() override;

private:
    float EffectiveVolume(float scale) const { return m_Mute ? 0.0f : m_Volume * scale; }
    float Pitch() const { return m_Pitch > 0 ? m_Pitch : 1.0f; }
    void RecordPlay(float position);
    bool m_Playing = false;   // Play called and not stopped
    float m_StartedAt = 0;    // game time position 0 is (or was) reached
};

}  // namespace engine
