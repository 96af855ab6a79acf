#pragma once
// StageRunner — `brawlden --stage <id>`: plays one campaign stage from the
// start scene to its result, as the stage-ready panel's start button does
// it and as a player would play it.
//
// Once the profile has loaded or built itself, it does what the ready panel
// does: the stage must be in the profile's stage table, pass its
// requirements (Inventory::isStageRequirementPass, a positive code) and the
// current party must have a leader; then the first two tutorial lessons are
// marked done (their guides would take the screen over on a first stage),
// StartStage goes to analytics with the stage's id and type, the stage
// becomes the profile's battle stage, the engine's random generator is
// seeded, and the stage's level loads. An id outside the table, a refused
// requirement or a party without leader ends the run at once with exit 2,
// before any battle; a level that cannot be loaded with exit 3.
//
// The battle lessons stay off (UITutorSystem::LessonsOff) unless asked for
// (`lessons`); then the pilot answers their steps first.
// In the stage's scene it puts a BattleAutoPilot (attack or idle), waits for
// the driver's win or lose event, then for the profile's save of that frame,
// reads the save file back (SaveReader) and prints its stage line, and ends
// the run. A run that ends first (its time bound) exits 5.
//
// With the stage's battle HUD (the canvas "/HUD"; --no-hud deactivates and
// destroys it at load), the pilot presses the HUD's buttons. A loss while revives are
// left (--revive N) is not the result: once the revive panel shows, the
// runner prints
//   hud: revive panel shown, cost line <on|off>
// taps its confirm button (the default one, or the one beside the video)
// and, once the battle runs again,
//   battle: revived <n>, gold coins <before> -> <after>
// A revive panel that stays hidden ("hud: revive panel hidden") makes the
// loss the result. After a win's save line it waits for the winning panel's
// count-up to end (its footer with the ending bar shows) and reads both:
//   hud: winning panel exp <e> cash <c> level <l> stars <a> <b> <c>
//   hud: ending panel gold <g> cash <c>, next <shown|hidden>
// (the stars are the win screen's three star images, 1 where lit). Meanwhile a
// FightWatch watches every computer-driven unit of the battle; before the
// save line (or at the end of a run cut short) it prints what it saw:
//   watch: stalled <name> (<walk|no shot>) at <t> s     (one per stalled unit)
//   watch: stalled units <n>
//   watch: attacking <p> %

#include <cstdint>
#include <string>
#include <unordered_set>

#include "FightWatch.h"
#include "engine/core/object/Component.h"
#include "engine/core/object/Ref.h"
#include "engine/core/reflect/Reflection.h"

class BattleLogicController;
class Inventory;

class StageRunner : public engine::Component {
    BD_REFLECT_OBJECT(StageRunner)
public:
    enum class Pilot { Attack, Idle };
    enum class Result { None, Won, Lost };
    struct Options {
        int32_t stageId = 0;
        int32_t seed = 1;
        Pilot pilot = Pilot::Attack;
        bool quiet = false;  // print no watch and save lines (a benchmark timing the battle)
        bool ladderWin = true;  // a ladder stage's preset result (--ladder-result)
        bool hud = true;        // play through the stage's battle HUD (--no-hud: off)
        int32_t revives = 0;    // revives the pilot may take (--revive)
        bool lessons = false;   // the pilot answers the lesson steps first (--lessons)
    };

    // Puts the runner on an object of its own that outlives scene loads.
    // `exitCode` (which outlives the run) becomes 0 once a result was read
    // back, 2 when the stage was refused before the battle, 3 when its level
    // did not load; it is 5 until then.
    static StageRunner* Start(const Options& options, int& exitCode);

    // The driver's verdict, from its win or lose event on.
    Result result() const { return m_Result; }

    void OnFrame() override;
    void OnPhysicsStep() override;
    void OnDestroyed() override;
    void OnAppQuit() override;

private:
    enum class Phase { WaitProfile, WaitLevel, Battle, Revive, WaitSave, WaitPanels, Done };
    void Begin(Inventory& inv);
    void Refuse(const std::string& why, int code);
    void EnterLevel();
    void OnBattleWon() { OnBattleEnded(Result::Won); }
    void OnBattleLost() { OnBattleEnded(Result::Lost); }
    void OnBattleEnded(Result result);
    void Unhook();
    void PrintWatch() const;
    void TakeRevive();   // the Revive phase's frame
    void ReadPanels();   // the WaitPanels phase's frame
    void Finish(int code);

    Options m_Options;
    Phase m_Phase = Phase::WaitProfile;
    Result m_Result = Result::None;
    int* m_ExitCode = nullptr;                  // the run's exit code
    std::string m_LevelName;                    // the stage's scene
    engine::Ref<BattleLogicController> m_Driver;  // the stage's driver while hooked
    FightWatch m_Watch;                         // stalls of the battle's computer-driven units
    std::unordered_set<int32_t> m_Watched;      // instance ids of the units watched
    bool m_Hud = false;                         // the pilot plays through the HUD
    int32_t m_RevivesLeft = 0;                  // revives the pilot may still take
    bool m_ReviveTapped = false;                // the revive panel's confirm was tapped
    int32_t m_GoldBefore = 0;                   // gold coins at the loss being revived
    int m_SaveCode = 5;                         // the exit code the save line gave
};
