/*
 * Exercises a date and time value that counts ticks from 1 January of year 1, with 10,000 ticks to
 * the millisecond, first as pure calendar arithmetic and then through local time zones. The plain
 * tests build values from fields or ticks and read them back, which needs no zone. The zone tests
 * share two pieces of process-wide state, the local time zone and the engine clock, so they run on
 * a fixture that puts both back. Equality ignores the kind (UTC, local or unspecified), so
 * expected values are written without one and the kind gets a check of its own.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <thread>
#include <vector>

#include "engine/core/time/Clock.h"
#include "engine/core/time/DateTime.h"

namespace {

using engine::DateTime;
using engine::DateTimeKind;
using engine::DayOfWeek;
using engine::TimeSpan;

// Puts in a named local time zone and restores the process's zone afterwards.
class DateTimeZoneTest : public ::testing::Test {
protected:
    // ASSERT_TRUE leaves only this helper, not the test that called it. After a refused zone the
    // test is marked as failed but runs on, still in the zone set before.
    void UseZone(const char* id) { ASSERT_TRUE(DateTime::SetLocalTimeZone(id)) << id; }
    void TearDown() override {
        DateTime::SetLocalTimeZone("");
        // gtest runs TearDown after a failed assertion too, so a wall clock set by one test cannot
        // leak into the next.
        engine::Clock::Reset();
    }
};

TEST(DateTime, CalendarFieldsRoundTrip) {
    struct Case {
        int year, month, day;
        DayOfWeek weekday;
        int dayOfYear;
    };
    // The day of the year shows the leap rule: 1 March is day 31 + 28 + 1 = 60 in 1900 and 2100,
    // while in 2000 day 60 is already 29 February. The first and last rows are the two ends of the
    // supported range.
    const std::vector<Case> cases = {
        {1, 1, 1, DayOfWeek::Monday, 1},
        {1900, 3, 1, DayOfWeek::Thursday, 60},    // 1900 is not a leap year
        {2000, 1, 1, DayOfWeek::Saturday, 1},
        {2000, 2, 29, DayOfWeek::Tuesday, 60},    // 2000 is
        {2023, 12, 31, DayOfWeek::Sunday, 365},
        {2024, 12, 31, DayOfWeek::Tuesday, 366},
        {2100, 3, 1, DayOfWeek::Monday, 60},
        {9999, 12, 31, DayOfWeek::Friday, 365},
    };
    for (const Case& c : cases) {
        // A different number in each time field makes a mix-up of two fields show.
        const DateTime d(c.year, c.month, c.day, 13, 14, 15, 16);
        EXPECT_EQ(d.Year(), c.year);
        EXPECT_EQ(d.Month(), c.month);
        EXPECT_EQ(d.Day(), c.day);
        EXPECT_EQ(d.Hour(), 13);
        EXPECT_EQ(d.Minute(), 14);
        EXPECT_EQ(d.Second(), 15);
        EXPECT_EQ(d.Millisecond(), 16);
        EXPECT_EQ(d.DayOfWeek(), c.weekday) << c.year << "-" << c.month << "-" << c.day;
        EXPECT_EQ(d.DayOfYear(), c.dayOfYear) << c.year << "-" << c.month << "-" << c.day;
        EXPECT_EQ(d.Date(), DateTime(c.year, c.month, c.day));
        // With five arguments TimeSpan takes days first, so the leading 0 is the day count.
        EXPECT_EQ(d.TimeOfDay(), TimeSpan(0, 13, 14, 15, 16));
    }
    EXPECT_EQ(DateTime(1970, 1, 1).Ticks(), engine::Clock::UnixEpochTicks);
    // The last millisecond of year 9999 starts 9,999 ticks before the end of the range, so the
    // largest value is the final tick of that day.
    EXPECT_EQ(DateTime(9999, 12, 31, 23, 59, 59, 999).Ticks() + 9'999, DateTime::MaxTicks);
}

TEST(DateTime, EveryDayOfFourHundredYearsRoundTrips) {
    // Walk day by day through a whole Gregorian cycle: the split of ticks into
    // year, month and day must give back consecutive dates.
    int y = 2000, m = 1, d = 1;
    // 400 Gregorian years hold 400 * 365 + 97 = 146,097 days. The start is a midnight, so the
    // division by TicksPerDay leaves no remainder, and the end is fixed from the start value
    // before the loop moves it.
    for (int64_t day = DateTime(2000, 1, 1).Ticks() / TimeSpan::TicksPerDay, end = day + 146'097; day < end; ++day) {
        const DateTime date(day * TimeSpan::TicksPerDay);
        // ASSERT ends the walk at the first wrong date. After one slip the expected and actual
        // dates may stay apart, and thousands of later days would then be reported as well.
        ASSERT_EQ(date.Year(), y);
        ASSERT_EQ(date.Month(), m);
        ASSERT_EQ(date.Day(), d);
        // The expected date moves on by DaysInMonth, so this loop compares two parts of the class
        // with each other. The fixed lengths in LeapYearsAndMonthLengths tie them to the real
        // calendar.
        if (++d > DateTime::DaysInMonth(y, m)) {
            d = 1;
            if (++m > 12) {
                m = 1;
                ++y;
            }
        }
    }
    // One day too many in the month lengths would leave the expected date in 2399 after the same
    // number of steps.
    EXPECT_EQ(y, 2400);
}

TEST(DateTime, LeapYearsAndMonthLengths) {
    struct Case {
        int year;
        bool leap;
        int february;
    };
    // 1900 and 2100 divide by 100 but not by 400 and are common years; 2000 divides by 400 and is
    // a leap year.
    for (const Case& c : std::vector<Case>{{1900, false, 28}, {2000, true, 29}, {2023, false, 28}, {2024, true, 29}, {2100, false, 28}}) {
        EXPECT_EQ(DateTime::IsLeapYear(c.year), c.leap) << c.year;
        EXPECT_EQ(DateTime::DaysInMonth(c.year, 2), c.february) << c.year;
    }
    EXPECT_EQ(DateTime::DaysInMonth(2023, 4), 30);
    EXPECT_EQ(DateTime::DaysInMonth(2023, 12), 31);
    // A month or year outside the calendar throws instead of giving a length or a plain false.
    EXPECT_THROW(DateTime::DaysInMonth(2023, 13), std::out_of_range);
    EXPECT_THROW(DateTime::IsLeapYear(0), std::out_of_range);
}

TEST(DateTime, ImpossibleDatesAreRejected) {
    struct Case {
        int year, month, day, hour, minute, second;
    };
    // Each row puts one field just outside its range and keeps the others valid, so an exception
    // can be traced to that field. Hour 24 and second 60 are refused too: they neither roll over
    // into the next day or minute nor stand for a leap second.
    const std::vector<Case> cases = {
        {2023, 2, 29, 0, 0, 0}, {1900, 2, 29, 0, 0, 0}, {2024, 4, 31, 0, 0, 0}, {2024, 13, 1, 0, 0, 0},
        {2024, 0, 1, 0, 0, 0},  {0, 1, 1, 0, 0, 0},     {10000, 1, 1, 0, 0, 0}, {2024, 1, 0, 0, 0, 0},
        {2024, 1, 1, 24, 0, 0}, {2024, 1, 1, 0, 60, 0}, {2024, 1, 1, 0, 0, 60}, {2024, 1, 1, -1, 0, 0},
    };
    for (const Case& c : cases)
        EXPECT_THROW(DateTime(c.year, c.month, c.day, c.hour, c.minute, c.second), std::out_of_range)
            << c.year << "-" << c.month << "-" << c.day << " " << c.hour << ":" << c.minute << ":" << c.second;
    EXPECT_THROW(DateTime(2024, 1, 1, 0, 0, 0, 1000), std::out_of_range);
    // A single integer is a tick count, not a year, and the valid counts run from 0 to MaxTicks
    // with both ends included.
    EXPECT_THROW(DateTime(-1), std::out_of_range);
    EXPECT_THROW(DateTime(DateTime::MaxTicks + 1), std::out_of_range);
}

TEST(DateTime, MonthAndYearArithmeticClampsTheDay) {
    struct Case {
        DateTime from;
        int months;
        DateTime expected;
    };
    // The day is cut to the length of the target month, so 31 January plus one month is 29
    // February in 2024 and 28 February in 2023. The step of -13 needs division that rounds down:
    // with January as month 0, 0 - 13 is two years back plus 11 months, which is December 2022.
    const std::vector<Case> cases = {
        {DateTime(2024, 1, 31), 1, DateTime(2024, 2, 29)},
        {DateTime(2023, 1, 31), 1, DateTime(2023, 2, 28)},
        {DateTime(2024, 3, 31), -1, DateTime(2024, 2, 29)},
        {DateTime(2024, 1, 15), -13, DateTime(2022, 12, 15)},
        {DateTime(2024, 12, 15), 1, DateTime(2025, 1, 15)},
        {DateTime(2024, 1, 15), -12, DateTime(2023, 1, 15)},
        {DateTime(2024, 1, 15), 0, DateTime(2024, 1, 15)},
    };
    for (const Case& c : cases) EXPECT_EQ(c.from.AddMonths(c.months), c.expected) << c.months;

    const DateTime leapDay(2024, 2, 29, 10, 30, 0, DateTimeKind::Utc);
    const DateTime nextYear = leapDay.AddYears(1);
    // The expected value has no kind and still compares equal, which is why the kind needs the
    // separate check that follows.
    EXPECT_EQ(nextYear, DateTime(2025, 2, 28, 10, 30, 0));
    EXPECT_EQ(nextYear.Kind(), DateTimeKind::Utc);  // kind and time of day are kept
    // Four years on is a leap year again, so the 29th is kept.
    EXPECT_EQ(leapDay.AddYears(4), DateTime(2028, 2, 29, 10, 30, 0));
    // The results would fall in January of year 10000 and in year 0. Clamping applies to the day
    // alone; a year out of range throws.
    EXPECT_THROW(DateTime(9999, 12, 1).AddMonths(1), std::out_of_range);
    EXPECT_THROW(DateTime(1, 1, 1).AddYears(-1), std::out_of_range);
}

TEST(DateTime, FractionalAmountsRoundToMilliseconds) {
    const DateTime start(2000, 1, 1);
    struct Case {
        DateTime result;
        int64_t ticks;
    };
    // Fractions are rounded to a whole millisecond, so adding 0.5 ms moves the value by 10,000
    // ticks and adding 0.4 ms moves it by none. AddTicks takes an integer and is not rounded, so 7
    // ticks stay 7.
    const std::vector<Case> cases = {
        {start.AddSeconds(1.25), 1250 * TimeSpan::TicksPerMillisecond},
        {start.AddMilliseconds(0.5), TimeSpan::TicksPerMillisecond},  // half away from zero
        {start.AddMilliseconds(0.4), 0},
        {start.AddMilliseconds(-0.5), -TimeSpan::TicksPerMillisecond},
        {start.AddDays(0.5), 12 * TimeSpan::TicksPerHour},
        {start.AddHours(-1.5), -90 * TimeSpan::TicksPerMinute},
        {start.AddMinutes(2), 2 * TimeSpan::TicksPerMinute},
        {start.AddTicks(7), 7},
    };
    for (const Case& c : cases) EXPECT_EQ((c.result - start).Ticks(), c.ticks);
}

TEST(DateTime, RangeIsEnforcedByArithmetic) {
    EXPECT_THROW(DateTime::MaxValue().AddTicks(1), std::out_of_range);
    EXPECT_THROW(DateTime::MinValue().AddDays(-1), std::out_of_range);
    // The smallest value has tick count 0, so this sum still fits an int64_t and has to be caught
    // by the range check, not by an overflow check.
    EXPECT_THROW(DateTime::MinValue().AddTicks(INT64_MIN), std::out_of_range);
    // 1e300 seconds fits no 64-bit integer, and C++ leaves the conversion of such a double
    // undefined. The amount must therefore be refused while it is still a double.
    EXPECT_THROW(DateTime::MaxValue().AddSeconds(1e300), std::out_of_range);
    EXPECT_EQ(DateTime::MaxValue().AddTicks(-DateTime::MaxTicks), DateTime::MinValue());
}

TEST(DateTime, DifferencesAndComparisonsIgnoreTheKind) {
    const DateTime local(2000, 1, 1, 0, 1, 30, DateTimeKind::Local);
    const DateTime utc(2000, 1, 1, 0, 0, 0, DateTimeKind::Utc);
    // The subtraction works on the two readings as written and converts neither to the other's
    // zone, so the result is 90 s in whatever zone the test runs.
    EXPECT_EQ((local - utc).Ticks(), 90 * TimeSpan::TicksPerSecond);
    EXPECT_EQ((utc - local).Ticks(), -90 * TimeSpan::TicksPerSecond);
    EXPECT_TRUE(DateTime(2000, 1, 1, DateTimeKind::Utc) == DateTime(2000, 1, 1, DateTimeKind::Local));
    EXPECT_LT(utc, local);
    EXPECT_EQ((utc + TimeSpan::FromSeconds(90)).Kind(), DateTimeKind::Utc);
    EXPECT_EQ(DateTime::SpecifyKind(utc, DateTimeKind::Local).Kind(), DateTimeKind::Local);
}

TEST_F(DateTimeZoneTest, NowFollowsTheEngineClock) {
    UseZone("Asia/Shanghai");
    engine::Clock::Reset();
    // 2024-03-05 20:30:00 UTC.
    const int64_t unixMs = (DateTime(2024, 3, 5, 20, 30, 0).Ticks() - engine::Clock::UnixEpochTicks) / 10'000;
    // The wall clock takes milliseconds since 1970, hence the subtraction of the epoch and the
    // division by 10,000 ticks per millisecond.
    engine::Clock::SetWallClockMs(unixMs);

    EXPECT_EQ(DateTime::UtcNow(), DateTime(2024, 3, 5, 20, 30, 0));
    EXPECT_EQ(DateTime::UtcNow().Kind(), DateTimeKind::Utc);
    // Shanghai is 8 hours ahead, so 20:30 UTC on the 5th reads 04:30 on the 6th. The moment lies
    // on different dates in the two zones, so Today must take its date after the conversion.
    EXPECT_EQ(DateTime::Now(), DateTime(2024, 3, 6, 4, 30, 0));
    EXPECT_EQ(DateTime::Now().Kind(), DateTimeKind::Local);
    EXPECT_EQ(DateTime::Today(), DateTime(2024, 3, 6));  // the local date, not the UTC one
    EXPECT_EQ(DateTime::Today().Kind(), DateTimeKind::Local);

    // Advancing the engine clock moves the wall clock set above with it, fraction included.
    engine::Clock::Advance(1.5);
    EXPECT_EQ(DateTime::Now(), DateTime(2024, 3, 6, 4, 30, 1, 500));
}

TEST_F(DateTimeZoneTest, LocalTimeFollowsTheZoneRulesOfThatDate) {
    struct Case {
        const char* zone;
        DateTime utc;
        DateTime local;
    };
    const std::vector<Case> cases = {
        {"Asia/Shanghai", DateTime(2026, 1, 1, 0, 0, 0), DateTime(2026, 1, 1, 8, 0, 0)},
        {"Asia/Shanghai", DateTime(1988, 7, 1, 12, 0, 0), DateTime(1988, 7, 1, 21, 0, 0)},  // summer time of 1986-1991
        {"America/New_York", DateTime(2026, 1, 15, 12, 0, 0), DateTime(2026, 1, 15, 7, 0, 0)},
        {"America/New_York", DateTime(2026, 7, 15, 12, 0, 0), DateTime(2026, 7, 15, 8, 0, 0)},
        {"America/New_York", DateTime(1970, 1, 1, 0, 0, 0), DateTime(1969, 12, 31, 19, 0, 0)},
        // Local mean time, -4:56:02 there, counts in whole minutes.
        {"America/New_York", DateTime(1850, 1, 1, 12, 0, 0), DateTime(1850, 1, 1, 7, 4, 0)},
        {"UTC", DateTime(2026, 7, 15, 12, 0, 0), DateTime(2026, 7, 15, 12, 0, 0)},
    };
    // The table values carry no kind. Each conversion below first labels its input as UTC or
    // local, because the kind decides how the digits are read.
    for (const Case& c : cases) {
        UseZone(c.zone);
        const DateTime utc = DateTime::SpecifyKind(c.utc, DateTimeKind::Utc);
        const DateTime local = utc.ToLocalTime();
        EXPECT_EQ(local, c.local) << c.zone << " " << utc.ToString("o");
        EXPECT_EQ(local.Kind(), DateTimeKind::Local);
        const DateTime back = DateTime::SpecifyKind(c.local, DateTimeKind::Local).ToUniversalTime();
        EXPECT_EQ(back, c.utc) << c.zone;
        EXPECT_EQ(back.Kind(), DateTimeKind::Utc);
        // The offset is local minus UTC, so it is negative west of Greenwich: 07:00 - 12:00 = -5 h
        // for New York in January.
        EXPECT_EQ(DateTime::LocalUtcOffset(utc), c.local - c.utc) << c.zone;
        // The round-trip text of the local reading names the same moment.
        const DateTime reread = DateTime::ParseExact(local.ToString("o"), "o", engine::DateCulture::Invariant,
                                                     engine::DateTimeStyles::AdjustToUniversal);
        EXPECT_EQ(reread, c.utc) << c.zone << " " << local.ToString("o");
    }
}

TEST_F(DateTimeZoneTest, SkippedAndRepeatedLocalTimesReadAsStandardTime) {
    UseZone("America/New_York");
    // 2026-03-08 02:30 does not exist there; 2026-11-01 01:30 happens twice.
    EXPECT_EQ(DateTime(2026, 3, 8, 2, 30, 0, DateTimeKind::Local).ToUniversalTime(), DateTime(2026, 3, 8, 7, 30, 0));
    // With the standard offset of -5 h, 01:30 becomes 06:30 UTC. The summer reading of the same
    // digits would be 05:30 UTC.
    EXPECT_EQ(DateTime(2026, 11, 1, 1, 30, 0, DateTimeKind::Local).ToUniversalTime(), DateTime(2026, 11, 1, 6, 30, 0));
    // A local value made from UTC keeps which occurrence it is: every UTC moment
    // of a year comes back from its local reading, the repeated hour included.
    for (DateTime utc(2026, 1, 1, 0, 0, 0, DateTimeKind::Utc); utc.Year() == 2026; utc = utc.AddMinutes(30)) {
        // Half-hour steps hit both passes of the repeated hour: 05:30 and 06:30 UTC on 1 November
        // both read 01:30. Digits alone could not bring both back, so the local value has to carry
        // which pass it belongs to.
        ASSERT_EQ(utc.ToLocalTime().ToUniversalTime(), utc) << utc.ToString("o");
    }
}

TEST_F(DateTimeZoneTest, BothOccurrencesOfARepeatedHourKeepTheirOwnOffset) {
    struct Case {
        const char* zone;
        DateTime utc;
        const char* text;  // the local value's round-trip text
        DateTime plain;    // the moment its digits name as a plain local reading
    };
    // Rows come in pairs with equal local digits and different UTC moments. In Berlin 00:30 UTC +
    // 2 h and 01:30 UTC + 1 h both give 02:30. The last column is the same within a pair, since
    // plain digits can name just one of the two moments.
    const std::vector<Case> cases = {
        // Summer time ends at 03:00 local: 02:00 to 03:00 happens twice.
        {"Europe/Berlin", DateTime(2024, 10, 27, 0, 30, 0), "2024-10-27T02:30:00.0000000+02:00", DateTime(2024, 10, 27, 1, 30, 0)},
        {"Europe/Berlin", DateTime(2024, 10, 27, 1, 30, 0), "2024-10-27T02:30:00.0000000+01:00", DateTime(2024, 10, 27, 1, 30, 0)},
        {"America/New_York", DateTime(2026, 11, 1, 5, 30, 0), "2026-11-01T01:30:00.0000000-04:00", DateTime(2026, 11, 1, 6, 30, 0)},
        {"America/New_York", DateTime(2026, 11, 1, 6, 30, 0), "2026-11-01T01:30:00.0000000-05:00", DateTime(2026, 11, 1, 6, 30, 0)},
        // Moscow went from standard +04:00 back to standard +03:00: no summer
        // time on either side, and still two occurrences.
        {"Europe/Moscow", DateTime(2014, 10, 25, 21, 30, 0), "2014-10-26T01:30:00.0000000+04:00", DateTime(2014, 10, 25, 21, 30, 0)},
        {"Europe/Moscow", DateTime(2014, 10, 25, 22, 30, 0), "2014-10-26T01:30:00.0000000+03:00", DateTime(2014, 10, 25, 21, 30, 0)},
    };
    for (const Case& c : cases) {
        UseZone(c.zone);
        const DateTime utc = DateTime::SpecifyKind(c.utc, DateTimeKind::Utc);
        const DateTime local = utc.ToLocalTime();
        // The offset in the text is the visible trace of the occurrence; the digits before it are
        // the same for both rows of a pair.
        EXPECT_EQ(local.ToString("o"), c.text) << c.zone;
        EXPECT_EQ(local.ToUniversalTime(), utc) << c.zone << " " << c.text;
        EXPECT_EQ(DateTime::LocalUtcOffset(local), DateTime::LocalUtcOffset(utc)) << c.zone << " " << c.text;
        // Calendar steps within the hour keep the occurrence.
        EXPECT_EQ(local.AddMinutes(10).ToUniversalTime(), utc.AddMinutes(10)) << c.zone << " " << c.text;
        // The same digits given as a plain local reading are standard time (or the earlier one).
        const DateTime digits = DateTime::SpecifyKind(local, DateTimeKind::Local);
        // SpecifyKind drops the remembered occurrence even though the value was already local.
        // Equality does not see that difference, so two equal local values can convert to
        // different UTC moments, as the next check shows for the rows where the last column
        // differs from the UTC one.
        EXPECT_EQ(digits, local);
        EXPECT_EQ(digits.ToUniversalTime(), c.plain) << c.zone << " " << c.text;
    }
}

TEST_F(DateTimeZoneTest, UnspecifiedCountsAsUtcOrLocalAsTheConversionNeeds) {
    UseZone("Asia/Shanghai");
    const DateTime plain(2026, 6, 1, 12, 0, 0);
    // The same noon is taken as UTC when local time is wanted, 12 + 8 = 20, and as local when UTC
    // is wanted, 12 - 8 = 4.
    EXPECT_EQ(plain.ToLocalTime(), DateTime(2026, 6, 1, 20, 0, 0));
    EXPECT_EQ(plain.ToUniversalTime(), DateTime(2026, 6, 1, 4, 0, 0));
    // Converting a value that already has the target kind changes nothing.
    const DateTime local(2026, 6, 1, 12, 0, 0, DateTimeKind::Local);
    EXPECT_EQ(local.ToLocalTime(), local);
    // Near the ends of the range the result is clamped, not an error.
    EXPECT_EQ(DateTime(DateTime::MaxTicks, DateTimeKind::Utc).ToLocalTime().Ticks(), DateTime::MaxTicks);
    // Tick 0 read as Shanghai time would lie 8 hours before the range begins, so the result stays
    // at 0.
    EXPECT_EQ(DateTime(0, DateTimeKind::Local).ToUniversalTime().Ticks(), 0);
}

TEST_F(DateTimeZoneTest, UnknownZoneIsRefusedAndTheOldOneKept) {
    UseZone("America/New_York");
    EXPECT_FALSE(DateTime::SetLocalTimeZone("Not/AZone"));
    EXPECT_EQ(DateTime::LocalTimeZoneId(), "America/New_York");
    // The offset is checked as well as the id, so a refused call must leave both the name and the
    // rules of the old zone in place.
    EXPECT_EQ(DateTime::LocalUtcOffset(DateTime(2026, 1, 15, 12, 0, 0, DateTimeKind::Utc)), TimeSpan(-5, 0, 0));
}

TEST_F(DateTimeZoneTest, OtherThreadsConvertWhileTheZoneIsReplaced) {
    // The zone is set before the readers start, so the first conversion they make already gives
    // one of the two accepted hours.
    UseZone("Asia/Shanghai");
    const DateTime utc(2026, 1, 15, 12, 0, 0, DateTimeKind::Utc);
    std::atomic<bool> stop{false};
    std::atomic<int> wrong{0};
    std::vector<std::thread> readers;
    for (int t = 0; t < 2; ++t) {
        // The lambda captures locals by reference, so the threads must be joined before this test
        // returns.
        readers.emplace_back([&] {
            while (!stop.load()) {
                const int hour = utc.ToLocalTime().Hour();
                // 12:00 UTC in January is 20:00 in Shanghai and 07:00 in New York. Another hour
                // would mean that a reader saw a zone half replaced.
                if (hour != 20 && hour != 7) ++wrong;  // Shanghai or New York, nothing else
            }
        });
    }
    // The first pass picks New York, so each call really changes the zone. A failed ASSERT inside
    // UseZone does not leave this test, and the join below is still reached.
    for (int i = 0; i < 200; ++i) UseZone(i % 2 ? "Asia/Shanghai" : "America/New_York");
    // The readers loop until they see this flag, so it has to be set before the join or the join
    // would wait forever.
    stop = true;
    for (auto& reader : readers) reader.join();
    EXPECT_EQ(wrong.load(), 0);
}

}  // namespace
