#include "engine/assets/Hash128.h"

#include <openssl/evp.h>
#include <zlib.h>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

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

namespace {

uint32_t ZlibCrc32(uint32_t crc, const uint8_t* data, size_t size) {
    // zlib takes lengths as uInt: feed large inputs in chunks.
    uLong value = crc;
    size_t done = 0;
    while (done < size) {
        const size_t chunk = std::min<size_t>(size - done, 1u << 30);
        value = crc32(value, data + done, static_cast<uInt>(chunk));
        done += chunk;
    }
    return static_cast<uint32_t>(value);
}

#if defined(__x86_64__)
__attribute__((target("sse2"))) inline __m128i load(const uint8_t* p) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}

// One lane moved forward by the distance `k` holds, added to the next bytes.
__attribute__((target("pclmul,sse4.1"))) inline __m128i fold(__m128i lane, __m128i k, __m128i next) {
    const __m128i lo = _mm_clmulepi64_si128(lane, k, 0x00);
    const __m128i hi = _mm_clmulepi64_si128(lane, k, 0x11);
    return _mm_xor_si128(_mm_xor_si128(lo, hi), next);
}

// The same CRC by carry-less multiplication: four 16-byte lanes are folded
// forward 64 bytes at a time, then into one lane, then reduced to 32 bits
// (Barrett). The constants are powers of x modulo the reflected CRC-32
// polynomial. `crc` is zlib's running value; `size` is a multiple of 16,
// at least 64. A cache hit checks every stored bundle this way, several
// times faster than zlib's table-driven loop.
__attribute__((target("pclmul,sse4.1"))) uint32_t FoldedCrc32(uint32_t crc, const uint8_t* data, size_t size) {
    const __m128i k1k2 = _mm_set_epi64x(0x1c6e41596, 0x154442bd4);
    const __m128i k3k4 = _mm_set_epi64x(0x0ccaa009e, 0x1751997d0);
    const __m128i k5 = _mm_set_epi64x(0, 0x163cd6124);
    const __m128i poly = _mm_set_epi64x(0x1f7011641, 0x1db710641);
    const __m128i mask32 = _mm_set_epi32(0, 0, 0, -1);
    __m128i x1 = _mm_xor_si128(load(data), _mm_cvtsi32_si128(static_cast<int>(~crc)));
    __m128i x2 = load(data + 16);
    __m128i x3 = load(data + 32);
    __m128i x4 = load(data + 48);
    data += 64;
    size -= 64;
    for (; size >= 64; data += 64, size -= 64) {
        x1 = fold(x1, k1k2, load(data));
        x2 = fold(x2, k1k2, load(data + 16));
        x3 = fold(x3, k1k2, load(data + 32));
        x4 = fold(x4, k1k2, load(data + 48));
    }
    x1 = fold(x1, k3k4, x2);
    x1 = fold(x1, k3k4, x3);
    x1 = fold(x1, k3k4, x4);
    for (; size >= 16; data += 16, size -= 16) x1 = fold(x1, k3k4, load(data));
    // 128 -> 64 bits (appending 32 zero bits), then 64 -> 32 by Barrett.
    x1 = _mm_xor_si128(_mm_clmulepi64_si128(k3k4, x1, 0x01), _mm_srli_si128(x1, 8));
    x1 = _mm_xor_si128(_mm_clmulepi64_si128(_mm_and_si128(x1, mask32), k5, 0x00), _mm_srli_si128(x1, 4));
    __m128i t = _mm_and_si128(_mm_clmulepi64_si128(_mm_and_si128(x1, mask32), poly, 0x10), mask32);
    t = _mm_clmulepi64_si128(t, poly, 0x00);
    x1 = _mm_xor_si128(x1, t);
    return ~static_cast<uint32_t>(_mm_extract_epi32(x1, 1));
}

bool HasCarrylessMultiply() {
    static const bool has = __builtin_cpu_supports("pclmul") && __builtin_cpu_supports("sse4.1");
    return has;
}
#endif

}  // namespace

uint32_t Crc32Of(std::span<const uint8_t> data) {
    const uint8_t* bytes = data.data();
    size_t size = data.size();
    uint32_t crc = 0;
#if defined(__x86_64__)
    if (size >= 64 && HasCarrylessMultiply()) {
        const size_t folded = size & ~size_t{15};
        crc = FoldedCrc32(crc, bytes, folded);
        bytes += folded;
        size -= folded;
    }
#endif
    return ZlibCrc32(crc, bytes, size);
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
