// Fuzzes the build configuration file: the input is the file GameConfig
// reads at start-up, and, on its own, an RSA key in its XML form. A load
// either fills every deployment value or fails with one of its documented
// errors and changes nothing; a key either builds, with a modulus of 1024
// to 4096 bits, or is refused with a format error.

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/app/Log.h"
#include "engine/core/errors/Exceptions.h"
#include "foundation/config/GameConfig.h"
#include "foundation/config/ZestrunGameConfig.h"
#include "foundation/crypto/Hash.h"
#include "foundation/crypto/RsaKeyValue.h"

namespace {

const char* const kKeys[] = {"backend_host", "arena_kcp_address", "des_key", "save_digest_key",
                             "bundle_rsa_public_key", "offline_table_xor_bit"};

// What a load changes, as the game reads it.
std::vector<std::string> Snapshot() {
    std::vector<std::string> s = {GameConfig::IsLoaded() ? "loaded" : "not loaded",
                                  GameConfig::ServerUrl,
                                  GameConfig::FriendSysUrl,
                                  Zestrun::GameConfig::HttpServerUrl,
                                  Zestrun::GameConfig::KcpAddress,
                                  Zestrun::GameConfig::RsaPublicKey,
                                  Hash::DES_KEY,
                                  Hash::DES_IV};
    for (const char* key : kKeys) {
        try {
            s.push_back(GameConfig::GetBuildSetting(key));
        } catch (const Exception&) {
            s.push_back("<none>");
        }
    }
    return s;
}

const std::filesystem::path& File() {
    static const std::filesystem::path path = [] {
        const std::filesystem::path dir =
            std::filesystem::exists("/dev/shm") ? "/dev/shm" : std::filesystem::temp_directory_path();
        return dir / ("bd_fuzz_game_config_" + std::to_string(getpid()) + ".json");
    }();
    return path;
}

void LoadFile(const std::string& text) {
    std::ofstream(File(), std::ios::binary | std::ios::trunc) << text;
    const std::vector<std::string> before = Snapshot();
    try {
        GameConfig::Load(File().string());
    } catch (const InvalidOperationException&) {
        if (Snapshot() != before) std::abort();
        return;
    } catch (const KeyNotFoundException&) {
        if (Snapshot() != before) std::abort();
        return;
    } catch (const FormatException&) {
        if (Snapshot() != before) std::abort();
        return;
    }
    if (!GameConfig::IsLoaded() || GameConfig::ServerUrl.rfind("http://", 0) != 0) std::abort();
    if (GameConfig::GetBuildSetting("des_key") != Hash::DES_KEY) std::abort();
}

void ReadKey(const std::string& text) {
    try {
        const RsaKeyValue key = RsaKeyValue::FromXml(text);
        if (key.bits() < 1024 || key.bits() > 4096) std::abort();
        const std::vector<uint8_t> digest(20, 0x5a);
        const std::vector<uint8_t> signature(static_cast<size_t>(key.bits() / 8), 0x01);
        (void)key.VerifySha1Digest(digest, signature);
        (void)key.VerifySha1Digest(digest, {});
    } catch (const FormatException&) {
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = [] {
        engine::Log::SetSink([](const engine::LogEntry&) {});
        (void)File();  // made before the clean-up is registered, so it outlives it
        std::atexit([] { std::filesystem::remove(File()); });
        return true;
    }();
    (void)quiet;
    const std::string text(reinterpret_cast<const char*>(data), size);
    LoadFile(text);
    ReadKey(text);
    return 0;
}
