#include "foundation/json/JSONNumberText.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

namespace {
// Integers up to 2^24 and powers of ten up to 10^10 are exact floats.
constexpr std::uint64_t kExactMantissa = std::uint64_t(1) << 24;
constexpr std::int64_t kExactPowers = 10;
constexpr float kPowersOfTen[kExactPowers + 1] = {1e0f, 1e1f, 1e2f, 1e3f, 1e4f, 1e5f,
                                                  1e6f, 1e7f, 1e8f, 1e9f, 1e10f};
}  // namespace

bool JSONNumberText::TryParseInt32(std::string_view text, std::int32_t& value) {
    std::size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    if (i == text.size()) return false;
    // Accumulate as a negative number so that -2147483648 fits.
    std::int64_t acc = 0;
    const std::int64_t limit = negative ? -static_cast<std::int64_t>(std::numeric_limits<std::int32_t>::min())
                                        : std::numeric_limits<std::int32_t>::max();
    for (; i < text.size(); ++i) {
        char c = text[i];
        if (c < '0' || c > '9') return false;
        acc = acc * 10 + (c - '0');
        if (acc > limit) return false;
    }
    value = static_cast<std::int32_t>(negative ? -acc : acc);
    return true;
}

bool JSONNumberText::TryParseSingle(std::string_view text, float& value) {
    // Check the accepted grammar first: std::from_chars also reads "inf",
    // "nan" and other forms that are not numbers here.
    std::size_t i = 0;
    const std::size_t n = text.size();
    bool negative = false;
    if (i < n && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    const std::size_t numberStart = i;
    std::size_t mantissaDigits = 0;
    // Decimal exponent of the first non-zero digit, for out-of-range results.
    std::int64_t leadExponent = 0;
    bool seenNonZero = false;
    std::int64_t intDigitsAfterLead = 0;
    // The digits as one integer while it stays small (see the end).
    std::uint64_t mantissa = 0;
    std::int64_t fractionDigits = 0;
    while (i < n && text[i] >= '0' && text[i] <= '9') {
        if (seenNonZero) {
            ++intDigitsAfterLead;
        } else if (text[i] != '0') {
            seenNonZero = true;
        }
        if (mantissa <= kExactMantissa) mantissa = mantissa * 10 + static_cast<std::uint64_t>(text[i] - '0');
        ++mantissaDigits;
        ++i;
    }
    if (seenNonZero) leadExponent = intDigitsAfterLead;
    if (i < n && text[i] == '.') {
        ++i;
        std::int64_t fracPos = 0;
        while (i < n && text[i] >= '0' && text[i] <= '9') {
            ++fracPos;
            if (!seenNonZero && text[i] != '0') {
                seenNonZero = true;
                leadExponent = -fracPos;
            }
            if (mantissa <= kExactMantissa) {
                mantissa = mantissa * 10 + static_cast<std::uint64_t>(text[i] - '0');
                ++fractionDigits;
            }
            ++mantissaDigits;
            ++i;
        }
    }
    if (mantissaDigits == 0) return false;
    std::int64_t exponent = 0;
    if (i < n && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        bool expNegative = false;
        if (i < n && (text[i] == '+' || text[i] == '-')) {
            expNegative = text[i] == '-';
            ++i;
        }
        std::size_t expDigits = 0;
        std::int64_t expValue = 0;
        while (i < n && text[i] >= '0' && text[i] <= '9') {
            if (expValue < 1'000'000'000) expValue = expValue * 10 + (text[i] - '0');
            ++expDigits;
            ++i;
        }
        if (expDigits == 0) return false;
        leadExponent += expNegative ? -expValue : expValue;
        exponent = expNegative ? -expValue : expValue;
    }
    if (i != n) return false;

    // Short decimals, the usual case: a mantissa and a power of ten that are
    // both exact floats give the nearest float in one rounded multiplication
    // or division, the same result as the general reader below.
    const std::int64_t scale = exponent - fractionDigits;
    if (mantissa <= kExactMantissa && scale >= -kExactPowers && scale <= kExactPowers) {
        const float m = static_cast<float>(mantissa);
        const float parsed = scale < 0 ? m / kPowersOfTen[-scale] : m * kPowersOfTen[scale];
        value = negative ? -parsed : parsed;
        return true;
    }

    float parsed = 0;
    std::from_chars_result res = std::from_chars(text.data() + numberStart, text.data() + n, parsed);
    if (res.ec == std::errc::result_out_of_range) {
        // Only the extremes are out of range: a huge value overflows to an
        // infinity, a tiny one underflows to zero.
        parsed = leadExponent > 0 ? std::numeric_limits<float>::infinity() : 0.0f;
    } else if (res.ec != std::errc() || res.ptr != text.data() + n) {
        return false;
    }
    value = negative ? -parsed : parsed;
    return true;
}

bool JSONNumberText::IsNumberToken(std::string_view text) {
    const std::size_t n = text.size();
    std::size_t i = 0;
    auto digits = [&] {
        const std::size_t from = i;
        while (i < n && text[i] >= '0' && text[i] <= '9') ++i;
        return i - from;
    };
    if (i < n && (text[i] == '+' || text[i] == '-')) ++i;
    std::size_t mantissaDigits = digits();
    if (i < n && text[i] == '.') {
        ++i;
        mantissaDigits += digits();
    }
    if (mantissaDigits == 0) return false;
    if (i < n && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < n && (text[i] == '+' || text[i] == '-')) ++i;
        if (digits() == 0) return false;
    }
    return i == n;
}

std::int32_t JSONNumberText::TruncateToInt32(double value) {
    if (std::isnan(value)) return 0;
    if (value >= 2147483647.0) return std::numeric_limits<std::int32_t>::max();
    if (value <= -2147483648.0) return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(value);
}
