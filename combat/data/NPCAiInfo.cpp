/*
 * Describes the behaviour parameters of computer-driven units to reflection and supplies the
 * shared default record. NPCAiInfo carries its record by value, so its description nests the one
 * of NPCAiPara, whose standing order in turn uses the names given to CommandEnum. Code that has no
 * authored record can take the constant one from defaultPara().
 */
#include "combat/data/NPCAiInfo.h"

#include "engine/core/app/Static.h"

BD_REGISTER_TYPE(CommandEnum)
BD_REGISTER_TYPE(NPCAiPara)
BD_REGISTER_TYPE(NPCAiInfo)

void Reflect(engine::EnumBuilder<CommandEnum>& e) {
    // The names are strings kept apart from the enumerators, so a new command needs an entry here
    // as well as in the enum.
    e.Value("STOP", CommandEnum::STOP)
        .Value("STAND", CommandEnum::STAND)
        .Value("PATROL", CommandEnum::PATROL)
        .Value("MOVE_POS", CommandEnum::MOVE_POS)
        .Value("CHASE_TARGET", CommandEnum::CHASE_TARGET)
        .Value("PLAYER_MOVE", CommandEnum::PLAYER_MOVE)
        .Value("NORMAL_ATTACK", CommandEnum::NORMAL_ATTACK)
        .Value("SKILL", CommandEnum::SKILL)
        .Value("INTERACT", CommandEnum::INTERACT)
        .Value("PATROL_WORLD", CommandEnum::PATROL_WORLD);
}

void NPCAiPara::Reflect(engine::TypeBuilder<NPCAiPara>& type) {
    type.Field("disperseMoveDisable", &NPCAiPara::disperseMoveDisable)
        .Field("attackInitiative", &NPCAiPara::attackInitiative)
        .Field("comboProbArray", &NPCAiPara::comboProbArray)
        .Field("skillAttackProb", &NPCAiPara::skillAttackProb)
        .Field("regularAttackPeriod", &NPCAiPara::regularAttackPeriod)
        .Field("wakeupDashProb", &NPCAiPara::wakeupDashProb)
        .Field("analyzeAction", &NPCAiPara::analyzeAction)
        .Field("attackingAngularSpeed", &NPCAiPara::attackingAngularSpeed)
        .Field("dashOnArrowProb", &NPCAiPara::dashOnArrowProb)
        .Field("noDelayAttack", &NPCAiPara::noDelayAttack)
        .Field("activeSearchAttackTarget", &NPCAiPara::activeSearchAttackTarget)
        .Field("backgroundCommandType", &NPCAiPara::backgroundCommandType);
}

namespace {
// Made afresh for each Application.
engine::Static<std::shared_ptr<const NPCAiPara>> s_DefaultPara{std::make_shared<const NPCAiPara>()};
}  // namespace

// Returns a reference to the held pointer, so a call allocates nothing; a caller that copies the
// pointer shares ownership. The record is const because its holders all see the same one.
const std::shared_ptr<const NPCAiPara>& NPCAiPara::defaultPara() { return *s_DefaultPara; }

void NPCAiInfo::Reflect(engine::TypeBuilder<NPCAiInfo>& type) {
    type.Base<engine::Component>().Field("paraRec", &NPCAiInfo::paraRec);
}
