/*
 * Checks a signed duration held as a 64-bit tick count: its text form, its split into components
 * and totals, its construction from fractional units, and its behaviour at the ends of the range.
 * The cases compare against tick counts built from the unit constants below. Results that do not
 * fit throw instead of wrapping around.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>
#include <vector>

#include "engine/core/time/TimeSpan.h"

namespace {

using engine::TimeSpan;

constexpr int64_t kMs = TimeSpan::TicksPerMillisecond;
constexpr int64_t kSec = TimeSpan::TicksPerSecond;
constexpr int64_t kMin = TimeSpan::TicksPerMinute;
constexpr int64_t kHour = TimeSpan::TicksPerHour;
constexpr int64_t kDay = TimeSpan::TicksPerDay;

TEST(TimeSpan, ConstantFormat) {
    struct Case {
        int64_t ticks;
        const char* text;
    };
    // The fraction is left out when it is zero and otherwise has seven digits, one tick being the
    // last place. The magnitude of INT64_MIN does not fit an int64_t, so the formatter cannot
    // simply negate a negative value; the last digit, 8 against 7, shows the difference.
    const std::vector<Case> cases = {
        {0, "00:00:00"},
        {1, "00:00:00.0000001"},
        {kDay + 12 * kHour, "1.12:00:00"},
        {-90 * kMin, "-01:30:00"},
        {-(2 * kDay + 3 * kHour + 4 * kMin + 5 * kSec + 6 * kMs), "-2.03:04:05.0060000"},
        {23 * kHour + 59 * kMin + 59 * kSec + 9'999'999, "23:59:59.9999999"},
        {INT64_MAX, "10675199.02:48:05.4775807"},
        {INT64_MIN, "-10675199.02:48:05.4775808"},
    };
    for (const Case& c : cases) EXPECT_EQ(TimeSpan(c.ticks).ToString(), c.text) << c.ticks;
}

TEST(TimeSpan, ComponentsCarryTheSignAndTotalsTheFraction) {
    // The components are cut toward zero and share the sign of the whole, so negating the span
    // gives the same numbers with a plus sign.
    const TimeSpan span(-(1 * kDay + 2 * kHour + 3 * kMin + 4 * kSec + 5 * kMs));
    EXPECT_EQ(span.Days(), -1);
    EXPECT_EQ(span.Hours(), -2);
    EXPECT_EQ(span.Minutes(), -3);
    EXPECT_EQ(span.Seconds(), -4);
    EXPECT_EQ(span.Milliseconds(), -5);
    EXPECT_EQ(TimeSpan(1, 2, 3, 4, 5), span.Negate());
    // Units carry upward: 25:61:61 is the same length as 26:02:01.
    EXPECT_EQ(TimeSpan(25, 61, 61).Ticks(), 25 * kHour + 61 * kMin + 61 * kSec);  // components may overflow their unit

    const TimeSpan ninety = TimeSpan::FromMinutes(90);
    EXPECT_DOUBLE_EQ(ninety.TotalHours(), 1.5);
    EXPECT_DOUBLE_EQ(ninety.TotalMinutes(), 90.0);
    EXPECT_DOUBLE_EQ(ninety.TotalSeconds(), 5400.0);
    EXPECT_DOUBLE_EQ(ninety.TotalDays(), 1.5 / 24);
    EXPECT_DOUBLE_EQ(TimeSpan(1).TotalMilliseconds(), 0.0001);
}

TEST(TimeSpan, FromUnitsRoundsToWholeMilliseconds) {
    struct Case {
        TimeSpan (*make)(double);
        double amount;
        int64_t ticks;
    };
    // Halves round away from zero in both directions. 0.0001 ms is exactly one tick, yet it
    // becomes 0 because the result is a whole number of milliseconds.
    const std::vector<Case> cases = {
        {&TimeSpan::FromMilliseconds, 2.5, 3 * kMs},
        {&TimeSpan::FromMilliseconds, -2.5, -3 * kMs},
        {&TimeSpan::FromMilliseconds, 2.4, 2 * kMs},
        {&TimeSpan::FromMilliseconds, 0.0001, 0},
        {&TimeSpan::FromSeconds, 1.25, 1250 * kMs},
        {&TimeSpan::FromMinutes, 1.5, 90 * kSec},
        {&TimeSpan::FromHours, -0.25, -15 * kMin},
        {&TimeSpan::FromDays, 0.5, 12 * kHour},
        {&TimeSpan::FromDays, 10'000, 10'000 * kDay},
    };
    for (const Case& c : cases) EXPECT_EQ(c.make(c.amount).Ticks(), c.ticks) << c.amount;
}

TEST(TimeSpan, OutOfRangeAndNotANumberAreErrors) {
    // NaN is an invalid argument, while infinity counts as a value out of range, so callers can
    // tell the two apart.
    EXPECT_THROW(TimeSpan::FromSeconds(std::nan("")), std::invalid_argument);
    EXPECT_THROW(TimeSpan::FromDays(1e20), std::out_of_range);
    EXPECT_THROW(TimeSpan::FromSeconds(-std::numeric_limits<double>::infinity()), std::out_of_range);
    EXPECT_THROW(TimeSpan::MaxValue() + TimeSpan(1), std::out_of_range);
    EXPECT_THROW(TimeSpan::MinValue() - TimeSpan(1), std::out_of_range);
    // The negative range is one tick longer than the positive one, so the smallest value has no
    // positive counterpart for Negate or Duration to return.
    EXPECT_THROW(TimeSpan::MinValue().Negate(), std::out_of_range);
    EXPECT_THROW(TimeSpan::MinValue().Duration(), std::out_of_range);
    EXPECT_EQ(TimeSpan(-5).Duration(), TimeSpan(5));
    EXPECT_EQ(TimeSpan(3) + TimeSpan(-5), TimeSpan(-2));
    EXPECT_LT(TimeSpan(-1), TimeSpan::Zero());
}

}  // namespace
