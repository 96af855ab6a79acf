/*
 * Builds a decimal value from an integer or a double, rounds it and writes it as plain, grouped or
 * exponent text. The factories and the public rounding calls all end in Normalise, so the text
 * methods can count on digits without outer zeros and on a zero that carries no sign. RoundAtDigit
 * is the one place that rounds digits by hand; the double factories use it just for exact ties and
 * leave other cases to to_chars. The text methods never round, so a caller rounds first to the
 * places it will print.
 */
#include "foundation/text/DecimalDigits.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <vector>

namespace {

// Splits to_chars scientific output "d.ddddde+XX" into its digits and its
// decimal exponent (the power of ten of the first digit).
void SplitScientific(const char* first, const char* last, std::string& digits, int& exponent)
{
    digits.clear();
    const char* p = first;
    // For "1.25e-07" this leaves digits "125" and exponent -7. The value is then 0.125 x 10^-6,
    // which is why the callers set pointPos to exponent + 1.
    for (; p < last && *p != 'e'; ++p)
        if (*p != '.') digits.push_back(*p);
    exponent = 0;
    if (p >= last) return;
    ++p;  // past 'e'
    const bool negative = p < last && *p == '-';
    if (p < last && (*p == '-' || *p == '+')) ++p;
    for (; p < last; ++p) exponent = exponent * 10 + (*p - '0');
    if (negative) exponent = -exponent;
}

// True when `value` has no non-zero decimal digit after the first `count`
// significant ones, i.e. the digits seen so far are exact.
bool ExactWithin(double value, int count)
{
    // 767 significant digits are enough for the exact expansion of any double.
    std::vector<char> buffer(900);
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, std::chars_format::scientific, 780);
    std::string digits;
    int exponent = 0;
    SplitScientific(buffer.data(), result.ptr, digits, exponent);
    // Starts at the first digit after the kept ones; a count beyond the expansion skips the loop
    // and counts as exact.
    for (std::size_t i = static_cast<std::size_t>(count); i < digits.size(); ++i)
        if (digits[i] != '0') return false;
    return true;
}

}  // namespace

// The sign comes apart from the magnitude, so even the most negative 64-bit integer fits, as 2^63.
// 1500 is held as "15" with pointPos 4, because Normalise drops the trailing zeros; 0 becomes the
// empty, unsigned zero.
DecimalDigits DecimalDigits::FromInteger(uint64_t magnitude, bool negative)
{
    DecimalDigits d;
    char buffer[24];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, magnitude);
    d.digits.assign(buffer, result.ptr);
    d.pointPos = static_cast<int32_t>(d.digits.size());
    d.negative = negative;
    d.Normalise();
    return d;
}

// Formats with one extra digit, then either rounds an exact tie by hand or lets to_chars round
// afresh. For 2.5 and count 1 the first pass gives "25"; the tie is exact, so RoundAtDigit(1)
// makes it "3".
DecimalDigits DecimalDigits::Significant(double value, int count)
{
    DecimalDigits d;
    // NaN and the infinities come back as zero just like 0 itself, so a caller that must tell them
    // apart has to test before calling.
    if (value == 0 || !std::isfinite(value)) return d;
    d.negative = value < 0;
    const double magnitude = std::fabs(value);
    // No double has more than 767 significant digits: beyond that all are 0.
    count = std::clamp(count, 1, 800);
    char buffer[900];
    int exponent = 0;
    // One digit more than wanted tells whether the dropped part may be a tie.
    auto result = std::to_chars(buffer, buffer + sizeof buffer, magnitude, std::chars_format::scientific, count);
    SplitScientific(buffer, result.ptr, d.digits, exponent);
    // A final '5' may itself be the result of rounding, so it proves a tie only when nothing but
    // zeros follows it in the exact expansion.
    if (d.digits.back() == '5' && ExactWithin(magnitude, count + 1)) {
        d.pointPos = exponent + 1;
        d.RoundAtDigit(count);
    } else {
        // Formats the double again rather than cutting the longer digits, since rounding those a
        // second time could push a value just under a half upwards.
        result = std::to_chars(buffer, buffer + sizeof buffer, magnitude, std::chars_format::scientific, count - 1);
        SplitScientific(buffer, result.ptr, d.digits, exponent);
        d.pointPos = exponent + 1;
    }
    d.Normalise();
    return d;
}

