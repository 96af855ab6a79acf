#pragma once
// LadderReport — the ladder stage's part of `brawlden --stage`.
//
// Prepare does what the ladder screen's fight button does: the player's
// party (leader, members, then the helper when there is one) against the
// sample rival (content resource "Campaign/LadderRival"), with the preset
// result, stored as Inventory::ladderFightSet. It arms the weapon
// definitions and characters that have no weapon model, as the stage
// armory does for a campaign stage, so both sides have a normal attack.
//
// In the ladder scene the report prints the fight's road, one "ladder:" line
// each, then the state hash, and ends the run:
//   ladder: <player> vs <rival>, preset <win|lose>, fighters <n> v <m>
//   ladder: <player|rival> <character> down           (each death)
//   ladder: <player|rival> <character> revived at <p> %
//   ladder: ended, player side <won|lost> at <s> s    (game seconds since the start)
//   battle: state hash <16 hex>

#include <string>
#include <vector>

#include "engine/core/object/Component.h"
#include "engine/core/object/Ref.h"
#include "engine/core/reflect/Reflection.h"

class BattleLogicControllerAuto;
class IAttacker;
class Inventory;
class Unit;

class LadderReport : public engine::Component {
    BD_REFLECT_OBJECT(LadderReport)
public:
    // Stores the prepared fight in the profile; false (with the reason) when
    // there is no party leader or no rival.
    static bool Prepare(Inventory& inv, bool playerWin, std::string& error);
    // Puts a report on the scene's ladder driver; it sets `exitCode` to 0 and
    // quits once the fight has ended. False when the scene has no ladder driver.
    static bool Attach(int& exitCode);
    // The same lines for a fight the game itself started (a scripted walk),
    // its fighters armed as Prepare arms them, before the driver's start;
    // the run goes on after the end. False when the scene has no ladder driver.
    static bool Watch();

    void OnDestroyed() override;

private:
    static bool Hook(int* exitCode);
    void OnStart();
    void OnEnd(bool playerWon);
    void OnRevived(Unit* unit, int pct);
    void OnDie(IAttacker* killer);
    void Unhook();
    static std::string Describe(const Unit* unit);

    engine::Ref<BattleLogicControllerAuto> m_Driver;  // hooked at attach
    std::vector<engine::Ref<Unit>> m_Fighters;        // whose deaths are reported
    std::vector<bool> m_Down;                         // each fighter's last reported state
    int* m_ExitCode = nullptr;                        // the run's exit code; null: the run goes on after the end
    float m_StartTime = 0;                            // game time of the start event
};
