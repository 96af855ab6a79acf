#pragma once
// BattleReport — the narrator of a campaign stage's scene: it prints what
// the battle driver and the root spawner report, one "battle:" line each,
// so any run of a stage scene shows the battle's road:
//   battle: stage <id> progress before: winCount <w> quests <a> <b> <c>
//   battle: stage <id> running, team <t>, guests <g>
//   battle: wave <c>/<n>
//   battle: won at <s> s, kills <k>, stars <n> (<f1> <f2> <f3>)
//   battle: exp +<e>, cash +<c>, items <i>
//   battle: lost at <s> s, kills <k>, stars 0 (0 0 0)
//   battle: state hash <16 hex>
// The progress line reads the profile before the scene's first frame (0
// without a record or a profile). Times are game seconds since the battle started
// running; kills are the driver's; the star flags are the driver's star
// check of each of the stage's stars (at least three flags) at the win. The
// hash line comes when the run quits: the physics state hash mixed with the
// driver's state and counters, so equal runs print equal hashes.

#include <cstdint>

#include "engine/core/app/Static.h"
#include "engine/core/object/Component.h"
#include "engine/core/object/Ref.h"
#include "engine/core/reflect/Reflection.h"

class BattleLogicController;
class EnemySpawner;

class BattleReport : public engine::Component {
    BD_REFLECT_OBJECT(BattleReport)
public:
    // Set by a benchmark that times the battle: every report stays silent.
    static engine::Static<bool> quiet;

    // The state hash line's value: Physics::StateHash mixed with the
    // driver's state and counters (the physics hash alone without a driver).
    static uint64_t StateHash(const BattleLogicController* driver);

    void OnStarted() override;
    void OnDestroyed() override;
    void OnAppQuit() override;

private:
    void OnBattleStart();
    void OnBattleWin() { Outcome(true); }
    void OnBattleLose() { Outcome(false); }
    void Outcome(bool won);
    void OnWave(int current, int total);
    void PrintHash();

    engine::Ref<BattleLogicController> m_Driver;  // hooked at start
    engine::Ref<EnemySpawner> m_Spawner;          // the root spawner, hooked at start
    int32_t m_StageId = 0;                        // the profile's battle stage, 0 without
    float m_StartTime = 0;                        // game time the battle started running
    int m_LastWave = 0;                           // the wave last printed
    bool m_Running = false;                       // the battle has started running
    bool m_HashPrinted = false;
};
