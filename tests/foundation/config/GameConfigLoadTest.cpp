#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <unistd.h>

#include "engine/core/errors/Exceptions.h"
#include "foundation/config/GameConfig.h"
#include "foundation/crypto/Hash.h"
#include "foundation/config/ZestrunGameConfig.h"

namespace {

namespace fs = std::filesystem;

// Test values of the right shapes; written to a fresh file per case.
std::map<std::string, std::string> ValidSettings() {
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
    };
}

class GameConfigLoadTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_Dir = fs::temp_directory_path() / ("bd_gameconfig_" + std::to_string(getpid()));
        fs::create_directories(m_Dir);
        m_SavedIv = Hash::DES_IV;
        m_SavedKey = Hash::DES_KEY;
    }
    void TearDown() override {
        fs::remove_all(m_Dir);
        Hash::DES_IV = m_SavedIv;
        Hash::DES_KEY = m_SavedKey;
    }

    std::string Write(const std::string& text) {
        const fs::path path = m_Dir / ("build" + std::to_string(m_Count++) + ".json");
        std::ofstream(path) << text;
        return path.string();
    }
    std::string Write(const std::map<std::string, std::string>& settings) {
        std::string text = "{";
        for (const auto& [k, v] : settings) text += (text.size() > 1 ? ",\"" : "\"") + k + "\":\"" + v + "\"";
        return Write(text + "}");
    }

    fs::path m_Dir;
    int m_Count = 0;
    std::string m_SavedIv;
    std::string m_SavedKey;
};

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
    EXPECT_THROW(GameConfig::GetBuildSetting("no_such_key"), KeyNotFoundException);
}

TEST_F(GameConfigLoadTest, ShippedConfigurationLoads) {
    GameConfig::Load(std::string(BD_CONTENT_DIR) + "/config/build.json");
    EXPECT_EQ(Hash::DES_IV.size(), 8u);
    EXPECT_EQ(Hash::desDecrypt(Hash::desEncrypt("check", Hash::DES_KEY), Hash::DES_KEY), "check");
    // The shipped public key is a real 1024-bit key: it encrypts.
    EXPECT_FALSE(Hash::rsaEncrypt("check", Zestrun::GameConfig::RsaPublicKey).empty());
}

TEST_F(GameConfigLoadTest, EveryKeyIsRequired) {
    for (const auto& [key, value] : ValidSettings()) {
        auto settings = ValidSettings();
        settings.erase(key);
        EXPECT_THROW(GameConfig::Load(Write(settings)), KeyNotFoundException) << key;
    }
}

TEST_F(GameConfigLoadTest, BadValuesFailAndChangeNothing) {
    GameConfig::Load(Write(ValidSettings()));
    const std::pair<const char*, std::string> bad[] = {
        {"backend_host", ""},
        {"arena_md5_salt", "short"},
        {"arena_frontend_md5_salt", "0123456789ab"},
        {"arena_rsa_public_key", std::string(215, 'A')},
        {"des_key", "7chars!"},
        {"des_iv", "ninechars"},
        {"save_digest_key", std::string(63, 'z')},
    };
    for (const auto& [key, value] : bad) {
        auto settings = ValidSettings();
        settings[key] = value;
        settings["backend_host"] = key == std::string("backend_host") ? value : "changed.test";
        EXPECT_THROW(GameConfig::Load(Write(settings)), FormatException) << key;
        EXPECT_EQ(GameConfig::ServerUrl, "http://backend.test:8080/") << key;
    }
    EXPECT_THROW(GameConfig::Load(Write(R"({"backend_host": 12})")), FormatException);
    EXPECT_THROW(GameConfig::Load(Write(R"({"des_iv": "v1v2v3v4", "des_iv": "v1v2v3v4"})")), FormatException);
    EXPECT_THROW(GameConfig::Load(Write("{\"backend_host\" \"x\"}")), FormatException);
    EXPECT_THROW(GameConfig::Load(Write("[\"backend_host\"]")), InvalidOperationException);
    EXPECT_THROW(GameConfig::Load(Write("")), InvalidOperationException);
    EXPECT_THROW(GameConfig::Load((m_Dir / "missing.json").string()), InvalidOperationException);
    EXPECT_EQ(Hash::DES_KEY, "k1k2k3k4");
}

}  // namespace
