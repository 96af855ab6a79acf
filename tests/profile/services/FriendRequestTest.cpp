/*
 * Checks friend requests from the building of the URL to the callback's result, against a local
 * BackendServer. NetAgentUtil builds the query and may add a hash over its values; NetDataAgent
 * fetches the URL, checks the reply and reports true or false through the fixture's Run. Client
 * and server must hold the same friend salt, which SetUp arranges, along with the salt for signed
 * replies. Faults and replacement documents set on the server produce the failing cases.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/app/Application.h"
#include "engine/core/app/Log.h"
#include "foundation/crypto/Hash.h"
#include "profile/services/NetAgentUtil.h"
#include "profile/services/agents/NetDataAgent.h"
#include "tests/profile/services/AgentFixture.h"
#include "tests/servers/backend/BackendServer.h"

namespace {

using agents_test::AgentFixture;
using backendpeer::BackendServer;
using backendpeer::ReplyFault;

// Sent in the default query and later searched for in the log, so it has to be a text that no log
// message would contain for another reason.
constexpr const char* kPassword = "pw-fixture-88";

// The friend pages of the stand-in under the build's salts, and the
// profile's friend salt in NetAgentUtil.
class FriendRequestTest : public AgentFixture {
protected:
    // The base goes first because it loads the build configuration that the agents check replies
    // with. The server reads its salts from the same build.json, and it starts last, when both are
    // set.
    void SetUp() override {
        AgentFixture::SetUp();
        const std::string build = BD_CONTENT_DIR "/config/build.json";
        friendSalt = BackendServer::FriendSaltOf(build);
        ASSERT_FALSE(friendSalt.empty());
        *NetAgentUtil::HASH_SALT = friendSalt;
        server = std::make_unique<BackendServer>(BD_CONTENT_DIR "/backend", BackendServer::SaltOf(build));
        server->SetFriendSalt(friendSalt);
        ASSERT_TRUE(server->Start());
    }
    // Undoes SetUp in reverse: the server, then the shared friend salt, then the base with the
    // engine and the temporary folder.
    void TearDown() override {
        server.reset();
        *NetAgentUtil::HASH_SALT = std::string();
        AgentFixture::TearDown();
    }

    // An empty query is replaced by the default upload, so this helper cannot build a URL without
    // pairs; the test of that case calls BuildUrlWithParam directly.
    std::string Url(const std::string& page, bool addHash, NetAgentUtil::Query query = {}) {
        if (query.empty()) query = {{"type", "uploadPlayerInfo"}, {"accountId", "7001"}, {"password", kPassword}};
        return NetAgentUtil::BuildUrlWithParam(server->BaseUrl() + page, query, addHash);
    }

    std::string friendSalt;
    std::unique_ptr<BackendServer> server;
};

// The hash is the MD5 of the salt followed by the values in query order, without keys or
// separators. For type "a b" and accountId "7" that is salt + "a b7", while the URL shows a+b. A
// query without pairs gets no hash even when one is asked for.
TEST_F(FriendRequestTest, UrlsEscapeValuesAndHashThemRaw) {
    const std::string salt = friendSalt;
    struct Case {
        const char* what;
        NetAgentUtil::Query query;
        bool addHash;
        std::string url;
    } cases[] = {
        {"two pairs with the hash", {{"type", "a b"}, {"accountId", "7"}}, true,
         "u?type=a+b&accountId=7&hash=" + Hash::md5(salt + "a b7")},
        {"the same without the hash", {{"type", "a b"}, {"accountId", "7"}}, false, "u?type=a+b&accountId=7"},
        {"no pairs: no hash", {}, true, "u?"},
        {"& and = escaped in the URL, raw in the hash", {{"name", "x&y=z"}}, true,
         "u?name=x%26y%3Dz&hash=" + Hash::md5(salt + "x&y=z")},
        {"UTF-8 escaped per byte", {{"name", "\xC3\xA9"}}, false, "u?name=%C3%A9"},
    };
    for (const Case& c : cases) EXPECT_EQ(NetAgentUtil::BuildUrlWithParam("u", c.query, c.addHash), c.url) << c.what;
}

TEST_F(FriendRequestTest, AddToDictKeepsTheFirstValueOfAKey) {
    NetAgentUtil::Query query;
    NetAgentUtil::AddToDict(query, "password", "first");
    NetAgentUtil::AddToDict(query, "type", "t");
    // The second password is ignored without an error; the first value and its place in the query
    // stay as they were.
    NetAgentUtil::AddToDict(query, "password", "second");
    const NetAgentUtil::Query expected = {{"password", "first"}, {"type", "t"}};
    EXPECT_EQ(query, expected);
}

TEST_F(FriendRequestTest, TheOutcomeNeedsATransferACheckedReplyAndStatusOk) {
    struct Case {
        const char* what;
        const char* page;
        bool addHash;
        ReplyFault fault;
        std::string document;  // replaces the page's document when set
        bool ok;
    } cases[] = {
        {"a hashed upload", BackendServer::kFriendAccount, true, ReplyFault::None, "", true},
        {"an unhashed friend request", BackendServer::kFriendSystem, false, ReplyFault::None, "", true},
        {"a registration", BackendServer::kFriendRegister, false, ReplyFault::None, "", true},
        {"status \"Ok\" is not \"ok\"", BackendServer::kFriendSystem, false, ReplyFault::None, R"({"status":"Ok"})", false},
        {"no status", BackendServer::kFriendSystem, false, ReplyFault::None, R"({"friends":[]})", false},
        {"status error", BackendServer::kFriendSystem, false, ReplyFault::StatusNotOk, "", false},
        {"a wrong digest", BackendServer::kFriendSystem, false, ReplyFault::FlippedDigest, "", false},
        {"another salt", BackendServer::kFriendSystem, false, ReplyFault::OtherSalt, "", false},
        {"no JSON", BackendServer::kFriendSystem, false, ReplyFault::NotJson, "", false},
        {"a page the server does not have (404)", "nosuchpage.php", false, ReplyFault::None, "", false},
    };
    for (const Case& c : cases) {
        // Faults and documents stay on the server from one case to the next, so the faults are
        // cleared here and the document is taken back at the end of the loop.
        server->ClearFaults();
        server->SetReplyFault(c.page, c.fault);
        server->SetDocument(c.page, c.document);
        auto agent = std::make_shared<NetDataAgent>();
        EXPECT_EQ(Run(agent, Url(c.page, c.addHash)), std::optional<bool>(c.ok)) << c.what;
        // A reply that passed the check stays readable, so its owner can read a failure's status.
        const bool readable = c.ok || std::string(c.what).find("status") != std::string::npos;
        // The expectation depends on the wording of the case: a failing case counts as readable
        // when its description contains "status". A new case has to be worded with that in mind.
        // Replies with a wrong digest, another salt or no JSON must leave JsonObject null.
        EXPECT_EQ(agent->JsonObject != nullptr, readable) << c.what;
        server->SetDocument(c.page, "");
    }
}

TEST_F(FriendRequestTest, TheServerRefusesAHashOverOtherValues) {
    auto good = std::make_shared<NetDataAgent>();
    ASSERT_EQ(Run(good, Url(BackendServer::kFriendAccount, true)), std::optional<bool>(true));
    *NetAgentUtil::HASH_SALT = friendSalt + "x";
    // The client now hashes with a longer salt than the server knows, so the same values give
    // another hash.
    auto bad = std::make_shared<NetDataAgent>();
    EXPECT_EQ(Run(bad, Url(BackendServer::kFriendAccount, true)), std::optional<bool>(false));
    // Both requests arrived, so the second one was turned down by the server and not held back by
    // the client.
    EXPECT_EQ(server->CountOf(BackendServer::kFriendAccount), 2u);
}

TEST_F(FriendRequestTest, TheDeadlineIsTenSecondsOfRealTime) {
    struct Case {
        // This is engine time: one StepFrame call claims that the frame took so long, so the test
        // does not wait ten seconds.
        double held;  // seconds stepped while the server holds the reply
        bool ok;
    } cases[] = {{9.9, true}, {10.1, false}};
    for (const Case& c : cases) {
        // Holds the reply back, so that the large frame below passes while the request is still
        // open.
        server->SetReplyFault(BackendServer::kFriendSystem, ReplyFault::Silence);
        int calls = 0;
        bool result = false;
        auto agent = std::make_shared<NetDataAgent>();
        m_Host->StartRoutine(agent->DoWork(Url(BackendServer::kFriendSystem, false), [&](bool ok) {
            ++calls;
            result = ok;
        }));
        engine::Application::StepFrame(c.held);
        server->ClearFaults();  // the reply leaves now; the routine polls for it next frame
        if (c.ok) {
            ASSERT_TRUE(StepUntil([&] { return calls > 0; })) << c.held;
        } else {
            // The callback must have come within the 10.1 second frame itself, since no other
            // frame was stepped. The frames that follow give the released reply a chance to cause
            // a second call.
            EXPECT_EQ(calls, 1) << c.held;
            for (int i = 0; i < 20; ++i) engine::Application::StepFrame(0.002);  // a late reply changes nothing
        }
        EXPECT_EQ(calls, 1) << c.held;
        EXPECT_EQ(result, c.ok) << c.held;
    }
}

TEST_F(FriendRequestTest, LogsNameThePageNeverTheQuery) {
    engine::LogCapture capture;
    auto ok = std::make_shared<NetDataAgent>();
    ASSERT_EQ(Run(ok, Url(BackendServer::kFriendAccount, true)), std::optional<bool>(true));
    // Built while the server still runs, because it takes the base address from it; the request is
    // then made after the stop.
    const std::string unreachable = Url(BackendServer::kFriendAccount, true);
    server->Stop();  // connection refused: the transport's error text
    auto refused = std::make_shared<NetDataAgent>();
    ASSERT_EQ(Run(refused, unreachable), std::optional<bool>(false));
    // At least one line for each of the two requests must name the page, so the search for secrets
    // below does not pass merely because nothing was logged.
    EXPECT_GE(capture.Count(engine::LogLevel::Info, BackendServer::kFriendAccount), 2);
    EXPECT_GE(capture.Count(engine::LogLevel::Warning, BackendServer::kFriendAccount), 1);
    // The question mark covers any query, whatever its keys, so no other message logged during
    // this test may contain one.
    for (const char* secret : {kPassword, "accountId=", "hash=", "?"})
        EXPECT_FALSE(capture.Contains(secret)) << secret;
}

}  // namespace
