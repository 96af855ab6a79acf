/*
 * Turns the bundle settings of the build configuration into typed keys and caches the result.
 * FromBuildSettings reads and decodes the four settings, with HexBytes checking the two hex ones,
 * and Current calls it again only when one of the setting texts has changed.
 */
#include "assets/bundles/BundleKeys.h"

#include "engine/core/errors/Exceptions.h"
#include "foundation/config/GameConfig.h"

namespace Zestrun {

namespace {

int Nibble(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

template <size_t N>
std::array<uint8_t, N> HexBytes(const std::string& key) {
    const std::string text = GameConfig::GetBuildSetting(key);
    // Checked before the loop so that index 2 * i + 1 stays inside the text; 32 bytes need exactly
    // 64 digits.
    if (text.size() != 2 * N) throw FormatException("Build setting " + key + " must be " + std::to_string(2 * N) + " hex digits");
    std::array<uint8_t, N> out{};
    for (size_t i = 0; i < N; ++i) {
        const int hi = Nibble(text[2 * i]), lo = Nibble(text[2 * i + 1]);
        if (hi < 0 || lo < 0) throw FormatException("Build setting " + key + " must be hex digits");
        // "a7" gives hi 10 and lo 7, so the byte is 10 * 16 + 7 = 167.
        out[i] = static_cast<uint8_t>(hi << 4 | lo);
    }
    return out;
}

}  // namespace

BundleKeys BundleKeys::FromBuildSettings() {
    BundleKeys keys;
    keys.infoKeyPhrase = GameConfig::GetBuildSetting("bundle_info_key_phrase");
    keys.aesKey = HexBytes<32>("bundle_aes_key");
    keys.aesIv = HexBytes<16>("bundle_aes_iv");
    keys.rsaKey = RsaKeyValue::FromXml(GameConfig::GetBuildSetting("bundle_rsa_public_key"));
    return keys;
}

const BundleKeys& BundleKeys::Current() {
    // Rebuilt when the configuration is loaded again (tests load fixtures).
    static std::string s_Phrase, s_Key, s_Iv, s_Rsa;
    static std::unique_ptr<BundleKeys> s_Keys;
    const std::string phrase = GameConfig::GetBuildSetting("bundle_info_key_phrase");
    const std::string key = GameConfig::GetBuildSetting("bundle_aes_key");
    const std::string iv = GameConfig::GetBuildSetting("bundle_aes_iv");
    const std::string rsa = GameConfig::GetBuildSetting("bundle_rsa_public_key");
    if (!s_Keys || phrase != s_Phrase || key != s_Key || iv != s_Iv || rsa != s_Rsa) {
        s_Keys = std::make_unique<BundleKeys>(FromBuildSettings());
        // The texts are stored only after the build succeeded: if it throws, the old ones stay and
        // the next call tries again.
        s_Phrase = phrase;
        s_Key = key;
        s_Iv = iv;
        s_Rsa = rsa;
    }
    // The reference holds until a later call rebuilds the keys.
    return *s_Keys;
}

}  // namespace Zestrun
