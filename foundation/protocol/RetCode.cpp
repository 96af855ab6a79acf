/*
 * Gives the reflection registry the names of the lobby result codes, so that a code and its text
 * can be matched at run time. Reflect pairs every enumerator with its name, and the registration
 * line makes the enum known to the registry.
 */
#include "foundation/protocol/RetCode.h"

namespace Zestrun {

void Reflect(engine::EnumBuilder<RetCode>& e) {
    // Each text repeats its enumerator's spelling exactly, WAITIG included. Nothing derives this
    // list from the header, so a new code needs its own entry here.
    e.Value("NET_ERROR", RetCode::NET_ERROR)
        .Value("OK", RetCode::OK)
        .Value("FAIL", RetCode::FAIL)
        .Value("FAIL_POPUP", RetCode::FAIL_POPUP)
        .Value("ACCOUNT_NOT_EXIST", RetCode::ACCOUNT_NOT_EXIST)
        .Value("FRIEND_ONLINE_LIST", RetCode::FRIEND_ONLINE_LIST)
        .Value("FRIEND_ONLINE", RetCode::FRIEND_ONLINE)
        .Value("FRIEND_OFFLINE", RetCode::FRIEND_OFFLINE)
        .Value("INVITE_JOIN_WAITIG_ROOM_ACK", RetCode::INVITE_JOIN_WAITIG_ROOM_ACK)
        .Value("CREATE_WAITING_ROOM_ACK", RetCode::CREATE_WAITING_ROOM_ACK)
        .Value("JOIN_WAITING_ROOM_ACK", RetCode::JOIN_WAITING_ROOM_ACK)
        .Value("OTHER_JOIN_WAITING_ROOM_ACK", RetCode::OTHER_JOIN_WAITING_ROOM_ACK)
        .Value("LEAVE_WAITING_ROOM_ACK", RetCode::LEAVE_WAITING_ROOM_ACK)
        .Value("WAITING_ROOM_START_MATCHING_ACK", RetCode::WAITING_ROOM_START_MATCHING_ACK)
        .Value("WAITING_ROOM_STOP_MATCHING_ACK", RetCode::WAITING_ROOM_STOP_MATCHING_ACK)
        .Value("ALREADY_ONLINE", RetCode::ALREADY_ONLINE)
        .Value("USE_KEYCODE_ACK", RetCode::USE_KEYCODE_ACK);
}

BD_REGISTER_TYPE(RetCode)

}  // namespace Zestrun
