#pragma once
// FriendNetCode — the outcome of a friend-server request.

#include <cstdint>

#include "engine/core/reflect/Reflection.h"

enum class FriendNetCode : int32_t {
    NET_SUCCESS = 0,
    NET_FAILED = 1,  // also every failure without a readable status
    NET_MAINTENANCE = 2,
    NET_ALREADY_FRIEND = 3,
    NET_TARGET_MAX_REQUEST = 4,
    NET_NOT_FRIEND = 5,
    NET_NO_REQUEST = 6,
    NET_MAX_FRIEND = 7,
    NET_TARGET_MAX_FRIEND = 8,
};

void Reflect(engine::EnumBuilder<FriendNetCode>& e);
