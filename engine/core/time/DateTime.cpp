#include "engine/core/time/DateTime.h"

#include <unicode/basictz.h>
#include <unicode/timezone.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <mutex>
#include <stdexcept>

#include "engine/core/time/Clock.h"
#include "engine/core/time/DateTimeFormat.h"
#include "engine/core/errors/FormatError.h"

namespace engine {
namespace {

constexpr int kDaysPerYear = 365;
constexpr int kDaysPer4Years = kDaysPerYear * 4 + 1;
constexpr int kDaysPer100Years = kDaysPer4Years * 25 - 1;
constexpr int kDaysPer400Years = kDaysPer100Years * 4 + 1;

constexpr int kDaysToMonth365[13] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334, 365};
constexpr int kDaysToMonth366[13] = {0, 31, 60, 91, 121, 152, 182, 213, 244, 274, 305, 335, 366};

bool Leap(int year) { return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0); }

int64_t DateToTicks(int year, int month, int day) {
    if (year < 1 || year > 9999 || month < 1 || month > 12)
        throw std::out_of_range("Year, Month, and Day parameters describe an un-representable DateTime.");
    const int* days = Leap(year) ? kDaysToMonth366 : kDaysToMonth365;
    if (day < 1 || day > days[month] - days[month - 1])
        throw std::out_of_range("Year, Month, and Day parameters describe an un-representable DateTime.");
    const int64_t y = year - 1;
    const int64_t n = y * 365 + y / 4 - y / 100 + y / 400 + days[month - 1] + day - 1;
    return n * TimeSpan::TicksPerDay;
}

int64_t TimeToTicks(int hour, int minute, int second) {
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59)
        throw std::out_of_range("Hour, Minute, and Second parameters describe an un-representable DateTime.");
    return hour * TimeSpan::TicksPerHour + minute * TimeSpan::TicksPerMinute + second * TimeSpan::TicksPerSecond;
}

// Splits a tick count into year, month and day of the proleptic Gregorian calendar.
void SplitDate(int64_t ticks, int& year, int& month, int& day, int& dayOfYear) {
    int n = static_cast<int>(ticks / TimeSpan::TicksPerDay);
    const int y400 = n / kDaysPer400Years;
    n -= y400 * kDaysPer400Years;
    int y100 = n / kDaysPer100Years;
    if (y100 == 4) y100 = 3;  // the last day of a 400-year cycle
    n -= y100 * kDaysPer100Years;
    const int y4 = n / kDaysPer4Years;
    n -= y4 * kDaysPer4Years;
    int y1 = n / kDaysPerYear;
    if (y1 == 4) y1 = 3;  // the last day of a leap year
    n -= y1 * kDaysPerYear;
    year = y400 * 400 + y100 * 100 + y4 * 4 + y1 + 1;
    dayOfYear = n + 1;
    const int* days = Leap(year) ? kDaysToMonth366 : kDaysToMonth365;
    int m = n >> 5;  // a first guess no larger than the month index
    while (n >= days[m + 1]) ++m;
    month = m + 1;
    day = n - days[m] + 1;
}

int64_t CheckedTicks(int64_t ticks) {
    if (ticks < 0 || ticks > DateTime::MaxTicks)
        throw std::out_of_range("The added or subtracted value results in an un-representable DateTime.");
    return ticks;
}

int64_t Clamp(int64_t ticks) { return std::clamp<int64_t>(ticks, 0, DateTime::MaxTicks); }

// Amount of a unit given in milliseconds per unit -> ticks, rounded to whole milliseconds.
int64_t RoundedTicks(double value, double millisecondsPerUnit) {
    if (std::isnan(value)) throw std::invalid_argument("Value to add is not a number.");
    const double millis = value * millisecondsPerUnit + (value >= 0 ? 0.5 : -0.5);
    constexpr double kMaxMillis = static_cast<double>(DateTime::MaxTicks / TimeSpan::TicksPerMillisecond);
    if (millis > kMaxMillis || millis < -kMaxMillis)
        throw std::out_of_range("Value to add was out of range.");
    return static_cast<int64_t>(millis) * TimeSpan::TicksPerMillisecond;
}

