#include "foundation/config/GameConfig.h"

#include <arpa/inet.h>
#include <netinet/in.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <sstream>
#include <string_view>

#include "engine/core/app/Static.h"
#include "engine/core/errors/Exceptions.h"
#include "foundation/crypto/Base64.h"
#include "foundation/crypto/Hash.h"
#include "foundation/crypto/RsaKeyValue.h"
#include "foundation/json/JSONObject.h"
#include "foundation/json/JSONObjectParser.h"
#include "foundation/tables/OfflineTable.h"
#include "foundation/config/ZestrunGameConfig.h"

// Defined in declaration order: EnablePavikSocialSDK reads the fields above it.
std::string GameConfig::ClientVersionNumber = "V 4.8.17963";
bool GameConfig::OnlineMode = false;
bool GameConfig::EnableSoundEffect = true;
bool GameConfig::EnableSpecialBullet = false;
bool GameConfig::HasNewsYearEvent = false;
int32_t GameConfig::WISHING_STONE_ITEMID = 4001;
int32_t GameConfig::WISHING_RED_POCKET_ITEMID = 4206;
int32_t GameConfig::BOSS_CHALLENGE_LV_LIMIT = 10;
int32_t GameConfig::CONSTELLATION_CHALLENGE_LV_LIMIT = 20;
int32_t GameConfig::DIG_GOLD_LV_LIMIT = 10;
int32_t GameConfig::LADDER_LV_LIMIT = 10;
int32_t GameConfig::MAX_VIP_LEVEL = 4;
int32_t GameConfig::LADDER_START_RANK = 40;
int32_t GameConfig::DEMONSTRATION_STAGE_ID = 841;
int32_t GameConfig::DAILY_DRAW_LIMIT = 100;
int32_t GameConfig::WORLD_BOSS_LV_LIMIT = 20;
int32_t GameConfig::WORLD_BOSS_MAX_ENERGY = 3;
int32_t GameConfig::WORLD_BOSS_MAX_RESET = 1;
int32_t GameConfig::WORLD_BOSS_RESET_COST = 30;
std::vector<int32_t> GameConfig::WORLD_BOSS_BEST_UNIT_LIST = {1077, 1076};
std::vector<int32_t> GameConfig::WORLD_BOSS_SEC_UNIT_LIST = {1079, 1078, 1075, 1070, 1071, 1073, 1072, 1074};
GameConfig::LangVersion GameConfig::GameLangVersion = GameConfig::LangVersion::CHS;
// The backend URLs stay empty until Load names the host.
std::string GameConfig::ServerUrl;
std::string GameConfig::ServerSettingUrl;
std::string GameConfig::ShopUrl;
std::string GameConfig::WishingPoolUrl;
std::string GameConfig::RegisterUrl;
std::string GameConfig::AccountUrl;
std::string GameConfig::FriendSysUrl;
int32_t GameConfig::SimcardType = 8;
std::string GameConfig::DefaultChannelId = "TEST0000000";
std::string GameConfig::PluginChannelId;
std::string GameConfig::TALKING_GAME_APPID;  // from the build configuration (talkingdata_app_id)
GameConfig::BuildTarget GameConfig::GameBuildTarget = GameConfig::BuildTarget::PAVIK_DEFAULT;
bool GameConfig::EnableFlurry = true;
bool GameConfig::EnableTalkingData = true;
bool GameConfig::EnablePavik = true;
bool GameConfig::ShowOptionCS = true;
bool GameConfig::EnablePavikMob = false;
bool GameConfig::EnablePavikSocialSDK =
    !GameConfig::EnablePavikMob && (GameConfig::GameBuildTarget == GameConfig::BuildTarget::PAVIK_DEFAULT ||
                                    GameConfig::GameBuildTarget == GameConfig::BuildTarget::PAVIK_APPLE_STORE);
bool GameConfig::BasicFunctionOnly = false;
bool GameConfig::DebugMode = false;
bool GameConfig::DisplayBuildInfo = false;
std::string GameConfig::BuildInfo = "Build20131031-b1";
bool GameConfig::EnableBackgroundMusic = true;
bool GameConfig::GuestCharControlable = false;

// The two fields the plug-in bridge writes at run time start afresh with
// every Application, like other class-wide state.
[[maybe_unused]] static const int s_RunTimeFieldsReset = engine::StaticResets::Register([] {
    GameConfig::SimcardType = 8;
    GameConfig::PluginChannelId.clear();
});

