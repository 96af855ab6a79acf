/*
 * Plays one-shot clips through a single registered component that creates its object and audio
 * source on demand.
 */
#include "fx/sfx/AudioSFXControl.h"

#include "campaign/config/GameConfigManager.h"
#include "engine/core/object/GameObject.h"

BD_REGISTER_TYPE(AudioSFXControl)

engine::Static<engine::Ref<AudioSFXControl>> AudioSFXControl::s_Instance;

void AudioSFXControl::Reflect(engine::TypeBuilder<AudioSFXControl>& type) {
    type.Base<engine::Component>().Field("m_AudioSource", &AudioSFXControl::m_AudioSource);
}

AudioSFXControl* AudioSFXControl::Instance() {
    if (AudioSFXControl* live = s_Instance->Get()) return live;
    engine::GameObject* go = engine::GameObject::Create("AudioControll");
    // The static reference is not set here: OnCreated registers the new component.
    return go->AddComponent<AudioSFXControl>();
}

void AudioSFXControl::OnCreated() {
    if (s_Instance->Get()) {
        // Returning early keeps the duplicate from replacing the registered player.
        engine::Object::Destroy(gameObject());
        return;
    }
    *s_Instance = engine::Ref<AudioSFXControl>(this);
    Source();
}

void AudioSFXControl::OnDestroyed() {
    // The comparison matters when a duplicate is destroyed, as it must not clear the live player's
    // registration.
    if (s_Instance->Get() == this) *s_Instance = engine::Ref<AudioSFXControl>();
}

engine::AudioSource* AudioSFXControl::Source() {
    if (!m_AudioSource) {
        engine::AudioSource* source = gameObject()->GetComponent<engine::AudioSource>();
        if (!source) source = gameObject()->AddComponent<engine::AudioSource>();
        m_AudioSource = engine::Ref<engine::AudioSource>(source);
    }
    return m_AudioSource.Get();
}

void AudioSFXControl::PlaySFX(engine::AudioClip* clip) {
    // The setting is read on each call, so a change applies from the next clip.
    if (!clip || !GameConfigManager::I()->EnableSFX->Value()) return;
    Source()->PlayOneShot(clip);
}
