#pragma once
// UIUnitAutoPartyGroup — one party of a ladder fight: its name and a small
// header per fighter, filled when the ladder driver reports both sides
// ready. The player's side shows the profile's name, the rival's side the
// prepared fight's rival name (the player's name without a prepared fight).
// It finds the ladder driver before its first frame and leaves its event
// at its destruction.

#include <vector>

#include "engine/core/object/Component.h"
#include "engine/core/object/Ref.h"
#include "engine/core/reflect/Reflection.h"

namespace engine {
class UIText;
}

class BattleLogicControllerAuto;
class UIUnitSubHeader;

class UIUnitAutoPartyGroup : public engine::Component {
    BD_REFLECT_OBJECT(UIUnitAutoPartyGroup)
public:
    engine::Ref<engine::UIText> m_NameText;                       // the party's name
    std::vector<engine::Ref<UIUnitSubHeader>> m_SubHeaderGroup;   // the fighters' headers
    bool m_IsPlayerSide = false;                                  // shows the player's side
    engine::Ref<BattleLogicControllerAuto> m_BattleLogicAuto;     // the ladder driver

    void InitHeaderDisplay();

    void OnStarted() override;
    void OnDestroyed() override;
};
