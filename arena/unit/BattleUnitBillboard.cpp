/*
 * Keeps the panel over a unit in step with it. The panel subscribes to its target's
 * UnitAttribUpdateEvent and redraws level, hit points and bars from the unit's attributes each
 * time that fires. Name and team colours arrive separately through SetName, which also starts the
 * slow-link check when the target is the player's own unit.
 */
#include "arena/unit/BattleUnitBillboard.h"

#include <algorithm>

#include "arena/unit/DummyUnit.h"
#include "engine/render/Camera.h"
#include "realtime/client/ArenaSeam.h"
#include "realtime/client/NetworkManager.h"

BD_REGISTER_TYPE(Zestrun::BattleUnitBillboard)

namespace Zestrun {

void BattleUnitBillboard::Reflect(engine::TypeBuilder<BattleUnitBillboard>& type) {
    type.Base<engine::Component>()
        .Field("m_TargetUnit", &BattleUnitBillboard::m_TargetUnit)
        .Field("m_NameTxt", &BattleUnitBillboard::m_NameTxt)
        .Field("m_LevelTxt", &BattleUnitBillboard::m_LevelTxt)
        .Field("m_HPTxt", &BattleUnitBillboard::m_HPTxt)
        .Field("m_EnemyHPBar", &BattleUnitBillboard::m_EnemyHPBar)
        .Field("m_PlayerHPBar", &BattleUnitBillboard::m_PlayerHPBar)
        .Field("m_BadConnection", &BattleUnitBillboard::m_BadConnection);
}

void BattleUnitBillboard::OnCreated() {
    if (!m_TargetUnit) return;
    m_TargetUnit->UnitAttribUpdateEvent.Add(engine::Delegate<void()>(this, &BattleUnitBillboard::UpdateDisplay));
    UpdateDisplay();
}

void BattleUnitBillboard::OnDestroyed() {
    // The delegate is built from the same object and method as in OnCreated, so that Remove can
    // match it; a leftover entry would call a destroyed panel.
    if (m_TargetUnit)
        m_TargetUnit->UnitAttribUpdateEvent.Remove(engine::Delegate<void()>(this, &BattleUnitBillboard::UpdateDisplay));
}

void BattleUnitBillboard::UpdateDisplay() {
    if (!m_TargetUnit) return;
    const Pb::UnitAttrib& a = *m_TargetUnit->m_UnitAttrib;
    if (m_LevelTxt) m_LevelTxt->SetText("Lv " + std::to_string(a.level()));
    // Also keeps a zero divisor out of the ratio below.
    if (a.maxhp() == 0) return;
    if (m_HPTxt) m_HPTxt->SetText("HP " + std::to_string(a.curhp()) + "/" + std::to_string(a.maxhp()));
    // The cast comes before the division, since whole numbers would give 0 for a wounded unit: 50
    // of 200 becomes 0.25.
    const float r = std::clamp(static_cast<float>(static_cast<double>(a.curhp()) / a.maxhp()), 0.0f, 1.0f);
    for (const engine::Ref<engine::Image>* bar : {&m_EnemyHPBar, &m_PlayerHPBar})
        if (*bar) (*bar)->transform()->SetLocalScale(engine::Vector3(r, 1, 1));
}

void BattleUnitBillboard::SetName(const std::string& name, bool sameTeam) {
    if (m_NameTxt) m_NameTxt->SetText((sameTeam ? "<color=lime>" : "<color=red>") + name + "</color>");
    if (m_PlayerHPBar) m_PlayerHPBar->gameObject()->SetActive(sameTeam);
    if (m_EnemyHPBar) m_EnemyHPBar->gameObject()->SetActive(!sameTeam);
    if (m_BadConnection) m_BadConnection->SetActive(false);
    // SetName may run again for the same panel; without this each call would add another endless
    // ConnectionCheck.
    StopAllRoutines();
    const IRoomReplica* replica = ArenaSeam::Replica();
    if (m_TargetUnit && replica && m_TargetUnit->PlayerIndex == replica->PlayerIndex) StartRoutine(ConnectionCheck());
}

engine::Routine BattleUnitBillboard::ConnectionCheck() {
    while (true) {
        // Looked up anew on each pass, as the manager can be destroyed while the routine sleeps.
        const NetworkManager* link = NetworkManager::IsDestroy() ? nullptr : NetworkManager::I();
        if (m_BadConnection) m_BadConnection->SetActive(link && IsSlow(link->m_ConnectionSpeed));
        co_yield engine::WaitForSeconds{kCheckSeconds};
    }
}

void BattleUnitBillboard::OnLateFrame() {
    const engine::Camera* camera = engine::Camera::main();
    if (!camera) return;
    const engine::Transform* eye = camera->transform();
    transform()->LookAt(transform()->position() + eye->forward(), eye->up());
}

}  // namespace Zestrun
