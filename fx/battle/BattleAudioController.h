#pragma once
// BattleAudioController — the music and effect player of a campaign battle
// scene, on the scene's root object "/BattleLogicController" beside the
// driver.
//
// Music and effects share the object's audio source (one is added when the
// object carries none). Music starts only while the campaign setting
// GameConfigManager::EnableBGM is on, effects play only while EnableSFX is
// on; with a setting off the call still stops or sets up what it would
// replace, so nothing plays that the player turned off.

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/events/Delegate.h"
#include "engine/core/object/Component.h"
#include "engine/core/object/Ref.h"
#include "engine/core/reflect/Reflection.h"

class BattleAudioController : public engine::Component {
    BD_REFLECT_OBJECT(BattleAudioController)
public:
    static constexpr float MusicVolume = 0.5f;  // the source's volume while music is set

    engine::Ref<engine::AudioSource> m_AudioSource;  // plays the music and the effects

    // The player on the scene object "/BattleLogicController", or none.
    static BattleAudioController* findInstance();

    // Stops the music, then, for a clip, sets it with volume 0.5 and the loop
    // flag and plays it while background music is on. No clip only stops.
    void PlayMusic(engine::AudioClip* audioClip, bool loop);
    // Plays the clip once, over the music, while sound effects are on.
    void PlaySFX(engine::AudioClip* audioClip);
    // Follows EnableBGM: starts the set music when switched on and not
    // playing, stops it when switched off and playing.
    void OnBGMSettingChanged();
    // Leaves EnableBGM's change event. Nothing in the game calls it; a
    // destroyed controller leaves the event by itself, since the settings
    // holder may outlive it (an object destroyed within the scene).
    void Destroy();

protected:
    void OnCreated() override;
    void OnStarted() override;  // joins EnableBGM's change event
    void OnDestroyed() override;  // leaves it

private:
    engine::AudioSource* Source();
    engine::Delegate<void()> SettingHandler() { return {this, &BattleAudioController::OnBGMSettingChanged}; }
};