std::map<std::string, std::string> GameConfig::s_BuildSettings;
bool GameConfig::s_Loaded = false;

std::string GameConfig::GetChannelId() {
    if (!PluginChannelId.empty()) return PluginChannelId;
    if (EnablePavik) return "EMPTY000000";
    return DefaultChannelId;
}

int32_t GameConfig::GetGemItemIdByType(int32_t gemType) {
    if (gemType < 0 || gemType > 3) return 0;
    return 4144 + gemType;
}

std::string GameConfig::BuildTargetName(BuildTarget target) {
    for (const auto& entry : engine::TypeOf<BuildTarget>()->EnumValues()) {
        if (entry.value == static_cast<int64_t>(target)) return entry.name;
    }
    return {};
}

bool GameConfig::SharesBuildTarget(BuildTarget mask, BuildTarget target) {
    return (static_cast<int32_t>(mask) & static_cast<int32_t>(target)) != 0;
}

bool GameConfig::IsLoaded() { return s_Loaded; }

std::string GameConfig::GetBuildSetting(const std::string& key) {
    if (!s_Loaded) throw InvalidOperationException("The build configuration is not loaded");
    auto it = s_BuildSettings.find(key);
    if (it == s_BuildSettings.end()) throw KeyNotFoundException("Build setting not found: " + key);
    return it->second;
}

namespace {

// A required text setting; its length checked when the format fixes one.
const std::string& Required(const std::map<std::string, std::string>& settings, const std::string& key,
                            size_t length = 0) {
    auto it = settings.find(key);
    if (it == settings.end()) throw KeyNotFoundException("Build setting missing: " + key);
    if (it->second.empty() || (length != 0 && it->second.size() != length)) {
        throw FormatException("Build setting " + key + " must be " +
                              (length != 0 ? std::to_string(length) + " bytes long" : std::string("non-empty")));
    }
    return it->second;
}

// Whether the text is one label of a host name: 1 to 63 letters, digits and
// hyphens, neither first nor last a hyphen.
bool IsHostLabel(std::string_view label) {
    if (label.empty() || label.size() > 63 || label.front() == '-' || label.back() == '-') return false;
    for (char c : label) {
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-') return false;
    }
    return true;
}

// Whether the text is a host name (dot-separated labels, at most 253
// characters, the last label not all digits, so "1.2.3.999" is no name) or
// a numeric IPv4 or IPv6 address. Anything else (a path, a port, a user, a
// scheme, white space) would change the URL built around it.
bool IsHost(const std::string& host) {
    unsigned char address[sizeof(in6_addr)];
    if (::inet_pton(AF_INET, host.c_str(), address) == 1 || ::inet_pton(AF_INET6, host.c_str(), address) == 1) {
        return host.find('\0') == std::string::npos;
    }
    if (host.empty() || host.size() > 253) return false;
    std::string_view rest = host;
    std::string_view label;
    for (;;) {
        const size_t dot = rest.find('.');
        label = rest.substr(0, dot);
        if (!IsHostLabel(label)) return false;
        if (dot == std::string_view::npos) break;
        rest.remove_prefix(dot + 1);
    }
    return !std::all_of(label.begin(), label.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); });
}

// A required host setting.
const std::string& RequiredHost(const std::map<std::string, std::string>& settings, const std::string& key) {
    const std::string& host = Required(settings, key);
    if (!IsHost(host)) throw FormatException("Build setting " + key + " must be a host name or a numeric address");
    return host;
}

// The host as it stands in a URL: an IPv6 address in brackets.
std::string UrlHost(const std::string& host) { return host.find(':') != std::string::npos ? "[" + host + "]" : host; }

// Whether the text is Base64 on one line, as the key settings are written.
bool IsOneLineBase64(const std::string& text) {
    if (text.find_first_of(" \t\r\n") != std::string::npos) return false;
    try {
        Base64::Decode(text);
        return true;
    } catch (const FormatException&) {
        return false;
    }
}

// A required setting of hex digits of a fixed length.
const std::string& RequiredHex(const std::map<std::string, std::string>& settings, const std::string& key,
                               size_t length) {
    const std::string& text = Required(settings, key, length);
    if (!std::all_of(text.begin(), text.end(), [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); }))
        throw FormatException("Build setting " + key + " must be hex digits");
    return text;
}