/*
 * The local time zone. ICU gives the offsets of a zone for any moment,
 * historical rules and daylight saving included. One zone serves the whole
 * process; it is created lazily from the process's default zone (TZ, then
 * /etc/localtime) until someone sets another by name. Dates are plain values
 * that any thread may convert, so the zone is handed out as a shared snapshot
 * under a lock: a zone replaced meanwhile stays alive for whoever still uses it.
 */
struct LocalZone {
    std::mutex mutex;                            // guards zone
    std::shared_ptr<const icu::TimeZone> zone;   // null until first use or after a reset to the default
};

LocalZone& Zone() {
    static LocalZone z;
    return z;
}

std::shared_ptr<const icu::TimeZone> CurrentZone() {
    LocalZone& z = Zone();
    std::lock_guard<std::mutex> lock(z.mutex);
    if (!z.zone) z.zone.reset(icu::TimeZone::detectHostTimeZone());
    if (!z.zone) z.zone.reset(icu::TimeZone::getGMT()->clone());
    return z.zone;
}

double UnixMillis(int64_t ticks) {
    // Floor to whole milliseconds: zone offsets change on whole seconds.
    const int64_t t = ticks - Clock::UnixEpochTicks;
    const int64_t ms = t >= 0 ? t / TimeSpan::TicksPerMillisecond : -((-t + TimeSpan::TicksPerMillisecond - 1) / TimeSpan::TicksPerMillisecond);
    return static_cast<double>(ms);
}

// Offsets are kept in whole minutes (the seconds dropped), so that every
// local time can be written with its "+hh:mm" mark and read back exactly;
// only the local mean times of zones before standard time had seconds.
int64_t WholeMinutes(int32_t offsetMs) {
    return static_cast<int64_t>(offsetMs - offsetMs % 60'000) * TimeSpan::TicksPerMillisecond;
}

// Offset (ticks) of local time from UTC at a UTC moment.
int64_t OffsetAtUtc(const icu::TimeZone& zone, int64_t utcTicks) {
    int32_t raw = 0, dst = 0;
    UErrorCode status = U_ZERO_ERROR;
    zone.getOffset(UnixMillis(utcTicks), false, raw, dst, status);
    if (U_FAILURE(status)) return 0;
    return WholeMinutes(raw + dst);
}

// Offset (ticks) of local time from UTC at a local reading. A skipped reading
// counts as standard time. A repeated one is standard time (of two standard
// occurrences the earlier), or with `daylight` the other occurrence: summer
// time (of two standard occurrences the later).
int64_t OffsetAtLocal(const icu::TimeZone& zone, int64_t localTicks, bool daylight) {
    int32_t raw = 0, dst = 0;
    UErrorCode status = U_ZERO_ERROR;
    if (const auto* basic = dynamic_cast<const icu::BasicTimeZone*>(&zone)) {
        basic->getOffsetFromLocal(UnixMillis(localTicks), UCAL_TZ_LOCAL_STANDARD_FORMER,
                                  daylight ? UCAL_TZ_LOCAL_DAYLIGHT_LATTER : UCAL_TZ_LOCAL_STANDARD_FORMER,
                                  raw, dst, status);
    } else {
        zone.getOffset(UnixMillis(localTicks), true, raw, dst, status);
    }
    if (U_FAILURE(status)) return 0;
    return WholeMinutes(raw + dst);
}

}  // namespace

DateTime::DateTime(int64_t ticks, DateTimeKind kind) : m_Ticks(ticks), m_Kind(kind) {
    if (ticks < 0 || ticks > MaxTicks) throw std::out_of_range("Ticks must be between DateTime.MinValue.Ticks and DateTime.MaxValue.Ticks.");
}

DateTime::DateTime(int year, int month, int day, DateTimeKind kind)
    : m_Ticks(DateToTicks(year, month, day)), m_Kind(kind) {}

