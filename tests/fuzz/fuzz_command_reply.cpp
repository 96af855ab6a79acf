// Feeds arbitrary text to the arena reply check under fixed salts: it never
// throws, and whatever passes is a text whose digest matches the JSON it
// hands back under one of the salts.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "backend/arena/SignedCommandReply.h"
#include "foundation/crypto/Hash.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string salt = "fuzz-salt-13c";
    static const std::string second = "fuzz-fe-11c";
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::string json;
    const bool passes = Zestrun::SignedCommandReply::Check(text, salt, second, json);
    if (!passes) return 0;
    const std::string digest = text.substr(1, 32);
    if (Hash::md5(json + salt) != digest && Hash::md5(json + second) != digest) std::abort();
    return 0;
}
