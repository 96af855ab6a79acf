#pragma once
// engine::TimeSpan — a signed length of time in 100-nanosecond ticks.
//
// The same scale as DateTime, so the difference of two dates is exact.
// From<Unit>(double) rounds to the nearest whole millisecond (halves away
// from zero), the way the game's original runtime did; FromTicks is exact.
// A value outside the 64-bit tick range is std::out_of_range, a NaN amount
// std::invalid_argument. Text form ("c"): [-][d.]hh:mm:ss[.fffffff], the
// fraction only when it is not zero.

#include <compare>
#include <cstdint>
#include <string>

namespace engine {

class TimeSpan {
public:
    static constexpr int64_t TicksPerMillisecond = 10'000;
    static constexpr int64_t TicksPerSecond = 10'000'000;
    static constexpr int64_t TicksPerMinute = 600'000'000;
    static constexpr int64_t TicksPerHour = 36'000'000'000;
    static constexpr int64_t TicksPerDay = 864'000'000'000;

    constexpr TimeSpan() = default;
    constexpr explicit TimeSpan(int64_t ticks) : m_Ticks(ticks) {}
    TimeSpan(int hours, int minutes, int seconds);
    TimeSpan(int days, int hours, int minutes, int seconds, int milliseconds = 0);

    static TimeSpan Zero() { return TimeSpan(0); }
    static TimeSpan MinValue() { return TimeSpan(INT64_MIN); }
    static TimeSpan MaxValue() { return TimeSpan(INT64_MAX); }

    static TimeSpan FromTicks(int64_t ticks) { return TimeSpan(ticks); }
    static TimeSpan FromMilliseconds(double value);
    static TimeSpan FromSeconds(double value);
    static TimeSpan FromMinutes(double value);
    static TimeSpan FromHours(double value);
    static TimeSpan FromDays(double value);

    int64_t Ticks() const { return m_Ticks; }
    // Components: whole units, each with the sign of the span.
    int Days() const { return static_cast<int>(m_Ticks / TicksPerDay); }
    int Hours() const { return static_cast<int>(m_Ticks / TicksPerHour % 24); }
    int Minutes() const { return static_cast<int>(m_Ticks / TicksPerMinute % 60); }
    int Seconds() const { return static_cast<int>(m_Ticks / TicksPerSecond % 60); }
    int Milliseconds() const { return static_cast<int>(m_Ticks / TicksPerMillisecond % 1000); }
    // The whole span in one unit, with fractions.
    double TotalDays() const { return static_cast<double>(m_Ticks) / TicksPerDay; }
    double TotalHours() const { return static_cast<double>(m_Ticks) / TicksPerHour; }
    double TotalMinutes() const { return static_cast<double>(m_Ticks) / TicksPerMinute; }
    double TotalSeconds() const { return static_cast<double>(m_Ticks) / TicksPerSecond; }
    double TotalMilliseconds() const { return static_cast<double>(m_Ticks) / TicksPerMillisecond; }

    // Arithmetic that leaves the tick range is std::out_of_range.
    TimeSpan Add(TimeSpan other) const;
    TimeSpan Subtract(TimeSpan other) const;
    TimeSpan Negate() const;
    TimeSpan Duration() const;  // absolute value

    TimeSpan operator+(TimeSpan other) const { return Add(other); }
    TimeSpan operator-(TimeSpan other) const { return Subtract(other); }
    TimeSpan operator-() const { return Negate(); }
    TimeSpan& operator+=(TimeSpan other) { return *this = Add(other); }
    TimeSpan& operator-=(TimeSpan other) { return *this = Subtract(other); }
    friend bool operator==(TimeSpan a, TimeSpan b) = default;
    friend auto operator<=>(TimeSpan a, TimeSpan b) = default;

    // The constant form [-][d.]hh:mm:ss[.fffffff].
    std::string ToString() const;

private:
    int64_t m_Ticks = 0;  // length in 100 ns units
};

}  // namespace engine
