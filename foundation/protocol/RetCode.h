#pragma once
// Zestrun::RetCode — result codes of the arena's lobby service; the keys of
// the event hub's result-code handlers.

#include <cstdint>

#include "engine/core/reflect/Reflection.h"

namespace Zestrun {

enum class RetCode : int32_t {
    NET_ERROR = 0,
    OK = 1,
    FAIL = 2,
    FAIL_POPUP = 3,
    ACCOUNT_NOT_EXIST = 4,
    FRIEND_ONLINE_LIST = 5,
    FRIEND_ONLINE = 6,
    FRIEND_OFFLINE = 7,
    INVITE_JOIN_WAITIG_ROOM_ACK = 8,
    CREATE_WAITING_ROOM_ACK = 9,
    JOIN_WAITING_ROOM_ACK = 10,
    OTHER_JOIN_WAITING_ROOM_ACK = 11,
    LEAVE_WAITING_ROOM_ACK = 12,
    WAITING_ROOM_START_MATCHING_ACK = 13,
    WAITING_ROOM_STOP_MATCHING_ACK = 14,
    ALREADY_ONLINE = 15,
    USE_KEYCODE_ACK = 16,
};

void Reflect(engine::EnumBuilder<RetCode>& e);

}  // namespace Zestrun