// Works like Significant, but counts places after the point. 0.125 with two decimals gives "0125"
// with pointPos 1; rounding the last digit away leaves "013", which Normalise turns into "13" with
// pointPos 0, or 0.13.
DecimalDigits DecimalDigits::Fixed(double value, int decimals)
{
    DecimalDigits d;
    if (value == 0 || !std::isfinite(value)) return d;
    d.negative = value < 0;
    const double magnitude = std::fabs(value);
    // No double has digits beyond the 1074th place: further places are 0.
    decimals = std::clamp(decimals, 0, 1074);
    // Room for the longest pass: up to 309 integer digits, the point and the 1100 places of the
    // exact expansion.
    std::vector<char> buffer(static_cast<std::size_t>(1500 + decimals));
    char* const first = buffer.data();
    char* const last = buffer.data() + buffer.size();
    // One place more than wanted tells whether the dropped part may be a tie.
    auto result = std::to_chars(first, last, magnitude, std::chars_format::fixed, decimals + 1);
    const bool maybeTie = result.ptr[-1] == '5';
    bool tie = false;
    // 1.005 with two decimals shows why the check is needed: three places read "1.005", but the
    // stored double lies slightly below that, so it is no tie and becomes 1.00.
    if (maybeTie) {
        // 1074 places hold the exact expansion of any double.
        const auto exact = std::to_chars(first, last, magnitude, std::chars_format::fixed, 1100);
        char* point = std::find(first, exact.ptr, '.');
        tie = std::all_of(point + 1 + decimals + 1, exact.ptr, [](char c) { return c == '0'; });
        // The buffer now holds the exact expansion, so the end is moved back to just after the '5'
        // that RoundAtDigit will drop.
        if (tie) result.ptr = point + 1 + decimals + 1;
    }
    if (!tie) result = std::to_chars(first, last, magnitude, std::chars_format::fixed, decimals);
    // With no decimals there is no point in the text; find then returns the end, and all
    // characters are integer digits.
    char* point = std::find(first, result.ptr, '.');
    d.digits.assign(first, point);
    if (point < result.ptr) d.digits.append(point + 1, result.ptr);
    d.pointPos = static_cast<int32_t>(point - first);
    if (tie) d.RoundAtDigit(static_cast<int>(d.digits.size()) - 1);
    d.Normalise();
    return d;
}

void DecimalDigits::RoundToSignificant(int count)
{
    RoundAtDigit(count);
    Normalise();
}

void DecimalDigits::RoundToDecimals(int decimals)
{
    RoundAtDigit(pointPos + decimals);
    Normalise();
}

// Rounds by the first dropped digit alone, which is enough for halves away from zero because the
// sign is held apart. It can leave outer zeros or an empty string with the sign still set, so
// callers run Normalise afterwards.
void DecimalDigits::RoundAtDigit(int keep)
{
    if (keep >= static_cast<int>(digits.size())) return;
    // The first dropped place lies above the first held digit, so the value is under half a unit
    // and becomes zero: 0.05 with no decimals gives keep -1.
    if (keep < 0) {
        digits.clear();
        return;
    }
    const bool up = digits[static_cast<std::size_t>(keep)] >= '5';
    digits.resize(static_cast<std::size_t>(keep));
    if (!up) return;
    int i = keep - 1;
    for (; i >= 0; --i) {
        if (digits[static_cast<std::size_t>(i)] == '9') {
            digits[static_cast<std::size_t>(i)] = '0';
        } else {
            ++digits[static_cast<std::size_t>(i)];
            break;
        }
    }
    // The carry ran past the front: "996" with pointPos 1 and keep 2 goes from "99" to "00", then
    // to "100" with pointPos 2, so 9.96 becomes 10. With keep 0 the string is empty and 0.7
    // becomes "1" with pointPos 1.
    if (i < 0) {
        digits.insert(digits.begin(), '1');
        ++pointPos;
    }
}

