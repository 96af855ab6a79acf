#pragma once
// Zestrun::RoomState — the state of an arena room, carried by Pb::RoomStateSync.

#include <cstdint>

#include "engine/core/reflect/Reflection.h"

namespace Zestrun {

enum class RoomState : int32_t {
    ROOM_STATE_INIT = 0,
    ROOM_STATE_WAITING = 1,
    ROOM_STATE_PLAYING = 2,
    ROOM_STATE_FINISHED = 3,
    ROOM_STATE_DESTROY = 4,
};

void Reflect(engine::EnumBuilder<RoomState>& e);

}  // namespace Zestrun
