#pragma once
// FxDemoScript — the effect and sound demo's script and narrator. The
// effect's programme loops its timeline (emission on and off, children
// shown, a one-shot at half volume, a wrapped looping sound switched on and
// off); the script turns the campaign's effect sounds off at 2 s and on at
// 4.5 s (seconds since the scene was built, the clock of every line), springs the effect's trap at 3 s (a warp of the timeline), turns
// the battle music off at 5 s and on at 5.5 s, and places the arena's sound
// manager at 6 s, which sets its mixer volumes. At 7.5 s it tells how many
// times the timeline restarted.
//
// Lines, in the order things happen:
//   fx: <object> action <name> at <t>              each action a programme runs
//   audio: <source> <play|stop|oneshot> <clip> vol <v> at <t> [time <p>]
//                                                  each recorded play, stop, one-shot
//                                                  (a seek right after a play adds its position)
//   audio: mixer <param> <dB>                      each mixer parameter set
//   fx: timeline loops <n>

#include <cstddef>

#include "engine/audio/AudioClip.h"
#include "engine/core/object/Component.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/object/Ref.h"
#include "engine/core/reflect/Reflection.h"

class BattleAudioController;
class ParticleProgramme;
class TrapArea;

class FxDemoScript : public engine::Component {
    BD_REFLECT_OBJECT(FxDemoScript)
public:
    engine::Ref<ParticleProgramme> m_Effect;        // the looping effect
    engine::Ref<TrapArea> m_Trap;                   // the trap on the effect's object
    engine::Ref<BattleAudioController> m_Battle;    // the battle's music player
    engine::Ref<engine::AudioClip> m_Music;         // the battle music
    engine::Ref<engine::GameObject> m_SoundManager; // the arena sound manager's template

    // After every other component's frame, so each frame's records are told at its end.
    int ClassOrder() const override { return 200; }
    void OnCreated() override;
    void OnStarted() override;
    void OnLateFrame() override;
    void OnDestroyed() override;

private:
    void TellRecords();
    void CountLoops();
    // Seconds of game time since the scene was built (the demo's clock).
    double Since(double gameTime) const { return gameTime - m_Origin; }

    size_t m_Told = 0;         // audio records already told
    int m_Step = 0;            // scripted steps done
    int m_Loops = 0;           // timeline restarts seen
    double m_LastStart = 0;    // the effect's startTime last frame
    double m_Origin = 0;       // game time the scene was built
};
