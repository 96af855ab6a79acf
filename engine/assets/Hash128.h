#pragma once
// engine::Hash128 — the 128-bit hash that names a delivered bundle: the MD5
// of its container bytes. Its text form is 32 lower-case hex digits; the
// parser takes either case.

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace engine {

struct Hash128 {
    std::array<uint8_t, 16> bytes{};  // the digest, first byte first

    // 32 hex digits, any case; none for anything else.
    static std::optional<Hash128> Parse(std::string_view text);
    // The MD5 of the bytes.
    static Hash128 Of(std::span<const uint8_t> data);
    std::string ToString() const;
    // False for the all-zero hash, which names nothing.
    bool isValid() const;

    friend bool operator==(const Hash128&, const Hash128&) = default;
};

// The CRC-32 (zlib's) of the bytes.
uint32_t Crc32Of(std::span<const uint8_t> data);

// Whether a bundle name may name a delivered bundle, its URL file and its
// cache folder: segments of letters, digits, "_", "-" and "." joined by
// "/", none empty, "." or "..", at most 128 characters.
bool IsDeliveryBundleName(std::string_view name);

}  // namespace engine
