#pragma once
// LadderScreenReport — the run's ladder screen and result panel lines,
// after each frame:
//   ladder: rank <r> stars <s>, fights <left>/<day>, reward rows <n>, fight button <on|off>
//                                   the ladder screen handled an event reply
//   ladder: overlay <retry|not open>  that reply left an overlay up
//   ladder: ready, me <name> bp <n>, rival <name> bp <n>
//                                   the battle-ready panel came up with a rival
//   ladder: win panel stars <lit>, rank text "<text>", next <on|off>
//                                   the win panel's animation ended (its next control came up)
//   ladder: lose panel shown
// In a ladder fight scene it also hooks the fight's own lines
// (LadderReport::Watch). Names and numbers only.

#include <functional>
#include <string>

#include "engine/core/object/Ref.h"

class BattleLogicControllerAuto;
class UILadderFightEndingPanel;
class UILadderFightLosingPanel;
class UILadderPanel;

class LadderScreenReport {
public:
    using Printer = std::function<void(const std::string&)>;

    explicit LadderScreenReport(Printer print) : m_Print(std::move(print)) {}
    ~LadderScreenReport();

    void Frame();

private:
    void OnReply();

    Printer m_Print;
    engine::Ref<UILadderPanel> m_Screen;            // the screen whose replies are watched
    bool m_ReadyShown = false;                      // the battle-ready panel was up last frame
    engine::Ref<UILadderFightEndingPanel> m_Win;    // the fight scene's win panel
    bool m_NextShown = false;                       // its next control was up last frame
    engine::Ref<UILadderFightLosingPanel> m_Lose;   // the fight scene's lose panel
    bool m_LoseShown = false;                       // it was up last frame
    engine::Ref<BattleLogicControllerAuto> m_Driver;  // the fight scene's driver, once hooked
};
