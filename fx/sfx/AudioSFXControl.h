#pragma once
// AudioSFXControl — the menu's one-shot sound player: one component per
// scene, made on first use, playing clips on its shared source.
//
// Rules it keeps:
// - Instance() answers the live player or makes one on a new object
//   "AudioControll"; a destroyed player counts as none. A player made while
//   another is registered destroys its own object. It does not survive a
//   scene change (the next scene's first use makes a fresh one).
// - PlaySFX plays the clip once when the effect-sound setting
//   (GameConfigManager::EnableSFX) is on and the clip is set; otherwise
//   nothing.

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/app/Static.h"
#include "engine/core/object/Component.h"
#include "engine/core/object/Ref.h"
#include "engine/core/reflect/Reflection.h"

class AudioSFXControl : public engine::Component {
    BD_REFLECT_OBJECT(AudioSFXControl)
public:
    engine::Ref<engine::AudioSource> m_AudioSource;  // the shared source (made when missing)

    static AudioSFXControl* Instance();
    void PlaySFX(engine::AudioClip* clip);

    void OnCreated() override;
    void OnDestroyed() override;

private:
    engine::AudioSource* Source();
    static engine::Static<engine::Ref<AudioSFXControl>> s_Instance;  // the live player
};
