/*
 * Builds time spans from unit amounts, does checked arithmetic on them and prints them, all on one
 * signed 64-bit tick count. The From functions share Interval(), which rounds to whole
 * milliseconds, while the constructors sum their parts through CheckedTicks(). A result that does
 * not fit throws std::out_of_range instead of wrapping.
 */
#include "engine/core/time/TimeSpan.h"

#include <cmath>
#include <cstdio>
#include <stdexcept>

namespace engine {
namespace {

// Amount of a unit (given in milliseconds) -> ticks, rounded to whole milliseconds.
TimeSpan Interval(double value, double millisecondsPerUnit) {
    // NaN must be caught first: it compares false with both limits below and would reach the
    // integer cast, which is undefined for it.
    if (std::isnan(value)) throw std::invalid_argument("TimeSpan amount is not a number.");
    // Adding half a unit away from zero makes the truncating cast below round to nearest: 1.5 ms
    // becomes 2.0 and gives 2, -1.5 gives -2, and 0.4 becomes 0.9 and gives 0.
    const double millis = value * millisecondsPerUnit + (value >= 0 ? 0.5 : -0.5);
    // The limit is in milliseconds, so the multiplication back to ticks cannot overflow once the
    // test has passed. Infinite amounts fail the same test.
    constexpr double kMaxMillis = static_cast<double>(INT64_MAX / TimeSpan::TicksPerMillisecond);
    if (millis > kMaxMillis || millis < -kMaxMillis) throw std::out_of_range("TimeSpan overflowed because the duration is too long.");
    return TimeSpan(static_cast<int64_t>(millis) * TimeSpan::TicksPerMillisecond);
}

int64_t CheckedTicks(long double ticks) {
    if (ticks > static_cast<long double>(INT64_MAX) || ticks < static_cast<long double>(INT64_MIN))
        throw std::out_of_range("TimeSpan overflowed because the duration is too long.");
    return static_cast<int64_t>(ticks);
}

}  // namespace

// Each part is widened before multiplying, so large arguments reach the range check instead of
// overflowing integer arithmetic. Parts may exceed their usual range or differ in sign: (1, -30,
// 0) is 30 minutes.
TimeSpan::TimeSpan(int hours, int minutes, int seconds)
    : m_Ticks(CheckedTicks(static_cast<long double>(hours) * TicksPerHour +
                           static_cast<long double>(minutes) * TicksPerMinute +
                           static_cast<long double>(seconds) * TicksPerSecond)) {}

TimeSpan::TimeSpan(int days, int hours, int minutes, int seconds, int milliseconds)
    : m_Ticks(CheckedTicks(static_cast<long double>(days) * TicksPerDay +
                           static_cast<long double>(hours) * TicksPerHour +
                           static_cast<long double>(minutes) * TicksPerMinute +
                           static_cast<long double>(seconds) * TicksPerSecond +
                           static_cast<long double>(milliseconds) * TicksPerMillisecond)) {}

TimeSpan TimeSpan::FromMilliseconds(double value) { return Interval(value, 1); }
TimeSpan TimeSpan::FromSeconds(double value) { return Interval(value, 1'000); }
TimeSpan TimeSpan::FromMinutes(double value) { return Interval(value, 60'000); }
TimeSpan TimeSpan::FromHours(double value) { return Interval(value, 3'600'000); }
TimeSpan TimeSpan::FromDays(double value) { return Interval(value, 86'400'000); }

TimeSpan TimeSpan::Add(TimeSpan other) const {
    int64_t sum = 0;
    // The builtin reports overflow through its return value, avoiding the undefined behaviour of a
    // signed addition that overflows.
    if (__builtin_add_overflow(m_Ticks, other.m_Ticks, &sum))
        throw std::out_of_range("TimeSpan overflowed because the duration is too long.");
    return TimeSpan(sum);
}

TimeSpan TimeSpan::Subtract(TimeSpan other) const {
    int64_t difference = 0;
    if (__builtin_sub_overflow(m_Ticks, other.m_Ticks, &difference))
        throw std::out_of_range("TimeSpan overflowed because the duration is too long.");
    return TimeSpan(difference);
}

TimeSpan TimeSpan::Negate() const {
    // The minimum has no positive counterpart in 64 bits. Duration() also throws for it, since it
    // negates through here.
    if (m_Ticks == INT64_MIN) throw std::out_of_range("The negation of the minimum TimeSpan is not representable.");
    return TimeSpan(-m_Ticks);
}

TimeSpan TimeSpan::Duration() const { return m_Ticks < 0 ? Negate() : *this; }

std::string TimeSpan::ToString() const {
    // Work on the magnitude as unsigned so the minimum value prints too.
    const bool negative = m_Ticks < 0;
    // Unsigned subtraction wraps modulo 2^64, so INT64_MIN yields 2^63, which negating the signed
    // value could not.
    const uint64_t magnitude = negative ? 0 - static_cast<uint64_t>(m_Ticks) : static_cast<uint64_t>(m_Ticks);
    const uint64_t days = magnitude / TicksPerDay;
    const uint64_t rest = magnitude % TicksPerDay;
    const unsigned hours = static_cast<unsigned>(rest / TicksPerHour);
    // Total minutes in the rest are reduced modulo 60; hours need no such step because the rest is
    // under one day.
    const unsigned minutes = static_cast<unsigned>(rest / TicksPerMinute % 60);
    const unsigned seconds = static_cast<unsigned>(rest / TicksPerSecond % 60);
    const unsigned fraction = static_cast<unsigned>(rest % TicksPerSecond);

    char buffer[64];
    int n = 0;
    if (negative) buffer[n++] = '-';
    // Days appear only when nonzero: 1 day, 2 hours, 3 minutes and 4 seconds prints as
    // "1.02:03:04", but without the day as "02:03:04".
    if (days != 0) n += std::snprintf(buffer + n, sizeof buffer - n, "%llu.", static_cast<unsigned long long>(days));
    n += std::snprintf(buffer + n, sizeof buffer - n, "%02u:%02u:%02u", hours, minutes, seconds);
    // Zero padding keeps each digit's place: a remainder of 5 ticks prints as ".0000005", not
    // ".5".
    if (fraction != 0) n += std::snprintf(buffer + n, sizeof buffer - n, ".%07u", fraction);
    return std::string(buffer, static_cast<size_t>(n));
}

}  // namespace engine
