/*
 * Defines the game's class-wide settings with their start values and derives the channel id and
 * the displayed version from them. The enum names listed at the end are what BuildTargetName looks
 * up, so they reach both the default channel id and the version text.
 */
#include "foundation/zestrun/GameConfig.h"

#include "foundation/CompositeFormat.h"

namespace Zestrun {

// Defined in declaration order: EnableDebug and DefaultChannelId read GameBuildTarget.
int32_t GameConfig::AssetBundleVersion = 0;
bool GameConfig::EnableOnlineMode = true;
bool GameConfig::EnableAssetBundleMode = false;
bool GameConfig::EnableARMode = false;
int32_t GameConfig::MaxLevel = 25;
std::string GameConfig::FRONTEND_MD5_SALT;
std::string GameConfig::MD5_SALT;
std::string GameConfig::RsaPublicKey;
uint16_t GameConfig::KcpPort = 9001;
std::string GameConfig::KcpAddress;
std::string GameConfig::HttpServerUrl;
bool GameConfig::EnableSpecialBullet = false;
GameConfig::LangVersion GameConfig::GameLangVersion = GameConfig::LangVersion::CHS;
std::vector<std::string> GameConfig::encryptedAssetBundleNames = {"staticdata", "prefab/textres"};
std::string GameConfig::PluginChannelId;
GameConfig::BuildTarget GameConfig::GameBuildTarget = GameConfig::BuildTarget::DEBUG;
bool GameConfig::EnableDebug = GameConfig::GameBuildTarget == GameConfig::BuildTarget::DEBUG;
// Computed once at start-up, like EnableDebug: assigning GameBuildTarget later updates neither of
// them.
std::string GameConfig::DefaultChannelId = GameConfig::BuildTargetName(GameConfig::GameBuildTarget);
bool GameConfig::EnableDataEye = true;
std::string GameConfig::AssetBundlePlatformName = "Android";

// Chosen anew on each call, so a plugin id assigned later takes effect at once.
std::string GameConfig::GetChannelId() { return PluginChannelId.empty() ? DefaultChannelId : PluginChannelId; }

std::string GameConfig::DisplayVersionNumber() {
    const std::string name = BuildTargetName(GameBuildTarget);
    return CompositeFormat::Format("V {0}.{1}.{2}.{3}", 0, RepoVersion, BundleVersion, AssetBundleVersion) +
           name.substr(0, 1);
}

std::string GameConfig::BuildTargetName(BuildTarget target) {
    for (const auto& entry : engine::TypeOf<BuildTarget>()->EnumValues()) {
        if (entry.value == static_cast<int64_t>(target)) return entry.name;
    }
    // A value without a registered name gives an empty text, not an error.
    return {};
}

void Reflect(engine::EnumBuilder<GameConfig::LangVersion>& e) {
    using L = GameConfig::LangVersion;
    e.Value("ENG", L::ENG).Value("CHS", L::CHS).Value("CHT", L::CHT);
}

// A new build target needs an entry here too, or BuildTargetName finds no name for it.
void Reflect(engine::EnumBuilder<GameConfig::BuildTarget>& e) { e.Value("DEBUG", GameConfig::BuildTarget::DEBUG); }

BD_REGISTER_TYPE(GameConfig::LangVersion)
BD_REGISTER_TYPE(GameConfig::BuildTarget)

}  // namespace Zestrun
