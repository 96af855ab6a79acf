#pragma once
// Zestrun::RoomMode — the match modes, asked for in Pb::CmdConnect and granted in Pb::RoomOption.

#include <cstdint>

#include "engine/core/reflect/Reflection.h"

namespace Zestrun {

enum class RoomMode : uint32_t {
    ROOM_MODE_FREE_FOR_ALL = 0,
    ROOM_MODE_TEAM_BATTLE = 1,
};

void Reflect(engine::EnumBuilder<RoomMode>& e);

}  // namespace Zestrun
