#pragma once
// The row records of the friend server's packed tables. A table's header
// names the columns by these member names (bases' members included); a
// member without a column keeps its default (0, or a null text).

#include <cstdint>

#include "engine/core/reflect/Reflection.h"
#include "engine/core/reflect/Text.h"
#include "profile/records/ResourceData.h"

// A friend, a player the server recommends or a ladder rival.
class FriendData {
    BD_REFLECT_RECORD(FriendData)

    engine::Text FriendCode;      // the player's friend code
    engine::Text Nickname;
    int32_t PlayerType = 0;       // 0 a friend, else a player the server recommends
    int32_t Level = 0;            // king level
    int32_t VipLevel = 0;
    int32_t LadderRank = 0;
    int32_t LeaderCharId = 0;     // definition id of the party leader
    engine::Text PackedData;      // the party as packed lines (PackedPartyData)
    engine::Text LastUpdateTime;  // a date and time
};

// A pending friend request or a search hit.
class FriendRequestData {
    BD_REFLECT_RECORD(FriendRequestData)

    engine::Text FriendCode;
    engine::Text Nickname;
    int32_t LeaderCharId = 0;
    engine::Text CreateOn;  // a date and time
};

// A dig-gold run.
class FriendDigGoldData {
    BD_REFLECT_RECORD(FriendDigGoldData)

    engine::Text DigRecordId;
    engine::Text MemberOneCode;
    engine::Text MemberTwoCode;
    int32_t RewardCash = 0;
    int32_t TimeLeft = 0;  // seconds until the run ends, from the reply
    int32_t Done = 0;      // above 0: finished
};

// The friend-challenge event.
class FriendChallengeDetailData {
    BD_REFLECT_RECORD(FriendChallengeDetailData)

    int32_t Id = 0;             // event id
    int32_t StartTimeLeft = 0;  // seconds until the event starts
    int32_t EndTimeLeft = 0;    // seconds until it ends
    int32_t MaxPlayCount = 0;
};

// One offer of the friend-challenge event.
class FriendChallengeItemData : public ResourceData {
    BD_REFLECT_RECORD(FriendChallengeItemData)

    int32_t Index = 0;        // the offer's key
    int32_t CostPoint = 0;    // price in friend-challenge points
    int32_t CostCrystal = 0;  // price in friend-challenge crystals
};

// The ladder event.
class LadderDetailData {
    BD_REFLECT_RECORD(LadderDetailData)

    int32_t EventId = 0;
    int32_t EndTimeLeft = 0;  // seconds
    int32_t ItemGroupId = 0;
    int32_t RankDecay = 0;    // never below 0 once read
    int32_t RankCrystalReward = 0;
    int32_t DayTryCount = 0;
};

// One reward of the ladder event, for a rank.
class LadderItemData : public ResourceData {
    BD_REFLECT_RECORD(LadderItemData)

    int32_t Rank = 0;

    // Orders by rank: own rank minus the other's, without wrapping.
    int64_t CompareTo(const LadderItemData& other) const { return int64_t(Rank) - other.Rank; }
};
