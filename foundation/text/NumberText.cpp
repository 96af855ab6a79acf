/*
 * Turns numbers into culture-invariant text and reads them back. Integers go straight through
 * to_chars, while floating values pass through DecimalDigits, which rounds them to a digit count
 * and lays out the text. The round-trip forms join both halves: they format with few digits, parse
 * the result, and add digits only when the value came back changed. Parsing runs through two
 * status-returning routines; the Try forms turn the status into a bool and the throwing forms pass
 * it to ThrowFor. No state is kept between calls.
 */
#include "foundation/text/NumberText.h"

#include "foundation/text/DecimalDigits.h"

#include <cmath>

namespace {

constexpr const char* kFormatMessage = "Input string was not in a correct format.";

// Callers have already ruled out finite values, since one passed here would be named an infinity.
// NaN is tested first because it compares false with 0 and would otherwise come out as "Infinity".
const char* NonFiniteText(double value)
{
    if (std::isnan(value)) return "NaN";
    return value < 0 ? "-Infinity" : "Infinity";
}

// Folds ASCII letters only, so the result does not depend on the process locale.
bool EqualsIgnoreCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i];
        char y = b[i];
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

// Narrows the view without copying, so the result points into the caller's text. Text made only of
// white space becomes empty, which both parsers then report as malformed.
std::string_view TrimNumberWhite(std::string_view text)
{
    while (!text.empty() && NumberText::IsNumberWhite(text.front())) text.remove_prefix(1);
    while (!text.empty() && NumberText::IsNumberWhite(text.back())) text.remove_suffix(1);
    return text;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

std::string NumberText::FormatInteger(int64_t value)
{
    std::string out;
    AppendInteger(out, value);
    return out;
}

std::string NumberText::FormatUnsigned(uint64_t value)
{
    std::string out;
    AppendUnsigned(out, value);
    return out;
}

void NumberText::AppendInteger(std::string& out, int64_t value)
{
    // The longest texts, "-9223372036854775808" and "18446744073709551615", take 20 characters, so
    // to_chars cannot run out of room and its error code needs no check. It writes no terminator;
    // the length comes from the returned pointer.
    char buffer[24];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    // By length, not by an iterator pair: the pair takes the string's general
    // replace path, a sixth of the profile save's time.
    out.append(buffer, static_cast<size_t>(result.ptr - buffer));
}

void NumberText::AppendUnsigned(std::string& out, uint64_t value)
{
    char buffer[24];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    out.append(buffer, static_cast<size_t>(result.ptr - buffer));
}

std::string NumberText::FormatGeneral(double value, int significantDigits)
{
    if (!std::isfinite(value)) return NonFiniteText(value);
    // Zero or negative digit counts are raised to 1 rather than refused.
    if (significantDigits < 1) significantDigits = 1;
    return DecimalDigits::Significant(value, significantDigits).ToGeneralText(significantDigits);
}

std::string NumberText::FormatFixed(double value, int decimals)
{
    if (!std::isfinite(value)) return NonFiniteText(value);
    if (decimals < 0) decimals = 0;
    return DecimalDigits::Fixed(value, decimals).ToFixedText(decimals, false);
}

std::string NumberText::FormatFloat(float value) { return FormatGeneral(value, 7); }

std::string NumberText::FormatDouble(double value) { return FormatGeneral(value, 15); }

// Example: 16777216 with 7 digits is "1.677722E+07", which reads back as 16777220, so the 9-digit
// text "16777216" is returned. For 0.1f the short "0.1" already reads back as the same float.
std::string NumberText::FormatFloatRoundTrip(float value)
{
    std::string text = FormatGeneral(value, 7);
    float back = 0;
    // NaN never equals itself, so non-finite values leave on the first test without being parsed.
    // The comparison is made in float, the precision the reader of the text will use.
    if (!std::isfinite(value) || (TryParseFloat(text, back) && back == value)) return text;
    return FormatGeneral(value, 9);
}

// Same scheme in double: 0.1 + 0.2 gives "0.3" with 15 digits, which is a different double, so the
// result is "0.30000000000000004".
std::string NumberText::FormatDoubleRoundTrip(double value)
{
    std::string text = FormatGeneral(value, 15);
    double back = 0;
    if (!std::isfinite(value) || (TryParseDouble(text, back) && back == value)) return text;
    return FormatGeneral(value, 17);
}

// Splits the text into sign and magnitude without knowing the target type; the integer templates
// in the header check the range of T afterwards. "-0" succeeds with negative set and magnitude 0,
// which lets unsigned targets accept it. A lone sign, a second sign or a space after the sign is
// malformed.
NumberText::ParseStatus NumberText::ParseIntegerParts(std::string_view text, bool& negative, uint64_t& magnitude)
{
    text = TrimNumberWhite(text);
    negative = false;
    magnitude = 0;
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    if (text.empty()) return ParseStatus::Malformed;
    bool overflow = false;
    for (char c : text) {
        if (!IsDigit(c)) return ParseStatus::Malformed;
        const uint64_t digit = static_cast<uint64_t>(c - '0');
        // Tests before multiplying, because the unsigned product would wrap silently. With
        // magnitude 1844674407370955161, a next digit 5 still fits and gives the 64-bit maximum,
        // while a 6 overflows. The scan goes on after an overflow so that a later bad character is
        // still reported as Malformed.
        if (magnitude > (std::numeric_limits<uint64_t>::max() - digit) / 10) overflow = true;
        if (!overflow) magnitude = magnitude * 10 + digit;
    }
    return overflow ? ParseStatus::Overflow : ParseStatus::Ok;
}

/*
 * Float grammar: [sign] digits-with-optional-groups ['.' digits] [('e'|'E')
 * [sign] digits], with at least one digit before the exponent. The text is
 * validated here and then handed, without sign and groups, to from_chars,
 * which rounds correctly. from_chars reports both overflow and underflow as
 * out of range; underflow (a negative decimal exponent) reads as zero.
 */
NumberText::ParseStatus NumberText::ParseFloating(std::string_view text, bool allowThousands, double& result, bool isFloat)
{
    text = TrimNumberWhite(text);
    bool negative = false;
    std::string_view body = text;
    if (!body.empty() && (body.front() == '-' || body.front() == '+')) {
        negative = body.front() == '-';
        body.remove_prefix(1);
    }
    // The words are matched after the sign is removed, so "-Infinity" works and "-NaN" reads as
    // plain NaN.
    if (EqualsIgnoreCase(body, "infinity")) {
        result = negative ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity();
        return ParseStatus::Ok;
    }
    if (EqualsIgnoreCase(body, "nan")) {
        result = std::numeric_limits<double>::quiet_NaN();
        return ParseStatus::Ok;
    }
    std::string clean;
    clean.reserve(body.size());
    std::size_t i = 0;
    // Counts digits on both sides of the point, without separators; together with firstNonZero and
    // integerDigits it later locates the leading significant digit.
    int mantissaDigits = 0;
    int firstNonZero = -1;  // index among mantissa digits of the first non-zero digit
    int integerDigits = 0;
    for (; i < body.size(); ++i) {
        const char c = body[i];
        if (IsDigit(c)) {
            if (c != '0' && firstNonZero < 0) firstNonZero = mantissaDigits;
            clean.push_back(c);
            ++mantissaDigits;
            ++integerDigits;
        } else if (c == ',' && allowThousands && integerDigits > 0) {
            continue;
        } else {
            break;
        }
    }
    if (i < body.size() && body[i] == '.') {
        clean.push_back('.');
        for (++i; i < body.size() && IsDigit(body[i]); ++i) {
            if (body[i] != '0' && firstNonZero < 0) firstNonZero = mantissaDigits;
            clean.push_back(body[i]);
            ++mantissaDigits;
        }
    }
    if (mantissaDigits == 0) return ParseStatus::Malformed;
    long exponent = 0;
    if (i < body.size() && (body[i] == 'e' || body[i] == 'E')) {
        clean.push_back('e');
        ++i;
        bool expNegative = false;
        if (i < body.size() && (body[i] == '-' || body[i] == '+')) {
            expNegative = body[i] == '-';
            clean.push_back(body[i]);
            ++i;
        }
        const std::size_t expStart = i;
        for (; i < body.size() && IsDigit(body[i]); ++i) {
            clean.push_back(body[i]);
            // Stops growing at no more than 999999, so a long run of exponent digits cannot
            // overflow the long. The full run still goes to from_chars; this number only helps
            // tell overflow from underflow.
            if (exponent < 100000) exponent = exponent * 10 + (body[i] - '0');
        }
        if (i == expStart) return ParseStatus::Malformed;
        if (expNegative) exponent = -exponent;
    }
    if (i != body.size()) return ParseStatus::Malformed;

    // Power of ten of the first significant digit: negative means a value
    // below 1, so "out of range" can only be an underflow to zero.
    const long leadExponent = firstNonZero < 0 ? -1 : static_cast<long>(integerDigits - firstNonZero - 1) + exponent;
    const char* const first = clean.data();
    const char* const last = clean.data() + clean.size();
    double value = 0;
    std::errc ec{};
    // Parsing directly as float avoids rounding twice, first to double and then to float, and
    // applies the float range: "1e39" overflows here but is a valid double. Widening to double is
    // exact, so the callers' cast back loses nothing.
    if (isFloat) {
        float single = 0;
        const auto parsed = std::from_chars(first, last, single, std::chars_format::general);
        if (parsed.ptr != last) return ParseStatus::Malformed;
        ec = parsed.ec;
        value = single;
    } else {
        const auto parsed = std::from_chars(first, last, value, std::chars_format::general);
        if (parsed.ptr != last) return ParseStatus::Malformed;
        ec = parsed.ec;
    }
    if (ec == std::errc::result_out_of_range) {
        if (leadExponent >= 0) return ParseStatus::Overflow;
        value = 0;
    } else if (ec != std::errc()) {
        return ParseStatus::Malformed;
    }
    // The sign is applied last, so "-0" and a negative underflow give negative zero.
    result = negative ? -value : value;
    return ParseStatus::Ok;
}

// On failure the caller's result keeps its previous value.
bool NumberText::TryParseDouble(std::string_view text, double& result, bool allowThousands)
{
    double value = 0;
    if (ParseFloating(text, allowThousands, value, false) != ParseStatus::Ok) return false;
    result = value;
    return true;
}

bool NumberText::TryParseFloat(std::string_view text, float& result, bool allowThousands)
{
    double value = 0;
    if (ParseFloating(text, allowThousands, value, true) != ParseStatus::Ok) return false;
    result = static_cast<float>(value);
    return true;
}

double NumberText::ParseDouble(std::string_view text, bool allowThousands)
{
    double value = 0;
    const ParseStatus status = ParseFloating(text, allowThousands, value, false);
    if (status != ParseStatus::Ok) ThrowFor(status);
    return value;
}

float NumberText::ParseFloat(std::string_view text, bool allowThousands)
{
    double value = 0;
    const ParseStatus status = ParseFloating(text, allowThousands, value, true);
    if (status != ParseStatus::Ok) ThrowFor(status);
    return static_cast<float>(value);
}

// Expects a failure status; anything other than Overflow, even Ok, ends as a FormatException.
void NumberText::ThrowFor(ParseStatus status)
{
    if (status == ParseStatus::Overflow) throw OverflowException("Value was either too large or too small.");
    throw FormatException(kFormatMessage);
}