bool IsUpperHex(char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'); }
bool IsUpperAlnum(char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z'); }
bool IsLowerHex(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); }

// A setting of exactly `length` characters, each passing `allowed`.
const std::string& RequiredForm(const std::map<std::string, std::string>& settings, const std::string& key,
                                size_t length, bool (*allowed)(char), const char* form) {
    const std::string& text = Required(settings, key);
    bool ok = text.size() == length;
    for (char c : text) ok = ok && allowed(c);
    if (!ok) throw FormatException("Build setting " + key + " must be " + form);
    return text;
}

}  // namespace

void GameConfig::UseBackendBase(const std::string& baseUrl) {
    ServerUrl = baseUrl;
    ServerSettingUrl = ServerUrl + "loadserverdata.php";
    ShopUrl = ServerUrl + "loadshop.php";
    WishingPoolUrl = ServerUrl + "wishingpool.php";
    RegisterUrl = ServerUrl + "registerquick.php";
    AccountUrl = ServerUrl + "playeraction.php";
    FriendSysUrl = ServerUrl + "friendaction.php";
}

void GameConfig::Load(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) throw InvalidOperationException("Build configuration file not found: " + path);
    std::ostringstream buffer;
    buffer << file.rdbuf();
    std::string_view text = buffer.view();
    // Editors may save the file with a UTF-8 byte-order mark.
    if (text.size() >= 3 && text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    size_t end = 0;
    const JSONObjectPtr root = JSONObjectParser::parseJSONObject(text, 0, end);
    if (!root || root->type != JSONObject::Type::OBJECT) {
        throw InvalidOperationException("Build configuration is not a JSON object: " + path);
    }
    // The reader stops after the first value; anything but white space after
    // it is a file cut or pasted together wrongly.
    if (text.find_first_not_of(" \t\r\n", end) != std::string_view::npos) {
        throw FormatException("Build configuration has text after its closing brace: " + path);
    }
    std::map<std::string, std::string> settings;
    const JSONKeyList& keys = *root->keys();
    const JSONList& values = *root->list();
    for (size_t i = 0; i < keys.size() && i < values.size(); ++i) {
        if (!values[i] || values[i]->type != JSONObject::Type::STRING) {
            throw FormatException("Build setting " + keys[i] + " must be a text");
        }
        if (settings.count(keys[i]) != 0) throw FormatException("Build setting given twice: " + keys[i]);
        settings[keys[i]] = values[i]->str().value_or("");
    }

    // Check everything before changing anything, so a bad file leaves no half-set configuration.
    const std::string& backendHost = RequiredHost(settings, "backend_host");
    const std::string& arenaHttpHost = RequiredHost(settings, "arena_http_host");
    const std::string& kcpAddress = RequiredHost(settings, "arena_kcp_address");
    const std::string& md5Salt = Required(settings, "arena_md5_salt", 13);
    const std::string& frontendSalt = Required(settings, "arena_frontend_md5_salt", 11);
    const std::string& rsaKey = Required(settings, "arena_rsa_public_key", 216);
    if (!IsOneLineBase64(rsaKey)) throw FormatException("Build setting arena_rsa_public_key must be Base64 on one line");
    const std::string& desKey = Required(settings, "des_key", 8);
    if (Hash::IsWeakDesKey(desKey)) throw FormatException("Build setting des_key is a weak or semi-weak DES key");
    const std::string& desIv = Required(settings, "des_iv", 8);
    Required(settings, "save_digest_key", 64);
    // The delivered bundles' keys: the file-info table's HMAC phrase, the
    // enclosed bundles' AES key and IV, and the RSA key that checks them.
    Required(settings, "bundle_info_key_phrase", 16);
    RequiredHex(settings, "bundle_aes_key", 64);
    RequiredHex(settings, "bundle_aes_iv", 32);
    try {
        if (RsaKeyValue::FromXml(Required(settings, "bundle_rsa_public_key")).bits() != 1024)
            throw FormatException("not 1024 bits");
    } catch (const FormatException&) {
        throw FormatException("Build setting bundle_rsa_public_key must be a 1024-bit RSA key value");
    }
    Required(settings, "friend_hash_salt");
    // The salt of the setting server's signed replies, read by the download agents.
    Required(settings, "backend_reply_salt", 6);
    // The analytics services' ids: TalkingData's application id and the
    // three Flurry API keys the plug-in manager picks from by build target.
    const std::string& talkingDataAppId = RequiredForm(settings, "talkingdata_app_id", 32, IsUpperHex,
                                                      "32 upper-case hex digits");
    for (const char* key : {"flurry_api_key_debug", "flurry_api_key_apple_store", "flurry_api_key_default"})
        RequiredForm(settings, key, 20, IsUpperAlnum, "20 upper-case letters and digits");
    // The publisher SDK's application id and key, which its receiver hands to the bridge at start-up.
    for (const char* key : {"pavik_app_id", "pavik_app_key"})
        RequiredForm(settings, key, 20, IsLowerHex, "20 lower-case hex digits");
    // The advert service's application key and its nine placement ids (promotion, full-screen, video; three each).
    RequiredForm(settings, "tarvo_app_key", 20, IsUpperHex, "20 upper-case hex digits");
    {
        const std::string& ids = Required(settings, "tarvo_placement_ids");
        size_t count = 1;
        bool empty = false;
        for (size_t start = 0;; ++count) {
            const size_t end = ids.find(';', start);
            empty = empty || end == start || (end == std::string::npos && start == ids.size());
            if (end == std::string::npos) break;
            start = end + 1;
        }
        if (count != 9 || empty)
            throw FormatException("Build setting tarvo_placement_ids must be nine non-empty texts separated by ;");
    }
    uint8_t xorBit = 0;
    if (!OfflineTable::ParseXorBit(Required(settings, "offline_table_xor_bit"), xorBit))
        throw FormatException("Build setting offline_table_xor_bit must be a decimal number from 1 to 255");

    UseBackendBase("http://" + UrlHost(backendHost) + ":8080/");

    Zestrun::GameConfig::HttpServerUrl = "http://" + UrlHost(arenaHttpHost) + ":81/Zestrun-CentreServer/IOCentre.php?";
    Zestrun::GameConfig::KcpAddress = kcpAddress;
    Zestrun::GameConfig::MD5_SALT = md5Salt;
    Zestrun::GameConfig::FRONTEND_MD5_SALT = frontendSalt;
    Zestrun::GameConfig::RsaPublicKey = rsaKey;

    Hash::DES_KEY = desKey;
    Hash::DES_IV = desIv;
    TALKING_GAME_APPID = talkingDataAppId;

    s_BuildSettings = std::move(settings);
    s_Loaded = true;
}

