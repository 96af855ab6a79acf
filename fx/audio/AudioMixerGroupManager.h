#pragma once
// Zestrun::AudioMixerGroupManager — the arena's sound manager: the button
// clips and the sound-effect source they play on.
//
// One manager lives per run. I() answers the manager a scene carried or,
// when none was made yet, creates one on a new object named
// "AudioMixerGroupManager". Once a manager has existed and been destroyed,
// I() answers null for the rest of the run, so nothing made during shut-down
// brings it back.

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/object/Component.h"
#include "engine/core/object/Ref.h"
#include "engine/core/reflect/Reflection.h"

namespace Zestrun {

class AudioMixerGroupManager : public engine::Component {
    BD_REFLECT_OBJECT(AudioMixerGroupManager)
public:
    engine::Ref<engine::AudioSource> m_SFXSource;     // plays the button sounds (made when missing)
    engine::Ref<engine::AudioClip> m_BtnClip;         // the confirm button's click
    engine::Ref<engine::AudioClip> m_CancelBtnClip;   // the cancel button's click

    static AudioMixerGroupManager* I();

    // Play the confirm or the cancel clip once; overlapping plays are allowed.
    // A missing clip plays nothing.
    void PlayBtnSound();
    void PlayCancelBtnSound();

    void OnCreated() override;
    void OnDestroyed() override;

private:
    engine::AudioSource* Source();
};

}  // namespace Zestrun