DateTime::DateTime(int year, int month, int day, int hour, int minute, int second, DateTimeKind kind)
    : m_Ticks(DateToTicks(year, month, day) + TimeToTicks(hour, minute, second)), m_Kind(kind) {}

DateTime::DateTime(int year, int month, int day, int hour, int minute, int second, int millisecond,
                   DateTimeKind kind)
    : m_Kind(kind) {
    if (millisecond < 0 || millisecond > 999) throw std::out_of_range("Millisecond must be between 0 and 999.");
    m_Ticks = DateToTicks(year, month, day) + TimeToTicks(hour, minute, second) +
              millisecond * TimeSpan::TicksPerMillisecond;
}

DateTime DateTime::UtcNow() { return DateTime(Clamp(Clock::UtcTicks()), DateTimeKind::Utc); }
DateTime DateTime::Now() { return UtcNow().ToLocalTime(); }
DateTime DateTime::Today() { return Now().Date(); }

bool DateTime::IsLeapYear(int year) {
    if (year < 1 || year > 9999) throw std::out_of_range("Year must be between 1 and 9999.");
    return Leap(year);
}

int DateTime::DaysInMonth(int year, int month) {
    if (month < 1 || month > 12) throw std::out_of_range("Month must be between one and twelve.");
    const int* days = IsLeapYear(year) ? kDaysToMonth366 : kDaysToMonth365;
    return days[month] - days[month - 1];
}

int DateTime::Year() const {
    int y, m, d, doy;
    SplitDate(m_Ticks, y, m, d, doy);
    return y;
}
int DateTime::Month() const {
    int y, m, d, doy;
    SplitDate(m_Ticks, y, m, d, doy);
    return m;
}
int DateTime::Day() const {
    int y, m, d, doy;
    SplitDate(m_Ticks, y, m, d, doy);
    return d;
}
int DateTime::DayOfYear() const {
    int y, m, d, doy;
    SplitDate(m_Ticks, y, m, d, doy);
    return doy;
}

engine::DayOfWeek DateTime::DayOfWeek() const {
    // 0001-01-01 was a Monday.
    return static_cast<engine::DayOfWeek>((m_Ticks / TimeSpan::TicksPerDay + 1) % 7);
}

DateTime DateTime::WithTicks(int64_t ticks) const {
    DateTime out(ticks, m_Kind);
    out.m_Daylight = m_Daylight;
    return out;
}

DateTime DateTime::AddTicks(int64_t ticks) const {
    int64_t sum = 0;
    if (__builtin_add_overflow(m_Ticks, ticks, &sum)) CheckedTicks(-1);
    return WithTicks(CheckedTicks(sum));
}

