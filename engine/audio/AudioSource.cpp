/*
 * Derives playback from the game clock instead of running anything: Play, PlayDelayed and SetTime
 * place m_StartedAt, and isPlaying and time compute their answers from it, the clip and the pitch.
 * m_Playing stays true after a clip has run out, so isPlaying is the one to ask, not the flag.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioRecorder.h"
#include "engine/core/app/Log.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/time/Time.h"

BD_REGISTER_TYPE(engine::AudioSource)

namespace engine {

void AudioSource::Reflect(TypeBuilder<AudioSource>& type) {
    type.Base<Component>()
        .Field("m_Clip", &AudioSource::m_Clip)
        .Field("m_Volume", &AudioSource::m_Volume)
        .Field("m_Pitch", &AudioSource::m_Pitch)
        .Field("m_Loop", &AudioSource::m_Loop)
        .Field("m_PlayOnAwake", &AudioSource::m_PlayOnAwake)
        .Field("m_Mute", &AudioSource::m_Mute)
        .Field("outputAudioMixerGroup", &AudioSource::outputAudioMixerGroup)
        .Method("Play", &AudioSource::Play)
        .Method("Stop", &AudioSource::Stop);
}

void AudioSource::OnEnabled() {
    if (m_PlayOnAwake && m_Clip) Play();
}

void AudioSource::SetVolume(float v) { m_Volume = std::clamp(v, 0.0f, 1.0f); }

void AudioSource::RecordPlay(float position) {
    AudioClip* c = m_Clip.Get();
    AudioRecorder::Record({AudioCall::Play, gameObject()->GetPath(), c ? c->GetName() : "", Time::time(),
                           EffectiveVolume(1), m_Loop, position});
}

void AudioSource::Play() {
    // Without a clip the source counts as stopped, yet the call is still recorded, with an empty
    // clip name.
    m_Playing = m_Clip.Get() != nullptr;
    m_StartedAt = Time::time();
    RecordPlay(0);
}

void AudioSource::PlayDelayed(float delaySeconds) {
    const float delay = std::isfinite(delaySeconds) && delaySeconds > 0 ? delaySeconds : 0.0f;
    m_Playing = m_Clip.Get() != nullptr;
    // A start in the future makes the elapsed time negative, which isPlaying finds below the
    // length and time raises to 0.
    m_StartedAt = Time::time() + delay;
    RecordPlay(-delay);
}

void AudioSource::SetTime(float seconds) {
    const AudioClip* c = m_Clip.Get();
    if (!std::isfinite(seconds)) {
        Log::Error("AudioSource " + gameObject()->GetPath() + ": a play position is a finite number of seconds");
        return;
    }
    // isPlaying is true only with a clip set, so c can be used from here on.
    if (!isPlaying()) return;
    const float position = std::clamp(seconds, 0.0f, c->length());
    // Solves time() for the start: at game time 10 and pitch 2, a seek to 3 gives 10 - 1.5 = 8.5,
    // and time() reads (10 - 8.5) * 2 = 3.
    m_StartedAt = Time::time() - position / Pitch();
    AudioRecorder::Record({AudioCall::Seek, gameObject()->GetPath(), c->GetName(), Time::time(), EffectiveVolume(1),
                           m_Loop, position});
}

void AudioSource::Stop() {
    AudioClip* c = m_Clip.Get();
    m_Playing = false;
    AudioRecorder::Record({AudioCall::Stop, gameObject()->GetPath(), c ? c->GetName() : "", Time::time(),
                           EffectiveVolume(1), m_Loop});
}

void AudioSource::PlayOneShot(AudioClip* clip, float volumeScale) {
    AudioRecorder::Record({AudioCall::PlayOneShot, gameObject()->GetPath(), clip ? clip->GetName() : "", Time::time(),
                           EffectiveVolume(volumeScale)});
}

bool AudioSource::isPlaying() const {
    const AudioClip* c = m_Clip.Get();
    if (!m_Playing || !c) return false;
    if (m_Loop) return true;
    // A 6-second clip at pitch 2 ends after 3 seconds.
    return Time::time() - m_StartedAt < c->length() / Pitch();
}

float AudioSource::time() const {
    const AudioClip* c = m_Clip.Get();
    if (!isPlaying()) return 0;
    const float elapsed = std::max(0.0f, (Time::time() - m_StartedAt) * Pitch());
    // The length test keeps fmod from a zero divisor; a 3-second loop reads 1 after 7 seconds.
    return c->length() > 0 && m_Loop ? std::fmod(elapsed, c->length()) : elapsed;
}

}  // namespace engine
