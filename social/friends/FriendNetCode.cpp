/*
 * Pairs the nine FriendNetCode values with their own names as text for the engine's reflection, so
 * a value added to the enum needs a line here as well.
 */
#include "social/friends/FriendNetCode.h"

BD_REGISTER_TYPE(FriendNetCode)

void Reflect(engine::EnumBuilder<FriendNetCode>& e) {
    using C = FriendNetCode;
    e.Value("NET_SUCCESS", C::NET_SUCCESS)
        .Value("NET_FAILED", C::NET_FAILED)
        .Value("NET_MAINTENANCE", C::NET_MAINTENANCE)
        .Value("NET_ALREADY_FRIEND", C::NET_ALREADY_FRIEND)
        .Value("NET_TARGET_MAX_REQUEST", C::NET_TARGET_MAX_REQUEST)
        .Value("NET_NOT_FRIEND", C::NET_NOT_FRIEND)
        .Value("NET_NO_REQUEST", C::NET_NO_REQUEST)
        .Value("NET_MAX_FRIEND", C::NET_MAX_FRIEND)
        .Value("NET_TARGET_MAX_FRIEND", C::NET_TARGET_MAX_FRIEND);
}
