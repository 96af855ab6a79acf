/*
 * Looks up the battle stage and its type name for the ladder panels, and pairs joining the auto
 * driver's end event with leaving it through a reference the caller keeps.
 */
#include "social/battle/LadderStageReport.h"

#include "campaign/driver/BattleLogicControllerAuto.h"
#include "engine/core/reflect/Type.h"
#include "profile/Inventory.h"
#include "profile/defs/StageInfo.h"

namespace ladder_battle {

StageInfo* BattleStage() {
    Inventory* inv = Inventory::mainInstance();
    return inv ? inv->battleStageInfo.Get() : nullptr;
}

std::string StageTypeName(const StageInfo& stage) {
    return engine::TypeOf<StageType>()->EnumName(static_cast<int64_t>(stage.stageType));
}

BattleLogicControllerAuto* JoinEnd(const engine::Event<bool>::Handler& handler,
                                   engine::Ref<BattleLogicControllerAuto>& joined) {
    BattleLogicControllerAuto* driver = BattleLogicControllerAuto::findInstance();
    if (driver) driver->battleEndEvent.Add(handler);
    // Without a driver this is an empty reference, which turns the later LeaveEnd into a no-op.
    joined = engine::Ref<BattleLogicControllerAuto>(driver);
    return driver;
}

void LeaveEnd(const engine::Event<bool>::Handler& handler, engine::Ref<BattleLogicControllerAuto>& joined) {
    if (BattleLogicControllerAuto* d = joined.Get()) d->battleEndEvent.Remove(handler);
    // Emptied so that a second LeaveEnd finds nothing to remove.
    joined = nullptr;
}

}  // namespace ladder_battle
