/*
 * Listens for the driver's player-hit event from creation to destruction and restarts the flash
 * when HP is low. Each hit reads the unit controlled at that moment, so no unit is stored.
 */
#include "campaign/hud/UILowHPWarning.h"

#include <cstdint>

#include "campaign/driver/BattleLogicController.h"
#include "combat/stats/UnitAttribCPN.h"
#include "combat/unit/Unit.h"
#include "engine/core/app/StepProfile.h"
#include "engine/core/object/GameObject.h"

BD_REGISTER_TYPE(UILowHPWarning)

void UILowHPWarning::Reflect(engine::TypeBuilder<UILowHPWarning>& type) { type.Base<engine::Component>(); }

void UILowHPWarning::OnCreated() {
    BattleLogicController* driver = BattleLogicController::findInstance();
    m_BattleLogic = driver;
    if (driver) driver->playerBeingHitEvent.Add({this, &UILowHPWarning::OnPlayerHurt});
}

void UILowHPWarning::OnDestroyed() {
    if (BattleLogicController* driver = m_BattleLogic.Get())
        driver->playerBeingHitEvent.Remove({this, &UILowHPWarning::OnPlayerHurt});
    m_BattleLogic = nullptr;
}

void UILowHPWarning::OnPlayerHurt() {
    engine::StepProfile::Scope scope(engine::StepProfile::Hud);
    BattleLogicController* driver = m_BattleLogic.Get();
    Unit* unit = driver ? driver->m_ControlUnit.Get() : nullptr;
    UnitAttribCPN* stats = unit ? unit->stats() : nullptr;
    // Doubling in 64 bits avoids both overflow and the rounding of a halved maximum: 50 of 101 HP
    // gives 100 < 101 and flashes, while 50 of 100 does not.
    if (!stats || 2 * int64_t(stats->CurHp()) >= int64_t(stats->CurAttrib().hpMax)) return;
    gameObject()->SetActive(false);
    gameObject()->SetActive(true);
}
