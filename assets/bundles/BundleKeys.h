#pragma once
// Zestrun::BundleKeys — the key material of delivered bundles, read from the
// build configuration (docs/CONFIG.md): the file-info table's 16-byte key
// phrase, the enclosed bundles' AES-256 key and IV, and the RSA public key
// that checks their signatures. Nothing here is printed or logged.

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "foundation/crypto/RsaKeyValue.h"

namespace Zestrun {

struct BundleKeys {
    std::string infoKeyPhrase;        // HMAC key phrase of the file-info tables (16 bytes)
    std::array<uint8_t, 32> aesKey{}; // encryptKey
    std::array<uint8_t, 16> aesIv{};  // encryptIV
    RsaKeyValue rsaKey;               // encryptAsymKey

    // From the loaded build configuration; throws as GameConfig does when a
    // key is missing or malformed.
    static BundleKeys FromBuildSettings();
    // The keys of the loaded configuration, read once per load.
    static const BundleKeys& Current();
};

}  // namespace Zestrun
