/*
 * Turns one integer or floating-point number into text under a format string. Apply sends a letter
 * followed only by digits to Standard and any other format to Custom, which splits it into
 * sections, measures the chosen one with Analyse and fills it with Render. Apart from hexadecimal
 * and round-trip output, finite values become DecimalDigits first, so rounding and layout work on
 * decimal digits. Refused standard formats and scientific patterns end in a FormatException.
 */
#include "foundation/text/NumberFormat.h"

#include "foundation/text/DecimalDigits.h"
#include "engine/core/errors/Exceptions.h"
#include "foundation/text/NumberText.h"

#include <cmath>
#include <vector>

namespace {

constexpr const char* kBadFormat = "Format specifier was invalid.";

bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// A standard format: one letter, then at most two digits of precision.
bool SplitStandard(std::string_view format, char& letter, int& precision)
{
    if (format.empty() || !IsLetter(format[0])) return false;
    // One non-digit after the letter makes the whole format a custom pattern, so "F2" is standard
    // while "F2x" is not.
    for (std::size_t i = 1; i < format.size(); ++i)
        if (!IsDigit(format[i])) return false;
    letter = format[0];
    // Minus one means that no precision was given, which Standard tells apart from an explicit 0:
    // "F" shows two decimals, "F0" none.
    precision = -1;
    if (format.size() > 1) {
        if (format.size() > 3) throw FormatException(kBadFormat);  // precision above 99
        precision = 0;
        for (std::size_t i = 1; i < format.size(); ++i) precision = precision * 10 + (format[i] - '0');
    }
    return true;
}

DecimalDigits ExactInteger(const FormatArg& n)
{
    if (n.kind == FormatArg::Kind::Signed) {
        const bool negative = n.signedValue < 0;
        // Negates in unsigned arithmetic because the lowest int64_t has no positive counterpart
        // and negating it as signed would overflow. For -5 the cast gives 2^64 - 5, and 0 minus
        // that wraps to 5.
        const uint64_t magnitude = negative ? 0 - static_cast<uint64_t>(n.signedValue) : static_cast<uint64_t>(n.signedValue);
        return DecimalDigits::FromInteger(magnitude, negative);
    }
    return DecimalDigits::FromInteger(n.unsignedValue, false);
}

std::string NonFinite(double value)
{
    // NaN has to be tested first: it compares false with 0 and would otherwise come out as
    // "Infinity".
    if (std::isnan(value)) return "NaN";
    return value < 0 ? "-Infinity" : "Infinity";
}

std::string Hexadecimal(const FormatArg& n, bool upper, int precision)
{
    uint64_t bitsValue = n.kind == FormatArg::Kind::Signed ? static_cast<uint64_t>(n.signedValue) : n.unsignedValue;
    // A negative value is sign-extended to 64 bits by the cast, so the mask cuts it back to its
    // own width: -1 with 8 bits gives FF. Width 64 is left out because shifting a 64-bit value by
    // 64 is undefined.
    if (n.bits < 64) bitsValue &= (uint64_t(1) << n.bits) - 1;
    const char* digits = upper ? "0123456789ABCDEF" : "0123456789abcdef";
    std::string out;
    // The body runs at least once so that zero gives "0"; digits come out lowest first and are
    // therefore inserted at the front.
    do {
        out.insert(out.begin(), digits[bitsValue & 0xF]);
        bitsValue >>= 4;
    } while (bitsValue != 0);
    if (precision > static_cast<int>(out.size())) out.insert(0, static_cast<std::size_t>(precision) - out.size(), '0');
    return out;
}

std::string Standard(const FormatArg& n, char letter, int precision)
{
    const bool integer = n.IsInteger();
    // Clearing bit 0x20 makes an ASCII letter upper case, which is enough because SplitStandard
    // lets only letters through. The original letter is still needed for the case of X and G
    // output.
    const char upper = static_cast<char>(letter & ~0x20);
    if (!integer && !std::isfinite(n.doubleValue)) {
        if (upper == 'D' || upper == 'X') throw FormatException(kBadFormat);
        if (upper == 'F' || upper == 'N' || upper == 'G' || upper == 'R') return NonFinite(n.doubleValue);
        throw FormatException(kBadFormat);
    }
    switch (upper) {
    case 'D': {
        if (!integer) throw FormatException(kBadFormat);
        const DecimalDigits d = ExactInteger(n);
        std::string digits = d.IntegerDigits();
        // Pads before the sign is added, so the precision counts digits only: -42 under "D5" gives
        // "-00042".
        if (precision > static_cast<int>(digits.size())) digits.insert(0, static_cast<std::size_t>(precision) - digits.size(), '0');
        return d.negative ? "-" + digits : digits;
    }
    case 'X':
        if (!integer) throw FormatException(kBadFormat);
        return Hexadecimal(n, letter == 'X', precision);
    case 'F':
    case 'N': {
        const int decimals = precision < 0 ? 2 : precision;
        const DecimalDigits d = integer ? ExactInteger(n) : DecimalDigits::Fixed(n.doubleValue, decimals);
        return d.ToFixedText(decimals, upper == 'N');
    }
    case 'G': {
        if (integer) {
            DecimalDigits d = ExactInteger(n);
            // "G" and "G0" both mean no limit here; 1000 is far above the 20 digits a 64-bit
            // integer can have, so nothing is rounded.
            if (precision <= 0) return d.ToGeneralText(1000, letter == 'g');
            d.RoundToSignificant(precision);
            return d.ToGeneralText(precision, letter == 'g');
        }
        const int digits = precision > 0 ? precision : (n.kind == FormatArg::Kind::Float ? 7 : 15);
        return DecimalDigits::Significant(n.doubleValue, digits).ToGeneralText(digits, letter == 'g');
    }
    case 'R':
        if (integer) throw FormatException(kBadFormat);
        return n.kind == FormatArg::Kind::Float ? NumberText::FormatFloatRoundTrip(static_cast<float>(n.doubleValue))
                                                : NumberText::FormatDoubleRoundTrip(n.doubleValue);
    default:
        throw FormatException(kBadFormat);
    }
}

// ---- custom patterns ----

// Splits a pattern into its ';' sections, keeping quotes and escapes intact.
std::vector<std::string_view> SplitSections(std::string_view format)
{
    // Cuts at no more than two separators, so a third ';' stays in the last section as a literal.
    // The result is never empty, which lets Custom read sections[0] unchecked. The views point
    // into the format text and must not outlive it.
    std::vector<std::string_view> sections;
    std::size_t start = 0;
    char quote = 0;
    for (std::size_t i = 0; i < format.size(); ++i) {
        const char c = format[i];
        if (quote != 0) {
            if (c == quote) quote = 0;
        } else if (c == '\\') {
            ++i;
        } else if (c == '\'' || c == '"') {
            quote = c;
        } else if (c == ';' && sections.size() < 2) {
            sections.push_back(format.substr(start, i - start));
            start = i + 1;
        }
    }
    sections.push_back(format.substr(start));
    return sections;
}

// What one section asks for, found in one pass over it.
struct SectionShape {
    int integerPlaceholders = 0;  // '0' and '#' before the point
    int minIntegerDigits = 0;     // placeholders from the first '0' to the point
    int decimalPlaceholders = 0;  // '0' and '#' after the point
    int minDecimals = 0;          // decimals up to the last '0' after the point
    bool grouping = false;        // ',' stands between integer placeholders
    int scale = 0;                // powers of ten to shift (+2 per '%', -3 per scaling ',')
    bool anyPlaceholder = false;  // the section has digits at all
};

// Measures a section without writing anything; Render walks the same text again and must skip
// quotes and escapes the same way, or its placeholder counts would not fit. For "#,##0.0#" this
// finds 4 integer placeholders, 1 minimum integer digit, grouping, 2 decimal placeholders and 1
// minimum decimal.
SectionShape Analyse(std::string_view section)
{
    SectionShape shape;
    bool afterPoint = false;
    bool seenZero = false;
    int pendingCommas = 0;
    for (std::size_t i = 0; i < section.size(); ++i) {
        const char c = section[i];
        if (c == '\\') {
            ++i;
        } else if (c == '\'' || c == '"') {
            const std::size_t close = section.find(c, i + 1);
            // An unclosed quote runs to the end of the section and so ends the loop.
            i = close == std::string_view::npos ? section.size() : close;
        } else if (c == '0' || c == '#') {
            shape.anyPlaceholder = true;
            if (afterPoint) {
                ++shape.decimalPlaceholders;
                if (c == '0') shape.minDecimals = shape.decimalPlaceholders;
            } else {
                // A comma's meaning is known only from what follows: another integer placeholder
                // makes it grouping, while commas still pending at the point or the end scale by a
                // thousand each. "0,," has scale -6 and shows 12000000 as "12".
                if (pendingCommas > 0) shape.grouping = true;
                pendingCommas = 0;
                ++shape.integerPlaceholders;
                if (c == '0') seenZero = true;
                // Once a '0' was seen, later '#' count as well, so "0##" demands three digits.
                if (seenZero) ++shape.minIntegerDigits;
            }
        } else if (c == '.') {
            if (!afterPoint) {
                afterPoint = true;
                shape.scale -= 3 * pendingCommas;
                pendingCommas = 0;
            }
        } else if (c == ',') {
            if (!afterPoint && shape.integerPlaceholders > 0) ++pendingCommas;
        } else if (c == '%') {
            shape.scale += 2;
        } else if ((c == 'E' || c == 'e') && i + 1 < section.size()) {
            // Scientific patterns ("0.00E+00") are not offered; refuse them
            // rather than print their exponent digits as plain ones.
            std::size_t next = i + 1;
            if (section[next] == '+' || section[next] == '-') ++next;
            if (next < section.size() && section[next] == '0') throw FormatException(kBadFormat);
        }
    }
    if (!afterPoint) shape.scale -= 3 * pendingCommas;
    return shape;
}

// Writes the digits into the section's placeholders and literals.
std::string Render(std::string_view section, const SectionShape& shape, const DecimalDigits& d, bool withSign)
{
    std::string integer = d.IntegerDigits();
    // A lone zero is dropped so that "#.##" shows 0.5 as ".5"; a '0' placeholder brings it back
    // through the padding below.
    if (integer == "0") integer.clear();
    if (static_cast<int>(integer.size()) < shape.minIntegerDigits)
        integer.insert(0, static_cast<std::size_t>(shape.minIntegerDigits) - integer.size(), '0');
    // Decimals shown: through the last '0' placeholder or the last significant digit.
    int decimals = shape.minDecimals;
    // Searches backwards for the last nonzero digit beyond the required decimals. For 1.25 under
    // "0.0##" place 2 holds '0' and place 1 holds '5', so two decimals are shown.
    for (int place = shape.decimalPlaceholders - 1; place >= decimals; --place) {
        if (d.FractionDigit(place) != '0') {
            decimals = place + 1;
            break;
        }
    }

    std::string out;
    if (withSign) out.push_back('-');
    const int integerCount = static_cast<int>(integer.size());
    int placeholderIndex = 0;  // integer placeholders passed so far
    int decimalIndex = 0;      // decimal placeholders passed so far
    bool afterPoint = false;
    auto emitIntegerDigit = [&](int position) {  // position 0 = units
        out.push_back(integer[static_cast<std::size_t>(integerCount - 1 - position)]);
        // The comma follows the digits at positions 3, 6 and so on, counted from the units:
        // 1234567 gives "1,234,567".
        if (shape.grouping && position > 0 && position % 3 == 0) out.push_back(',');
    };
    for (std::size_t i = 0; i < section.size(); ++i) {
        const char c = section[i];
        if (c == '\\') {
            if (i + 1 < section.size()) out.push_back(section[++i]);
        } else if (c == '\'' || c == '"') {
            const std::size_t close = section.find(c, i + 1);
            const std::size_t end = close == std::string_view::npos ? section.size() : close;
            out.append(section.substr(i + 1, end - i - 1));
            i = end;
        } else if (c == '0' || c == '#') {
            if (afterPoint) {
                if (decimalIndex < decimals) out.push_back(d.FractionDigit(decimalIndex));
                ++decimalIndex;
            } else {
                // Placeholders are matched from the right, so the first one must also take the
                // surplus digits. With 12345 under "0-00" its position is 2: positions 4 and 3 go
                // out first, then 2, giving "123-45".
                const int position = shape.integerPlaceholders - 1 - placeholderIndex;
                if (placeholderIndex == 0) {
                    for (int p = integerCount - 1; p > position; --p) emitIntegerDigit(p);  // digits beyond the placeholders
                }
                // A '#' to the left of the highest digit writes nothing; missing digits under a
                // '0' were already padded in.
                if (position < integerCount) emitIntegerDigit(position);
                ++placeholderIndex;
            }
        } else if (c == '.') {
            if (!afterPoint) {
                afterPoint = true;
                // A pattern such as ".0" has no integer placeholder to carry the whole part, so it
                // is written here, right before the point: 12.5 gives "12.5".
                if (shape.integerPlaceholders == 0) {
                    for (int p = integerCount - 1; p >= 0; --p) emitIntegerDigit(p);
                }
                // The point disappears together with its decimals: 3 under "0.##" gives "3", not
                // "3.".
                if (decimals > 0) out.push_back('.');
            }
        } else if (c == ',') {
            // grouping and scaling commas are consumed by the shape
        } else {
            out.push_back(c);
        }
    }
    return out;
}

std::string Custom(const FormatArg& n, std::string_view format)
{
    if (!n.IsInteger() && !std::isfinite(n.doubleValue)) return NonFinite(n.doubleValue);
    const std::vector<std::string_view> sections = SplitSections(format);
    // Limiting floating-point values to 7 or 15 significant digits keeps binary noise out of long
    // patterns: 0.30000000000000004 becomes 0.3.
    DecimalDigits value = n.IsInteger() ? ExactInteger(n)
                                        : DecimalDigits::Significant(n.doubleValue, n.kind == FormatArg::Kind::Float ? 7 : 15);
    const bool negative = value.negative;

    auto rounded = [&](std::string_view section, SectionShape& shape) {
        shape = Analyse(section);
        DecimalDigits d = value;
        // The shift must come before rounding, since it decides which digits are decimals. Under
        // "0%" 0.256 becomes 25.6 and then 26; rounded first, it would be lost as 0.
        d.Shift(shape.scale);
        d.RoundToDecimals(shape.decimalPlaceholders);
        return d;
    };

    // Sections stand for positive, negative and zero values in that order; with too few sections
    // the first one serves.
    std::size_t chosen = negative && sections.size() >= 2 ? 1 : 0;
    if (value.IsZero() && sections.size() == 3) chosen = 2;
    SectionShape shape;
    std::string_view section = sections[chosen];
    if (section.empty() && chosen != 0) section = sections[0];  // an empty section borrows the first
    DecimalDigits d = rounded(section, shape);
    // Tests the rounded value, not the input: -0.4 under "0;(0)" picks the negative section,
    // rounds to zero there and ends up as "0" instead of "(0)".
    if (d.IsZero() && chosen != 2) {
        // A value that rounds to zero shows through the zero section, or
        // else the first one, never through the negative section.
        if (sections.size() == 3 && !sections[2].empty()) {
            section = sections[2];
        } else if (chosen == 1) {
            section = sections[0];
        } else {
            return Render(section, shape, d, false);
        }
        // Starts again from the unrounded value, because the new section has its own scale and
        // decimals and Render needs shape and digits that belong to the section it gets.
        d = rounded(section, shape);
        return Render(section, shape, d, false);
    }
    // Only the first section shows the sign itself; an explicit negative section writes its own.
    const bool withSign = d.negative && (chosen == 0 || sections[chosen].empty());
    // With -5, "0;(0)" gives "(5)", while "0;" has an empty negative section that borrows the
    // first and gives "-5".
    return Render(section, shape, d, withSign);
}

}  // namespace

std::string NumberFormat::Apply(const FormatArg& number, std::string_view format)
{
    if (!number.IsInteger() && !number.IsFloating()) throw ArgumentException("number");
    // An empty format behaves like "G" and must be replaced here, since SplitStandard rejects
    // empty text and Custom would print nothing for it.
    if (format.empty()) format = "G";
    char letter = 0;
    int precision = -1;
    if (SplitStandard(format, letter, precision)) return Standard(number, letter, precision);
    return Custom(number, format);
}
