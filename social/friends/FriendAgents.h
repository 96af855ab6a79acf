#pragma once
// The friend server's reply agents. Each is made for one request and run
// once as a routine (DoWork with the request URL); like NetDataAgent it
// gives up DEFAULT_TIMEOUT seconds of real time after the start (a late
// reply is ignored), logs the page only (the query carries the account
// password), and keeps JsonObject for every reply that passed the check so
// the owner can read a failure's "status".
//
// - The list agents succeed on a checked reply whose "status" is "ok"; they
//   convert every row of their table in row order (no rows, or a table
//   holding only its header, is an empty success) and store the list.
// - FriendChallengeDataAgent and LadderAgent fail only without a checked
//   reply or without "status"; another status, or no detail row, is an
//   event that is not open: success without detail. The ladder fails when
//   it has detail but no reward row.
// Results are set only when the agent calls back true (the two event agents
// clear their detail at their start).

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "profile/services/agents/NetDataAgent.h"
#include "social/friends/FriendDigGoldRecord.h"
#include "social/friends/FriendRequestAttrib.h"
#include "social/friends/FriendRows.h"
#include "social/friends/PackedPartyData.h"

class FriendAttrib;

class FriendListAgent : public NetDataAgent {
public:
    using FriendCharAttribSub = ::FriendCharAttribSub;

    static constexpr int32_t SUBSTITUTE_CHAR_ID = 1032;  // stands in for a character this client cannot show

    FriendListAgent() = default;
    explicit FriendListAgent(std::string listName) : m_ListName(std::move(listName)) {}

    // A snapshot of one row: the player fields (the level capped at the last
    // level of the experience table), the party and helper of PackedData (a
    // null text is an empty party; a definition missing or blocked by the
    // channel becomes SUBSTITUTE_CHAR_ID, kept at its place with the line's
    // numbers; an entry neither can give is skipped) and the battle point.
    // None when LastUpdateTime is a text that is no date (one warning naming
    // the row); a null LastUpdateTime leaves the minimum date.
    static std::shared_ptr<FriendAttrib> FriendDataToFriendAttrib(const FriendData& row);
    // Whether the channel hides the character: never in the debug edition
    // or before the limit list was read; else when the list names it.
    static bool IsCharBlockedByChannel(int32_t charInfoId);

    std::string m_ListName;  // the table read
    std::optional<std::vector<std::shared_ptr<FriendAttrib>>> FriendDataFormatedList;  // none until read

protected:
    bool ReadReply() override;
};

class FriendRequestListAgent : public NetDataAgent {
public:
    FriendRequestListAgent() = default;
    explicit FriendRequestListAgent(std::string listName) : m_ListName(std::move(listName)) {}

    // Code, name, face and time of a row; none when CreateOn is a text that
    // is no date (a null one leaves the minimum date).
    static std::shared_ptr<FriendRequestAttrib> FriendRequestDataToFriendRequestAttrib(const FriendRequestData& row);

    std::string m_ListName;
    // Newest first (equal times in no defined order); none until read.
    std::optional<std::vector<std::shared_ptr<FriendRequestAttrib>>> FriendDataFormatedList;

protected:
    bool ReadReply() override;
};

class FriendDigGoldListAgent : public NetDataAgent {
public:
    static constexpr const char* TABLE = "digRecordList";

    // The run of a row, its end = the local time now plus TimeLeft seconds
    // (clamped to the date range).
    static std::shared_ptr<FriendDigGoldRecord> DigDataToDigRecord(const FriendDigGoldData& row);

    std::optional<std::vector<std::shared_ptr<FriendDigGoldRecord>>> DigDataFormatedList;  // none until read

protected:
    bool ReadReply() override;
};

class FriendChallengeDataAgent : public NetDataAgent {
public:
    engine::Routine DoWork(std::any param, Callback callback) override;

    std::shared_ptr<FriendChallengeDetailData> m_EventDetail;  // the open event, or none
    std::vector<FriendChallengeItemData> m_RewardItemFormatedList;  // its offers in table order

protected:
    bool ReadReply() override;
};

class LadderAgent : public NetDataAgent {
public:
    engine::Routine DoWork(std::any param, Callback callback) override;

    std::shared_ptr<LadderDetailData> m_EventDetail;  // the open event (RankDecay at least 0), or none
    std::vector<LadderItemData> itemInfoArray;          // its rewards by ascending rank

protected:
    bool ReadReply() override;
};
