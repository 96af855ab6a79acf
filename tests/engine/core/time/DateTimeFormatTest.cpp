/*
 * Checks how dates are written as text and read back. The fixture pins the local zone and the
 * clock, because offsets, conversions to local time and texts without a date all depend on them.
 * Most tests walk a table of cases: one formats values, others feed texts to the general reader,
 * which works out the form itself, or to the exact reader, which follows a given pattern. Bad
 * input is tried through the throwing calls and through the Try calls, which return false instead.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/time/Clock.h"
#include "engine/core/time/DateTime.h"
#include "engine/core/errors/FormatError.h"

namespace {

using engine::DateCulture;
using engine::DateTime;
using engine::DateTimeKind;
using engine::DateTimeStyles;
using engine::TimeSpan;

// Every test here reads local time in Shanghai (UTC+8, no daylight saving now)
// and restores the process's zone and clock afterwards.
class DateTimeText : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(DateTime::SetLocalTimeZone("Asia/Shanghai"));
        // The date set next is what a text with a time but no date falls back on. Its ticks count
        // 100 ns units, so subtracting the Unix epoch and dividing by 10,000 gives the
        // milliseconds the clock expects.
        engine::Clock::Reset();
        // 2026-12-26 07:04:15 UTC, i.e. 15:04:15 local.
        engine::Clock::SetWallClockMs((DateTime(2026, 12, 26, 7, 4, 15).Ticks() - engine::Clock::UnixEpochTicks) / 10'000);
    }
    void TearDown() override {
        DateTime::SetLocalTimeZone("");
        engine::Clock::Reset();
    }
};

// 2024-03-05 (a Tuesday) 07:08:09.1234567
DateTime Sample(DateTimeKind kind) { return DateTime(DateTime(2024, 3, 5, 7, 8, 9).Ticks() + 1'234'567, kind); }

TEST_F(DateTimeText, RoundTripFormatCarriesTheZoneMark) {
    EXPECT_EQ(Sample(DateTimeKind::Utc).ToString("o"), "2024-03-05T07:08:09.1234567Z");
    EXPECT_EQ(Sample(DateTimeKind::Local).ToString("o"), "2024-03-05T07:08:09.1234567+08:00");
    EXPECT_EQ(Sample(DateTimeKind::Unspecified).ToString("o"), "2024-03-05T07:08:09.1234567");

    for (DateTimeKind kind : {DateTimeKind::Utc, DateTimeKind::Local, DateTimeKind::Unspecified}) {
        const DateTime original = Sample(kind);
        // RoundtripKind makes the zone mark decide the kind: Z gives Utc, an offset gives Local
        // here, and no mark gives Unspecified.
        const DateTime back = DateTime::ParseExact(original.ToString("o"), "o", DateCulture::Invariant, DateTimeStyles::RoundtripKind);
        EXPECT_EQ(back.Ticks(), original.Ticks()) << original.ToString("o");
        EXPECT_EQ(back.Kind(), kind) << original.ToString("o");
        // The general reader takes the same text; a zone mark makes it local time.
        const DateTime general = DateTime::Parse(original.ToString("o"));
        // The Utc text 07:08:09Z becomes 15:08:09 local, eight hours of ticks more. The Local text
        // already carries +08:00 and the unmarked text is not converted, so both keep their ticks.
        EXPECT_EQ(general.Ticks(), kind == DateTimeKind::Utc ? original.Ticks() + 8 * TimeSpan::TicksPerHour : original.Ticks());
    }
}

TEST_F(DateTimeText, StandardAndCustomFormats) {
    const DateTime d = Sample(DateTimeKind::Unspecified);
    // These two values exercise the 12-hour clock: 19:05 is written as 7:05 PM, and 00:30 as 12:30
    // AM, not 0:30.
    const DateTime evening(2024, 11, 25, 19, 5, 0);
    const DateTime midnight(2024, 1, 2, 0, 30, 0, DateTimeKind::Utc);
    struct Case {
        DateTime value;
        const char* format;
        DateCulture culture;
        const char* text;
    };
    const DateCulture inv = DateCulture::Invariant, us = DateCulture::EnUS;
    // A lone letter names a standard format, so "d" gives the whole short date while "%d" gives
    // just the day. Fractions are cut, not rounded: .1234567 under ffff is .1234. Lower-case f
    // keeps its digits, whereas F drops trailing zeros, so half a second under FFF is .5. Five y's
    // pad the year to 02024 and a single y leaves 24. The "r" row appends GMT without shifting the
    // hour.
    const std::vector<Case> cases = {
        {d, "G", inv, "03/05/2024 07:08:09"},
        {d, "MM/dd/yyyy HH:mm:ss", inv, "03/05/2024 07:08:09"},
        {d, "d", inv, "03/05/2024"},
        {d, "d", us, "3/5/2024"},
        {d, "D", inv, "Tuesday, 05 March 2024"},
        {d, "D", us, "Tuesday, March 5, 2024"},
        {evening, "t", us, "7:05 PM"},
        {evening, "T", inv, "19:05:00"},
        {midnight, "g", us, "1/2/2024 12:30 AM"},
        {evening, "M", us, "November 25"},
        {evening, "Y", us, "November 2024"},
        {d, "s", inv, "2024-03-05T07:08:09"},
        {midnight, "u", inv, "2024-01-02 00:30:00Z"},
        {d, "r", inv, "Tue, 05 Mar 2024 07:08:09 GMT"},
        {d, "MMMM d, yyyy", inv, "March 5, 2024"},
        {d, "ddd dd MMM yy", inv, "Tue 05 Mar 24"},
        {d, "yyyy-MM-dd HH:mm:ss.ffff", inv, "2024-03-05 07:08:09.1234"},
        {d, "h:m:s.f t", inv, "7:8:9.1 A"},
        {d, "yyyyy yyy y", inv, "02024 2024 24"},
        {evening, "HH:mm:ss.FFFFFFF", inv, "19:05:00"},  // no fraction: the dot goes too
        {DateTime(DateTime(2024, 1, 1).Ticks() + 5'000'000), "ss.FFF", inv, "00.5"},
        {d, "%d", inv, "5"},
        {d, "'year' yyyy \\y", inv, "year 2024 y"},
        {d, "\"at\" HH", inv, "at 07"},
        {Sample(DateTimeKind::Local), "zzz|zz|z|K", inv, "+08:00|+08|+8|+08:00"},
        {Sample(DateTimeKind::Utc), "zzz K", inv, "+00:00 Z"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.value.ToString(c.format, c.culture), c.text) << c.format;
    EXPECT_EQ(d.ToString(), "03/05/2024 07:08:09");
}

TEST_F(DateTimeText, MalformedPatternsAreFormatErrors) {
    const DateTime d = Sample(DateTimeKind::Utc);
    // An unknown lone letter, quotes left open, a backslash or percent sign with nothing after it,
    // and eight f's, one more than the seven digits a tick can supply.
    for (const char* format : {"q", "'open", "\\", "ffffffff", "%", "yyyy%", "HH\"mm"}) {
        EXPECT_THROW(d.ToString(format), engine::FormatError) << format;
        DateTime ignored;
        // The Try call reports a broken pattern just as it reports text that does not match, by
        // returning false. ParseExact throws for it, as checked below.
        EXPECT_FALSE(DateTime::TryParseExact("2024", format, ignored)) << format;
    }
    EXPECT_THROW(DateTime::ParseExact("2024", "'open"), engine::FormatError);
}

// The kind has its own field because the expected values are built without one yet must equal
// Local results: equality looks at the time alone.
struct GeneralCase {
    const char* text;
    DateTime expected;
    DateTimeKind kind;
};

TEST_F(DateTimeText, GeneralReaderAcceptsTheUsualForms) {
    const DateTimeKind none = DateTimeKind::Unspecified, local = DateTimeKind::Local;
    // A zone mark converts the result to local time: 10:20:30+01:00 is 09:20:30 UTC and so
    // 17:20:30 in Shanghai, and -0230 gives 12:50:30 UTC, then 20:50:30. GMT counts as such a
    // mark. With slashes and the year last, the month comes first. Hour 12 is 0 with am and stays
    // 12 with PM.
    const std::vector<GeneralCase> cases = {
        {"2024-03-05", DateTime(2024, 3, 5), none},
        {"2024-03-05T10:20:30", DateTime(2024, 3, 5, 10, 20, 30), none},
        {"2024-03-05 10:20:30.5", DateTime(2024, 3, 5, 10, 20, 30, 500), none},
        {"2024-03-05T10:20:30.1234567Z", DateTime(DateTime(2024, 3, 5, 18, 20, 30).Ticks() + 1'234'567), local},
        {"2024-03-05T10:20:30+01:00", DateTime(2024, 3, 5, 17, 20, 30), local},
        {"2024-03-05T10:20:30-0230", DateTime(2024, 3, 5, 20, 50, 30), local},
        {"2024/3/5 7:05", DateTime(2024, 3, 5, 7, 5, 0), none},
        {"  2024/3/5   7:05  ", DateTime(2024, 3, 5, 7, 5, 0), none},
        {"03/05/2024 10:20:30", DateTime(2024, 3, 5, 10, 20, 30), none},
        {"3/5/2024 10:20 PM", DateTime(2024, 3, 5, 22, 20, 0), none},
        {"3/5/2024 12:20:30 am", DateTime(2024, 3, 5, 0, 20, 30), none},
        {"3/5/2024 12:00 PM", DateTime(2024, 3, 5, 12, 0, 0), none},
        {"March 5, 2024", DateTime(2024, 3, 5), none},
        {"Mar 5 2024", DateTime(2024, 3, 5), none},
        {"5 march 2024 9:30", DateTime(2024, 3, 5, 9, 30, 0), none},
        {"Tuesday, March 5, 2024", DateTime(2024, 3, 5), none},
        {"Tue, 05 Mar 2024 10:20:30 GMT", DateTime(2024, 3, 5, 18, 20, 30), local},
        {"10:20", DateTime(2026, 12, 26, 10, 20, 0), none},  // today's local date
        {"9:15:01 PM", DateTime(2026, 12, 26, 21, 15, 1), none},
    };
    for (const GeneralCase& c : cases) {
        DateTime parsed;
        ASSERT_TRUE(DateTime::TryParse(c.text, parsed)) << c.text;
        EXPECT_EQ(parsed, c.expected) << c.text << " -> " << parsed.ToString("o");
        EXPECT_EQ(parsed.Kind(), c.kind) << c.text;
        EXPECT_EQ(DateTime::Parse(c.text), parsed) << c.text;
    }
}

TEST_F(DateTimeText, GeneralReaderRejectsWhatIsNotADate) {
    // Several of these are well formed but impossible: 2023 has no 29 February, 5 March 2024 was a
    // Tuesday, 13:00 cannot take PM, and an offset of fifteen hours is refused. Others have
    // something left over after a valid start, such as the x or the second fraction.
    for (const char* text : {"", "   ", "not a date", "2023-02-29", "2024-13-01", "13/45/2024", "2024-03-05T25:00",
                             "Monday, March 5, 2024", "3/5/2024 13:00 PM", "10:61", "2024-03-05T10:20:30+15:00",
                             "2024-03-05x", "Marc 5, 2024", "2024-03-05T10:20:30.5.5", "12345"}) {
        DateTime parsed;
        EXPECT_FALSE(DateTime::TryParse(text, parsed)) << text << " -> " << parsed.ToString("o");
        EXPECT_THROW(DateTime::Parse(text), engine::FormatError) << text;
    }
}

TEST_F(DateTimeText, ExactReaderIsStrict) {
    struct Case {
        const char* text;
        const char* format;
        bool ok;
        DateTime expected;
    };
    // Doubled letters demand both digits, so dd refuses "5" where d takes it, and ff needs exactly
    // two digits. FFF may match nothing, and then the dot may be absent too. A weekday has to
    // agree with the date. Two-digit years split between centuries: 24 is 2024, 99 is 1999.
    // Patterns without a date take the fixture's day, 26 December 2026.
    const std::vector<Case> cases = {
        {"05/03/2024", "dd/MM/yyyy", true, DateTime(2024, 3, 5)},
        {"5/03/2024", "dd/MM/yyyy", false, {}},
        {"5/3/2024", "d/M/yyyy", true, DateTime(2024, 3, 5)},
        {"20240305", "yyyyMMdd", true, DateTime(2024, 3, 5)},
        {"20240305 0708", "yyyyMMdd HHmm", true, DateTime(2024, 3, 5, 7, 8, 0)},
        {"2024-03-05", "yyyy-MM-dd HH", false, {}},
        {"2024-03-05 ", "yyyy-MM-dd", false, {}},
        {"24-03-05", "yy-MM-dd", true, DateTime(2024, 3, 5)},
        {"99-03-05", "yy-MM-dd", true, DateTime(1999, 3, 5)},
        {"March 5, 2024", "MMMM d, yyyy", true, DateTime(2024, 3, 5)},
        {"Mar 5, 2024", "MMMM d, yyyy", false, {}},
        {"Tue 05 Mar 2024", "ddd dd MMM yyyy", true, DateTime(2024, 3, 5)},
        {"Wed 05 Mar 2024", "ddd dd MMM yyyy", false, {}},
        {"07:08:09.12", "HH:mm:ss.ff", true, DateTime(DateTime(2026, 12, 26, 7, 8, 9).Ticks() + 1'200'000)},
        {"07:08:09.1", "HH:mm:ss.ff", false, {}},
        {"07:08:09", "HH:mm:ss.FFF", true, DateTime(2026, 12, 26, 7, 8, 9)},
        {"7 PM", "h tt", true, DateTime(2026, 12, 26, 19, 0, 0)},
        {"03/05/2024 07:08:09", "G", true, DateTime(2024, 3, 5, 7, 8, 9)},
    };
    for (const Case& c : cases) {
        DateTime parsed;
        EXPECT_EQ(DateTime::TryParseExact(c.text, c.format, parsed), c.ok) << c.text << " / " << c.format;
        // Rejected rows carry an empty expected value, so the result is compared just for the
        // accepted ones.
        if (c.ok) {
            EXPECT_EQ(parsed, c.expected) << c.text << " / " << c.format;
        }
    }
    // The same letter stands for a different pattern in each culture: the US one accepts single
    // digits, while the invariant one wants 03/05/2024.
    EXPECT_EQ(DateTime::ParseExact("3/5/2024", "d", DateCulture::EnUS), DateTime(2024, 3, 5));
    EXPECT_THROW(DateTime::ParseExact("3/5/2024", "d", DateCulture::Invariant), engine::FormatError);
}

TEST_F(DateTimeText, StylesDecideTheKindOfTheResult) {
    struct Case {
        const char* text;
        DateTimeStyles styles;
        DateTime expected;
        DateTimeKind kind;
    };
    // The Assume styles say how to read a text without a mark: 10:00 taken as universal comes back
    // as 18:00 Local. AdjustToUniversal then picks UTC for the result, so 10:00 taken as local
    // becomes 02:00 Utc. With +02:00 the instant is 08:00 UTC, which RoundtripKind returns as
    // 16:00 Local and AdjustToUniversal as 08:00 Utc.
    const std::vector<Case> cases = {
        {"2024-03-05 10:00", DateTimeStyles::None, DateTime(2024, 3, 5, 10, 0, 0), DateTimeKind::Unspecified},
        {"2024-03-05 10:00", DateTimeStyles::AssumeUniversal, DateTime(2024, 3, 5, 18, 0, 0), DateTimeKind::Local},
        {"2024-03-05 10:00", DateTimeStyles::AssumeLocal, DateTime(2024, 3, 5, 10, 0, 0), DateTimeKind::Local},
        {"2024-03-05 10:00", DateTimeStyles::AssumeLocal | DateTimeStyles::AdjustToUniversal, DateTime(2024, 3, 5, 2, 0, 0),
         DateTimeKind::Utc},
        {"2024-03-05 10:00Z", DateTimeStyles::AdjustToUniversal, DateTime(2024, 3, 5, 10, 0, 0), DateTimeKind::Utc},
        {"2024-03-05 10:00Z", DateTimeStyles::RoundtripKind, DateTime(2024, 3, 5, 10, 0, 0), DateTimeKind::Utc},
        {"2024-03-05 10:00+02:00", DateTimeStyles::RoundtripKind, DateTime(2024, 3, 5, 16, 0, 0), DateTimeKind::Local},
        {"2024-03-05 10:00+02:00", DateTimeStyles::AdjustToUniversal, DateTime(2024, 3, 5, 8, 0, 0), DateTimeKind::Utc},
    };
    for (const Case& c : cases) {
        const DateTime parsed = DateTime::Parse(c.text, c.styles);
        EXPECT_EQ(parsed, c.expected) << c.text << " " << static_cast<unsigned>(c.styles);
        // Checked apart from the time, since rows one and three expect the same 10:00 and differ
        // in kind alone.
        EXPECT_EQ(parsed.Kind(), c.kind) << c.text << " " << static_cast<unsigned>(c.styles);
    }
}

}  // namespace
