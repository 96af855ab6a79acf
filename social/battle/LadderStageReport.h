#pragma once
// What the ladder result panels share: the stage being played and its
// type's name, read from the profile (none outside a battle stage), and
// joining and leaving the driver's end event.

#include <string>

#include "engine/core/events/Event.h"
#include "engine/core/object/Ref.h"

class BattleLogicControllerAuto;
class StageInfo;

namespace ladder_battle {

StageInfo* BattleStage();
std::string StageTypeName(const StageInfo& stage);

// Joins the scene driver's end event when there is a driver: the driver
// (or null), and `joined` names it for Leave.
BattleLogicControllerAuto* JoinEnd(const engine::Event<bool>::Handler& handler,
                                   engine::Ref<BattleLogicControllerAuto>& joined);
// Leaves the event of the driver `joined` names, when it is still there.
void LeaveEnd(const engine::Event<bool>::Handler& handler, engine::Ref<BattleLogicControllerAuto>& joined);

}  // namespace ladder_battle
