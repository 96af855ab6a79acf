#pragma once
// BattleLogicControllerAuto — the driver of a ladder fight, on the scene
// object "/BattleLogicControllerAuto" beside its own audio player.
//
// Both sides fight under AI control and the result is the prepared one
// (`LadderFightSetting::m_IsPlayerWin`), never the fight's. What it keeps:
//   - The side that must win never runs out through kill notices: when a
//     death leaves it at most one living fighter, the victim comes back at
//     5 to 9 % HP (integer division) with its MP and the must-win buff.
//   - The fight ends once: the ending starts on the must-lose side's last
//     reported death, and also, once the spawn routine is done, as soon as
//     either side has no living fighter after a frame's updates (an empty
//     side, deaths without a killer, a revive that failed). Either way
//     `battleEndEvent` carries the prepared result, raised once.
//   - It holds one resource reference per character it loaded and gives
//     each back at destruction; it leaves every kill notice it joined and
//     destroys its fighters with itself.
//   - A time scale it set (the ending's slow motion, the speed toggle) goes
//     back to 1 when it is destroyed, so leaving the fight at 2x does not
//     speed up the next scene.
//   - The camera rig and the audio player are optional; without them their
//     calls do nothing.
// Its per-frame work counts in the step profile's Campaign section.

#include <memory>
#include <vector>

#include "combat/stats/UnitTeam.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/events/Event.h"
#include "engine/core/object/Component.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/object/Ref.h"
#include "engine/core/reflect/Reflection.h"
#include "engine/core/routine/Routine.h"

namespace engine {
class Transform;
}

class BattleAudioController;
class BattleCameraController;
class BuffInfo;
class CharAttrib;
class IAttacked;
class LadderFightSetting;
class LanguageString;
class Unit;

class BattleLogicControllerAuto : public engine::Component {
    BD_REFLECT_OBJECT(BattleLogicControllerAuto)
public:
    static constexpr float ENDING_SLOW_SCALE = 0.2f;      // time scale of the ending's slow motion
    static constexpr float ENDING_SLOW_SECONDS = 1.0f;    // game seconds of the slow motion
    static constexpr float ENDING_RETURN_SECONDS = 0.5f;  // game seconds after it
    static constexpr int REVIVE_PCT_MIN = 5;              // lowest HP percent of a must-win revive
    static constexpr int REVIVE_PCT_MAX = 9;              // highest
    static constexpr const char* LOADING_SCENE = "Brawlden_LoadingNextBattle";  // what ExitGame loads
    static constexpr const char* LADDER_PANEL = "LadderPanel";  // the menu screen ExitGame reopens

    // --- authored on the scene object ------------------------------------------
    engine::Ref<Unit> m_GuestUnitTemplate;                 // template of every fighter, both sides
    engine::Ref<LanguageString> m_textRes;                 // the text table template
    engine::Ref<engine::AudioClip> m_BattleStartSound;     // when both sides are ready
    engine::Ref<engine::AudioClip> m_WinningAudioClip;     // at the end when the player side wins
    engine::Ref<engine::AudioClip> m_LosingAudioClip;      // at the end when the player side loses
    engine::Ref<engine::AudioClip> m_ClickSound;           // positive button sound
    engine::Ref<engine::AudioClip> m_CancelSound;          // negative button sound
    engine::Ref<BuffInfo> m_WinnerBuffInfo;                // every fighter of the prepared winner, at the start
    engine::Ref<BuffInfo> m_MustWinBuffInfo;               // a must-win fighter at its revive
    engine::Ref<BuffInfo> m_NormalBuffInfo;                // every fighter at creation
    std::vector<engine::Ref<engine::Transform>> m_PlayerTeamSpawn;  // player side start points by index
    std::vector<engine::Ref<engine::Transform>> m_EnemyTeamSpawn;   // rival side start points by index
    engine::Ref<engine::GameObject> m_UICanvas;            // the HUD canvas, shown once the scene is up
    engine::Ref<engine::GameObject> m_EventSystem;         // the input event system, shown with it

    // --- fight state ---------------------------------------------------------------
    UnitTeam m_PlayerTeam;                                 // player side fighters in creation order
    UnitTeam m_EnemyTeam;                                  // rival side fighters in creation order
    engine::Ref<BattleAudioController> m_AudioControl;     // the player on this object, or none
    engine::Ref<BattleCameraController> m_CameraControl;   // the battle camera, or none
    std::shared_ptr<LadderFightSetting> m_LadderFightSet;  // the fight being played
    std::vector<std::shared_ptr<CharAttrib>> m_CharAttribToFree;  // records holding one resource reference
    bool m_EndingProgress = false;                         // the ending has begun

    engine::Event<> battleStartEvent;                      // both sides are ready
    engine::Event<bool> battleEndEvent;                    // the fight ended; true when the player side won
    engine::Event<Unit*, int> fighterRevivedEvent;         // a must-win fighter came back at this HP percent

    // The driver on the scene object "/BattleLogicControllerAuto", or none.
    static BattleLogicControllerAuto* findInstance();

    const UnitTeam& PlayerTeamList() const { return m_PlayerTeam; }
    const UnitTeam& EnemyTeamList() const { return m_EnemyTeam; }
    // The spawn routine has created both sides.
    bool SpawnDone() const { return m_SpawnDone; }

    // --- buttons -------------------------------------------------------------------
    void SwitchSpeed();
    void ExitGame();
    void PlayButtonPositiveSound();
    void PlayButtonNegativeSound();

    // Kill notice of every fighter (the killer raises it after the victim died).
    void OnUnitKill(IAttacked* victim);

    // --- routines ------------------------------------------------------------------
    engine::Routine SpawnRoutine();
    engine::Routine CreateAutoUnit(std::shared_ptr<CharAttrib> invCharAttrib, bool playerSide, int index);
    engine::Routine EndingProgress();

    void OnCreated() override;
    void OnStarted() override;
    void OnFrame() override;
    void OnLateFrame() override;
    void OnDestroyed() override;

private:
    // Living (not dead) fighters of a team.
    static int Living(const UnitTeam& team);
    // Starts the ending unless it has begun.
    void StartEnding();
    void SetTimeScale(float scale);
    void PlaySfx(engine::AudioClip* clip);
    void StartPoint(engine::Transform*& position, engine::Transform*& facing) const;
    void RunSpawnStep();
    void FollowPlayerSide();

    engine::Routine m_SpawnEnumerator;          // the running spawn routine, stepped in OnFrame; empty when done
    bool m_SpawnDone = false;                   // both sides were created
    int m_SpawnStartFrame = -1;                 // frame the spawn routine started in
    bool m_SpawnStepped = false;                // its first step ran
    bool m_ScaleSet = false;                    // this driver changed the global time scale
    std::vector<engine::Ref<Unit>> m_HookedUnits;  // fighters whose kill notice this driver joined
};