DateTime DateTime::AddMilliseconds(double value) const { return AddTicks(RoundedTicks(value, 1)); }
DateTime DateTime::AddSeconds(double value) const { return AddTicks(RoundedTicks(value, 1'000)); }
DateTime DateTime::AddMinutes(double value) const { return AddTicks(RoundedTicks(value, 60'000)); }
DateTime DateTime::AddHours(double value) const { return AddTicks(RoundedTicks(value, 3'600'000)); }
DateTime DateTime::AddDays(double value) const { return AddTicks(RoundedTicks(value, 86'400'000)); }

DateTime DateTime::AddMonths(int months) const {
    if (months < -120'000 || months > 120'000) throw std::out_of_range("Months value must be between +/-120000.");
    int y, m, d, doy;
    SplitDate(m_Ticks, y, m, d, doy);
    // Work in whole months since year 0 so negative steps need no special case.
    const int64_t total = static_cast<int64_t>(y) * 12 + (m - 1) + months;
    const int64_t year = total >= 0 ? total / 12 : (total - 11) / 12;
    const int month = static_cast<int>(total - year * 12) + 1;
    if (year < 1 || year > 9999) throw std::out_of_range("The added or subtracted value results in an un-representable DateTime.");
    const int day = std::min(d, DaysInMonth(static_cast<int>(year), month));
    return WithTicks(DateToTicks(static_cast<int>(year), month, day) + m_Ticks % TimeSpan::TicksPerDay);
}

DateTime DateTime::AddYears(int years) const {
    if (years < -10'000 || years > 10'000) throw std::out_of_range("Years value must be between +/-10000.");
    return AddMonths(years * 12);
}

DateTime DateTime::ToLocalTime() const {
    if (m_Kind == DateTimeKind::Local) return *this;
    const std::shared_ptr<const icu::TimeZone> zone = CurrentZone();
    const int64_t offset = OffsetAtUtc(*zone, m_Ticks);
    DateTime local(Clamp(m_Ticks + offset), DateTimeKind::Local);
    // In a repeated hour the plain reading of these digits may name the other
    // occurrence; then mark this one, so it converts back to this moment.
    local.m_Daylight = OffsetAtLocal(*zone, local.m_Ticks, false) != offset &&
                       OffsetAtLocal(*zone, local.m_Ticks, true) == offset;
    return local;
}

DateTime DateTime::ToUniversalTime() const {
    if (m_Kind == DateTimeKind::Utc) return *this;
    return DateTime(Clamp(m_Ticks - OffsetAtLocal(*CurrentZone(), m_Ticks, m_Daylight)), DateTimeKind::Utc);
}

bool DateTime::SetLocalTimeZone(std::string_view ianaId) {
    LocalZone& z = Zone();
    if (ianaId.empty()) {
        std::lock_guard<std::mutex> lock(z.mutex);
        z.zone.reset();
        return true;
    }
    const icu::UnicodeString id = icu::UnicodeString::fromUTF8(icu::StringPiece(ianaId.data(), static_cast<int32_t>(ianaId.size())));
    std::unique_ptr<icu::TimeZone> zone(icu::TimeZone::createTimeZone(id));
    icu::UnicodeString created;
    if (!zone || zone->getID(created) == icu::UnicodeString(UCAL_UNKNOWN_ZONE_ID)) return false;
    std::lock_guard<std::mutex> lock(z.mutex);
    z.zone = std::move(zone);
    return true;
}

std::string DateTime::LocalTimeZoneId() {
    icu::UnicodeString id;
    CurrentZone()->getID(id);
    std::string out;
    id.toUTF8String(out);
    return out;
}

TimeSpan DateTime::LocalUtcOffset(DateTime value) {
    const std::shared_ptr<const icu::TimeZone> zone = CurrentZone();
    return TimeSpan(value.m_Kind == DateTimeKind::Utc ? OffsetAtUtc(*zone, value.m_Ticks)
                                                      : OffsetAtLocal(*zone, value.m_Ticks, value.m_Daylight));
}

std::string DateTime::ToString() const { return DateTimeFormat::Format(*this, "G", DateCulture::Invariant); }

std::string DateTime::ToString(std::string_view format, DateCulture culture) const {
    return DateTimeFormat::Format(*this, format.empty() ? std::string_view("G") : format, culture);
}

DateTime DateTime::Parse(std::string_view text, DateTimeStyles styles) {
    DateTime result;
    if (!DateTimeFormat::ParseGeneral(text, styles, result))
        throw FormatError("String '" + std::string(text) + "' was not recognized as a valid DateTime.");
    return result;
}

bool DateTime::TryParse(std::string_view text, DateTime& result, DateTimeStyles styles) {
    return DateTimeFormat::ParseGeneral(text, styles, result);
}

DateTime DateTime::ParseExact(std::string_view text, std::string_view format, DateCulture culture,
                              DateTimeStyles styles) {
    DateTime result;
    if (!DateTimeFormat::ParseExact(text, format, culture, styles, result))
        throw FormatError("String '" + std::string(text) + "' was not recognized as a valid DateTime.");
    return result;
}

bool DateTime::TryParseExact(std::string_view text, std::string_view format, DateTime& result,
                             DateCulture culture, DateTimeStyles styles) {
    try {
        return DateTimeFormat::ParseExact(text, format, culture, styles, result);
    } catch (const FormatError&) {
        return false;  // a malformed pattern reads nothing
    }
}

}  // namespace engine
