#pragma once
// HudReport — what the battle HUD shows, printed beside the battle's own
// report of a stage run:
//   hud: billboards shown <n>, radar icons <m>     at each wave the battle report prints
//   hud: boss chain best <d>                       at the win or the loss
// Billboards shown are the base billboards active in the scene; radar icons
// are the icons the radar clients show (UIUnitRadarClient::ShownIconCount);
// the chain is the driver's best chain against a boss.

#include "engine/core/object/Component.h"
#include "engine/core/object/Ref.h"
#include "engine/core/reflect/Reflection.h"

class BattleLogicController;
class EnemySpawner;

class HudReport : public engine::Component {
    BD_REFLECT_OBJECT(HudReport)
public:
    void OnStarted() override;
    void OnDestroyed() override;

private:
    void OnWave(int current, int total);
    void OnEnd();

    engine::Ref<BattleLogicController> m_Driver;  // hooked at start
    engine::Ref<EnemySpawner> m_Spawner;          // the root spawner, hooked at start
    int m_LastWave = 0;                           // the wave last printed
    bool m_Ended = false;                         // the result line is out
};
