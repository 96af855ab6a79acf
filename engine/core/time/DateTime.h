#pragma once
// engine::DateTime — a calendar date and time of day in 100 ns ticks counted
// from 0001-01-01 00:00, proleptic Gregorian, years 1 to 9999, with a kind
// that says whether the reading is local time, UTC, or not said.
//
// "Now" comes from engine::Clock, so tests fix the date and simulated runs
// move it frame by frame. Local time comes from one time zone for the whole
// process, an ICU zone: by default the process's own zone, and tests (or a
// setting) may put in another one by its IANA name. Conversions use that
// zone's rules for the date in question, daylight saving and historical
// changes included. A local reading that does not exist (skipped by a
// spring-forward) or exists twice (repeated by a fall-back) is read as
// standard time (of two standard occurrences, the earlier one). A local value
// made from UTC (ToLocalTime, Now, a parsed offset) remembers when it is the
// other, summer-time occurrence of a repeated reading, so it converts back to
// the same moment and prints its own offset; calendar steps keep that mark,
// SpecifyKind drops it.
//
// Dates are plain values that any thread may use; the local zone is one
// setting for the process, safe to read from any thread while it is replaced.
//
// Comparisons and differences look only at the ticks, never at the kind:
// a local and a UTC reading of the same digits are equal.
//
// Arithmetic with fractional amounts (AddSeconds(1.5), AddDays(0.25), ...)
// rounds the amount to the nearest whole millisecond, halves away from zero,
// as the game's original runtime did. Results outside the year range are
// std::out_of_range; impossible dates in constructors too.
//
// Text (invariant culture, English month and day names; see DateTimeFormat.h
// for the patterns): ToString() is "MM/dd/yyyy HH:mm:ss"; ToString("o") is
// the ISO 8601 round-trip form with seven fraction digits and a zone mark,
// "Z" for UTC, "+08:00" style for local time, none when unspecified. Parse
// reads the ISO 8601 forms, "M/d/yyyy [h:mm[:ss] [AM|PM]]", "yyyy/M/d ...",
// and English month texts ("March 5, 2024", "5 March 2024", "Tue, 05 Mar 2024
// 10:00:00 GMT"); ParseExact reads one pattern. A text that cannot be read
// throws engine::FormatError (the Try forms return false instead).

#include <compare>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/time/TimeSpan.h"

namespace engine {

enum class DateTimeKind : uint8_t { Unspecified = 0, Utc = 1, Local = 2 };

enum class DayOfWeek : int { Sunday = 0, Monday = 1, Tuesday = 2, Wednesday = 3, Thursday = 4, Friday = 5, Saturday = 6 };

// Which culture's standard patterns a one-letter format means ("d", "G", ...).
enum class DateCulture : uint8_t { Invariant = 0, EnUS = 1 };

// How parsing treats zone marks and their absence (flags, combinable).
enum class DateTimeStyles : unsigned {
    None = 0,
    AdjustToUniversal = 1,  // give the result in UTC (kind Utc)
    AssumeLocal = 2,        // a text without a zone mark is local time
    AssumeUniversal = 4,    // a text without a zone mark is UTC
    RoundtripKind = 8,      // "Z" gives kind Utc, an offset gives Local, none gives Unspecified
};
constexpr DateTimeStyles operator|(DateTimeStyles a, DateTimeStyles b) {
    return static_cast<DateTimeStyles>(static_cast<unsigned>(a) | static_cast<unsigned>(b));
}
constexpr bool HasStyle(DateTimeStyles set, DateTimeStyles flag) {
    return (static_cast<unsigned>(set) & static_cast<unsigned>(flag)) != 0;
}

class DateTime {
public:
    static constexpr int64_t MaxTicks = 3'155'378'975'999'999'999LL;  // 9999-12-31 23:59:59.9999999

    constexpr DateTime() = default;
    explicit DateTime(int64_t ticks, DateTimeKind kind = DateTimeKind::Unspecified);
    DateTime(int year, int month, int day, DateTimeKind kind = DateTimeKind::Unspecified);
    DateTime(int year, int month, int day, int hour, int minute, int second,
             DateTimeKind kind = DateTimeKind::Unspecified);
    DateTime(int year, int month, int day, int hour, int minute, int second, int millisecond,
             DateTimeKind kind = DateTimeKind::Unspecified);

    static DateTime MinValue() { return DateTime(); }
    static DateTime MaxValue() { return DateTime(MaxTicks); }

    // Current time from engine::Clock: UTC, local, and the local date at midnight.
    static DateTime UtcNow();
    static DateTime Now();
    static DateTime Today();

