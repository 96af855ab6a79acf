#pragma once
// ActionEnumInfo — the fixed table of the unit's action kinds: the default
// animation of each kind, whether a new request of the same kind restarts
// it, and whether it lets controllers request a new action.

#include "engine/core/reflect/Reflection.h"
#include <array>
#include <string>

#include "combat/unit/Unit.h"

struct ActionEnumInfo {
    ActionEnum actionId = ActionEnum::NONE;  // the kind
    std::string animationName;               // its default animation
    bool isRetriggering = false;             // a new request of the kind restarts it
    bool isAcceptingAction = false;          // controllers may request a new action

    static const std::array<ActionEnumInfo, static_cast<int>(ActionEnum::ACTION_COUNT)>& table();
    // The entry of a kind; NONE's entry for a value outside the table.
    static const ActionEnumInfo& of(ActionEnum kind);
};
