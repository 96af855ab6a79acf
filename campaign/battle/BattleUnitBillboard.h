#pragma once
// BattleUnitBillboard — an enemy's name and HP board; a summon can hide it.

#include "engine/core/reflect/Reflection.h"
#include "engine/core/object/Component.h"

class BattleUnitBillboard : public engine::Component {
    BD_REFLECT_OBJECT(BattleUnitBillboard)
};
