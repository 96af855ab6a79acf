#pragma once
// FriendAttrib — another player's snapshot: a friend, a player the friend
// server recommends or a ladder rival. The friend challenge hands the chosen
// friends' snapshots to the battle, whose guests are their party leaders.
//
// The snapshot owns its characters: they are not the profile's and are
// never saved. It is made from a friend-server row (the friend list agent's
// conversion, social/friends/); its battle point is the sum of its
// characters' battle points, saturated at the 32-bit range because a row may
// carry any level.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/time/DateTime.h"

class CharAttrib;

class FriendAttrib {
public:
    std::string m_PlayerFriendCode;                         // the player's friend code (decimal digits)
    std::string m_PlayerName;                               // the player's name
    int32_t m_PlayerType = 0;                               // 0 a friend, else a player the server recommends
    int32_t m_PlayerLevel = 0;                              // king level
    int32_t m_PlayerVIPLevel = 0;
    int32_t m_PlayerLadderRank = 0;
    std::vector<std::shared_ptr<CharAttrib>> m_PartyList;  // the party in order; the first leads
    std::shared_ptr<CharAttrib> m_HelperAttrib;             // the helper character, or none
    int32_t m_RefBattlePoint = 0;                           // the snapshot's battle point
    engine::DateTime m_LastUpdateTime;                      // when the server last received the player's info

    // The party's leader: its first character, or none for an empty party.
    std::shared_ptr<CharAttrib> m_LeaderAttrib() const {
        return m_PartyList.empty() ? nullptr : m_PartyList.front();
    }
    // m_RefBattlePoint = the battle points of the party in order, then the
    // helper's; 0 for an empty snapshot. The sum saturates at the 32-bit range.
    void RecalBattlePoint();
};
