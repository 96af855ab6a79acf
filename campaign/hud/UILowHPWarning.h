#pragma once
// UILowHPWarning — the low-HP flash: each hit that leaves the controlled unit
// under half its HP replays the panel's flash from the start (the object is
// deactivated and activated again). It follows the driver's hit notice for
// the battle and leaves it at its destruction.

#include "engine/core/object/Component.h"
#include "engine/core/object/Ref.h"
#include "engine/core/reflect/Reflection.h"

class BattleLogicController;

class UILowHPWarning : public engine::Component {
    BD_REFLECT_OBJECT(UILowHPWarning)
public:
    engine::Ref<BattleLogicController> m_BattleLogic;  // the driver

    void OnPlayerHurt();

    void OnCreated() override;
    void OnDestroyed() override;
};
