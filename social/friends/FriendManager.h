#pragma once
// FriendManager — the one owner of the player's friend state for the run:
// friends, recommended players, friend requests and dig-gold runs.
//
// One manager per run, kept across scene loads: the first to be created
// registers, a later copy destroys its own object at creation. Instance()
// makes one on a new object "FriendManager" when none is live. IsDead() is
// true from the registered manager's destruction until a new one registers,
// so a subscriber leaving while the game shuts down can skip the manager
// rather than make a new one.
//
// Every operation is one friend-server request run as a routine on the
// manager's object (the registration excepted, each begins with "type",
// "accountId" and "password"). It shows the popup hub's input blocker while
// it runs, hides it, calls its handler exactly once (a null handler is
// allowed), then raises its events on NET_SUCCESS only. A failure without
// a readable status is NET_FAILED; another status maps through
// ResultCodeToNetCode. Operations are not queued; only the full load is
// guarded (m_IsReady). The account id and password travel in the query
// and are never logged.
//
// The operations are virtual so that tests and scripted runs can put a
// manager of their own in place (a derived component created before
// anything asks for Instance()).

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/events/Delegate.h"
#include "engine/core/events/Event.h"
#include "engine/core/routine/Routine.h"
#include "foundation/util/PeristentSingleton.h"
#include "profile/services/NetAgentUtil.h"
#include "social/friends/FriendActionType.h"
#include "social/friends/FriendDigGoldRecord.h"
#include "social/friends/FriendNetCode.h"
#include "social/friends/FriendRequestAttrib.h"

class FriendAttrib;
class NetDataAgent;

class FriendManager : public PeristentSingleton<FriendManager> {
    BD_REFLECT_OBJECT(FriendManager)
public:
    // The registered manager; made on a new object when there is none.
    static FriendManager* Instance() { return I(); }
    // True once the registered manager was destroyed (until a new one registers).
    static bool IsDead() { return IsDestroy(); }

    engine::Event<> onFriendManagerReload;       // after a successful full load
    engine::Event<> onFriendListChanged;         // a friend was added or removed
    engine::Event<> onFriendRequestListChanged;  // a request was accepted or rejected

    bool m_IsReady = true;  // no full load is running

    std::vector<std::shared_ptr<FriendAttrib>> m_FriendList;                // the server's order
    std::vector<std::shared_ptr<FriendAttrib>> m_SystemRecommandList;       // the server's order
    std::vector<std::shared_ptr<FriendRequestAttrib>> m_FriendRequestList;  // newest first
    std::vector<std::shared_ptr<FriendDigGoldRecord>> m_DigRecordList;

    // 20 + 5 x min(6, king level / 5): never enforced here (the server is).
    static int32_t maxFriendCount();
    // The code of a reply's "status" text (exact, case-sensitive).
    static FriendNetCode ResultCodeToNetCode(const std::string& status);
    // The three common pairs of a request of the type.
    static NetAgentUtil::Query CreateNetParaByType(FriendActionType type);

    using ResultHandler = engine::Delegate<void(FriendNetCode)>;
    // The outcome and the server's message ("" when it sent none).
    using MessageHandler = engine::Delegate<void(FriendNetCode, std::string)>;
    using SearchHandler = engine::Delegate<void(std::shared_ptr<FriendRequestAttrib>)>;

    // Registers a server account under the profile's player name: NET_SUCCESS
    // (the profile holds the id, password and friend code) or NET_FAILED
    // (the profile unchanged).
    virtual void RegisterAccount(ResultHandler handler);
    // Uploads the player's public info and party when they changed (else
    // succeeds at once, without a request).
    virtual void UploadAccountData(MessageHandler handler);
    // Loads the three lists (refused with NET_FAILED while one load runs).
    virtual void InitFriendList(ResultHandler handler);
    virtual void AccepctFriendRequest(std::shared_ptr<FriendRequestAttrib> targetFriend, ResultHandler handler);
    virtual void RejectFriendRequest(std::shared_ptr<FriendRequestAttrib> targetFriend, ResultHandler handler);
    virtual void RejectAllFriendRequest(ResultHandler handler);
    virtual void SearchFriendByFriendCode(std::string friendCode, SearchHandler handler);
    virtual void SendFriendRequestByFriendCode(std::string friendCode, ResultHandler handler);
    virtual void RemoveFriend(std::shared_ptr<FriendAttrib> targetFriend, ResultHandler handler);

    // Starts a dig-gold run with two members (one friend is sent as both).
    // The online info is marked dirty first, whatever the outcome; on
    // success the server's first run is appended to m_DigRecordList and the
    // run counted for the achievements. No event.
    virtual void DigGoldStart(std::shared_ptr<FriendAttrib> memberOne, std::shared_ptr<FriendAttrib> memberTwo,
                              ResultHandler handler);
    // Finishes the run: on success the given record leaves m_DigRecordList,
    // the server's finished row is appended, the next target element is
    // drawn (1 to 5) and the cash of the given record (not of the reply's
    // row) is added. Otherwise nothing changes. No event.
    virtual void DigGoldEnd(std::shared_ptr<FriendDigGoldRecord> digRecord, ResultHandler handler);
    // Whether a run not both done and past its end names the friend code.
    bool IsFriendInCoolDown(const std::string& friendCode) const;
    // The run not done with the latest end (the first on a tie), or null.
    std::shared_ptr<FriendDigGoldRecord> GetLatestDigGoldRecord() const;
    // "targetReward": 1 when member one's leader has the element, plus 10
    // when member two's has; a member or leader missing counts as no match.
    static int32_t TargetRewardCode(const FriendAttrib* memberOne, const FriendAttrib* memberTwo, int32_t element);

protected:
    void OnCreated() override;
    void OnDestroyed() override;

private:
    // The code of a finished agent: NET_SUCCESS on success, else its reply's status.
    static FriendNetCode CodeOf(bool ok, const NetDataAgent& agent);
    static void Block();
    static void Unblock();

    engine::Routine RegisterRoutine(ResultHandler handler);
    engine::Routine UploadRoutine(MessageHandler handler);
    engine::Routine LoadRoutine(ResultHandler handler);
    engine::Routine AcceptRoutine(std::shared_ptr<FriendRequestAttrib> target, ResultHandler handler);
    engine::Routine RejectRoutine(std::shared_ptr<FriendRequestAttrib> target, ResultHandler handler);
    engine::Routine RejectAllRoutine(ResultHandler handler);
    engine::Routine SearchRoutine(std::string code, SearchHandler handler);
    engine::Routine AskRoutine(std::string code, ResultHandler handler);
    engine::Routine RemoveRoutine(std::shared_ptr<FriendAttrib> target, ResultHandler handler);
    engine::Routine DigStartRoutine(NetAgentUtil::Query query, ResultHandler handler);
    engine::Routine DigEndRoutine(std::shared_ptr<FriendDigGoldRecord> record, ResultHandler handler);
    // Reports the friend count to the achievements.
    void ReportFriendCount() const;
};
