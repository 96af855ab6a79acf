/*
 * Registers the battle logic controller with its input reference and finds the instance by object
 * path.
 */
#include "campaign/battle/BattleLogicController.h"

#include "engine/core/object/GameObject.h"

BD_REGISTER_TYPE(BattleLogicController)

void BattleLogicController::Reflect(engine::TypeBuilder<BattleLogicController>& type) {
    type.Base<engine::Component>().Field("m_PlayerInputInterface", &BattleLogicController::m_PlayerInputInterface);
}

BattleLogicController* BattleLogicController::findInstance() {
    engine::GameObject* go = engine::GameObject::Find("/BattleLogicController");
    // A missing object yields null, so callers must check the result.
    return go ? go->GetComponent<BattleLogicController>() : nullptr;
}
