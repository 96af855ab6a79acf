#pragma once
// Zestrun::IRoomMember — what the realtime dispatch reads and changes of
// one room member (the arena's Zestrun::LobbyManager::LobbyPlayer).
//
// The counts are the member's own fields, inherited by the arena's record
// under the same names. The dispatch changes them with wrapping 32-bit
// arithmetic: a level from the wire may be anything, and a count must not
// overflow into undefined behaviour.

#include <cstdint>

namespace Zestrun {

class IArenaUnit;

class IRoomMember {
public:
    int32_t m_DieCount = 0;        // deaths in this match
    int32_t m_ChainKillCount = 0;  // kills since the last revive with a spent counter
    int32_t m_LoseScore = 0;       // score lost by dying: 4 x the level at each death

    virtual ~IRoomMember() = default;

    // The member's unit; null while it has none.
    virtual IArenaUnit* Unit() = 0;
};

}  // namespace Zestrun
