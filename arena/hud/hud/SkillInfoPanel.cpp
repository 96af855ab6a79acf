/*
 * Reads the own unit's attributes into a row of upgrade levels. A routine polls once a frame until
 * the own member exists, then ties the redraw to that unit's attribute event, which drives the
 * panel from there on. The slot index alone links the two content lists to the switch in
 * SlotValue, so both lists must follow the order of its cases.
 */
#include "arena/hud/hud/SkillInfoPanel.h"

#include <algorithm>
#include <string>

#include "arena/data/CharInfo.h"
#include "arena/hud/hud/OwnMember.h"
#include "arena/unit/DummyUnit.h"
#include "engine/core/app/Log.h"

BD_REGISTER_TYPE(Zestrun::SkillInfoPanel)

namespace Zestrun {

void SkillInfoPanel::Reflect(engine::TypeBuilder<SkillInfoPanel>& type) {
    type.Base<engine::Component>()
        .Field("m_SkillSlotList", &SkillInfoPanel::m_SkillSlotList)
        .Field("m_LevelTxtList", &SkillInfoPanel::m_LevelTxtList);
}

void SkillInfoPanel::OnStarted() { StartRoutine(WaitForOwnUnit()); }

engine::Routine SkillInfoPanel::WaitForOwnUnit() {
    LobbyManager::LobbyPlayer* player = nullptr;
    while (!(player = OwnMemberOrNull())) co_yield nullptr;
    m_Unit = player->m_Unit;
    if (DummyUnit* unit = m_Unit.Get()) unit->UnitAttribUpdateEvent.Add({this, &SkillInfoPanel::UpdateDisplay});
    // Draws the attributes the unit already holds; without this call the slots would stay as
    // authored until the next update event.
    UpdateDisplay();
}

int64_t SkillInfoPanel::SlotValue(const DummyUnit& unit, size_t slot) {
    const Pb::UnitAttrib& a = *unit.m_UnitAttrib;
    const Pb::GunAttrib& g = a.gunattrib();
    switch (slot) {
        case 0: return a.bonusexplevel();
        case 1: {
            const CharInfo* info = unit.m_CharInfo.get();
            if (!info) return 0;
            const uint32_t star = a.charstar();
            // The star indexes the list from 0, so a list of 3 accepts 0 to 2; this check guards
            // the indexing below.
            if (star >= info->m_StarAttribs.size()) {
                // insert reports true only for a star not yet in the set, so repeated redraws do
                // not repeat the warning.
                if (m_WarnedStars.insert(star).second)
                    engine::Log::Warning("character " + std::to_string(info->InfoId()) + " lists no star " +
                                         std::to_string(star) + ": its HP level reads 0");
                return 0;
            }
            // The division drops the fraction: with an hpAdd of 1000, a maxhp of 1600 gives 600 /
            // 250 = 2 and 1200 gives 0, which hides the slot.
            return (static_cast<int64_t>(a.maxhp()) - info->m_StarAttribs[star].hpAdd) / 250;
        }
        case 2: return a.movespeedlevel();
        case 3: return g.gundamagelevel();
        case 4: return g.gunreloadlevel();
        case 5: return g.gunsizelevel();
        case 6: return g.gunfrontlevel();
        case 7: return g.gunsidelevel();
        case 8: return g.gunrearlevel();
        case 9: return a.hawkeyelevel();
        case 10: return a.dartauralevel();
        case 11: return a.spikinglevel();
        case 12: return a.magnetlevel();
        default: return 0;
    }
}

void SkillInfoPanel::UpdateDisplay() {
    const DummyUnit* unit = m_Unit.Get();
    if (!unit) return;
    const size_t n = std::min(m_SkillSlotList.size(), m_LevelTxtList.size());
    for (size_t i = 0; i < n; ++i) {
        const int64_t v = SlotValue(*unit, i);
        if (engine::GameObject* slot = m_SkillSlotList[i].Get()) slot->SetActive(v != 0);
        if (engine::UIText* label = m_LevelTxtList[i].Get()) label->SetText(v > 1 ? std::to_string(v) : std::string());
    }
}

}  // namespace Zestrun
