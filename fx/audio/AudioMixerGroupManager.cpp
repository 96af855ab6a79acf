#include "fx/audio/AudioMixerGroupManager.h"

#include "engine/core/app/Static.h"
#include "engine/core/object/GameObject.h"

BD_REGISTER_TYPE(Zestrun::AudioMixerGroupManager)

namespace Zestrun {

namespace {
engine::Static<engine::Ref<AudioMixerGroupManager>> s_Instance;  // the run's manager
engine::Static<bool> s_Existed{false};                            // a manager was made this run
}  // namespace

void AudioMixerGroupManager::Reflect(engine::TypeBuilder<AudioMixerGroupManager>& type) {
    type.Base<engine::Component>()
        .Field("m_SFXSource", &AudioMixerGroupManager::m_SFXSource)
        .Field("m_BtnClip", &AudioMixerGroupManager::m_BtnClip)
        .Field("m_CancelBtnClip", &AudioMixerGroupManager::m_CancelBtnClip)
        .Method("PlayBtnSound", &AudioMixerGroupManager::PlayBtnSound)
        .Method("PlayCancelBtnSound", &AudioMixerGroupManager::PlayCancelBtnSound);
}

AudioMixerGroupManager* AudioMixerGroupManager::I() {
    if (AudioMixerGroupManager* live = s_Instance->Get()) return live;
    if (*s_Existed) return nullptr;
    engine::GameObject* go = engine::GameObject::Create("AudioMixerGroupManager");
    return go->AddComponent<AudioMixerGroupManager>();
}

void AudioMixerGroupManager::OnCreated() {
    if (!s_Instance->Get()) *s_Instance = engine::Ref<AudioMixerGroupManager>(this);
    *s_Existed = true;
}

void AudioMixerGroupManager::OnDestroyed() {
    if (s_Instance->Get() == this) *s_Instance = engine::Ref<AudioMixerGroupManager>();
}

engine::AudioSource* AudioMixerGroupManager::Source() {
    if (!m_SFXSource) {
        engine::AudioSource* source = gameObject()->GetComponent<engine::AudioSource>();
        if (!source) source = gameObject()->AddComponent<engine::AudioSource>();
        m_SFXSource = engine::Ref<engine::AudioSource>(source);
    }
    return m_SFXSource.Get();
}

void AudioMixerGroupManager::PlayBtnSound() {
    if (m_BtnClip) Source()->PlayOneShot(m_BtnClip.Get());
}

void AudioMixerGroupManager::PlayCancelBtnSound() {
    if (m_CancelBtnClip) Source()->PlayOneShot(m_CancelBtnClip.Get());
}

}  // namespace Zestrun
