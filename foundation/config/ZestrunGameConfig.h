#pragma once
// Zestrun::GameConfig — the online arena's build constants.
//
// A static class like the campaign's GameConfig. The deployment values (the
// realtime and command servers' hosts, the two MD5 salts, the public key)
// are filled by ::GameConfig::Load from the build configuration file; until
// then they are empty.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/reflect/Reflection.h"

namespace Zestrun {

class GameConfig {
public:
    GameConfig() = delete;

    // Language edition of the build.
    enum class LangVersion : int32_t { ENG = 0, CHS = 1, CHT = 2 };

    // Edition of the arena build; the arena has only the one.
    enum class BuildTarget : int32_t { DEBUG = 1 };

    static constexpr int32_t RepoVersion = 1;          // version part
    static constexpr int32_t BundleVersion = 1;        // version part
    static int32_t AssetBundleVersion;                 // last part of the version label
    static bool EnableOnlineMode;                      // the room replica runs its online step only when set
    static bool EnableAssetBundleMode;                 // false: arena assets load from the resources folder
    static bool EnableARMode;                          // declared, no reader
    static int32_t MaxLevel;                           // highest arena level
    static std::string FRONTEND_MD5_SALT;              // second salt accepted on command replies (11 characters, configuration)
    static std::string MD5_SALT;                       // salt of command request and reply digests (13 characters, configuration)
    static std::string RsaPublicKey;                   // Base64 DER public key, 1024 bits (configuration); no reader
    static uint16_t KcpPort;                           // UDP port of the realtime server
    static std::string KcpAddress;                     // realtime server's address (configuration)
    static std::string HttpServerUrl;                  // command server page: http://<host>:81/Zestrun-CentreServer/IOCentre.php?
    static bool EnableSpecialBullet;                   // declared, no reader
    static constexpr int32_t DAILY_RESET_TIME = 10800; // seconds after midnight of the daily reset (03:00)
    static LangVersion GameLangVersion;                // declared, no reader
    static std::vector<std::string> encryptedAssetBundleNames;  // bundles delivered enclosed and encrypted
    static std::string PluginChannelId;                // channel id from a plug-in (nothing sets it in the arena)
    static BuildTarget GameBuildTarget;                // arena edition
    static bool EnableDebug;                           // GameBuildTarget is DEBUG; no reader
    static std::string DefaultChannelId;               // name of GameBuildTarget
    static bool EnableDataEye;                         // declared, no reader
    static std::string AssetBundlePlatformName;        // platform folder of the asset-bundle URLs
    static std::optional<std::vector<std::string>> m_storedAssetBundleUrls;  // cache of AssetBundleUrls; none until built

    // PluginChannelId when set, else DefaultChannelId.
    static std::string GetChannelId();

    // "V 0.1.1.<AssetBundleVersion>" and the first letter of the edition's
    // name ("V 0.1.1.0D").
    static std::string DisplayVersionNumber();

    // The asset-bundle base URLs, built on first use and kept: one element,
    // StreamingAssetBundleUrl("{1}/AssetBundle/").
    static const std::vector<std::string>& AssetBundleUrls();
    // Position of the master URL in AssetBundleUrls: 1 when there are more than one, else 0.
    static int32_t masterAssetBundleUrl();
    // formatStr with {0} = AssetBundlePlatformName and {1} = the
    // streaming-assets path. When that path is an absolute URI the text is
    // returned as it is; otherwise it becomes an absolute file URI.
    static std::string StreamingAssetBundleUrl(const std::string& formatStr);
    // formatStr with {0} = AssetBundlePlatformName.
    static std::string ExternalAssetBundleUrl(const std::string& formatStr);

    // Name of an edition value ("DEBUG").
    static std::string BuildTargetName(BuildTarget target);
};

void Reflect(engine::EnumBuilder<GameConfig::LangVersion>& e);
void Reflect(engine::EnumBuilder<GameConfig::BuildTarget>& e);

}  // namespace Zestrun
