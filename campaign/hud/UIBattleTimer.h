#pragma once
// UIBattleTimer — the battle clock (whole seconds and hundredths) and the
// wave counter. The wave counter follows the root spawner in every stage;
// the clock shows only in the timed stages (friend, defence and world boss
// challenges), from the battle's start. Each text is written only when its
// number changes. It leaves the driver's and the spawner's events at its
// destruction. Its per-frame work counts in the step profile's Hud section.

#include <climits>

#include "engine/core/object/Component.h"
#include "engine/core/object/Ref.h"
#include "engine/core/reflect/Reflection.h"

namespace engine {
class Transform;
class UIText;
}  // namespace engine

class BattleLogicController;
class EnemySpawner;

class UIBattleTimer : public engine::Component {
    BD_REFLECT_OBJECT(UIBattleTimer)
public:
    engine::Ref<engine::Transform> m_TimerGroup;     // holds the clock
    engine::Ref<engine::UIText> m_SecondLeft;        // whole seconds
    engine::Ref<engine::UIText> m_MiliSecondLeft;    // hundredths, ":07"
    engine::Ref<engine::UIText> m_WaveCur;           // current wave
    engine::Ref<engine::UIText> m_WaveMax;           // wave total
    float m_TotalSecondLeft = 0;                     // the clock as last read
    int m_LastDisplaySecond = INT_MIN;               // the seconds shown
    int m_LastDisplaySubSecond = INT_MIN;            // the hundredths shown
    engine::Ref<BattleLogicController> m_BattleLogic;  // the driver

    void onBattleStart();
    void SetWaveNumber(int current, int max);

    void OnStarted() override;
    void OnFrame() override;
    void OnDestroyed() override;

private:
    engine::Ref<EnemySpawner> m_Spawner;  // the root spawner whose waves it shows
};
