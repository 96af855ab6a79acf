#include <gtest/gtest.h>

#include <string>

#include "engine/core/app/Log.h"
#include "foundation/crypto/Hash.h"
#include "profile/services/agents/DownloadDataAgentBase.h"
#include "profile/services/agents/SignedJsonReply.h"
#include "tests/profile/services/AgentFixture.h"

namespace {

using agents_test::AgentFixture;

class SignedReplyTest : public AgentFixture {};

std::string Upper(std::string text) {
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

TEST_F(SignedReplyTest, TheEnvelopeCheckIsExact) {
    const std::string json = R"({"status":"ok","time":"1700000000"})";
    const std::string withBar = R"({"status":"ok","note":"a|b||c"})";
    const std::string digest = Hash::md5(json + Salt());
    std::string flipped = digest;
    flipped[5] = flipped[5] == '0' ? '1' : '0';
    const std::string otherSalt = Hash::md5(json + "zzzzzz");
    ASSERT_EQ(Salt().size(), 6u);
    ASSERT_NE(Upper(digest), digest);

    struct Case {
        const char* what;
        std::string text;
        bool passes;
        std::string document;  // the JSON text handed on when it passes
    } cases[] = {
        {"bar, lower-case digest of text and salt, bar, text", "|" + digest + "|" + json, true, json},
        {"a JSON text holding bars", Signed(withBar), true, withBar},
        {"the digest in upper case", "|" + Upper(digest) + "|" + json, false, ""},
        {"no leading bar", digest + "|" + json, false, ""},
        {"one bar only", "|" + digest + json, false, ""},
        {"an empty text", "", false, ""},
        {"a flipped digest", "|" + flipped + "|" + json, false, ""},
        {"signed under another salt", "|" + otherSalt + "|" + json, false, ""},
        {"the text changed after signing", "|" + digest + "|" + json + " ", false, ""},
        {"a short digest", "|" + digest.substr(1) + "|" + json, false, ""},
        {"plain JSON", json, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string_view handed = "untouched";
        EXPECT_EQ(SignedJsonReply::Check(c.text, Salt(), handed), c.passes);
        EXPECT_EQ(handed, c.document);

        JSONObjectPtr document = JSONObject::CreateJSONObject();
        EXPECT_EQ(DownloadDataAgentBase::ValidateData(c.text, document), c.passes);
        EXPECT_EQ(document != nullptr, c.passes);
        if (c.passes) EXPECT_EQ(document->GetField("status")->str(), std::optional<std::string>("ok"));
    }
}

// Without a salt (a build whose configuration did not load) nothing passes,
// not even a reply signed with the empty salt.
TEST_F(SignedReplyTest, AnEmptySaltAcceptsNoReply) {
    const std::string json = R"({"status":"ok"})";
    std::string_view handed;
    EXPECT_FALSE(SignedJsonReply::Check(SignedJsonReply::Make(json, ""), "", handed));
    EXPECT_TRUE(SignedJsonReply::Check(SignedJsonReply::Make(json, "s"), "s", handed));
}

TEST_F(SignedReplyTest, ParsingKeepsTheLastGoodStateOnAnError) {
    engine::LogCapture log;
    const std::string good = R"({"status":"ok","n":1})";
    const std::string notJson = R"({"status" "ok"})";

    // A new agent: a parse error leaves it unvalidated and without a document.
    DownloadDataAgentBase fresh;
    EXPECT_FALSE(fresh.ParseJsonObject(Signed(notJson), true));
    EXPECT_FALSE(fresh.Validated);
    EXPECT_EQ(fresh.JsonObject, nullptr);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "bad JSON"), 1);
    EXPECT_FALSE(fresh.ParseJsonObject(std::nullopt, true));
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 2);

    // After a good reply, a parse error keeps that reply's state ...
    DownloadDataAgentBase agent;
    ASSERT_TRUE(agent.ParseJsonObject(Signed(good), true));
    const JSONObjectPtr kept = agent.JsonObject;
    ASSERT_NE(kept, nullptr);
    EXPECT_TRUE(agent.ParseJsonObject(Signed(notJson), true));
    EXPECT_EQ(agent.JsonObject, kept);
    EXPECT_TRUE(agent.ParseJsonObject(notJson, false));
    EXPECT_EQ(agent.JsonObject, kept);

    // ... while a refused envelope is no error: it drops the document silently.
    log.Clear();
    EXPECT_FALSE(agent.ParseJsonObject("|" + Upper(Hash::md5(good + Salt())) + "|" + good, true));
    EXPECT_FALSE(agent.Validated);
    EXPECT_EQ(agent.JsonObject, nullptr);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0);

    // Without validation the whole text is the document.
    EXPECT_TRUE(agent.ParseJsonObject(good, false));
    EXPECT_TRUE(agent.Validated);
    ASSERT_NE(agent.JsonObject, nullptr);
    EXPECT_EQ(agent.JsonObject->GetField("n")->ni(), 1);
}

// The salt is a secret: a refused or broken reply never writes it (or the
// digest it makes) to the log.
TEST_F(SignedReplyTest, TheSaltIsNeverLogged) {
    engine::LogCapture log;
    DownloadDataAgentBase agent;
    const std::string broken = R"({"status" "ok"})";
    agent.ParseJsonObject(Signed(broken), true);
    agent.ParseJsonObject("|" + Hash::md5(std::string("{}") + Salt()) + "|{}", true);
    ASSERT_GT(log.Entries().size(), 0u);
    for (const engine::LogEntry& entry : log.Entries()) {
        EXPECT_EQ(entry.text.find(Salt()), std::string::npos) << entry.text;
        EXPECT_EQ(entry.text.find(Hash::md5(broken + Salt())), std::string::npos) << entry.text;
    }
}

}  // namespace
