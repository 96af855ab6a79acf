#pragma once
// FriendDigGoldRecord — one of the player's dig-gold runs, with its end on
// the local clock.

#include <cstdint>
#include <string>

#include "engine/core/time/DateTime.h"

class FriendDigGoldRecord {
public:
    std::string m_DigRecordId;
    std::string m_MemberOneCode;
    std::string m_MemberTwoCode;
    int32_t m_RewardGold = 0;
    engine::DateTime m_EndTime;  // local time the run ends
    bool m_Done = false;

    // The run is not done and the local clock is past its end.
    bool CanFinishDig() const { return !m_Done && engine::DateTime::Now() > m_EndTime; }
};
