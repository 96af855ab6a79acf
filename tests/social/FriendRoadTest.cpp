// The friend manager against the stand-in friend world: registration,
// upload, the full load and every friend action, the status texts, the
// per-type faults and the ten-second deadline, on a real profile.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <optional>
#include <thread>
#include <string>
#include <vector>

#include "engine/core/app/Log.h"
#include "profile/friends/FriendAttrib.h"
#include "social/friends/FriendAgents.h"
#include "tests/social/FriendServerFixture.h"

namespace friends_test {
namespace {

using backendpeer::BackendServer;
using backendpeer::ReplyFault;
using C = FriendNetCode;

// Runs FriendManager and its agents over real profile data against the server and friend world the
// fixture starts. The manager tests first build a profile and, where a request needs an account,
// register it, then start an operation and step frames until its handler has answered. Failures
// are injected in two places: the world changes the status or table it answers with, while the
// server breaks, silences or replaces whole replies. Both keep such settings until they are
// undone, so tests that loop over cases reset or overwrite them on each pass. Load is the shared
// step for a full list load.
class FriendRoadTest : public FriendServerFixture {
protected:
    // Runs the full load; its code, and how many reloads were raised.
    std::pair<std::optional<C>, int> Load() {
        // The reload counter is subscribed before the load starts, so a reload raised at any point
        // of the load is counted.
        FriendManager* friends = FriendManager::Instance();
        int reloads = 0;
        engine::Event<>::Handler count = [&] { ++reloads; };
        friends->onFriendManagerReload.Add(count);
        std::optional<C> code;
        friends->InitFriendList([&](C c) { code = c; });
        // A timeout is recorded as a failure but does not stop the helper; the caller then gets an
        // empty code, which equals none of the expected ones.
        EXPECT_TRUE(Until([&] { return code.has_value(); }));
        // The handler captures the local counter by reference, so it must leave the manager's
        // event before this function returns. Waiting ends once the code is set, so a reload has
        // to be raised by the end of that same frame to be counted.
        friends->onFriendManagerReload.Remove(count);
        return {code, reloads};
    }
};

TEST_F(FriendRoadTest, ANewAccountUploadsAndLoadsTheStarterLinks) {
    // Opened before the profile exists, so the checks at the end of the test also cover what
    // registration logs.
    engine::LogCapture log;
    Inventory* inv = Profile();
    const std::string code = Registered();
    EXPECT_EQ(world->FriendCodeOf(inv->playerUniqueId.value_or("")), code);
    EXPECT_FALSE(code.empty());
    // Registration leaves the online info dirty, and that is what makes the upload below send a
    // request at all.
    EXPECT_TRUE(inv->IsOnlineInfoDirty());
    FriendManager* friends = FriendManager::Instance();
    std::optional<C> uploaded;
    // A starting value other than the expected empty text shows that the handler really delivered
    // a message.
    std::string message = "unset";
    friends->UploadAccountData([&](C c, std::string m) {
        uploaded = c;
        message = m;
    });
    ASSERT_TRUE(Until([&] { return uploaded.has_value(); }));
    EXPECT_EQ(uploaded, C::NET_SUCCESS);
    EXPECT_EQ(message, "");
    EXPECT_FALSE(inv->IsOnlineInfoDirty());
    // The world keeps the upload as a pair of packed party text and player name; the text must
    // equal what the writer gives for this profile now.
    EXPECT_EQ(world->UploadOf(code), std::make_pair(PackedPartyData::Write(*inv), std::string("Pilot7")));
    // Nothing dirty: no request.
    const size_t uploads = server->CountOf(BackendServer::kFriendAccount);
    uploaded.reset();
    friends->UploadAccountData([&](C c, std::string) { uploaded = c; });
    // No frame is stepped between the call and this check, so with nothing dirty the handler has
    // to be called before UploadAccountData returns.
    EXPECT_EQ(uploaded, C::NET_SUCCESS);
    EXPECT_EQ(server->CountOf(BackendServer::kFriendAccount), uploads);

    const auto [loaded, reloads] = Load();
    EXPECT_EQ(loaded, C::NET_SUCCESS);
    EXPECT_EQ(reloads, 1);
    EXPECT_TRUE(friends->m_IsReady);
    // An assert, because the lines below index into the list and would read past its end if it
    // were short.
    ASSERT_EQ(friends->m_FriendList.size(), 3u);
    EXPECT_EQ(friends->m_SystemRecommandList.size(), 2u);
    EXPECT_EQ(friends->m_FriendRequestList.size(), 2u);
    EXPECT_EQ(friends->m_DigRecordList.size(), 0u);
    EXPECT_EQ(friends->m_FriendList[0]->m_PlayerName, "Nova");
    EXPECT_GT(friends->m_FriendList[0]->m_RefBattlePoint, 0);
    // Nova's party names 1099, which the table lacks: 1032 stands in.
    ASSERT_EQ(friends->m_FriendList[0]->m_PartyList.size(), 3u);
    // Index 2 is the third party member. The substitute takes the missing character's place, so
    // the party still has three entries.
    EXPECT_EQ(friends->m_FriendList[0]->m_PartyList[2]->charInfo->charInfoId, 1032);
    // The log names pages, never the account or the password.
    EXPECT_FALSE(log.Contains(inv->playerUniquePw.value_or("?")));
    EXPECT_FALSE(log.Contains("accountId="));
    for (const backendpeer::BackendRequest& r : server->Log())
        if (r.page == BackendServer::kFriendSystem) EXPECT_FALSE(r.type.empty());
}

TEST_F(FriendRoadTest, TheWorldKeepsItsAccountsInItsStoreFile) {
    Inventory* inv = Profile();
    const std::string code = Registered();
    const std::string id = inv->playerUniqueId.value_or("");
    // The same path the fixture gave its world as the store, so this is the file the running world
    // writes.
    const std::filesystem::path store = m_Data / "backend-peer" / "friends.json";
    ASSERT_TRUE(std::filesystem::exists(store));
    EXPECT_FALSE(std::filesystem::exists(store.string() + ".new"));  // replaced whole, no leftover
    // A second run over the folder finds the account and its links; the seed alone does not.
    backendpeer::FriendWorld again(BD_CONTENT_DIR "/backend/friend/world.json", store);
    // The second world is built from the file while the first still runs, so the code can only
    // come from what registration had already saved.
    EXPECT_EQ(again.FriendCodeOf(id), code);
    EXPECT_EQ(again.AccountCount(), world->AccountCount());
    // Built without a store path, this world knows the seed's accounts only, which shows that the
    // new account came from the store and not from the seed.
    backendpeer::FriendWorld seed(BD_CONTENT_DIR "/backend/friend/world.json");
    EXPECT_EQ(seed.FriendCodeOf(id), std::nullopt);
    // Asks the reopened world directly, without the server, using the id and password the profile
    // got when it registered. An answer therefore needs the stored credentials as well as the
    // stored links.
    const auto answer = again.Answer("friendaction.php",
                                     {{"type", "loadFriendList"}, {"accountId", id}, {"password", *inv->playerUniquePw}}, 0);
    ASSERT_TRUE(answer);
    // The search includes the quotation marks, so it matches Rook as a whole JSON string and not
    // as part of a longer name.
    EXPECT_NE(answer->find("\"Rook\""), std::string::npos);
}

TEST_F(FriendRoadTest, EachFriendActionChangesItsListAndRaisesItsEvents) {
    Profile();
    const std::string mine = Registered();
    ASSERT_EQ(Load().first, C::NET_SUCCESS);
    FriendManager* friends = FriendManager::Instance();
    std::vector<std::string> events;
    engine::Event<>::Handler listChanged = [&] { events.push_back("friends"); };
    engine::Event<>::Handler requestsChanged = [&] { events.push_back("requests"); };
    friends->onFriendListChanged.Add(listChanged);
    friends->onFriendRequestListChanged.Add(requestsChanged);

    // Accept the first request: a friend more, the request gone, both events in order.
    auto request = friends->m_FriendRequestList.at(0);
    // The request was copied out of the list before this call, so it can still be named below once
    // the list has dropped it.
    EXPECT_EQ(Code([&](auto h) { friends->AccepctFriendRequest(request, h); }), C::NET_SUCCESS);
    // Three starter friends and the accepted one make 4, and the new friend is appended at the
    // end.
    EXPECT_EQ(friends->m_FriendList.size(), 4u);
    EXPECT_EQ(friends->m_FriendList.back()->m_PlayerFriendCode, request->m_PlayerFriendCode);
    EXPECT_EQ(friends->m_FriendRequestList.size(), 1u);
    EXPECT_EQ(events, (std::vector<std::string>{"friends", "requests"}));
    // The same request again: the server has none.
    events.clear();
    // A refused action hands its code to the handler but raises neither event, so views listening
    // to the lists are not refreshed for nothing.
    EXPECT_EQ(Code([&](auto h) { friends->AccepctFriendRequest(request, h); }), C::NET_NO_REQUEST);
    EXPECT_TRUE(events.empty());

    // Reject the other: gone, one event.
    auto other = friends->m_FriendRequestList.at(0);
    EXPECT_EQ(Code([&](auto h) { friends->RejectFriendRequest(other, h); }), C::NET_SUCCESS);
    EXPECT_TRUE(friends->m_FriendRequestList.empty());
    // The events were cleared before the refused accept and that added none, so this one entry
    // comes from the rejection alone.
    EXPECT_EQ(events, std::vector<std::string>{"requests"});

    // Remove a friend; removing it again is NOT_FRIEND.
    events.clear();
    auto first = friends->m_FriendList.at(0);
    EXPECT_EQ(Code([&](auto h) { friends->RemoveFriend(first, h); }), C::NET_SUCCESS);
    // Four friends after the accept, less the one removed, leaves 3.
    EXPECT_EQ(friends->m_FriendList.size(), 3u);
    EXPECT_EQ(events, std::vector<std::string>{"friends"});
    EXPECT_EQ(Code([&](auto h) { friends->RemoveFriend(first, h); }), C::NET_NOT_FRIEND);

    // Search: the player found, or none; a request to a friend is ALREADY_FRIEND.
    std::optional<std::shared_ptr<FriendRequestAttrib>> found;
    // Two levels of empty are in play: the optional says whether the handler has been called, the
    // pointer inside whether a player was found. Waiting on the pointer alone would turn a search
    // without a result into a timeout.
    friends->SearchFriendByFriendCode("100006", [&](std::shared_ptr<FriendRequestAttrib> f) { found = f; });
    ASSERT_TRUE(Until([&] { return found.has_value(); }));
    ASSERT_NE(*found, nullptr);
    EXPECT_EQ((*found)->m_PlayerName, "Moth");
    // Without this reset the next wait would end at once on the previous answer.
    found.reset();
    friends->SearchFriendByFriendCode("1&type=x", [&](std::shared_ptr<FriendRequestAttrib> f) { found = f; });
    ASSERT_TRUE(Until([&] { return found.has_value(); }));
    EXPECT_EQ(*found, nullptr);
    // The typed code reached the query escaped: one pair, no second "type".
    const backendpeer::BackendRequest search = server->Log().back();
    // In the query %26 is the ampersand and %3D the equals sign, so the typed text stays inside
    // the value of targetAccountId.
    EXPECT_NE(search.query.find("targetAccountId=1%26type%3Dx"), std::string::npos);
    EXPECT_EQ(std::count(search.keys.begin(), search.keys.end(), "type"), 1);
    EXPECT_EQ(Code([&](auto h) { friends->SendFriendRequestByFriendCode("100006", h); }), C::NET_SUCCESS);
    // The first friend was removed earlier, so index 0 now names another one who is still linked.
    EXPECT_EQ(Code([&](auto h) { friends->SendFriendRequestByFriendCode(friends->m_FriendList[0]->m_PlayerFriendCode, h); }),
              C::NET_ALREADY_FRIEND);

    // Reject all.
    events.clear();
    // Both starter requests are already gone by now, one accepted and one rejected, yet a
    // successful reject-all still raises the request event.
    EXPECT_EQ(Code([&](auto h) { friends->RejectAllFriendRequest(h); }), C::NET_SUCCESS);
    EXPECT_EQ(events, std::vector<std::string>{"requests"});
    // Both handlers write to the local vector of events, so they are unsubscribed before it goes
    // out of scope.
    friends->onFriendListChanged.Remove(listChanged);
    friends->onFriendRequestListChanged.Remove(requestsChanged);
    EXPECT_FALSE(mine.empty());
}

TEST_F(FriendRoadTest, AFailedStepLeavesItsListEmptyAndTheLoadFails) {
    Profile();
    Registered();
    FriendManager* friends = FriendManager::Instance();
    struct Case {
        const char* what;
        std::function<void()> fault;
        // The list sizes expected after the load. The starter world gives 3 friends and 2
        // requests, so a 0 marks the list whose step failed or came back empty.
        size_t friendsCount, requests;
        C code;
        int reloads;
    };
    // The first two cases fail one step each: its list is empty, the other keeps its entries, the
    // whole load reports failure and no reload is raised. The third shows that a table with a
    // header and no rows is a valid answer, so the load succeeds with 0 friends and raises one
    // reload.
    const Case cases[] = {
        {"a maintenance status on the requests", [&] { world->SetTypeStatus("loadRequestList", "MAINTAINANCE"); }, 3, 0,
         C::NET_FAILED, 0},
        {"a broken digest on the friends", [&] { server->SetTypeReplyFault("loadFriendList", ReplyFault::FlippedDigest); },
         0, 2, C::NET_FAILED, 0},
        {"a header-only friend table is an empty success", [&] { world->SetHeaderOnly("loadFriendList", true); }, 0, 2,
         C::NET_SUCCESS, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.fault();
        // The server's log keeps growing over the cases, so the requests of this load are counted
        // as a difference.
        const size_t before = server->Log().size();
        const auto [code, reloads] = Load();
        EXPECT_EQ(code, c.code);
        EXPECT_EQ(reloads, c.reloads);
        EXPECT_EQ(friends->m_FriendList.size(), c.friendsCount);
        EXPECT_EQ(friends->m_FriendRequestList.size(), c.requests);
        EXPECT_EQ(server->Log().size() - before, 3u);  // all three requests, whatever failed
        // Ready means that no load is running, not that the last one succeeded; it is true after
        // the failed cases too.
        EXPECT_TRUE(friends->m_IsReady);
        // The server's faults and the world's settings are kept apart, so each must be undone here
        // or it would carry over into the next case.
        server->ClearFaults();
        world->SetTypeStatus("loadRequestList", "");
        world->SetHeaderOnly("loadFriendList", false);
    }
    // A load during a load is refused at once.
    std::optional<C> first, second;
    friends->InitFriendList([&](C c) { first = c; });
    EXPECT_FALSE(friends->m_IsReady);
    friends->InitFriendList([&](C c) { second = c; });
    // Checked before any frame is stepped: the second call has to answer through its handler
    // straight away, and the first load must still finish normally.
    EXPECT_EQ(second, C::NET_FAILED);
    ASSERT_TRUE(Until([&] { return first.has_value(); }));
    EXPECT_EQ(first, C::NET_SUCCESS);
}

TEST_F(FriendRoadTest, StatusTextsMapExactlyAndAWrongPasswordFails) {
    Inventory* inv = Profile();
    Registered();
    FriendManager* friends = FriendManager::Instance();
    // Each status text the server may send, and near misses, through a whole request.
    const std::pair<const char*, C> statuses[] = {
        {"MAINTAINANCE", C::NET_MAINTENANCE},       {"Maintainance", C::NET_FAILED},
        {"MAINTENANCE", C::NET_FAILED},             {"ALREADY_FRIEND", C::NET_ALREADY_FRIEND},
        {"TARGET_MAX_REQUEST", C::NET_TARGET_MAX_REQUEST}, {"NOT_FRIEND", C::NET_NOT_FRIEND},
        {"NO_REQUEST", C::NET_NO_REQUEST},           {"LIMIT_FRIEND_COUNT", C::NET_MAX_FRIEND},
        {"LIMIT_TARGET_FRIEND_COUNT", C::NET_TARGET_MAX_FRIEND}, {"ok ", C::NET_FAILED},
    };
    // The comparison is exact in spelling, case and spaces. MAINTAINANCE maps to the maintenance
    // code, while the usual spelling, the mixed-case form and "ok" with a trailing space all fall
    // through to NET_FAILED.
    for (const auto& [text, want] : statuses) {
        world->SetTypeStatus("requestAddFriend", text);
        EXPECT_EQ(Code([&](auto h) { friends->SendFriendRequestByFriendCode("100006", h); }), want) << text;
    }
    world->SetTypeStatus("requestAddFriend", "");
    EXPECT_EQ(FriendManager::ResultCodeToNetCode("ok"), C::NET_SUCCESS);

    // The upload's status and message reach the handler; the info stays dirty.
    world->SetTypeStatus("uploadPlayerInfo", "TARGET_MAX_REQUEST");
    std::optional<C> code;
    // The info is still dirty from registration, so this upload really sends a request and meets
    // the status set above.
    friends->UploadAccountData([&](C c, std::string) { code = c; });
    ASSERT_TRUE(Until([&] { return code.has_value(); }));
    EXPECT_EQ(code, C::NET_TARGET_MAX_REQUEST);
    EXPECT_TRUE(inv->IsOnlineInfoDirty());
    world->SetTypeStatus("uploadPlayerInfo", "");
    // Only the profile's copy changes; the world still holds the password it issued, so the next
    // request carries the wrong one.
    inv->playerUniquePw = std::string("not-the-password");
    EXPECT_EQ(Code([&](auto h) { friends->RejectAllFriendRequest(h); }), C::NET_FAILED);
}

TEST_F(FriendRoadTest, ARegistrationReplyLackingAKeyLeavesTheProfileUnchanged) {
    Inventory* inv = Profile();
    FriendManager* friends = FriendManager::Instance();
    // The first four replies each spoil one needed value: no accountId, an accountId that is not a
    // number, no password, no fdCode. The last has every key but another status, and gives
    // NET_FAILED where other operations would give NET_MAINTENANCE.
    const char* replies[] = {
        R"({"status":"ok","password":"p","fdCode":"3"})",
        R"({"status":"ok","accountId":"12a","password":"p","fdCode":"3"})",
        R"({"status":"ok","accountId":"12","fdCode":"3"})",
        R"({"status":"ok","accountId":"12","password":"p"})",
        R"({"status":"MAINTAINANCE","accountId":"12","password":"p","fdCode":"3"})",  // registration: success or failure only
    };
    for (const char* reply : replies) {
        SCOPED_TRACE(reply);
        server->SetDocument(BackendServer::kFriendRegister, reply);
        // Both dirty flags are cleared first, so a failed registration that marked the profile as
        // changed would show up below.
        inv->IsDirty(false);
        inv->IsOnlineInfoDirty(false);
        engine::LogCapture log;
        EXPECT_EQ(Code([&](auto h) { friends->RegisterAccount(h); }), C::NET_FAILED);
        // Having no friend code and having an empty one both count as not registered.
        EXPECT_FALSE(inv->playerFriendCode.has_value() && !inv->playerFriendCode->empty());
        EXPECT_FALSE(inv->IsDirty());
        EXPECT_FALSE(inv->IsOnlineInfoDirty());
    }
}

TEST_F(FriendRoadTest, TheDeadlineIsTenSecondsAndALateReplyIsIgnored) {
    Profile();
    Registered();
    FriendManager* friends = FriendManager::Instance();
    // A held reply must not hold the frame: steps of 2 ms, as the wall clock runs.
    engine::HttpRequest::SetFrameStartWaits(false);
    // At most 2500 steps of 2 ms, about 5 seconds of real time. The engine clock moves by the same
    // small amounts, so waiting for a reply hardly uses up the deadline.
    auto steps = [](const std::function<bool()>& done) {
        for (int i = 0; i < 2500 && !done(); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            engine::Application::StepFrame(0.002);
        }
        return done();
    };
    // One time on each side of the limit. At 9.9 about 0.1 seconds remain for the reply, some 50
    // steps of 2 ms; at 10.1 the deadline has already passed.
    for (const auto& [held, want] : {std::pair{9.9, C::NET_SUCCESS}, std::pair{10.1, C::NET_FAILED}}) {
        SCOPED_TRACE(held);
        // The reply is held back before the request starts, so it cannot arrive ahead of the long
        // step.
        server->SetTypeReplyFault("delRequestList", ReplyFault::Silence);
        int calls = 0;
        C got = C::NET_SUCCESS;
        friends->RejectAllFriendRequest([&](C c) {
            ++calls;
            got = c;
        });
        // A single step moves the engine clock by the whole held time without the test really
        // waiting. Only afterwards is the fault cleared, so that the reply can come.
        engine::Application::StepFrame(held);
        server->ClearFaults();
        ASSERT_TRUE(steps([&] { return calls > 0; }));
        for (int i = 0; i < 20; ++i) engine::Application::StepFrame(0.002);  // a late reply changes nothing
        // The handler runs once for each request, whether the reply or the deadline comes first.
        EXPECT_EQ(calls, 1);
        EXPECT_EQ(got, want);
    }
}

TEST_F(FriendRoadTest, TheEventAgentsTreatAnotherStatusAsClosed) {
    Profile();
    struct Case {
        const char* what;
        std::string document;  // "" : the world's events
        bool ladderOk;
        bool ladderOpen;
        bool challengeOpen;
    };
    // Success and an open event are separate results. Another status is a good answer with no
    // event, a missing status is a failure even with a detail table, and a reward table with only
    // its header fails the ladder while the challenge still opens.
    const Case cases[] = {
        {"the world's events", "", true, true, true},
        {"another status", R"({"status":"closed"})", true, false, false},
        {"no status", R"({"detailList":[["EventId"],[1]]})", false, false, false},
        {"detail without rewards", R"({"status":"ok","detailList":[["EventId","Id"],[1,1]],"itemList":[["Rank"]]})", false,
         false, true},
        {"a negative decay", R"({"status":"ok","detailList":[["RankDecay"],[-3]],"itemList":[["Rank"],[9],[2]]})", true, true,
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Both agents ask the same page, so one document serves both requests.
        server->SetDocument(BackendServer::kFriendSystem, c.document);
        auto ladder = std::make_shared<LadderAgent>();
        auto challenge = std::make_shared<FriendChallengeDataAgent>();
        std::optional<bool> ladderOk, challengeOk;
        NetAgentUtil::Query query{{"type", "getLadderDetail"}, {"channelId", "1"}, {"versionCode", "37"}};
        m_Inv->StartRoutine(ladder->DoWork(NetAgentUtil::BuildUrlWithParam(GameConfig::FriendSysUrl, query, false),
                                           [&](bool ok) { ladderOk = ok; }));
        // The query is reused by overwriting its first pair, so type has to stay the first entry.
        query[0].second = "getFriendChallengeDetail";
        m_Inv->StartRoutine(challenge->DoWork(NetAgentUtil::BuildUrlWithParam(GameConfig::FriendSysUrl, query, false),
                                              [&](bool ok) { challengeOk = ok; }));
        // This tests that both optionals hold a value, not that the values are true; a failed
        // agent ends the wait as well.
        ASSERT_TRUE(Until([&] { return ladderOk && challengeOk; }));
        EXPECT_EQ(*ladderOk, c.ladderOk);
        EXPECT_EQ(ladder->m_EventDetail != nullptr, c.ladderOpen);
        EXPECT_EQ(challenge->m_EventDetail != nullptr, c.challengeOpen);
        if (ladder->m_EventDetail) {
            // The document with a decay of -3 must not yield a negative number here.
            EXPECT_GE(ladder->m_EventDetail->RankDecay, 0);
            ASSERT_GE(ladder->itemInfoArray.size(), 2u);
            // Rewards come out in ascending rank: the document lists 9 before 2, and the agent
            // puts 2 first.
            EXPECT_LT(ladder->itemInfoArray[0].Rank, ladder->itemInfoArray[1].Rank);
        }
    }
    server->SetDocument(BackendServer::kFriendSystem, "");
}

TEST_F(FriendRoadTest, RequestsComeNewestFirstAndRowsWithoutADateAreSkipped) {
    Profile();
    // Five rows out of date order: row 2 has text that is no date, and row 4 lacks the CreateOn
    // cell altogether.
    server->SetDocument(BackendServer::kFriendSystem,
                        R"({"status":"ok","requestList":[["FriendCode","CreateOn"],["1","2026-12-20 09:30:00"],)"
                        R"(["2","soon"],["3","2026-12-22 08:00:00"],["4"],["5","2026-12-21 23:59:59"]]})");
    auto agent = std::make_shared<FriendRequestListAgent>("requestList");
    std::optional<bool> ok;
    engine::LogCapture log;
    m_Inv->StartRoutine(agent->DoWork(GameConfig::FriendSysUrl + "?type=loadRequestList", [&](bool r) { ok = r; }));
    ASSERT_TRUE(Until([&] { return ok.has_value(); }));
    ASSERT_TRUE(*ok);
    std::vector<std::string> codes;
    for (const auto& r : *agent->FriendDataFormatedList) codes.push_back(r->m_PlayerFriendCode);
    // By date, 3 is from the 22nd, 5 from the 21st and 1 from the 20th. Only the unreadable date
    // drops its row; the row without the cell is kept.
    EXPECT_EQ(codes, (std::vector<std::string>{"3", "5", "1", "4"}));  // no date: the minimum, last
    // Row 2 gives the one warning; the missing cell of row 4 gives none.
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "CreateOn that is no date"), 1);
    server->SetDocument(BackendServer::kFriendSystem, "");
}

// The count is 20 plus 5 for every full five king levels, capped at 50. Level 29 has five full
// steps and gives 45, level 30 reaches 50, and level 99 would give 115 without the cap. The
// function takes no argument and reads the level from the profile created here, so no server is
// needed.
TEST(FriendManagerRules, MaxFriendCountGrowsEveryFiveKingLevelsUpToFifty) {
    engine::Application app;
    auto* inv = engine::GameObject::Create("Profile")->AddComponent<Inventory>();
    const std::pair<int32_t, int32_t> cases[] = {{0, 20}, {4, 20}, {5, 25}, {29, 45}, {30, 50}, {99, 50}};
    for (const auto& [level, count] : cases) {
        inv->kingLevel = level;
        EXPECT_EQ(FriendManager::maxFriendCount(), count) << level;
    }
}

}  // namespace
}  // namespace friends_test
