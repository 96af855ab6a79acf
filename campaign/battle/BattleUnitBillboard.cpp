/*
 * Registers the board as a component type with no reflected fields of its own.
 */
#include "campaign/battle/BattleUnitBillboard.h"

BD_REGISTER_TYPE(BattleUnitBillboard)

void BattleUnitBillboard::Reflect(engine::TypeBuilder<BattleUnitBillboard>& type) { type.Base<engine::Component>(); }
