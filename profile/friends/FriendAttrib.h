#pragma once
// FriendAttrib — a friend's or rival's snapshot (name, party) for the friend
// challenge and the ladder. The profile holds an array of them; the battle
// takes each friend's party leader as a guest.
//
// The snapshot owns its characters: they are not the profile's and are
// never saved.

#include <memory>
#include <string>
#include <vector>

class CharAttrib;

class FriendAttrib {
public:
    std::string m_PlayerName;                               // the friend's player name
    std::vector<std::shared_ptr<CharAttrib>> m_PartyList;  // the party in order; the first leads

    // The party's leader: its first character, or none for an empty party.
    std::shared_ptr<CharAttrib> m_LeaderAttrib() const {
        return m_PartyList.empty() ? nullptr : m_PartyList.front();
    }
};
