#pragma once
// FriendRequestAttrib — a friend request sent to the player, or the player
// a search found. The screens hold these objects and hand them back to the
// friend manager.

#include <cstdint>
#include <string>

#include "engine/core/time/DateTime.h"

class FriendRequestAttrib {
public:
    std::string m_PlayerFriendCode;             // the requester's friend code
    std::string m_PlayerName;
    int32_t m_FaceCharInfoId = 0;               // the requester's party leader
    engine::DateTime m_RequestCreateTime;       // when the request was made

    // Newest first: 1 when the other request is newer, 0 when both times are
    // equal, -1 when the other is older.
    int CompareTo(const FriendRequestAttrib& other) const {
        if (other.m_RequestCreateTime > m_RequestCreateTime) return 1;
        return other.m_RequestCreateTime == m_RequestCreateTime ? 0 : -1;
    }
};
