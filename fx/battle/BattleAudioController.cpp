#include "fx/battle/BattleAudioController.h"

#include "campaign/config/GameConfigManager.h"
#include "engine/core/object/GameObject.h"

BD_REGISTER_TYPE(BattleAudioController)

void BattleAudioController::Reflect(engine::TypeBuilder<BattleAudioController>& type) {
    type.Base<engine::Component>().Field("m_AudioSource", &BattleAudioController::m_AudioSource);
}

BattleAudioController* BattleAudioController::findInstance() {
    engine::GameObject* go = engine::GameObject::Find("/BattleLogicController");
    return go ? go->GetComponent<BattleAudioController>() : nullptr;
}

// The object's source is taken at first use, so a scene may add it after this
// component; a scene without one gets one rather than losing its sound.
engine::AudioSource* BattleAudioController::Source() {
    if (!m_AudioSource) {
        engine::AudioSource* source = gameObject()->GetComponent<engine::AudioSource>();
        if (!source) source = gameObject()->AddComponent<engine::AudioSource>();
        m_AudioSource = engine::Ref<engine::AudioSource>(source);
    }
    return m_AudioSource.Get();
}

void BattleAudioController::PlayMusic(engine::AudioClip* audioClip, bool loop) {
    engine::AudioSource* source = Source();
    source->Stop();
    if (!audioClip) return;
    source->SetClip(audioClip);
    source->SetVolume(MusicVolume);
    source->m_Loop = loop;
    if (GameConfigManager::I()->EnableBGM->Value()) source->Play();
}

void BattleAudioController::PlaySFX(engine::AudioClip* audioClip) {
    if (!audioClip || !GameConfigManager::I()->EnableSFX->Value()) return;
    Source()->PlayOneShot(audioClip);
}

void BattleAudioController::OnCreated() { Source(); }

void BattleAudioController::OnStarted() { GameConfigManager::I()->EnableBGM->editEvent.Add(SettingHandler()); }

void BattleAudioController::OnBGMSettingChanged() {
    engine::AudioSource* source = Source();
    const bool on = GameConfigManager::I()->EnableBGM->Value();
    if (on && !source->isPlaying())
        source->Play();
    else if (!on && source->isPlaying())
        source->Stop();
}

// A handler left behind would be called on the freed controller at the next
// change of the setting.
void BattleAudioController::OnDestroyed() { Destroy(); }

void BattleAudioController::Destroy() {
    if (GameConfigManager::IsValid()) GameConfigManager::I()->EnableBGM->editEvent.Remove(SettingHandler());
}