void DecimalDigits::Normalise()
{
    std::size_t lead = 0;
    while (lead < digits.size() && digits[lead] == '0') ++lead;
    if (lead > 0) {
        digits.erase(0, lead);
        // Each leading zero removed moves the point one place, as the digits start right after
        // "0.". Trailing zeros can go without changing pointPos.
        pointPos -= static_cast<int32_t>(lead);
    }
    while (!digits.empty() && digits.back() == '0') digits.pop_back();
    // Gives zero a single form, so that -0.4 rounded to no decimals prints "0" and not "-0".
    if (digits.empty()) {
        negative = false;
        pointPos = 0;
    }
}

// Here precision just picks the notation; all held digits are printed. 1234567 rounded to "123457"
// has exponent 6, so precision 6 gives "1.23457E+06" and precision 7 gives "1234570".
std::string DecimalDigits::ToGeneralText(int precision, bool lowerCase) const
{
    if (IsZero()) return "0";
    std::string out;
    if (negative) out.push_back('-');
    const int exponent = pointPos - 1;
    const int count = static_cast<int>(digits.size());
    if (exponent > -5 && exponent < precision) {
        if (pointPos <= 0) {
            out += "0.";
            out.append(static_cast<std::size_t>(-pointPos), '0');
            out += digits;
        } else if (pointPos >= count) {
            out += digits;
            out.append(static_cast<std::size_t>(pointPos - count), '0');
        } else {
            out.append(digits, 0, static_cast<std::size_t>(pointPos));
            out.push_back('.');
            out.append(digits, static_cast<std::size_t>(pointPos), std::string::npos);
        }
        return out;
    }
    out.push_back(digits[0]);
    if (count > 1) {
        out.push_back('.');
        out.append(digits, 1, std::string::npos);
    }
    out.push_back(lowerCase ? 'e' : 'E');
    out.push_back(exponent < 0 ? '-' : '+');
    const int absExponent = exponent < 0 ? -exponent : exponent;
    if (absExponent < 10) out.push_back('0');
    out += std::to_string(absExponent);
    return out;
}

// Leaves out the sign and pads with zeros that Normalise removed: "15" with pointPos 4 gives
// "1500".
std::string DecimalDigits::IntegerDigits() const
{
    const int count = static_cast<int>(digits.size());
    if (pointPos <= 0) return "0";
    std::string out(digits, 0, static_cast<std::size_t>(std::min(pointPos, count)));
    if (pointPos > count) out.append(static_cast<std::size_t>(pointPos - count), '0');
    return out;
}

char DecimalDigits::FractionDigit(int place) const
{
    const int index = pointPos + place;
    // A negative index is a zero between the point and the first held digit: 0.05 is "5" with
    // pointPos -1, so place 0 gives '0' and place 1 gives '5'.
    return index >= 0 && index < static_cast<int>(digits.size()) ? digits[static_cast<std::size_t>(index)] : '0';
}

// Digits past the wanted places are cut off, not rounded, so -0.04 printed with one decimal before
// rounding would read "-0.0".
std::string DecimalDigits::ToFixedText(int decimals, bool group) const
{
    std::string out;
    if (negative) out.push_back('-');
    const std::string integer = IntegerDigits();
    if (group) {
        for (std::size_t i = 0; i < integer.size(); ++i) {
            // A comma goes in wherever the digits still to come are a multiple of three: for
            // 1234567 that is before index 1 and index 4.
            if (i > 0 && (integer.size() - i) % 3 == 0) out.push_back(',');
            out.push_back(integer[i]);
        }
    } else {
        out += integer;
    }
    if (decimals > 0) {
        out.push_back('.');
        for (int place = 0; place < decimals; ++place) out.push_back(FractionDigit(place));
    }
    return out;
}
