/*
 * Registers the base of the battle driver with reflection and finds the driver by its scene path
 * on each call; nothing is cached, so a missing object or component gives none.
 */
#include "campaign/battle/BattleLogicControllerBase.h"

#include "engine/core/object/GameObject.h"

BD_REGISTER_TYPE(BattleLogicControllerBase)

void BattleLogicControllerBase::Reflect(engine::TypeBuilder<BattleLogicControllerBase>& type) {
    type.Base<engine::Component>().Field("m_PlayerInputInterface", &BattleLogicControllerBase::m_PlayerInputInterface);
}

BattleLogicControllerBase* BattleLogicControllerBase::findInstance() {
    engine::GameObject* go = engine::GameObject::Find("/BattleLogicController");
    return go ? go->GetComponent<BattleLogicControllerBase>() : nullptr;
}
