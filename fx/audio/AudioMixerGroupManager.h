#pragma once
// Zestrun::AudioMixerGroupManager — the arena's persistent sound player: a
// music source and an effect source, each routed to a mixer group whose
// mixer exposes "BGMVolume" or "SFXVolume", and the two button clips.
//
// One manager lives per run. A manager made while another is registered
// destroys its own object; the registered one is renamed after its full type
// name and kept across scene loads. I() answers the registered manager or,
// when none was ever made this run, makes one on a new object; once the
// registered manager has been destroyed I() answers null for the rest of the
// run (callers skip their sound).
//
// Volumes: the arena levels (0..1) become decibels by 40 × log10, a level
// not above 0 counting as 0.001 (−120 dB). Before its first frame the
// manager applies the stored SFX and BGM levels.
//
// PlayBGM keeps running music running: the clip already set on the music
// source is not restarted (even when that source was stopped); another clip
// replaces it at once. PlaySFX plays one effect at a time: it stops the
// effect source first, also when no clip is given. The button clips play
// once, overlapping whatever the effect source plays.

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/object/Component.h"
#include "engine/core/object/Ref.h"
#include "engine/core/reflect/Reflection.h"

namespace Zestrun {

class AudioMixerGroupManager : public engine::Component {
    BD_REFLECT_OBJECT(AudioMixerGroupManager)
public:
    static constexpr const char* BGMVolumeParameter = "BGMVolume";
    static constexpr const char* SFXVolumeParameter = "SFXVolume";

    engine::Ref<engine::AudioSource> m_AudioSource_BGM;  // music (made when missing)
    engine::Ref<engine::AudioSource> m_AudioSource_SFX;  // effects and button sounds (made when missing)
    engine::Ref<engine::AudioClip> m_ConfirmButtonSound; // the confirm button's click
    engine::Ref<engine::AudioClip> m_CancelBtnSound;     // the cancel button's click

    static AudioMixerGroupManager* I();
    static bool IsDestroy();
    static bool IsInited();  // a manager has registered once this run

    static float LinearToExpoValue(float linearValue);
    // Keep the level (read back by BGMVolume/SFXVolume) and set the mixer's
    // parameter when the source is routed to a mixer group.
    void SetBGMVolume(float volume);
    void SetSFXVolume(float volume);
    float BGMVolume() const { return m_BGMVolume; }
    float SFXVolume() const { return m_SFXVolume; }

    void PlayBGM(engine::AudioClip* music, bool isLoop);
    void PlaySFX(engine::AudioClip* sfx);
    void PlayBtnSound();
    void PlayCancelBtnSound();

    void OnCreated() override;
    void OnStarted() override;
    void OnDestroyed() override;

private:
    engine::AudioSource* Source(engine::Ref<engine::AudioSource>& slot, const char* childName);
    static void SetVolume(engine::AudioSource* source, const char* parameter, float volume);
    float m_BGMVolume = 1.0f;  // the last music level set (0..1 as given)
    float m_SFXVolume = 1.0f;  // the last effect level set
};

}  // namespace Zestrun