void Reflect(engine::EnumBuilder<GameConfig::LangVersion>& e) {
    using L = GameConfig::LangVersion;
    e.Value("ENG", L::ENG).Value("CHS", L::CHS).Value("CHT", L::CHT);
}

void Reflect(engine::EnumBuilder<GameConfig::BuildTarget>& e) {
    using B = GameConfig::BuildTarget;
    e.Flags()
        .Value("DEBUG", B::DEBUG)
        .Value("PAVIK_DEFAULT", B::PAVIK_DEFAULT)
        .Value("PAVIK_CHANNEL_4", B::PAVIK_CHANNEL_4)
        .Value("PAVIK_CHANNEL_8", B::PAVIK_CHANNEL_8)
        .Value("PAVIK_CHANNEL_16", B::PAVIK_CHANNEL_16)
        .Value("PAVIK_APPLE_STORE", B::PAVIK_APPLE_STORE)
        .Value("PAVIK_CHANNEL_64", B::PAVIK_CHANNEL_64)
        .Value("PAVIK_CHANNEL_128", B::PAVIK_CHANNEL_128)
        .Value("PAVIK_CHANNEL_256", B::PAVIK_CHANNEL_256)
        .Value("NEMBO_DEFAULT", B::NEMBO_DEFAULT)
        .Value("NEMBO_APPLE_STORE", B::NEMBO_APPLE_STORE)
        .Value("PAVIK_CHANNEL_2048", B::PAVIK_CHANNEL_2048)
        .Value("PAVIK_CHANNEL_4096", B::PAVIK_CHANNEL_4096);
}

BD_REGISTER_TYPE(GameConfig::LangVersion)
BD_REGISTER_TYPE(GameConfig::BuildTarget)
