#include "engine/assets/Hash128.h"

#include <openssl/evp.h>
#include <zlib.h>

#include <algorithm>
#include <array>

#include "engine/core/errors/Exceptions.h"

namespace engine {

namespace {
// Hex digit values by byte, -1 for anything else (tables parse one hash per row).
constexpr std::array<int8_t, 256> kHexValues = [] {
    std::array<int8_t, 256> t{};
    for (auto& v : t) v = -1;
    for (int c = '0'; c <= '9'; ++c) t[static_cast<size_t>(c)] = static_cast<int8_t>(c - '0');
    for (int c = 'a'; c <= 'f'; ++c) t[static_cast<size_t>(c)] = static_cast<int8_t>(c - 'a' + 10);
    for (int c = 'A'; c <= 'F'; ++c) t[static_cast<size_t>(c)] = static_cast<int8_t>(c - 'A' + 10);
    return t;
}();
int HexValue(char c) { return kHexValues[static_cast<unsigned char>(c)]; }
}  // namespace

std::optional<Hash128> Hash128::Parse(std::string_view text) {
    if (text.size() != 32) return std::nullopt;
    Hash128 hash;
    int bad = 0;
    for (size_t i = 0; i < 16; ++i) {
        const int hi = HexValue(text[2 * i]);
        const int lo = HexValue(text[2 * i + 1]);
        bad |= hi | lo;  // any -1 sets the sign bit
        hash.bytes[i] = static_cast<uint8_t>((hi << 4 | lo) & 0xff);
    }
    if (bad < 0) return std::nullopt;
    return hash;
}

Hash128 Hash128::Of(std::span<const uint8_t> data) {
    Hash128 hash;
    unsigned int length = 0;
    if (EVP_Digest(data.data(), data.size(), hash.bytes.data(), &length, EVP_md5(), nullptr) != 1 || length != 16)
        throw InvalidOperationException("MD5 is not available");
    return hash;
}

std::string Hash128::ToString() const {
    static const char kHex[] = "0123456789abcdef";
    std::string out(32, '0');
    for (size_t i = 0; i < 16; ++i) {
        out[2 * i] = kHex[bytes[i] >> 4];
        out[2 * i + 1] = kHex[bytes[i] & 0x0f];
    }
    return out;
}

bool Hash128::isValid() const {
    for (uint8_t b : bytes)
        if (b != 0) return true;
    return false;
}

uint32_t Crc32Of(std::span<const uint8_t> data) {
    uLong crc = crc32(0L, Z_NULL, 0);
    // zlib takes lengths as uInt: feed large inputs in pieces.
    size_t done = 0;
    while (done < data.size()) {
        const size_t piece = std::min<size_t>(data.size() - done, 1u << 30);
        crc = crc32(crc, data.data() + done, static_cast<uInt>(piece));
        done += piece;
    }
    return static_cast<uint32_t>(crc);
}

bool IsDeliveryBundleName(std::string_view name) {
    if (name.empty() || name.size() > 128) return false;
    size_t start = 0;
    for (;;) {
        const size_t slash = name.find('/', start);
        const std::string_view segment = name.substr(start, slash == std::string_view::npos ? name.npos : slash - start);
        if (segment.empty() || segment == "." || segment == "..") return false;
        for (char c : segment) {
            const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
                            c == '-' || c == '.';
            if (!ok) return false;
        }
        if (slash == std::string_view::npos) return true;
        start = slash + 1;
    }
}

}  // namespace engine