    static bool IsLeapYear(int year);     // std::out_of_range outside 1..9999
    static int DaysInMonth(int year, int month);
    static DateTime SpecifyKind(DateTime value, DateTimeKind kind) { return DateTime(value.m_Ticks, kind); }

    int64_t Ticks() const { return m_Ticks; }
    DateTimeKind Kind() const { return m_Kind; }
    int Year() const;
    int Month() const;
    int Day() const;
    int Hour() const { return static_cast<int>(m_Ticks / TimeSpan::TicksPerHour % 24); }
    int Minute() const { return static_cast<int>(m_Ticks / TimeSpan::TicksPerMinute % 60); }
    int Second() const { return static_cast<int>(m_Ticks / TimeSpan::TicksPerSecond % 60); }
    int Millisecond() const { return static_cast<int>(m_Ticks / TimeSpan::TicksPerMillisecond % 1000); }
    DateTime Date() const { return WithTicks(m_Ticks - m_Ticks % TimeSpan::TicksPerDay); }
    TimeSpan TimeOfDay() const { return TimeSpan(m_Ticks % TimeSpan::TicksPerDay); }
    engine::DayOfWeek DayOfWeek() const;
    int DayOfYear() const;  // 1..366

    // Calendar arithmetic; the kind is kept.
    DateTime Add(TimeSpan span) const { return AddTicks(span.Ticks()); }
    DateTime AddTicks(int64_t ticks) const;
    DateTime AddMilliseconds(double value) const;
    DateTime AddSeconds(double value) const;
    DateTime AddMinutes(double value) const;
    DateTime AddHours(double value) const;
    DateTime AddDays(double value) const;
    // Same day of a later/earlier month, clamped to that month's last day.
    DateTime AddMonths(int months) const;
    DateTime AddYears(int years) const;
    DateTime Subtract(TimeSpan span) const { return AddTicks(-span.Ticks()); }
    TimeSpan Subtract(DateTime other) const { return TimeSpan(m_Ticks - other.m_Ticks); }

    DateTime operator+(TimeSpan span) const { return Add(span); }
    DateTime operator-(TimeSpan span) const { return Subtract(span); }
    TimeSpan operator-(DateTime other) const { return Subtract(other); }
    DateTime& operator+=(TimeSpan span) { return *this = Add(span); }
    DateTime& operator-=(TimeSpan span) { return *this = Subtract(span); }
    friend bool operator==(DateTime a, DateTime b) { return a.m_Ticks == b.m_Ticks; }
    friend std::strong_ordering operator<=>(DateTime a, DateTime b) { return a.m_Ticks <=> b.m_Ticks; }

    // Local <-> UTC through the local time zone. An unspecified value counts
    // as UTC for ToLocalTime and as local for ToUniversalTime. Results are
    // clamped to the representable range.
    DateTime ToLocalTime() const;
    DateTime ToUniversalTime() const;

    // The local time zone. An empty id restores the process's own zone; an
    // unknown id leaves the zone unchanged and returns false.
    static bool SetLocalTimeZone(std::string_view ianaId);
    static std::string LocalTimeZoneId();
    // Offset of local time from UTC in effect at this moment (a UTC value)
    // or at this local reading (a local or unspecified value).
    static TimeSpan LocalUtcOffset(DateTime value);

    // Formatting: a one-letter standard format of the culture, or a custom
    // pattern. A malformed pattern throws engine::FormatError.
    std::string ToString() const;
    std::string ToString(std::string_view format, DateCulture culture = DateCulture::Invariant) const;

    // General reader (see above); a text it cannot read throws engine::FormatError.
    static DateTime Parse(std::string_view text, DateTimeStyles styles = DateTimeStyles::None);
    static bool TryParse(std::string_view text, DateTime& result, DateTimeStyles styles = DateTimeStyles::None);
    // Reads exactly one pattern (one-letter standard formats included).
    static DateTime ParseExact(std::string_view text, std::string_view format,
                               DateCulture culture = DateCulture::Invariant,
                               DateTimeStyles styles = DateTimeStyles::None);
    static bool TryParseExact(std::string_view text, std::string_view format, DateTime& result,
                              DateCulture culture = DateCulture::Invariant,
                              DateTimeStyles styles = DateTimeStyles::None);

private:
    // The same kind and occurrence mark at other ticks (calendar steps).
    DateTime WithTicks(int64_t ticks) const;

    int64_t m_Ticks = 0;                              // 100 ns units since 0001-01-01 00:00
    DateTimeKind m_Kind = DateTimeKind::Unspecified;  // what the reading is relative to
    bool m_Daylight = false;                          // local, repeated reading: the summer-time (or later) occurrence
};

}  // namespace engine
