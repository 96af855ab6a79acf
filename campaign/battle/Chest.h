#pragma once
// Chest — a loot chest a dying enemy leaves: it keeps its drop table and
// chooses its prize when it is opened. Its attackable side (opening by
// hits) comes with the battle subsystem.

#include "engine/core/reflect/Reflection.h"
#include "campaign/battle/ChestInfo.h"
#include "engine/core/object/Component.h"
#include "engine/core/object/Ref.h"

class Chest : public engine::Component {
    BD_REFLECT_OBJECT(Chest)
public:
    engine::Ref<ChestInfo> chestInfo;  // the drop table, set by init

    void init(ChestInfo* info) { chestInfo = info; }
};
