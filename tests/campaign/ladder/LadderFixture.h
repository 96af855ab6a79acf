#pragma once
// A ladder fight for the auto driver's tests, on the driver's battle
// fixture (fresh engine, temporary save folder, content pack, profile): the
// content pack's ladder stage and its scene "StageLadder", the prepared fight
// in the profile, and the two content characters armed as the Wave fight
// arms them.

#include <memory>
#include <utility>
#include <vector>

#include "campaign/driver/BattleLogicControllerAuto.h"
#include "profile/friends/LadderFightSetting.h"
#include "tests/campaign/driver/DriverFixture.h"

namespace ladder_test {

class LadderFixture : public campaign_test::DriverFixture {
protected:
    void SetUp() override;

    // A character record of a content character (Striker or Tinker by
    // turns), not loaded.
    std::shared_ptr<CharAttrib> Fighter(int i);
    // The prepared fight with n player and m rival fighters.
    std::shared_ptr<LadderFightSetting> Fight(int n, int m, bool playerWin);
    // Stores the fight in the profile with the ladder stage and loads its
    // scene; returns the driver once the scene stands (before its start).
    BattleLogicControllerAuto* Load(std::shared_ptr<LadderFightSetting> fight);
    // Load, then steps until both sides are created (or a bound is hit).
    BattleLogicControllerAuto* Spawned(std::shared_ptr<LadderFightSetting> fight);
    static void UntilSpawned(BattleLogicControllerAuto* d);
    // Steps until the driver raised its end event or `seconds` of frame
    // time passed.
    void RunToEnd(BattleLogicControllerAuto* d, double seconds);
    static void Kill(Unit* victim, Unit* killer);  // killer null: no kill notice
    static int Living(const UnitTeam& team);

    int m_Ends = 0;                                // end events seen since the last Load
    bool m_EndValue = false;                       // the last one's value
    std::vector<std::pair<Unit*, int>> m_Revives;  // revived fighters with their percent, since the last Load
};

}  // namespace ladder_test
