#pragma once
// Zestrun::TopExpBar — the own player's level and the experience towards
// the next one. Before its first frame it shows level "1" and an empty bar,
// waits for the own index and then for its member, and redraws on each
// attribute update of the member's unit (not at once). Level 25 or more
// reads "Lv.Max" with a full bar; otherwise the bar is Exp over
// (min(25, Level) + 1) x 5.

#include <cstdint>

#include "engine/core/object/Component.h"
#include "engine/core/object/Ref.h"
#include "engine/core/reflect/Reflection.h"
#include "engine/core/routine/Routine.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UIText.h"

namespace Zestrun {

class DummyUnit;

class TopExpBar : public engine::Component {
    BD_REFLECT_OBJECT(TopExpBar)
public:
    engine::Ref<engine::UIText> m_LevelTxt;
    engine::Ref<engine::Slider> m_ExpBar;
    engine::Ref<DummyUnit> m_Unit;

    void UpdateDisplay();
    // The bar's value for a level below the highest: Exp over its need.
    static float BarValue(uint32_t level, uint32_t exp);

protected:
    void OnStarted() override;

private:
    engine::Routine WaitForOwnUnit();
};

}  // namespace Zestrun
