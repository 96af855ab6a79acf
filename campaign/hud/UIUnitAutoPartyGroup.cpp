/*
 * Fills one side's name and fighter headers when the ladder driver raises its start event.
 * OnStarted subscribes and hides the headers, and InitHeaderDisplay later activates just those
 * that receive a unit. m_IsPlayerSide selects both the name and the team list.
 */
#include "campaign/hud/UIUnitAutoPartyGroup.h"

#include <string>

#include "campaign/driver/BattleLogicControllerAuto.h"
#include "campaign/hud/UIUnitHpMpHeader.h"
#include "engine/core/object/GameObject.h"
#include "engine/ui/UIText.h"
#include "profile/Inventory.h"
#include "profile/friends/LadderFightSetting.h"

BD_REGISTER_TYPE(UIUnitAutoPartyGroup)

void UIUnitAutoPartyGroup::Reflect(engine::TypeBuilder<UIUnitAutoPartyGroup>& type) {
    type.Base<engine::Component>()
        .Field("m_NameText", &UIUnitAutoPartyGroup::m_NameText)
        .Field("m_SubHeaderGroup", &UIUnitAutoPartyGroup::m_SubHeaderGroup)
        .Field("m_IsPlayerSide", &UIUnitAutoPartyGroup::m_IsPlayerSide);
}

void UIUnitAutoPartyGroup::OnStarted() {
    BattleLogicControllerAuto* driver = BattleLogicControllerAuto::findInstance();
    m_BattleLogicAuto = driver;
    if (driver) driver->battleStartEvent.Add({this, &UIUnitAutoPartyGroup::InitHeaderDisplay});
    // InitHeaderDisplay never hides a header, so the ones left without a fighter stay hidden
    // because of this loop.
    for (const engine::Ref<UIUnitSubHeader>& header : m_SubHeaderGroup)
        if (UIUnitSubHeader* h = header.Get()) h->gameObject()->SetActive(false);
}

void UIUnitAutoPartyGroup::OnDestroyed() {
    if (BattleLogicControllerAuto* driver = m_BattleLogicAuto.Get())
        driver->battleStartEvent.Remove({this, &UIUnitAutoPartyGroup::InitHeaderDisplay});
    m_BattleLogicAuto = nullptr;
}

void UIUnitAutoPartyGroup::InitHeaderDisplay() {
    Inventory* inv = Inventory::mainInstance();
    if (engine::UIText* name = m_NameText.Get(); name && inv) {
        name->SetText(inv->playerName.value_or(std::string()));
        // Overwrites the player's name set just above; a prepared fight without a rival name gives
        // an empty text.
        if (!m_IsPlayerSide && inv->ladderFightSet) name->SetText(inv->ladderFightSet->m_EnemyName.value_or(std::string()));
    }
    BattleLogicControllerAuto* driver = m_BattleLogicAuto.Get();
    if (!driver) return;
    const UnitTeam& team = m_IsPlayerSide ? driver->PlayerTeamList() : driver->EnemyTeamList();
    size_t next = 0;
    for (Unit* unit : team.units) {
        // With three fighters and two headers, the third fighter is left out.
        if (next >= m_SubHeaderGroup.size()) break;
        if (UIUnitSubHeader* header = m_SubHeaderGroup[next].Get()) {
            header->AssignTargetUnit(unit);
            header->gameObject()->SetActive(true);
        }
        // Advances even past an empty header slot, so fighter and header positions stay matched.
        ++next;
    }
}
