/*
 * Runs the player's requests to the friend server and keeps the local lists of friends,
 * recommendations, requests and dig-gold runs in step with the replies. A public call starts a
 * routine that blocks input, builds a query, waits for an agent through Run, applies the result to
 * the lists, unblocks and then calls the handler. CodeOf turns an agent's outcome into one result
 * code. Registration has to come first for a new player, because it stores the account id and
 * password that the other queries carry. Where a routine fires a change event, it does so after
 * the handler.
 */
#include "social/friends/FriendManager.h"

#include <algorithm>
#include <string>

#include "engine/core/app/Log.h"
#include "engine/core/random/Random.h"
#include "foundation/config/GameConfig.h"
#include "foundation/json/JSONObject.h"
#include "profile/Inventory.h"
#include "profile/friends/FriendAttrib.h"
#include "profile/records/CharAttrib.h"
#include "profile/records/PartyGroup.h"
#include "profile/rewards/AchievementTypeEnum.h"
#include "profile/rewards/OfflineManager.h"
#include "profile/services/agents/NetDataAgent.h"
#include "social/friends/FriendAgents.h"
#include "social/friends/PackedPartyData.h"
#include "ui/popups/PopupPanel.h"

BD_REGISTER_TYPE(FriendManager)

void FriendManager::Reflect(engine::TypeBuilder<FriendManager>& type) {
    type.Base<engine::Component>();  // run-time state only: nothing of it is authored
}

