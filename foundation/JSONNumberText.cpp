/*
 * Reads integers and floats from JSON text and narrows doubles to 32 bits. Both parsers scan the
 * whole text, return false at the first character that does not belong, and write the output only
 * on success, so the caller's value survives a failed parse. The float parser checks the grammar
 * by hand, notes the number's decimal size on the way, and leaves the conversion itself to
 * std::from_chars.
 */
#include "foundation/JSONNumberText.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

bool JSONNumberText::TryParseInt32(std::string_view text, std::int32_t& value) {
    std::size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    // Rejects an empty text and a lone sign.
    if (i == text.size()) return false;
    // Accumulate as a negative number so that -2147483648 fits.
    std::int64_t acc = 0;
    // The loop gathers the magnitude without its sign, so the limit is one higher for negatives:
    // 2147483648 against 2147483647.
    const std::int64_t limit = negative ? -static_cast<std::int64_t>(std::numeric_limits<std::int32_t>::min())
                                        : std::numeric_limits<std::int32_t>::max();
    for (; i < text.size(); ++i) {
        char c = text[i];
        if (c < '0' || c > '9') return false;
        acc = acc * 10 + (c - '0');
        // Checking after each digit keeps acc at or below 2147483648, so the next multiplication
        // by ten stays far inside 64 bits.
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
    // The conversion starts after the sign because std::from_chars does not take a leading '+';
    // the sign is put back at the end.
    const std::size_t numberStart = i;
    std::size_t mantissaDigits = 0;
    // Decimal exponent of the first non-zero digit, for out-of-range results.
    std::int64_t leadExponent = 0;
    bool seenNonZero = false;
    std::int64_t intDigitsAfterLead = 0;
    while (i < n && text[i] >= '0' && text[i] <= '9') {
        if (seenNonZero) {
            ++intDigitsAfterLead;
        } else if (text[i] != '0') {
            seenNonZero = true;
        }
        ++mantissaDigits;
        ++i;
    }
    // "123" gives 2 and "0.05" gives -2; an exponent is added later, so "0.05e3" gives -2 + 3 = 1.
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
            ++mantissaDigits;
            ++i;
        }
    }
    if (mantissaDigits == 0) return false;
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
            // Past this size further digits are still checked and counted but no longer added, so
            // a very long exponent cannot overflow.
            if (expValue < 1'000'000'000) expValue = expValue * 10 + (text[i] - '0');
            ++expDigits;
            ++i;
        }
        if (expDigits == 0) return false;
        leadExponent += expNegative ? -expValue : expValue;
    }
    if (i != n) return false;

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

std::int32_t JSONNumberText::TruncateToInt32(double value) {
    // NaN fails both comparisons below and would otherwise reach the cast.
    if (std::isnan(value)) return 0;
    if (value >= 2147483647.0) return std::numeric_limits<std::int32_t>::max();
    if (value <= -2147483648.0) return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(value);
}
