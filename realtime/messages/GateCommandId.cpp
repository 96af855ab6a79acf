/*
 * Gives the engine's reflection a text name for each GateCommandId enumerator, then registers the
 * type.
 */
#include "realtime/messages/GateCommandId.h"

namespace Zestrun {

void Reflect(engine::EnumBuilder<GateCommandId>& e) {
    // Each name is a string literal separate from its enumerator, so renaming the enumerator
    // leaves the text as it was. Nothing here checks the list against the enum: an id added to the
    // header needs its own entry.
    e.Value("PING", GateCommandId::PING)
     .Value("DEVICE_LOGIN", GateCommandId::DEVICE_LOGIN)
     .Value("CHANGE_NICKNAME", GateCommandId::CHANGE_NICKNAME)
     .Value("CHANGE_CHAR", GateCommandId::CHANGE_CHAR)
     .Value("RECONNECT", GateCommandId::RECONNECT)
     .Value("LISTEN_FRIEND_ONLINE_STATUS", GateCommandId::LISTEN_FRIEND_ONLINE_STATUS)
     .Value("INVITE_JOIN_WAITIG_ROOM", GateCommandId::INVITE_JOIN_WAITIG_ROOM)
     .Value("CONFIRM_JOIN_WAITIG_ROOM", GateCommandId::CONFIRM_JOIN_WAITIG_ROOM)
     .Value("CREATE_WAITING_ROOM", GateCommandId::CREATE_WAITING_ROOM)
     .Value("LEAVE_WAITING_ROOM", GateCommandId::LEAVE_WAITING_ROOM)
     .Value("WAITING_ROOM_START_MATCHING", GateCommandId::WAITING_ROOM_START_MATCHING)
     .Value("WAITING_ROOM_STOP_MATCHING", GateCommandId::WAITING_ROOM_STOP_MATCHING)
     .Value("REPORT_ONLINE_STATE", GateCommandId::REPORT_ONLINE_STATE)
     .Value("USE_KEYCODE", GateCommandId::USE_KEYCODE)
     .Value("HTTP_REQUEST", GateCommandId::HTTP_REQUEST);
}

BD_REGISTER_TYPE(GateCommandId)

}  // namespace Zestrun
