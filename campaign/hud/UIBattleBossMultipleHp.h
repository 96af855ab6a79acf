#pragma once
// UIBattleBossMultipleHp — the layered boss HP bar of constellation stages.
// Each bar holds half of the boss's maximum HP (as it was when the boss
// appeared); the bars fill one after the other in an opening animation
// (1 s each from empty, game time), then the bar at index ⌈HP / half⌉ − 1
// shows the HP above the bars below it and the bars above it hide. HP above
// the maximum (a buff raised it) reads the last bar; a boss with maximum HP
// 0 opens no bar. Hidden until a boss appears; it follows the boss's HP for
// the rest of the battle and leaves the boss's and the driver's events at
// its destruction.

#include <vector>

#include "engine/content/assets/Sprite.h"
#include "engine/core/object/Component.h"
#include "engine/core/object/Ref.h"
#include "engine/core/reflect/Reflection.h"
#include "engine/core/routine/Routine.h"

namespace engine {
class Image;
class RectTransform;
class UIText;
}  // namespace engine

class BattleLogicController;
class Unit;
class UnitSpawned;

class UIBattleBossMultipleHp : public engine::Component {
    BD_REFLECT_OBJECT(UIBattleBossMultipleHp)
public:
    engine::Ref<engine::UIText> m_BossNameText;              // the boss's name
    engine::Ref<engine::RectTransform> m_HpBarLayer;         // holds the bars (layout only)
    std::vector<engine::Ref<engine::Sprite>> m_BossHpSprite;  // bar pictures by bar index
    std::vector<engine::Ref<engine::Image>> m_BossHpArray;   // the bars, bottom layer first
    int m_MaxHp = 0;                                         // the boss's maximum HP at its arrival
    float m_HpPerbar = 0;                                    // HP one bar holds
    engine::Ref<BattleLogicController> m_BattleLogic;        // the driver
    bool m_Init = false;                                     // the opening animation has finished

    void InitBossHp(UnitSpawned* unitSpawned);
    void SetBossHp(Unit* targetUnit);
    // The picture at the index held inside the array; none for an empty one.
    engine::Sprite* GetBossHpSprite(int index) const;

    void OnCreated() override;
    void OnDestroyed() override;

private:
    engine::Routine OpenBars();
    std::vector<engine::Ref<Unit>> m_Bosses;  // units whose HP notices it follows
};
