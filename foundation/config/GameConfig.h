#pragma once
// GameConfig — the campaign's build constants.
//
// A static class: values are fixed for the build and set once, before any
// game code runs. Two fields change at run time (PluginChannelId and
// SimcardType, written by the publisher plug-in bridge at start-up).
//
// Deployment values and secrets (server hosts, salts, keys) are no literals
// here: GameConfig::Load reads them from the build configuration file
// (content/config/build.json, documented in docs/CONFIG.md) when the
// application starts, and fills the fields that depend on them. A missing
// file, key or malformed value is an error at start-up.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/core/reflect/Reflection.h"

class GameConfig {
public:
    GameConfig() = delete;

    // Language edition of the build.
    enum class LangVersion : int32_t { ENG = 0, CHS = 1, CHT = 2 };

    // Edition of the build; one bit each, so a set of editions is a mask
    // (described for reflection as flags, so a mask reads "A, B").
    enum class BuildTarget : int32_t {
        DEBUG = 1,
        PAVIK_DEFAULT = 2,
        PAVIK_CHANNEL_4 = 4,       // the mobile-operator channel build
        PAVIK_CHANNEL_8 = 8,
        PAVIK_CHANNEL_16 = 16,
        PAVIK_APPLE_STORE = 32,
        PAVIK_CHANNEL_64 = 64,
        PAVIK_CHANNEL_128 = 128,
        PAVIK_CHANNEL_256 = 256,
        NEMBO_DEFAULT = 512,
        NEMBO_APPLE_STORE = 1024,
        PAVIK_CHANNEL_2048 = 2048,
        PAVIK_CHANNEL_4096 = 4096,
    };

    static std::string ClientVersionNumber;         // version label of the start page and options; "versionNumber" of uploads
    static bool OnlineMode;                         // false: shortened fame/experience tables, local save, stored party power
    static bool EnableSoundEffect;                  // battle start plays its sound only when set
    static bool EnableSpecialBullet;                // two-gun skill shots use an emitter's special bullet where authored
    static bool HasNewsYearEvent;                   // wishing item is the red pocket, and the new-year background shows
    static int32_t WISHING_STONE_ITEMID;            // item id of the wishing stone
    static int32_t WISHING_RED_POCKET_ITEMID;       // item id of the red pocket
    static int32_t BOSS_CHALLENGE_LV_LIMIT;         // least player level for the boss challenge
    static int32_t CONSTELLATION_CHALLENGE_LV_LIMIT;// least player level for the constellation challenge
    static int32_t DIG_GOLD_LV_LIMIT;               // least player level for digging gold
    static int32_t LADDER_LV_LIMIT;                 // least player level for the ladder
    static int32_t MAX_VIP_LEVEL;                   // highest VIP level
    static int32_t LADDER_START_RANK;               // starting ladder rank; bound of rank decay; shown for rank 0
    static int32_t DEMONSTRATION_STAGE_ID;          // stage that demonstrates a locked character
    static int32_t DAILY_DRAW_LIMIT;                // egg draws per day
    static int32_t WORLD_BOSS_LV_LIMIT;             // least player level for the world boss
    static int32_t WORLD_BOSS_MAX_ENERGY;           // world boss attempts per day
    static int32_t WORLD_BOSS_MAX_RESET;            // world boss resets per day
    static int32_t WORLD_BOSS_RESET_COST;           // gold coins for one world boss reset
    static std::vector<int32_t> WORLD_BOSS_BEST_UNIT_LIST;  // characters best against the world boss
    static std::vector<int32_t> WORLD_BOSS_SEC_UNIT_LIST;   // characters second best against it
    static LangVersion GameLangVersion;             // language edition; the character translator converts towards it
    static std::string ServerUrl;                   // backend base URL: http://<host>:8080/ (host from the configuration)
    static std::string ServerSettingUrl;            // server-data request page
    static std::string ShopUrl;                     // shop request page
    static std::string WishingPoolUrl;              // wishing pool requests
    static std::string RegisterUrl;                 // friend account registration
    static std::string AccountUrl;                  // friend account data upload
    static std::string FriendSysUrl;                // friend, dig-gold, ladder and friend-challenge requests
    static int32_t SimcardType;                     // request parameter "simcardType"; replaced by the plug-in bridge
    static std::string DefaultChannelId;            // channel id when no other is known
    static std::string PluginChannelId;             // channel id reported by the publisher plug-in (empty: none)
    static constexpr int32_t VersionCode = 37;      // request parameter "versionCode"
    static std::string TALKING_GAME_APPID;          // application id given to TalkingData
    static BuildTarget GameBuildTarget;             // the edition of this build
    static bool EnableFlurry;                       // the Flurry front does nothing unless set
    static bool EnableTalkingData;                  // TalkingData reporting only when set
    static bool EnablePavik;                        // the publisher SDK bridge and its log service
    static bool ShowOptionCS;                       // customer-service entry of the options screen and top bar
    static bool EnablePavikMob;                     // the publisher's advert plug-in
    static bool EnablePavikSocialSDK;               // top bar's social button: no advert plug-in and a Pavik store edition
    static bool BasicFunctionOnly;                  // hides the non-basic index entries, VIP group and gift offers
    static bool DebugMode;                          // declared, no reader
    static bool DisplayBuildInfo;                   // declared, no reader
    static std::string BuildInfo;                   // declared, no reader
    static bool EnableBackgroundMusic;              // declared, no reader
    static bool GuestCharControlable;               // declared, no reader

    // PluginChannelId when set; else "EMPTY000000" while the publisher
    // bridge is on; else DefaultChannelId.
    static std::string GetChannelId();

    // 4144 + gemType for the four gem types 0..3; 0 for any other value.
    static int32_t GetGemItemIdByType(int32_t gemType);

    // Name of an edition value ("PAVIK_DEFAULT"); empty for a mask that is
    // not exactly one value.
    static std::string BuildTargetName(BuildTarget target);

    // Whether two edition masks share at least one bit.
    static bool SharesBuildTarget(BuildTarget mask, BuildTarget target);

    // Reads the build configuration file and fills the campaign's, the
    // arena's and the ciphers' deployment values (see docs/CONFIG.md). A
    // leading UTF-8 byte-order mark is skipped. Throws
    // InvalidOperationException when the file is missing or is not a JSON
    // object, KeyNotFoundException for a missing key and FormatException for
    // malformed JSON, text after the object, or a value of the wrong kind,
    // length or form (hosts: a host name or a numeric address; the RSA key:
    // Base64 on one line; the DES key: not weak). Messages name the key,
    // never its value. A failed load changes nothing. Called once at start-up.
    static void Load(const std::string& path);

    // Points the backend base (ServerUrl, ending in "/") and every page
    // built from it at another base. Used only by the game's --backend-peer
    // run and by tests, to reach the stand-in backend; Load sets the
    // configured base.
    static void UseBackendBase(const std::string& baseUrl);

    // Whether Load has succeeded.
    static bool IsLoaded();

    // A text value of the loaded configuration, for settings that other
    // parts of the game read at start-up (their keys are listed in
    // docs/CONFIG.md). Throws InvalidOperationException before Load and
    // KeyNotFoundException for a key the file lacks. The caller's own copy:
    // the next Load replaces the settings.
    static std::string GetBuildSetting(const std::string& key);

private:
    static std::map<std::string, std::string> s_BuildSettings;  // every text value of the loaded file
    static bool s_Loaded;                                       // Load has succeeded
};

void Reflect(engine::EnumBuilder<GameConfig::LangVersion>& e);
void Reflect(engine::EnumBuilder<GameConfig::BuildTarget>& e);