namespace {

std::string Str(const engine::Text& text) { return text.value_or(std::string()); }

// A text field of a reply document, or none when it is missing or no text.
engine::Text TextField(const JSONObjectPtr& document, const char* key) {
    // A null document is accepted, as an agent that got no usable reply may have none. The type is
    // tested before str(), so a number or an object under the key counts as missing.
    const JSONObjectPtr field = document ? document->GetField(key) : nullptr;
    if (!field || field->type != JSONObject::Type::STRING) return std::nullopt;
    return field->str();
}

bool IsDecimal(const std::string& text) {
    // The test for empty is needed because all_of is true for an empty range, which would let an
    // empty account id pass.
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Runs an agent as a nested routine of the caller; `ok` gets its outcome.
template <class Agent>
engine::Routine Run(const std::shared_ptr<Agent>& agent, std::string url, bool& ok) {
    // Reset here because LoadRoutine uses one flag for three runs, and a run that ends without a
    // callback must not show the result of the one before. Both the agent and the flag are
    // references into the caller's frame, so the caller has to wait for this routine before it
    // leaves.
    ok = false;
    co_yield agent->DoWork(std::move(url), [&ok](bool result) { ok = result; });
}

}  // namespace

int32_t FriendManager::maxFriendCount() {
    const Inventory* inv = Inventory::mainInstance();
    const int32_t king = inv ? inv->kingLevel : 0;
    // Integer division gives 5 more places per 5 king levels, up to 6 steps: level 4 gives 20,
    // level 12 gives 20 + 5 * 2 = 30, and level 30 or more gives 50. Without a profile the level
    // counts as 0.
    return 20 + 5 * std::clamp(king / 5, 0, 6);
}

FriendNetCode FriendManager::ResultCodeToNetCode(const std::string& status) {
    using C = FriendNetCode;
    // The texts are compared exactly, with their case. A status that is not in the table becomes
    // NET_FAILED, so a new server status needs an entry here to be told apart.
    static const std::pair<const char*, C> kCodes[] = {
        {"ok", C::NET_SUCCESS},
        {"MAINTAINANCE", C::NET_MAINTENANCE},
        {"ALREADY_FRIEND", C::NET_ALREADY_FRIEND},
        {"TARGET_MAX_REQUEST", C::NET_TARGET_MAX_REQUEST},
        {"NOT_FRIEND", C::NET_NOT_FRIEND},
        {"NO_REQUEST", C::NET_NO_REQUEST},
        {"LIMIT_FRIEND_COUNT", C::NET_MAX_FRIEND},
        {"LIMIT_TARGET_FRIEND_COUNT", C::NET_TARGET_MAX_FRIEND},
    };
    for (const auto& [text, code] : kCodes)
        if (status == text) return code;
    return C::NET_FAILED;
}

// Builds the part shared by the requests made after registration: type, account id and password.
// Callers add their own keys to the returned query. Without a profile, id and password are sent as
// empty texts.
NetAgentUtil::Query FriendManager::CreateNetParaByType(FriendActionType type) {
    const Inventory* inv = Inventory::mainInstance();
    NetAgentUtil::Query query;
    NetAgentUtil::AddToDict(query, "type", std::string(ToString(type)));
    NetAgentUtil::AddToDict(query, "accountId", inv ? Str(inv->playerUniqueId) : std::string());
    NetAgentUtil::AddToDict(query, "password", inv ? Str(inv->playerUniquePw) : std::string());
    return query;
}

// Success is taken from the agent, and the status text is read just for a failure. A timeout
// without a reply has no status and ends as NET_FAILED, while a refusal such as "NOT_FRIEND" keeps
// its own code.
FriendNetCode FriendManager::CodeOf(bool ok, const NetDataAgent& agent) {
    if (ok) return FriendNetCode::NET_SUCCESS;
    const engine::Text status = TextField(agent.JsonObject, "status");
    return status ? ResultCodeToNetCode(*status) : FriendNetCode::NET_FAILED;
}

// Has to be paired with Unblock on each way out of a routine, or the input stays blocked. Without
// a popup hub both do nothing.
void FriendManager::Block() {
    if (PopupPanel* hub = PopupPanel::Instance()) hub->PopupBlockInput(false, true);
}

void FriendManager::Unblock() {
    if (PopupPanel* hub = PopupPanel::Instance()) hub->HideBlockInput();
}

void FriendManager::OnCreated() {
    // An instance that is not accepted as the singleton stops here, so it is neither renamed nor
    // made ready.
    if (!RegisterSingleton()) return;
    engine::Log::Info("FriendManager created");
    gameObject()->SetName("FriendManager");
    m_FriendList.clear();
    m_SystemRecommandList.clear();
    m_FriendRequestList.clear();
    m_DigRecordList.clear();
    // Opens the gate in InitFriendList, which refuses a load while this is false.
    m_IsReady = true;
}

void FriendManager::OnDestroyed() {
    // The state before the base call is kept so that the log line appears just when this very call
    // changed it; a duplicate that goes away logs nothing.
    const bool wasDead = IsDead();
    PeristentSingleton<FriendManager>::OnDestroyed();  // sets IsDead for the registered manager only
    if (!wasDead && IsDead()) engine::Log::Info("FriendManager destroy");
}

void FriendManager::ReportFriendCount() const {
    // Passes the whole length of the friend list and not a step, so it has to run after the list
    // was changed.
    if (OfflineManager* offline = OfflineManager::Instance())
        offline->UpdateAchievement(AchievementTypeEnum::FriendCountGe, int32_t(m_FriendList.size()));
}

void FriendManager::RegisterAccount(ResultHandler handler) { StartRoutine(RegisterRoutine(std::move(handler))); }

engine::Routine FriendManager::RegisterRoutine(ResultHandler handler) {
    Block();
    Inventory* inv = Inventory::mainInstance();
    // Starts from an empty query and not from CreateNetParaByType, because the account id and
    // password are what this reply is about to deliver.
    NetAgentUtil::Query query;
    NetAgentUtil::AddToDict(query, "nickname", inv ? Str(inv->playerName) : std::string());
    auto agent = std::make_shared<NetDataAgent>();
    bool ok = false;
    co_yield Run(agent, NetAgentUtil::BuildUrlWithParam(GameConfig::RegisterUrl, query, false), ok);
    if (ok) {
        // The reply is outside input: all three keys, and a decimal account id, or nothing changes.
        const engine::Text id = TextField(agent->JsonObject, "accountId");
        const engine::Text password = TextField(agent->JsonObject, "password");
        const engine::Text code = TextField(agent->JsonObject, "fdCode");
        // Picks the first key that fails, in the order id, password, code. An id such as "12a"
        // counts as missing. The warning names the key and never its value, which keeps the
        // password out of the log.
        const char* missing = !id || !IsDecimal(*id) ? "accountId" : !password ? "password" : !code ? "fdCode" : nullptr;
        // Fetched again because the routine was suspended during the request and the profile may
        // have changed or gone since.
        inv = Inventory::mainInstance();
        if (missing) {
            engine::Log::Warning(std::string("friend registration: the reply lacks a valid \"") + missing + "\"");
            ok = false;
        } else if (inv) {
            inv->playerUniqueId = id;
            inv->playerUniquePw = password;
            inv->playerFriendCode = code;
            // Makes the next UploadAccountData send the player's data for the new account instead
            // of returning early.
            inv->MarkOnlineInfoDirty();
            inv->IsDirty(true);
        } else {
            ok = false;
        }
    }
    // Input is released before the handler runs, so a handler that starts another request gets its
    // own block and does not lose it to this one.
    Unblock();
    if (handler) handler(ok ? FriendNetCode::NET_SUCCESS : FriendNetCode::NET_FAILED);
}

void FriendManager::UploadAccountData(MessageHandler handler) {
    Inventory* inv = Inventory::mainInstance();
    // With nothing new to send, the handler is told success at once, before this method returns,
    // and no request is made.
    if (!inv || !inv->IsOnlineInfoDirty()) {
        if (handler) handler(FriendNetCode::NET_SUCCESS, std::string());
        return;
    }
    StartRoutine(UploadRoutine(std::move(handler)));
}

// Relies on UploadAccountData having found a profile, as it reads the profile without a test of
// its own. The query combines the shared keys with the player's public data and the packed party.
engine::Routine FriendManager::UploadRoutine(MessageHandler handler) {
    Block();
    Inventory* inv = Inventory::mainInstance();
    NetAgentUtil::Query query = CreateNetParaByType(FriendActionType::uploadPlayerInfo);
    // Sent as it is when no party member can be resolved.
    std::string leader = "0";
    // Takes the first member in party order that has a definition. For a party of an empty slot, a
    // member without charInfo and a third with id 1005, the leader sent is "1005".
    if (const std::shared_ptr<PartyGroup> party = inv->getCurrentPartyGroup())
        for (const engine::Text& id : party->GetEnumerator()) {
            const std::shared_ptr<CharAttrib> member = id && !id->empty() ? inv->getCharAttrib(id) : nullptr;
            if (member && member->charInfo) {
                leader = std::to_string(member->charInfo->charInfoId);
                break;
            }
        }
    NetAgentUtil::AddToDict(query, "nickname", Str(inv->playerName));
    NetAgentUtil::AddToDict(query, "level", std::to_string(inv->kingLevel));
    NetAgentUtil::AddToDict(query, "vipLevel", std::to_string(inv->vipLevel()));
    NetAgentUtil::AddToDict(query, "ladderRank", std::to_string(inv->ladderRank));
    NetAgentUtil::AddToDict(query, "leaderCharInfoId", leader);
    NetAgentUtil::AddToDict(query, "packedData", PackedPartyData::Write(*inv));
    NetAgentUtil::AddToDict(query, "versionNumber", GameConfig::ClientVersionNumber);
    auto agent = std::make_shared<NetDataAgent>();
    bool ok = false;
    co_yield Run(agent, NetAgentUtil::BuildUrlWithParam(GameConfig::AccountUrl, query, true), ok);
    Unblock();
    const FriendNetCode code = CodeOf(ok, *agent);
    if (code == FriendNetCode::NET_SUCCESS) {
        // The mark is cleared after a confirmed upload alone; after a failure it stays, so the
        // next call tries again.
        if (Inventory* live = Inventory::mainInstance()) live->IsOnlineInfoDirty(false);
        if (handler) handler(code, std::string());
    } else {
        // The server's own message goes to the handler next to the code; it is empty when the
        // reply has none.
        const engine::Text message = TextField(agent->JsonObject, "errorMsg");
        if (handler) handler(code, Str(message));
    }
}

void FriendManager::InitFriendList(ResultHandler handler) {
    // Lets one load run at a time. A second call during a load is answered with NET_FAILED at once
    // and does not disturb the first.
    if (!m_IsReady) {
        if (handler) handler(FriendNetCode::NET_FAILED);
        return;
    }
    m_IsReady = false;
    StartRoutine(LoadRoutine(std::move(handler)));
}

engine::Routine FriendManager::LoadRoutine(ResultHandler handler) {
    bool error = false;
    // The lists are emptied before the first request, so whoever reads them during the load finds
    // them empty, and a part whose request fails stays empty.
    m_FriendList = {};
    m_SystemRecommandList = {};
    m_FriendRequestList = {};
    m_DigRecordList = {};
    Block();
    // Gives up control once after the block is raised, before the first request is built.
    co_yield nullptr;
    bool ok = false;
    auto friends = std::make_shared<FriendListAgent>("friendList");
    co_yield Run(friends, NetAgentUtil::BuildUrlWithParam(GameConfig::FriendSysUrl,
                                                         CreateNetParaByType(FriendActionType::loadFriendList), false),
                 ok);
    if (ok) {
        // One table holds both kinds: player type 0 is a friend, another value a recommendation.
        // The records are moved out, so the agent's list is of no use afterwards.
        for (std::shared_ptr<FriendAttrib>& f : *friends->FriendDataFormatedList)
            (f->m_PlayerType == 0 ? m_FriendList : m_SystemRecommandList).push_back(std::move(f));
        ReportFriendCount();
    } else {
        error = true;
    }
    // Sent even if the friend list failed; the three requests are independent, and a failure is
    // just remembered in the error flag.
    auto requests = std::make_shared<FriendRequestListAgent>("requestList");
    co_yield Run(requests, NetAgentUtil::BuildUrlWithParam(GameConfig::FriendSysUrl,
                                                          CreateNetParaByType(FriendActionType::loadRequestList), false),
                 ok);
    if (ok) {
        m_FriendRequestList = std::move(*requests->FriendDataFormatedList);
    } else {
        error = true;
    }
    auto digs = std::make_shared<FriendDigGoldListAgent>();
    co_yield Run(digs, NetAgentUtil::BuildUrlWithParam(
                           GameConfig::FriendSysUrl, CreateNetParaByType(FriendActionType::loadFriendDigGoldList), false),
                 ok);
    if (ok) {
        m_DigRecordList = std::move(*digs->DigDataFormatedList);
    } else {
        error = true;
    }
    Unblock();
    // Set before the handler is called, so that the handler may start a new load itself.
    m_IsReady = true;
    // One failed part makes the whole result NET_FAILED, although the parts that arrived are kept.
    // The reload event is then left out, so its listeners hear of complete loads alone.
    if (handler) handler(error ? FriendNetCode::NET_FAILED : FriendNetCode::NET_SUCCESS);
    if (!error) onFriendManagerReload.Invoke();
}

void FriendManager::AccepctFriendRequest(std::shared_ptr<FriendRequestAttrib> target, ResultHandler handler) {
    StartRoutine(AcceptRoutine(std::move(target), std::move(handler)));
}

engine::Routine FriendManager::AcceptRoutine(std::shared_ptr<FriendRequestAttrib> target, ResultHandler handler) {
    Block();
    NetAgentUtil::Query query = CreateNetParaByType(FriendActionType::answerRequest);
    // The key speaks of an account id, but the value is the friend code; the other requests aimed
    // at a player do the same. A null target sends an empty text.
    NetAgentUtil::AddToDict(query, "targetAccountId", target ? target->m_PlayerFriendCode : std::string());
    NetAgentUtil::AddToDict(query, "answer", "1");
    // The answer to an accepted request carries the new friend as a row of "friendList", so no
    // reload of the list is needed.
    auto agent = std::make_shared<FriendListAgent>("friendList");
    bool ok = false;
    co_yield Run(agent, NetAgentUtil::BuildUrlWithParam(GameConfig::FriendSysUrl, query, false), ok);
    const FriendNetCode code = CodeOf(ok, *agent);
    if (ok && !agent->FriendDataFormatedList->empty()) {
        m_FriendList.push_back(agent->FriendDataFormatedList->front());
        // Compares the pointers and not the friend codes: the target has to be the object taken
        // from this list, as an equal copy would remove nothing.
        std::erase(m_FriendRequestList, target);
        ReportFriendCount();
    }
    Unblock();
    if (handler) handler(code);
    // Both events are needed because accepting moves a player from the request list to the friend
    // list.
    if (code == FriendNetCode::NET_SUCCESS) {
        onFriendListChanged.Invoke();
        onFriendRequestListChanged.Invoke();
    }
}

void FriendManager::RejectFriendRequest(std::shared_ptr<FriendRequestAttrib> target, ResultHandler handler) {
    StartRoutine(RejectRoutine(std::move(target), std::move(handler)));
}

engine::Routine FriendManager::RejectRoutine(std::shared_ptr<FriendRequestAttrib> target, ResultHandler handler) {
    Block();
    NetAgentUtil::Query query = CreateNetParaByType(FriendActionType::answerRequest);
    NetAgentUtil::AddToDict(query, "targetAccountId", target ? target->m_PlayerFriendCode : std::string());
    // The same request type as accepting; "0" refuses and "1" accepts.
    NetAgentUtil::AddToDict(query, "answer", "0");
    auto agent = std::make_shared<NetDataAgent>();
    bool ok = false;
    co_yield Run(agent, NetAgentUtil::BuildUrlWithParam(GameConfig::FriendSysUrl, query, false), ok);
    // On a failure the request stays in the list, so the player can answer it again.
    if (ok) std::erase(m_FriendRequestList, target);
    Unblock();
    const FriendNetCode code = CodeOf(ok, *agent);
    if (handler) handler(code);
    if (code == FriendNetCode::NET_SUCCESS) onFriendRequestListChanged.Invoke();
}

void FriendManager::RejectAllFriendRequest(ResultHandler handler) { StartRoutine(RejectAllRoutine(std::move(handler))); }

engine::Routine FriendManager::RejectAllRoutine(ResultHandler handler) {
    Block();
    auto agent = std::make_shared<NetDataAgent>();
    bool ok = false;
    co_yield Run(agent, NetAgentUtil::BuildUrlWithParam(GameConfig::FriendSysUrl,
                                                       CreateNetParaByType(FriendActionType::delRequestList), false),
                 ok);
    // The reply carries no rows to merge, so the whole local list is dropped once the server has
    // agreed.
    if (ok) m_FriendRequestList = {};
    Unblock();
    const FriendNetCode code = CodeOf(ok, *agent);
    if (handler) handler(code);
    if (code == FriendNetCode::NET_SUCCESS) onFriendRequestListChanged.Invoke();
}

void FriendManager::SearchFriendByFriendCode(std::string friendCode, SearchHandler handler) {
    StartRoutine(SearchRoutine(std::move(friendCode), std::move(handler)));
}

engine::Routine FriendManager::SearchRoutine(std::string code, SearchHandler handler) {
    Block();
    NetAgentUtil::Query query = CreateNetParaByType(FriendActionType::searchFriend);
    NetAgentUtil::AddToDict(query, "targetAccountId", std::move(code));
    // The found player comes as a row of "playerInfo" in the shape of a friend request, which is
    // why the request list's agent reads it.
    auto agent = std::make_shared<FriendRequestListAgent>("playerInfo");
    bool ok = false;
    co_yield Run(agent, NetAgentUtil::BuildUrlWithParam(GameConfig::FriendSysUrl, query, false), ok);
    std::shared_ptr<FriendRequestAttrib> found;
    // A failed request and a search without a match both leave this null, so the handler cannot
    // tell them apart.
    if (ok && !agent->FriendDataFormatedList->empty()) found = agent->FriendDataFormatedList->front();
    Unblock();
    if (handler) handler(std::move(found));
}

void FriendManager::SendFriendRequestByFriendCode(std::string friendCode, ResultHandler handler) {
    StartRoutine(AskRoutine(std::move(friendCode), std::move(handler)));
}

engine::Routine FriendManager::AskRoutine(std::string code, ResultHandler handler) {
    Block();
    NetAgentUtil::Query query = CreateNetParaByType(FriendActionType::requestAddFriend);
    NetAgentUtil::AddToDict(query, "targetAccountId", std::move(code));
    auto agent = std::make_shared<NetDataAgent>();
    bool ok = false;
    co_yield Run(agent, NetAgentUtil::BuildUrlWithParam(GameConfig::FriendSysUrl, query, false), ok);
    Unblock();
    // Nothing local changes here; the handler gets the server's reason, for example
    // NET_ALREADY_FRIEND or NET_TARGET_MAX_REQUEST.
    if (handler) handler(CodeOf(ok, *agent));
}

void FriendManager::RemoveFriend(std::shared_ptr<FriendAttrib> target, ResultHandler handler) {
    StartRoutine(RemoveRoutine(std::move(target), std::move(handler)));
}

engine::Routine FriendManager::RemoveRoutine(std::shared_ptr<FriendAttrib> target, ResultHandler handler) {
    Block();
    NetAgentUtil::Query query = CreateNetParaByType(FriendActionType::removeFriend);
    NetAgentUtil::AddToDict(query, "targetAccountId", target ? target->m_PlayerFriendCode : std::string());
    auto agent = std::make_shared<NetDataAgent>();
    bool ok = false;
    co_yield Run(agent, NetAgentUtil::BuildUrlWithParam(GameConfig::FriendSysUrl, query, false), ok);
    // Removed after the server's consent and by pointer, so the target has to come from
    // m_FriendList itself.
    if (ok) std::erase(m_FriendList, target);
    Unblock();
    const FriendNetCode code = CodeOf(ok, *agent);
    if (handler) handler(code);
    if (code == FriendNetCode::NET_SUCCESS) onFriendListChanged.Invoke();
}

bool FriendManager::IsFriendInCoolDown(const std::string& friendCode) const {
    const engine::DateTime now = engine::DateTime::Now();
    for (const std::shared_ptr<FriendDigGoldRecord>& run : m_DigRecordList) {
        // A run stops binding its members when it is both done and past its end. With an end at
        // 12:00, a finished run still counts at 11:50 and no longer at 12:01, while an unfinished
        // one counts at 12:01 too.
        if (!run || (run->m_Done && now > run->m_EndTime)) continue;
        if (run->m_MemberOneCode == friendCode || run->m_MemberTwoCode == friendCode) return true;
    }
    return false;
}

// Goes through the runs that are not done and keeps the one with the latest end. The first wins
// among equal ends, and the result is null when there is no such run.
std::shared_ptr<FriendDigGoldRecord> FriendManager::GetLatestDigGoldRecord() const {
    std::shared_ptr<FriendDigGoldRecord> latest;
    for (const std::shared_ptr<FriendDigGoldRecord>& run : m_DigRecordList)
        if (run && !run->m_Done && (!latest || run->m_EndTime > latest->m_EndTime)) latest = run;
    return latest;
}

int32_t FriendManager::TargetRewardCode(const FriendAttrib* memberOne, const FriendAttrib* memberTwo, int32_t element) {
    const auto matches = [element](const FriendAttrib* member) {
        const std::shared_ptr<CharAttrib> leader = member ? member->m_LeaderAttrib() : nullptr;
        return leader && leader->charInfo && int32_t(leader->charInfo->defaultDamageElementType) == element;
    };
    // One decimal digit per member: 1 when just the first member's leader has the wanted element,
    // 10 for just the second, 11 for both, 0 for neither. A missing member, leader or definition
    // counts as no match.
    return (matches(memberOne) ? 1 : 0) + (matches(memberTwo) ? 10 : 0);
}

void FriendManager::DigGoldStart(std::shared_ptr<FriendAttrib> memberOne, std::shared_ptr<FriendAttrib> memberTwo,
                                 ResultHandler handler) {
    Inventory* inv = Inventory::mainInstance();
    // Marked before the outcome is known, so the next UploadAccountData sends the player's data
    // even if this request fails.
    if (inv) inv->MarkOnlineInfoDirty();
    NetAgentUtil::Query query = CreateNetParaByType(FriendActionType::startFriendDigGold);
    NetAgentUtil::AddToDict(query, "memberOneCode", memberOne ? memberOne->m_PlayerFriendCode : std::string());
    NetAgentUtil::AddToDict(query, "memberTwoCode", memberTwo ? memberTwo->m_PlayerFriendCode : std::string());
    NetAgentUtil::AddToDict(
        query, "targetReward",
        std::to_string(TargetRewardCode(memberOne.get(), memberTwo.get(), inv ? inv->digGoldTargetElement : 0)));
    // The query is complete before the routine starts, so the target element sent is the one valid
    // at the time of the call.
    StartRoutine(DigStartRoutine(std::move(query), std::move(handler)));
}

engine::Routine FriendManager::DigStartRoutine(NetAgentUtil::Query query, ResultHandler handler) {
    Block();
    auto agent = std::make_shared<FriendDigGoldListAgent>();
    bool ok = false;
    co_yield Run(agent, NetAgentUtil::BuildUrlWithParam(GameConfig::FriendSysUrl, query, true), ok);
    FriendNetCode code = CodeOf(ok, *agent);
    if (ok && !agent->DigDataFormatedList->empty()) {
        // The run is taken from the reply, since the server sets its id, reward and time left.
        m_DigRecordList.push_back(agent->DigDataFormatedList->front());
        if (OfflineManager* offline = OfflineManager::Instance())
            offline->UpdateAchievement(AchievementTypeEnum::FriendDigGold, 1);
    } else if (ok) {
        code = FriendNetCode::NET_FAILED;  // a success without the run started nothing here
    }
    Unblock();
    if (handler) handler(code);
}

void FriendManager::DigGoldEnd(std::shared_ptr<FriendDigGoldRecord> digRecord, ResultHandler handler) {
    StartRoutine(DigEndRoutine(std::move(digRecord), std::move(handler)));
}

// Ends a run on the server, then swaps the local record for the one in the reply and pays the
// reward. The swap and the payment need a row in the reply; without it the old record stays and
// nothing is paid.
engine::Routine FriendManager::DigEndRoutine(std::shared_ptr<FriendDigGoldRecord> record, ResultHandler handler) {
    Block();
    NetAgentUtil::Query query = CreateNetParaByType(FriendActionType::finishFriendDigGold);
    NetAgentUtil::AddToDict(query, "targetDigGoldID", record ? record->m_DigRecordId : std::string());
    auto agent = std::make_shared<FriendDigGoldListAgent>();
    bool ok = false;
    co_yield Run(agent, NetAgentUtil::BuildUrlWithParam(GameConfig::FriendSysUrl, query, false), ok);
    FriendNetCode code = CodeOf(ok, *agent);
    if (ok && !agent->DigDataFormatedList->empty()) {
        // The old record goes first, so the run does not stand in the list twice. The reply's
        // record stays because IsFriendInCoolDown still needs its members and end.
        std::erase(m_DigRecordList, record);
        m_DigRecordList.push_back(agent->DigDataFormatedList->front());
        if (Inventory* inv = Inventory::mainInstance()) {
            // Draws the element for the next run, which DigGoldStart compares with the leaders of
            // the chosen members.
            inv->digGoldTargetElement = engine::Random::Range(1, 6);
            inv->IsDirty(true);
            // The amount comes from the record the caller passed and not from the reply; a null
            // record pays nothing.
            if (record) inv->addQuantityResource(Inventory::QuantityResourceEnum::CASH, record->m_RewardGold, "DigGold");
        }
    } else if (ok) {
        // A success without the run is told to the handler as a failure, in line with the
        // unchanged list and profile.
        code = FriendNetCode::NET_FAILED;
    }
    Unblock();
    if (handler) handler(code);
}
