#pragma once
// BattleLogicControllerBase — what the units need of the battle driver.
//
// The driver itself derives from this base and sits on the scene object
// "/BattleLogicController"; combat reaches it only through findInstance and
// uses only the input hub kept here.

#include "engine/core/reflect/Reflection.h"
#include "campaign/battle/UISceneBattle.h"
#include "engine/core/object/Component.h"
#include "engine/core/object/Ref.h"

class BattleLogicControllerBase : public engine::Component {
    BD_REFLECT_OBJECT(BattleLogicControllerBase)
public:
    engine::Ref<UISceneBattle> m_PlayerInputInterface;  // the battle screen's input hub

    // The driver on the scene object "/BattleLogicController", or none.
    static BattleLogicControllerBase* findInstance();
};
