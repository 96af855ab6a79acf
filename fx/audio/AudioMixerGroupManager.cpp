/*
 * Keeps one sound player registered for the run and plays music, effects and button clicks through
 * it. The file-level statics hold its reference, its id and two flags; OnCreated fills them,
 * OnDestroyed empties them, and I() reads them to decide between answering, creating and refusing.
 * Volume setters and players alike fetch their audio source through Source(), which makes a
 * missing one on demand, so no call depends on an earlier one having set the sources up.
 */
#include "fx/audio/AudioMixerGroupManager.h"

#include <cmath>

#include "engine/audio/AudioMixer.h"
#include "engine/core/app/Static.h"
#include "engine/core/object/GameObject.h"
#include "profile/settings/ZestrunGameConfigManager.h"

BD_REGISTER_TYPE(Zestrun::AudioMixerGroupManager)

namespace Zestrun {

namespace {
engine::Static<engine::Ref<AudioMixerGroupManager>> s_Instance;  // the registered manager
engine::Static<bool> m_IsInited{false};                           // a manager registered this run
engine::Static<bool> IsDestroyed{false};                          // the registered manager was destroyed
// The registered manager's id: a dying object's Ref already reads null, so
// OnDestroyed tells the registered one by id.
engine::Static<int32_t> s_InstanceId{0};
}  // namespace

void AudioMixerGroupManager::Reflect(engine::TypeBuilder<AudioMixerGroupManager>& type) {
    type.Base<engine::Component>()
        .Field("m_AudioSource_BGM", &AudioMixerGroupManager::m_AudioSource_BGM)
        .Field("m_AudioSource_SFX", &AudioMixerGroupManager::m_AudioSource_SFX)
        .Field("m_ConfirmButtonSound", &AudioMixerGroupManager::m_ConfirmButtonSound)
        .Field("m_CancelBtnSound", &AudioMixerGroupManager::m_CancelBtnSound)
        .Method("PlayBtnSound", &AudioMixerGroupManager::PlayBtnSound)
        .Method("PlayCancelBtnSound", &AudioMixerGroupManager::PlayCancelBtnSound);
}

AudioMixerGroupManager* AudioMixerGroupManager::I() {
    if (AudioMixerGroupManager* live = s_Instance->Get()) return live;
    // Null reference but registered before means the manager has died, so none is made here. A
    // manager created in another way after that still registers in OnCreated and clears the
    // destroyed flag.
    if (*m_IsInited) return nullptr;
    engine::GameObject* go = engine::GameObject::Create("AudioMixerGroupManager");
    return go->AddComponent<AudioMixerGroupManager>();
}

bool AudioMixerGroupManager::IsDestroy() { return *IsDestroyed; }
bool AudioMixerGroupManager::IsInited() { return *m_IsInited; }

void AudioMixerGroupManager::OnCreated() {
    // A duplicate leaves before touching the statics, so the first manager stays registered.
    if (s_Instance->Get()) {
        engine::Object::Destroy(gameObject());
        return;
    }
    *IsDestroyed = false;
    *m_IsInited = true;
    *s_Instance = engine::Ref<AudioMixerGroupManager>(this);
    *s_InstanceId = GetInstanceID();
    gameObject()->SetName(GetType()->FullName());
    engine::GameObject::DontDestroyOnLoad(gameObject());
}

void AudioMixerGroupManager::OnStarted() {
    // Both setters go through Source(), so after this call both sources exist even if none was
    // authored.
    GameConfigManager* settings = GameConfigManager::I();
    SetSFXVolume(settings->SFXLevel->Value());
    SetBGMVolume(settings->BGMLevel->Value());
}

void AudioMixerGroupManager::OnDestroyed() {
    // A duplicate destroyed by OnCreated also ends here; without the id test it would unregister
    // the live manager.
    if (*s_InstanceId != GetInstanceID()) return;
    *s_Instance = engine::Ref<AudioMixerGroupManager>();
    *s_InstanceId = 0;
    *IsDestroyed = true;
}

float AudioMixerGroupManager::LinearToExpoValue(float linearValue) {
    // NaN is not above 0 either: it reads as silence rather than spreading.
    const float level = linearValue > 0 ? linearValue : 0.001f;
    // Level 1 gives 0 dB and 0.5 gives about -12 dB; levels above 1 are not clamped and give a
    // gain.
    return 40.0f * std::log10(level);
}

void AudioMixerGroupManager::SetVolume(engine::AudioSource* source, const char* parameter, float volume) {
    // A source without a mixer group leaves the mixer alone; the level kept by the setter is
    // stored all the same.
    engine::AudioMixerGroup* group = source->outputAudioMixerGroup.Get();
    engine::AudioMixer* mixer = group ? group->audioMixer() : nullptr;
    if (mixer) mixer->SetFloat(parameter, LinearToExpoValue(volume));
}

void AudioMixerGroupManager::SetBGMVolume(float volume) {
    m_BGMVolume = volume;
    SetVolume(Source(m_AudioSource_BGM, "BGM"), BGMVolumeParameter, volume);
}

void AudioMixerGroupManager::SetSFXVolume(float volume) {
    m_SFXVolume = volume;
    SetVolume(Source(m_AudioSource_SFX, "SFX"), SFXVolumeParameter, volume);
}

// A manager made by I() carries no authored sources: each gets one on a
// child object, so music and effects never share a source.
engine::AudioSource* AudioMixerGroupManager::Source(engine::Ref<engine::AudioSource>& slot, const char* childName) {
    if (!slot) {
        engine::GameObject* child = engine::GameObject::Create(childName);
        // As a child of the manager's object, the new source stays with it across scene loads.
        child->transform()->SetParent(transform(), false);
        auto* source = child->AddComponent<engine::AudioSource>();
        source->m_PlayOnAwake = false;
        slot = engine::Ref<engine::AudioSource>(source);
    }
    return slot.Get();
}

void AudioMixerGroupManager::PlayBGM(engine::AudioClip* music, bool isLoop) {
    engine::AudioSource* source = Source(m_AudioSource_BGM, "BGM");
    // For the clip already set, isLoop is ignored too, so the running music keeps its loop flag.
    if (!music || source->clip() == music) return;
    source->Stop();
    source->SetClip(music);
    source->m_Loop = isLoop;
    source->Play();
}

void AudioMixerGroupManager::PlaySFX(engine::AudioClip* sfx) {
    engine::AudioSource* source = Source(m_AudioSource_SFX, "SFX");
    source->Stop();
    if (!sfx) return;
    source->SetClip(sfx);
    source->m_Loop = false;
    source->Play();
}

void AudioMixerGroupManager::PlayBtnSound() {
    // The clip is tested first, so a manager without one does not create a source for nothing.
    if (m_ConfirmButtonSound) Source(m_AudioSource_SFX, "SFX")->PlayOneShot(m_ConfirmButtonSound.Get());
}

void AudioMixerGroupManager::PlayCancelBtnSound() {
    if (m_CancelBtnSound) Source(m_AudioSource_SFX, "SFX")->PlayOneShot(m_CancelBtnSound.Get());
}

}  // namespace Zestrun
