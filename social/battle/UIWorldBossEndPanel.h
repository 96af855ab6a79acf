#pragma once
// UIWorldBossEndPanel — the world-boss fight's end panel: books the fight's
// points into the week's totals and shows the fight's points, the week's
// best and the week's total, with a mark for a new best and the exit group.
//
// Rules it keeps:
//   - A fight is booked once: on the driver's win (the time-out), or on a
//     defeat after at least one revive. A defeat before any revive books
//     nothing (the driver's revive offer answers it), also when the player
//     then gives up.
//   - Only a world-boss stage shows the panel, whatever the events.
//   - The week's total is added in 64 bits and held at the 32-bit maximum:
//     a total near the limit never wraps into a negative one.
//   - A fight of 0 points still shows the panel.

#include <cstdint>

#include "engine/core/object/Component.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/object/Ref.h"
#include "engine/core/reflect/Reflection.h"
#include "engine/ui/UIText.h"

class BattleLogicController;
class UILosingPanel;

class UIWorldBossEndPanel : public engine::Component {
    BD_REFLECT_OBJECT(UIWorldBossEndPanel)
public:
    engine::Ref<engine::UIText> m_BasePointGain;      // the fight's points
    engine::Ref<engine::UIText> m_TopPointGain;       // the week's best
    engine::Ref<engine::UIText> m_AccPointGain;       // the week's total
    engine::Ref<engine::GameObject> m_TopNewIcon;     // shown for a new best
    engine::Ref<engine::GameObject> m_ExitGroup;      // the exit controls (bound in the scene)
    engine::Ref<UILosingPanel> m_LosingPanel;         // hidden when this panel takes over
    engine::Ref<BattleLogicController> m_BattleLogic;  // the scene's driver, found at creation

    // The lose handler: books only after a revive was used.
    void CheckEndFunction();
    // Books the fight and shows the result (world-boss stages only).
    void StartEndingAnimation();

    // total + points in 64 bits, held at the 32-bit range.
    static int32_t AddPoints(int32_t total, int32_t points);

protected:
    void OnCreated() override;
    void OnStarted() override;
    void OnDestroyed() override;
};
