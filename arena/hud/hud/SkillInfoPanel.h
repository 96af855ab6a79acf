#pragma once
// Zestrun::SkillInfoPanel — the own unit's upgrade levels, one slot per
// upgrade type. Before its first frame it waits for the own index and its
// member, keeps the member's unit, redraws on each attribute update and
// once at once. Only min(slots, labels) slots are drawn: a value of 0
// hides the slot, 1 shows it with an empty label, more shows the number.
//
// The HP slot is (MaxHP - hpAdd) / 250 with the hpAdd of the unit's star
// in its character definition; a star the definition does not list counts
// like a unit without a definition (0), with one warning per star value.

#include <cstddef>
#include <cstdint>
#include <set>
#include <vector>

#include "engine/core/object/Component.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/object/Ref.h"
#include "engine/core/reflect/Reflection.h"
#include "engine/core/routine/Routine.h"
#include "engine/ui/UIText.h"

namespace Zestrun {

class DummyUnit;

class SkillInfoPanel : public engine::Component {
    BD_REFLECT_OBJECT(SkillInfoPanel)
public:
    std::vector<engine::Ref<engine::GameObject>> m_SkillSlotList;
    std::vector<engine::Ref<engine::UIText>> m_LevelTxtList;
    engine::Ref<DummyUnit> m_Unit;

    void UpdateDisplay();
    // The value of slot `slot` for the unit (slots from 13 on are 0).
    int64_t SlotValue(const DummyUnit& unit, size_t slot);

protected:
    void OnStarted() override;

private:
    std::set<uint32_t> m_WarnedStars;  // stars outside a definition's list, warned once
    engine::Routine WaitForOwnUnit();
};

}  // namespace Zestrun
