/*
 * Declares the numeric command ids and the hook that lists them for reflection.
 */
#pragma once
// Zestrun::GateCommandId — the request ids of the arena's lobby service.

#include <cstdint>

#include "engine/core/reflect/Reflection.h"

namespace Zestrun {

enum class GateCommandId : int32_t {
    PING = 0,
    DEVICE_LOGIN = 1,
    CHANGE_NICKNAME = 2,
    CHANGE_CHAR = 3,
    // The ids jump from 3 to 6 here; without the explicit value RECONNECT would become 4 and shift
    // the ids after it.
    RECONNECT = 6,
    LISTEN_FRIEND_ONLINE_STATUS = 7,
    INVITE_JOIN_WAITIG_ROOM = 8,
    CONFIRM_JOIN_WAITIG_ROOM = 9,
    CREATE_WAITING_ROOM = 10,
    LEAVE_WAITING_ROOM = 11,
    WAITING_ROOM_START_MATCHING = 12,
    WAITING_ROOM_STOP_MATCHING = 13,
    REPORT_ONLINE_STATE = 14,
    USE_KEYCODE = 15,
    HTTP_REQUEST = 16,
};

void Reflect(engine::EnumBuilder<GateCommandId>& e);

}  // namespace Zestrun
