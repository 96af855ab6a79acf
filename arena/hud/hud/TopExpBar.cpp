/*
 * Shows the own player's level and experience progress. A routine writes starting values, polls
 * once a frame for the own member and subscribes to its unit; later redraws come from the
 * attribute event alone, so the starting values stay until the first update.
 */
#include "arena/hud/hud/TopExpBar.h"

#include <algorithm>
#include <string>

#include "arena/hud/hud/OwnMember.h"
#include "arena/unit/DummyUnit.h"
#include "foundation/config/ZestrunGameConfig.h"

BD_REGISTER_TYPE(Zestrun::TopExpBar)

namespace Zestrun {

void TopExpBar::Reflect(engine::TypeBuilder<TopExpBar>& type) {
    type.Base<engine::Component>()
        .Field("m_LevelTxt", &TopExpBar::m_LevelTxt)
        .Field("m_ExpBar", &TopExpBar::m_ExpBar);
}

void TopExpBar::OnStarted() { StartRoutine(WaitForOwnUnit()); }

engine::Routine TopExpBar::WaitForOwnUnit() {
    if (m_LevelTxt) m_LevelTxt->SetText("1");
    if (m_ExpBar) m_ExpBar->SetValue(0);
    LobbyManager::LobbyPlayer* player = nullptr;
    while (!(player = OwnMemberOrNull())) co_yield nullptr;
    m_Unit = player->m_Unit;
    if (DummyUnit* unit = m_Unit.Get()) unit->UnitAttribUpdateEvent.Add({this, &TopExpBar::UpdateDisplay});
}

float TopExpBar::BarValue(uint32_t level, uint32_t exp) {
    // Level 3 needs (3 + 1) * 5 = 20, so 5 exp fills 0.25 of the bar. The need is at least 5, at
    // level 0, so the division never meets a zero.
    const int64_t need = (std::min<int64_t>(25, level) + 1) * 5;
    return static_cast<float>(exp) / static_cast<float>(need);
}

void TopExpBar::UpdateDisplay() {
    const DummyUnit* unit = m_Unit.Get();
    if (!unit) return;
    const Pb::UnitAttrib& attrib = *unit->m_UnitAttrib;
    const bool max = static_cast<int64_t>(attrib.level()) >= GameConfig::MaxLevel;
    if (m_LevelTxt) m_LevelTxt->SetText(max ? std::string("Lv.Max") : std::to_string(attrib.level()));
    if (m_ExpBar) m_ExpBar->SetValue(max ? 1.0f : BarValue(attrib.level(), attrib.exp()));
}

}  // namespace Zestrun
