#pragma once
// BattleLogicController — the battle driver, found on "/BattleLogicController".
// Combat reaches only its input hub through it; the driver itself comes
// with the battle subsystem.

#include "engine/core/reflect/Reflection.h"
#include "campaign/battle/UISceneBattle.h"
#include "engine/core/object/Component.h"
#include "engine/core/object/Ref.h"

class BattleLogicController : public engine::Component {
    BD_REFLECT_OBJECT(BattleLogicController)
public:
    engine::Ref<UISceneBattle> m_PlayerInputInterface;  // the battle screen's input hub

    // The driver on the scene object "/BattleLogicController", or none.
    static BattleLogicController* findInstance();
};
