/*
 * Loads build settings from JSON files written to a temporary directory and checks what reaches
 * the static configuration fields and the DES key and vector in Hash. A case starts from one
 * complete valid set, changes or drops an entry, writes the result to its own file and loads it.
 * Refused loads are checked against the state left by an earlier good load, so the order of the
 * two loads matters. The loaded state is global: the fixture puts back the DES values after each
 * test, while the other fields keep what the last load gave them.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <unistd.h>

#include "engine/core/errors/Exceptions.h"
#include "foundation/config/GameConfig.h"
#include "foundation/crypto/Hash.h"
#include "foundation/config/ZestrunGameConfig.h"

namespace {

namespace fs = std::filesystem;

// A text value of the content pack's own build file (its test RSA key),
// read from the file's text so that no load changes the configuration.
std::string ContentSetting(const std::string& key) {
    // Works on plain text, not as a JSON parser: the value must be a string without escaped
    // quotes. For "k": "v" the key is found at 0, the colon at 3 and the opening quote at 5, so
    // one character from 6 is returned.
    std::ifstream in(BD_CONTENT_DIR "/config/build.json");
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const size_t at = text.find("\"" + key + "\"");
    const size_t open = text.find('"', text.find(':', at) + 1);
    return text.substr(open + 1, text.find('"', open + 1) - open - 1);
}

// Test values of the right shapes; written to a fresh file per case.
std::map<std::string, std::string> ValidSettings() {
    // A complete set that Load accepts, returned by value so that a test can change its own copy.
    // Filler such as 216 times A passes because Load checks the form of that key text, not whether
    // it is a working key. A new required setting needs an entry here, or the tests that expect a
    // successful load will fail.
    return {
        {"backend_host", "backend.test"},
        {"arena_http_host", "arena.test"},
        {"arena_kcp_address", "10.0.0.9"},
        {"arena_md5_salt", "0123456789abc"},
        {"arena_frontend_md5_salt", "0123456789a"},
        {"arena_rsa_public_key", std::string(216, 'A')},
        {"des_key", "k1k2k3k4"},
        {"des_iv", "v1v2v3v4"},
        {"save_digest_key", std::string(64, 'z')},
        {"bundle_info_key_phrase", "0123456789abcdef"},
        {"bundle_aes_key", std::string(64, 'a')},
        {"bundle_aes_iv", std::string(32, 'F')},
        {"bundle_rsa_public_key", ContentSetting("bundle_rsa_public_key")},
        {"friend_hash_salt", "salt-of-test"},
        {"backend_reply_salt", "rs6abc"},
        {"offline_table_xor_bit", "165"},
        {"talkingdata_app_id", "00112233445566778899AABBCCDDEEFF"},
        {"flurry_api_key_debug", "AAAAABBBBBCCCCCDDDD1"},
        {"flurry_api_key_apple_store", "AAAAABBBBBCCCCCDDDD2"},
        {"flurry_api_key_default", "AAAAABBBBBCCCCCDDDD3"},
        {"pavik_app_id", "0123456789abcdef0123"},
        {"pavik_app_key", "fedcba9876543210fedc"},
        {"tarvo_app_key", "0123456789ABCDEF0123"},
        {"tarvo_placement_ids", "p1;p2;p3;f1;f2;f3;v1;v2;v3"},
    };
}

// Gives each test a directory for its settings files and keeps the DES values from leaking into
// other tests of the same program.
class GameConfigLoadTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test programs that run at the same time out of each other's
        // directory.
        m_Dir = fs::temp_directory_path() / ("bd_gameconfig_" + std::to_string(getpid()));
        fs::create_directories(m_Dir);
        // Load overwrites both values, so they are taken before the test body runs.
        m_SavedIv = Hash::DES_IV;
        m_SavedKey = Hash::DES_KEY;
    }
    void TearDown() override {
        fs::remove_all(m_Dir);
        Hash::DES_IV = m_SavedIv;
        Hash::DES_KEY = m_SavedKey;
    }

    // Returns the path of a new file holding exactly this text. The counter gives every call its
    // own name, so two loads in one test never read the same file.
    std::string Write(const std::string& text) {
        const fs::path path = m_Dir / ("build" + std::to_string(m_Count++) + ".json");
        // The stream is a temporary that closes at the end of the statement, so the text is on
        // disk before Load opens the path. Binary mode keeps line ends and the byte order mark as
        // given.
        std::ofstream(path, std::ios::binary) << text;
        return path.string();
    }
    static std::string Text(const std::map<std::string, std::string>& settings) {
        std::string text = "{";
        // Only the opening brace is present before the first entry, so a size above 1 means that a
        // comma is due. Two entries a=1 and b=2 give {"a":"1","b":"2"}.
        for (const auto& [k, v] : settings) text += (text.size() > 1 ? ",\"" : "\"") + k + "\":\"" + v + "\"";
        return text + "}";
    }
    std::string Write(const std::map<std::string, std::string>& settings) { return Write(Text(settings)); }

    // Loading the settings with one value replaced fails with a format error
    // that names the key and not the value, and changes nothing.
    void ExpectRefused(const std::string& key, const std::string& value) {
        // Sets a known state first, so the check of ServerUrl at the end has a fixed value to
        // compare with.
        GameConfig::Load(Write(ValidSettings()));
        auto settings = ValidSettings();
        settings[key] = value;
        // A second, valid change makes a partial load visible: if Load stored the host before it
        // refused the other key, ServerUrl would show changed.test. When the host itself is under
        // test, its bad value has to stay.
        if (key != "backend_host") settings["backend_host"] = "changed.test";
        try {
            GameConfig::Load(Write(settings));
            // This records a failure without leaving the function, so the ServerUrl check below
            // still runs. An exception of another type is not caught here and fails the test.
            ADD_FAILURE() << key << " = " << value << " was accepted";
        } catch (const FormatException& e) {
            const std::string message = e.what();
            EXPECT_NE(message.find(key), std::string::npos) << message;
            // An empty text is found in every message, so it is left out. Short values bind the
            // wording of the messages: for the salt "short" the message may not contain that word,
            // and for the value 0 it may not contain that digit.
            if (!value.empty()) EXPECT_EQ(message.find(value), std::string::npos) << "the message shows the value: " << message;
        }
        EXPECT_EQ(GameConfig::ServerUrl, "http://backend.test:8080/") << key << " = " << value;
    }

    fs::path m_Dir;
    // Starts at 0 in every test, because each test gets a new fixture object.
    int m_Count = 0;
    std::string m_SavedIv;
    std::string m_SavedKey;
};

// One host yields all the backend addresses, with port 8080 and a script name added, while the
// arena host gets port 81 and its own path.
TEST_F(GameConfigLoadTest, FillsAddressesSaltsAndKeys) {
    GameConfig::Load(Write(ValidSettings()));
    EXPECT_TRUE(GameConfig::IsLoaded());
    EXPECT_EQ(GameConfig::ServerUrl, "http://backend.test:8080/");
    EXPECT_EQ(GameConfig::ServerSettingUrl, "http://backend.test:8080/loadserverdata.php");
    EXPECT_EQ(GameConfig::ShopUrl, "http://backend.test:8080/loadshop.php");
    EXPECT_EQ(GameConfig::WishingPoolUrl, "http://backend.test:8080/wishingpool.php");
    EXPECT_EQ(GameConfig::RegisterUrl, "http://backend.test:8080/registerquick.php");
    EXPECT_EQ(GameConfig::AccountUrl, "http://backend.test:8080/playeraction.php");
    EXPECT_EQ(GameConfig::FriendSysUrl, "http://backend.test:8080/friendaction.php");
    EXPECT_EQ(Zestrun::GameConfig::HttpServerUrl, "http://arena.test:81/Zestrun-CentreServer/IOCentre.php?");
    EXPECT_EQ(Zestrun::GameConfig::KcpAddress, "10.0.0.9");
    EXPECT_EQ(Zestrun::GameConfig::MD5_SALT, "0123456789abc");
    EXPECT_EQ(Zestrun::GameConfig::FRONTEND_MD5_SALT, "0123456789a");
    EXPECT_EQ(Zestrun::GameConfig::RsaPublicKey, std::string(216, 'A'));
    EXPECT_EQ(Hash::DES_KEY, "k1k2k3k4");
    EXPECT_EQ(Hash::DES_IV, "v1v2v3v4");
    EXPECT_EQ(GameConfig::GetBuildSetting("save_digest_key"), std::string(64, 'z'));
    // An unknown key throws instead of giving an empty text, so a misspelt name shows at once.
    EXPECT_THROW(GameConfig::GetBuildSetting("no_such_key"), KeyNotFoundException);
}

// Start-up code keeps settings in members; a later Load must not pull them away.
TEST_F(GameConfigLoadTest, AKeptSettingOutlivesTheNextLoad) {
    GameConfig::Load(Write(ValidSettings()));
    // Held by reference on purpose: if GetBuildSetting returns a reference, the next Load may
    // neither overwrite nor free the string behind it.
    const std::string& kept = GameConfig::GetBuildSetting("save_digest_key");
    auto settings = ValidSettings();
    settings["save_digest_key"] = std::string(64, 'y');
    GameConfig::Load(Write(settings));
    EXPECT_EQ(kept, std::string(64, 'z'));
    EXPECT_EQ(GameConfig::GetBuildSetting("save_digest_key"), std::string(64, 'y'));
}

TEST_F(GameConfigLoadTest, AByteOrderMarkIsSkippedAndTextAfterTheObjectRefused) {
    GameConfig::Load(Write("\xEF\xBB\xBF" + Text(ValidSettings())));
    EXPECT_EQ(GameConfig::ServerUrl, "http://backend.test:8080/");
    GameConfig::Load(Write(Text(ValidSettings()) + " \r\n\t\n"));  // white space after it is fine

    auto changed = ValidSettings();
    changed["backend_host"] = "changed.test";
    // The last tail is a second complete object, which must not be taken as a replacement for the
    // first.
    for (const std::string& tail : {std::string(" x"), std::string("}"), Text(ValidSettings())}) {
        // The object before the tail is valid and names another host, so ServerUrl would change if
        // Load applied it before reading to the end of the file.
        EXPECT_THROW(GameConfig::Load(Write(Text(changed) + tail)), FormatException) << tail;
        EXPECT_EQ(GameConfig::ServerUrl, "http://backend.test:8080/") << tail;
    }
}

TEST_F(GameConfigLoadTest, HostsAreHostNamesOrNumericAddresses) {
    struct Good {
        const char* host;
        const char* serverUrl;
    };
    // An IPv6 address gets square brackets in a URL, where its colons would otherwise run into the
    // port.
    const Good good[] = {
        {"backend.test", "http://backend.test:8080/"},
        {"localhost", "http://localhost:8080/"},
        {"a-1.B2.example", "http://a-1.B2.example:8080/"},
        {"10.0.0.9", "http://10.0.0.9:8080/"},
        {"::1", "http://[::1]:8080/"},
        {"fd00::12:34", "http://[fd00::12:34]:8080/"},
    };
    for (const Good& g : good) {
        auto settings = ValidSettings();
        settings["backend_host"] = g.host;
        settings["arena_http_host"] = g.host;
        settings["arena_kcp_address"] = g.host;
        GameConfig::Load(Write(settings));
        EXPECT_EQ(GameConfig::ServerUrl, g.serverUrl);
        // The KCP address is no URL and stays as written, so ::1 has no brackets here.
        EXPECT_EQ(Zestrun::GameConfig::KcpAddress, g.host);
    }
    // These would smuggle a path, port, user or scheme into the URL, or break the rules for
    // labels. Text made of digits and dots must be a full IPv4 address, so 1.2.3 is refused as
    // well as 1.2.3.999. Brackets are refused because the loader adds them itself, and the last
    // entry decodes to a name with a zero character inside.
    const char* bad[] = {
        "evil.example/x?y=", "evil.example:81", "user@evil.example", "http://evil.example", "evil example",
        "-evil.example",     "evil-.example",   "evil..example",     ".example",            "example.",
        "1.2.3.999",         "1.2.3",           "[::1]",             "::g",                 "ev\\u0000il",
    };
    for (const char* host : bad) {
        for (const char* key : {"backend_host", "arena_http_host", "arena_kcp_address"}) ExpectRefused(key, host);
    }
    ExpectRefused("backend_host", std::string(64, 'a') + ".example");  // a label holds at most 63 characters
    std::string longName;
    // 64 labels of four characters with their dots, plus "example", make 263 characters. Each
    // label is short, so only the total length can be the reason for the refusal.
    for (int i = 0; i < 64; ++i) longName += "abc.";
    ExpectRefused("backend_host", longName + "example");  // a name holds at most 253
}

TEST_F(GameConfigLoadTest, KeyTextsHaveTheirForm) {
    // All three texts have the accepted length of 216, so it is their content that fails: a
    // character outside Base64, padding in the middle, and a space.
    ExpectRefused("arena_rsa_public_key", std::string(215, 'A') + "!");
    ExpectRefused("arena_rsa_public_key", std::string(100, 'A') + "=" + std::string(115, 'A'));
    ExpectRefused("arena_rsa_public_key", std::string(212, 'A') + "AA A");
    // The four weak keys, parity bits as given or cleared, and two semi-weak ones.
    for (const char* key : {"\\u0001\\u0001\\u0001\\u0001\\u0001\\u0001\\u0001\\u0001",
                            "\\u0000\\u0000\\u0000\\u0000\\u0000\\u0000\\u0000\\u0000",
                            "\\u001f\\u001f\\u001f\\u001f\\u000e\\u000e\\u000e\\u000e",
                            "\\u001e\\u001e\\u001e\\u001e\\u000f\\u000f\\u000f\\u000f",
                            "\\u001f\\u0001\\u001f\\u0001\\u000e\\u0001\\u000e\\u0001",
                            "\\u0001\\u001f\\u0001\\u001f\\u0001\\u000e\\u0001\\u000e"}) {
        // Each escape decodes to one byte, so the keys have the right length of 8 and are refused
        // for their content. The lowest bit of a DES key byte is parity and does not affect the
        // cipher, which is why 0x1e counts the same as 0x1f.
        ExpectRefused("des_key", key);
    }
}

TEST_F(GameConfigLoadTest, ShippedConfigurationLoads) {
    GameConfig::Load(std::string(BD_CONTENT_DIR) + "/config/build.json");
    EXPECT_EQ(Hash::DES_IV.size(), 8u);
    // The round trip shows that the shipped key also passes the checks Hash makes on each use, not
    // only those of Load.
    EXPECT_EQ(Hash::desDecrypt(Hash::desEncrypt("check", Hash::DES_KEY), Hash::DES_KEY), "check");
    // The shipped public key is a real 1024-bit key: it encrypts.
    EXPECT_FALSE(Hash::rsaEncrypt("check", Zestrun::GameConfig::RsaPublicKey).empty());
}

TEST_F(GameConfigLoadTest, EveryKeyIsRequired) {
    for (const auto& [key, value] : ValidSettings()) {
        auto settings = ValidSettings();
        // A missing key is reported with another exception type than a malformed value, so
        // ExpectRefused does not fit here.
        settings.erase(key);
        EXPECT_THROW(GameConfig::Load(Write(settings)), KeyNotFoundException) << key;
    }
}

TEST_F(GameConfigLoadTest, BadValuesFailAndChangeNothing) {
    GameConfig::Load(Write(ValidSettings()));
    // Many entries miss a rule by one step: 12 characters where 11 are valid, 5 and 7 around a
    // length of 6, 0 and 256 just outside one byte without zero. Others keep the right length and
    // use a wrong character or letter case, so that a check of the length alone would not pass the
    // test.
    const std::pair<const char*, std::string> bad[] = {
        {"backend_host", ""},
        {"arena_md5_salt", "short"},
        {"arena_frontend_md5_salt", "0123456789ab"},
        {"arena_rsa_public_key", std::string(215, 'A')},
        {"des_key", "7chars!"},
        {"des_iv", "ninechars"},
        {"save_digest_key", std::string(63, 'z')},
        {"bundle_info_key_phrase", "fifteen-chars!!"},
        {"bundle_aes_key", std::string(63, 'a')},
        {"bundle_aes_key", std::string(64, 'g')},
        {"bundle_aes_iv", std::string(32, 'x')},
        {"bundle_rsa_public_key", "<RSAKeyValue><Modulus>AQAB</Modulus><Exponent>AQAB</Exponent></RSAKeyValue>"},
        {"bundle_rsa_public_key", "<RSAKeyValue><Modulus>" + std::string(172, '!') + "</Modulus></RSAKeyValue>"},
        {"friend_hash_salt", ""},
        {"backend_reply_salt", "five5"},
        {"backend_reply_salt", "seven77"},
        {"offline_table_xor_bit", "0"},
        {"offline_table_xor_bit", "256"},
        {"offline_table_xor_bit", "-1"},
        {"offline_table_xor_bit", "0x5A"},
        {"offline_table_xor_bit", " 90"},
        {"talkingdata_app_id", "00112233445566778899aabbccddeeff"},  // lower case
        {"talkingdata_app_id", "00112233445566778899AABBCCDDEEF"},   // 31 digits
        {"talkingdata_app_id", "00112233445566778899AABBCCDDEEFG"},
        {"flurry_api_key_debug", "AAAAABBBBBCCCCCDDDD"},
        {"flurry_api_key_apple_store", "aaaaabbbbbcccccdddd2"},
        {"flurry_api_key_default", "AAAAABBBBBCCCCCDDD-3"},
        {"pavik_app_id", "0123456789ABCDEF0123"},   // upper case
        {"pavik_app_id", "0123456789abcdef012"},    // 19 digits
        {"pavik_app_key", "fedcba9876543210fedg"},
        {"tarvo_app_key", "0123456789abcdef0123"},      // lower case
        {"tarvo_app_key", "0123456789ABCDEF012"},       // 19 digits
        {"tarvo_placement_ids", "p1;p2;p3;f1;f2;f3;v1;v2"},  // eight
        {"tarvo_placement_ids", "p1;p2;p3;f1;f2;f3;v1;v2;v3;v4"},
        {"tarvo_placement_ids", "p1;p2;p3;f1;;f3;v1;v2;v3"},  // an empty one
        {"tarvo_placement_ids", "p1;p2;p3;f1;f2;f3;v1;v2;"},
    };
    for (const auto& [key, value] : bad) ExpectRefused(key, value);
    // Fixes the state that the DES key is compared with at the end, after six more failed loads.
    GameConfig::Load(Write(ValidSettings()));
    // These texts also lack most required keys, yet the format error is the one expected: the
    // value type, repeated keys and syntax are judged before missing keys are.
    EXPECT_THROW(GameConfig::Load(Write(R"({"backend_host": 12})")), FormatException);
    // A repeated key is refused even when both values are equal.
    EXPECT_THROW(GameConfig::Load(Write(R"({"des_iv": "v1v2v3v4", "des_iv": "v1v2v3v4"})")), FormatException);
    EXPECT_THROW(GameConfig::Load(Write("{\"backend_host\" \"x\"}")), FormatException);
    // An array, an empty file and a file that does not exist count as having no settings object,
    // which is a different error from a malformed one.
    EXPECT_THROW(GameConfig::Load(Write("[\"backend_host\"]")), InvalidOperationException);
    EXPECT_THROW(GameConfig::Load(Write("")), InvalidOperationException);
    EXPECT_THROW(GameConfig::Load((m_Dir / "missing.json").string()), InvalidOperationException);
    EXPECT_EQ(Hash::DES_KEY, "k1k2k3k4");
}

TEST_F(GameConfigLoadTest, TheAnalyticsIdsComeFromTheFile) {
    GameConfig::Load(Write(ValidSettings()));
    EXPECT_EQ(GameConfig::TALKING_GAME_APPID, "00112233445566778899AABBCCDDEEFF");
    EXPECT_EQ(GameConfig::GetBuildSetting("flurry_api_key_apple_store"), "AAAAABBBBBCCCCCDDDD2");
    EXPECT_EQ(GameConfig::GetBuildSetting("pavik_app_key"), "fedcba9876543210fedc");
    GameConfig::Load(BD_CONTENT_DIR "/config/build.json");
    // The second load replaces the id of the first. This text must match the shipped file, so both
    // have to be changed together.
    EXPECT_EQ(GameConfig::TALKING_GAME_APPID, "7F2A91C4E05D3B68A1F0C9E2D4B7A365");
}

}  // namespace
