/*
 * Hands out small unit headers to the player's team and to the guests. The base panel subscribes
 * to the driver's control changes, and each derived panel answers them by passing its unit list to
 * BindInOrder. That helper binds, shows and hides headers, so the panels hold no unit list of
 * their own and read the driver's afresh at each rebind.
 */
#include "campaign/hud/UIUnitPartyPanels.h"

#include "campaign/driver/BattleLogicController.h"
#include "campaign/hud/UIUnitHpMpHeader.h"
#include "combat/unit/Unit.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/object/Transform.h"
#include "profile/Inventory.h"
#include "profile/defs/StageInfo.h"

BD_REGISTER_TYPE(UIUnitHeaderPanel)
BD_REGISTER_TYPE(UIUnitSwitchPlayerPanel)
BD_REGISTER_TYPE(UIUnitGuestPanel)

void UIUnitHeaderPanel::Reflect(engine::TypeBuilder<UIUnitHeaderPanel>& type) {
    type.Base<engine::Component>().Field("m_IconArray", &UIUnitHeaderPanel::m_IconArray);
}
void UIUnitSwitchPlayerPanel::Reflect(engine::TypeBuilder<UIUnitSwitchPlayerPanel>& type) {
    type.Base<UIUnitHeaderPanel>();
}
void UIUnitGuestPanel::Reflect(engine::TypeBuilder<UIUnitGuestPanel>& type) { type.Base<UIUnitHeaderPanel>(); }

namespace {
void Show(engine::Component* c, bool on) {
    if (c) c->gameObject()->SetActive(on);
}
// These two overloads let BindInOrder walk lists of raw pointers and lists of Refs with the same
// loop.
Unit* Ptr(Unit* unit) { return unit; }
Unit* Ptr(const engine::Ref<Unit>& unit) { return unit.Get(); }
// Binds the units in order to the headers while headers remain; hides the rest.
template <class Units, class Each>
void BindInOrder(const std::vector<engine::Ref<UIUnitSubHeader>>& headers, const Units& units, Each each) {
    // Counts the units that still exist, not list positions, so no gap appears. With four units,
    // the second gone, and five headers, the first three headers are used and the last two hide.
    size_t next = 0;
    for (const auto& member : units) {
        Unit* unit = Ptr(member);
        if (!unit) continue;  // a unit already gone gets no header
        if (next >= headers.size()) break;
        if (UIUnitSubHeader* header = headers[next].Get()) {
            header->AssignTargetUnit(unit);
            Show(header, true);
            // Runs once the header is bound and active, so the callback can adjust it for this
            // unit.
            each(header, unit);
        }
        ++next;
    }
    for (; next < headers.size(); ++next) Show(headers[next].Get(), false);
}
}  // namespace

void UIUnitHeaderPanel::OnStarted() {
    BattleLogicController* driver = BattleLogicController::findInstance();
    m_BattleLogic = driver;
    // Without a driver there is no subscription, and the headers keep the state they were authored
    // with.
    if (!driver) return;
    driver->controlUnitChangedEvent.Add({this, &UIUnitHeaderPanel::OnControlUnitChanged});
    // A panel that starts after the first switch shows the party at once.
    OnControlUnitChanged(nullptr, driver->m_ControlUnit.Get());
}

void UIUnitHeaderPanel::OnDestroyed() {
    if (BattleLogicController* driver = m_BattleLogic.Get())
        driver->controlUnitChangedEvent.Remove({this, &UIUnitHeaderPanel::OnControlUnitChanged});
    m_BattleLogic = nullptr;
}

void UIUnitSwitchPlayerPanel::OnControlUnitChanged(Unit* oldUnit, Unit* nextUnit) {
    BattleLogicController* driver = m_BattleLogic.Get();
    // Equal units also cover the start call with no controlled unit, which leaves the headers
    // untouched.
    if (oldUnit == nextUnit || !driver) return;
    const std::vector<Unit*>& team = driver->PlayerTeamList().units;
    if (team.size() <= 1) {
        for (const engine::Ref<UIUnitSubHeader>& header : m_IconArray) Show(header.Get(), false);
        return;
    }
    BindInOrder(m_IconArray, team, [nextUnit](UIUnitSubHeader* header, Unit* member) {
        // Sets each arrow on or off, so the arrow of the previously controlled member goes out in
        // the same pass.
        if (engine::Transform* arrow = header->m_SelectedArrow.Get()) arrow->gameObject()->SetActive(member == nextUnit);
    });
}

void UIUnitGuestPanel::OnStarted() {
    if (Inventory* inv = Inventory::mainInstance(); inv && inv->battleStageType() == StageType::CharacterDemonstration)
        gameObject()->SetActive(false);
    // The base start still runs for a hidden panel, so it subscribes and binds its headers as
    // usual.
    UIUnitHeaderPanel::OnStarted();
}

void UIUnitGuestPanel::OnControlUnitChanged(Unit* oldUnit, Unit* nextUnit) {
    (void)oldUnit;
    (void)nextUnit;
    BattleLogicController* driver = m_BattleLogic.Get();
    // The units passed in play no part, so unlike the team panel this one fills its headers even
    // when no unit is controlled yet.
    if (!driver) return;
    BindInOrder(m_IconArray, driver->GuestTeamList(), [](UIUnitSubHeader*, Unit*) {});
}
