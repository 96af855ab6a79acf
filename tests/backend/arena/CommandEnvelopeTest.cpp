/*
 * Checks the text forms a command travels in, both ways: the query string built for a request, and
 * the marked, MD5-signed text that comes back. The fixture loads the configuration and copies both
 * salts, and the cases then sign with them. Most expected queries are spelled out by hand with
 * their digest taken directly over the raw text, so a change of field order, escaping or salt
 * position fails here.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "backend/arena/CommandQuery.h"
#include "backend/arena/SignedCommandReply.h"
#include "foundation/config/GameConfig.h"
#include "foundation/config/ZestrunGameConfig.h"
#include "foundation/crypto/Base64.h"
#include "foundation/crypto/Hash.h"

namespace {

using Zestrun::CommandQuery;
using Zestrun::SignedCommandReply;

// The build configuration's arena salts (13 and 11 characters).
class CommandEnvelopeTest : public ::testing::Test {
protected:
    void SetUp() override {
        GameConfig::Load(BD_CONTENT_DIR "/config/build.json");
        salt = Zestrun::GameConfig::MD5_SALT;
        second = Zestrun::GameConfig::FRONTEND_MD5_SALT;
        // A fatal failure in SetUp keeps the test body from running, so a wrong configuration
        // shows up here and not as a row of digest mismatches.
        ASSERT_EQ(salt.size(), 13u);
        ASSERT_EQ(second.size(), 11u);
    }
    std::string salt, second;
};

TEST_F(CommandEnvelopeTest, RepliesPassUnderEitherSaltAndExactShapeOnly) {
    const std::string json = R"({"Status":"Ok","useKeycode":{}})";
    // The salt follows the JSON text directly. The digest is 32 lower-case hex characters, so a
    // reply is one marker, the digest, the marker again and then the payload: 1 + 32 + 1 = 34
    // characters at the least.
    const std::string digest = Hash::md5(json + salt);
    std::string upper = digest;
    // The cast to unsigned char is needed because toupper is undefined for negative char values.
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    const std::string nonAscii = "{\"n\":\"\xC3\xA9\"}";  // decodes as ASCII: two "?"
    struct Case {
        const char* what;
        std::string text;
        bool passes;
        std::string json;  // handed back (also when only the digest fails)
    } cases[] = {
        {"| under the command salt", SignedCommandReply::Make(json, salt, false), true, json},
        {"^ under the command salt", SignedCommandReply::Make(json, salt, true), true, json},
        {"| under the front-end salt", SignedCommandReply::Make(json, second, false), true, json},
        {"^ under the front-end salt", SignedCommandReply::Make(json, second, true), true, json},
        {"another salt", SignedCommandReply::Make(json, "zzzzzzzzzzzzz", false), false, json},
        {"the digest in upper case", "|" + upper + "|" + json, false, json},
        {"mismatched markers", "|" + digest + "^" + json, false, ""},
        {"another marker", "#" + digest + "#" + json, false, ""},
        {"33 characters", "|" + digest, false, ""},
        {"34 characters: an empty JSON text", SignedCommandReply::Make("", salt, false), true, ""},
        {"^ with a payload that is no Base64", "^" + digest + "^" + "*not base64*", false, ""},
        {"^ with non-ASCII bytes, signed over the ASCII reading",
         "^" + Hash::md5("{\"n\":\"??\"}" + salt) + "^" + Base64::Encode(nonAscii), true, "{\"n\":\"??\"}"},
    };
    for (const Case& c : cases) {
        // Starts with a leftover value, so the rows expecting "" prove that Check clears the
        // output for a malformed reply and does not just leave it alone.
        std::string out = "stale";
        // This form of Check takes no salts, yet it has to accept a reply signed with either of
        // the configured ones.
        EXPECT_EQ(SignedCommandReply::Check(c.text, out), c.passes) << c.what;
        EXPECT_EQ(out, c.json) << c.what;
    }
}

TEST_F(CommandEnvelopeTest, AnEmptySaltPassesNoReply) {
    const std::string json = R"({"Status":"Ok"})";
    std::string out;
    // The digest here is a correct MD5 of the JSON text alone. Both salts handed to Check are
    // empty, and the reply must still be refused, or an unset salt would make any plain MD5 count
    // as a signature.
    EXPECT_FALSE(SignedCommandReply::Check(SignedCommandReply::Make(json, "", false), "", "", out));
}

TEST_F(CommandEnvelopeTest, QueriesSignTheRawJsonAndEscapeItInD) {
    // The values hold a space, "&" and "=", which would break the query if left raw. In "d" they
    // become "+", "%26" and "%3D".
    const std::string json = R"({"PlayerId":7,"Token":"a b","Keycode":"K&1=2"})";
    struct Case {
        const char* what;
        // With no number, both the "t" field and its place in the signed text drop out. The signed
        // text is otherwise controller, method, number, raw JSON and salt, joined without
        // separators.
        std::optional<int32_t> transaction;
        std::string json;
        std::string query;
    } cases[] = {
        {"foreground with data", 2, json,
         "c=Keycode&m=useKeycode&t=2&d=%7B%22PlayerId%22%3A7%2C%22Token%22%3A%22a+b%22%2C%22Keycode%22%3A%22K%261%3D2%22%7D"
         "&sign=" + Hash::md5("Keycode" "useKeycode" "2" + json + salt)},
        {"background with data: no t, no number signed", std::nullopt, json,
         "c=Keycode&m=useKeycode&d=%7B%22PlayerId%22%3A7%2C%22Token%22%3A%22a+b%22%2C%22Keycode%22%3A%22K%261%3D2%22%7D"
         "&sign=" + Hash::md5("Keycode" "useKeycode" + json + salt)},
        {"no data record: no d", 3, "", "c=Keycode&m=useKeycode&t=3&sign=" + Hash::md5("Keycode" "useKeycode" "3" + salt)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CommandQuery::Build("Keycode", "useKeycode", c.transaction, c.json, salt), c.query) << c.what;
}

// A POST's fields carry each value unescaped once, so the server reads the
// JSON text the signature was taken over.
TEST_F(CommandEnvelopeTest, PostFieldsCarryTheRawValuesTheSignatureCovers) {
    const std::string json = R"({"Token":"a b","Keycode":"K&1=2%"})";
    const std::string query = CommandQuery::Build("Keycode", "useKeycode", 2, json, salt);
    // Unescaping once must give back exactly the signed text: "K%261%3D2%25" in the query becomes
    // "K&1=2%". A second pass could alter values that hold "%" or "+" themselves.
    const CommandQuery::Fields fields = CommandQuery::FormFields(query);
    const CommandQuery::Fields expected = {{"c", "Keycode"},
                                           {"m", "useKeycode"},
                                           {"t", "2"},
                                           {"d", json},
                                           {"sign", Hash::md5("Keycode" "useKeycode" "2" + json + salt)}};
    EXPECT_EQ(fields, expected);

    struct Case {
        const char* query;
        // An empty query gives no fields, a name without "=" gets an empty value, and a "%"
        // without two hex digits after it stays as written: "%zz" is not hex and "%4" ends too
        // early.
        CommandQuery::Fields fields;
    } cases[] = {
        {"c=A&m=B", {{"c", "A"}, {"m", "B"}}},
        {"", {}},
        {"flag&d=%zz%4", {{"flag", ""}, {"d", "%zz%4"}}},
    };
    for (const Case& c : cases) EXPECT_EQ(CommandQuery::FormFields(c.query), c.fields) << c.query;
}

}  // namespace
