/*
 * Holds the arena's settings as static fields and derives text from them: asset-bundle URLs, the
 * channel id and the version label. Bundle URLs start from the streaming-assets folder, have their
 * placeholders filled in, and become percent-encoded file URIs unless the folder is already a URI;
 * the resulting list is cached until the application's static reset. Edition names come from the
 * enum reflection at the end, so the default channel id and the version letter both depend on the
 * names given there.
 */
#include "foundation/config/ZestrunGameConfig.h"

#include <cctype>
#include <filesystem>
#include <string_view>

#include "engine/core/app/Static.h"
#include "engine/io/Folders.h"
#include "foundation/text/CompositeFormat.h"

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
// Copied once at initialization, giving "DEBUG"; a later change of GameBuildTarget does not alter
// it.
std::string GameConfig::DefaultChannelId = GameConfig::BuildTargetName(GameConfig::GameBuildTarget);
bool GameConfig::EnableDataEye = true;
std::string GameConfig::AssetBundlePlatformName = "Android";
std::optional<std::vector<std::string>> GameConfig::m_storedAssetBundleUrls;

// The URL cache depends on the folders of the run; each Application starts without it.
[[maybe_unused]] static const int s_UrlCacheReset =
    engine::StaticResets::Register([] { GameConfig::m_storedAssetBundleUrls.reset(); });

namespace {

// An absolute URI starts with a scheme of two or more characters and ':'
// (one letter and ':' is a drive, not a scheme).
bool IsAbsoluteUri(const std::string& text) {
    size_t i = 0;
    if (text.empty() || !std::isalpha(static_cast<unsigned char>(text[0]))) return false;
    while (i < text.size() && (std::isalnum(static_cast<unsigned char>(text[i])) || text[i] == '+' ||
                               text[i] == '-' || text[i] == '.')) {
        ++i;
    }
    // For "jar:file" the scan stops at i = 3 and passes; "C:/data" stops at i = 1 and fails;
    // "http:" fails because nothing follows the colon.
    return i >= 2 && i + 1 < text.size() && text[i] == ':';
}

// "file://" and the absolute path, with every byte outside the URI's
// unreserved, sub-delimiter and path characters written as %XX.
std::string FileUri(const std::string& path) {
    std::string absolute = std::filesystem::absolute(std::filesystem::path(path)).string();
    static const char kHex[] = "0123456789ABCDEF";
    std::string out = "file://";
    for (unsigned char c : absolute) {
        // '%' is not in the kept set, so text that is already encoded is encoded again: "%20"
        // becomes "%2520". '?' and '#' are escaped too, which keeps them part of the path.
        if (std::isalnum(c) || std::string_view("-._~/!$&'()*+,;=:@").find(static_cast<char>(c)) != std::string_view::npos) {
            out.push_back(static_cast<char>(c));
        } else {
            out.push_back('%');
            // High four bits first, then the low four: a space, 0x20, gives "%20".
            out.push_back(kHex[c >> 4]);
            out.push_back(kHex[c & 15]);
        }
    }
    return out;
}

}  // namespace

const std::vector<std::string>& GameConfig::AssetBundleUrls() {
    // The reference returned below points into the cache, so it must not be kept across a static
    // reset.
    if (!m_storedAssetBundleUrls) m_storedAssetBundleUrls = std::vector<std::string>{StreamingAssetBundleUrl("{1}/AssetBundle/")};
    return *m_storedAssetBundleUrls;
}

int32_t GameConfig::masterAssetBundleUrl() { return AssetBundleUrls().size() > 1 ? 1 : 0; }

std::string GameConfig::StreamingAssetBundleUrl(const std::string& formatStr) {
    const std::string streaming = engine::Folders::StreamingAssetsPath().string();
    const std::string text = CompositeFormat::Format(formatStr, AssetBundlePlatformName, streaming);
    // The streaming path decides, not the formatted text, so a format that does not begin with {1}
    // is still judged by that folder.
    return IsAbsoluteUri(streaming) ? text : FileUri(text);
}

std::string GameConfig::ExternalAssetBundleUrl(const std::string& formatStr) {
    return CompositeFormat::Format(formatStr, AssetBundlePlatformName);
}

std::string GameConfig::GetChannelId() { return PluginChannelId.empty() ? DefaultChannelId : PluginChannelId; }

std::string GameConfig::DisplayVersionNumber() {
    const std::string name = BuildTargetName(GameBuildTarget);
    // substr(0, 1) of an empty name is empty and does not throw, so an edition without a name only
    // loses its letter.
    return CompositeFormat::Format("V {0}.{1}.{2}.{3}", 0, RepoVersion, BundleVersion, AssetBundleVersion) +
           name.substr(0, 1);
}

std::string GameConfig::BuildTargetName(BuildTarget target) {
    for (const auto& entry : engine::TypeOf<BuildTarget>()->EnumValues()) {
        if (entry.value == static_cast<int64_t>(target)) return entry.name;
    }
    return {};
}

void Reflect(engine::EnumBuilder<GameConfig::LangVersion>& e) {
    using L = GameConfig::LangVersion;
    e.Value("ENG", L::ENG).Value("CHS", L::CHS).Value("CHT", L::CHT);
}

// BuildTargetName finds only values listed here; a new edition left out would get an empty name.
void Reflect(engine::EnumBuilder<GameConfig::BuildTarget>& e) { e.Value("DEBUG", GameConfig::BuildTarget::DEBUG); }

BD_REGISTER_TYPE(GameConfig::LangVersion)
BD_REGISTER_TYPE(GameConfig::BuildTarget)

}  // namespace Zestrun
