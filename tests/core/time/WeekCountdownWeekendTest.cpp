/*
 * Checks the calendar arithmetic behind the week number, the countdown and the weekend status,
 * with moments given in UTC and read in a named time zone. The tests pass in their own "now", so
 * no result depends on the machine's clock, but the zones other than UTC need time zone data. Many
 * expected values turn on local dates rather than elapsed hours, which is why the tables gather
 * around midnights, year ends and clock changes. A countdown takes two steps: target() picks the
 * moment and make() measures the distance to it.
 */
#include <PellandrineCore/time/Countdown.h>
#include <PellandrineCore/time/ISOWeek.h>
#include <PellandrineCore/time/Weekend.h>

#include "support/TestDates.h"

#include <QtCore/QTimeZone>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using pellandrine::Countdown;
using pellandrine::ISOWeek;
using pellandrine::Weekend;
using testing_support::utc;

TEST(ISOWeekTest, WeeksOfTheISOCalendarAtYearEnds)
{
    const QTimeZone zone = QTimeZone::utc();
    struct Case {
        QDateTime moment;
        qint64 week;
        qint64 year;
    };
    // An ISO week belongs to the year that holds its Thursday: Monday 30 December 2024 leads to
    // Thursday 2 January 2025, hence week 1 of 2025. An invalid date gives week 1 of year 0.
    const Case cases[] = {
        {utc(2024, 12, 30, 12, 0), 1, 2025}, {utc(2021, 1, 1, 12, 0), 53, 2020}, {utc(2021, 1, 3, 23, 59), 53, 2020},
        {utc(2021, 1, 4, 0, 0), 1, 2021},    {utc(2027, 1, 1, 0, 0), 53, 2026},  {QDateTime(), 1, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ISOWeek::weekAndYear(c.moment, zone), std::pair(c.week, c.year)) << c.moment.toString().toStdString();
    // The zone decides the day: Sunday 23:30 in New York is already Monday in UTC.
    EXPECT_EQ(ISOWeek::weekAndYear(utc(2021, 1, 4, 4, 30), QTimeZone("America/New_York")), std::pair(qint64(53), qint64(2020)));
    // 15 March 2026 is a Sunday, the last day of its week. The interval runs from Monday 00:00 in
    // Berlin, 23:00 UTC the evening before, to the next Monday's 00:00.
    const auto week = ISOWeek::interval(utc(2026, 3, 15, 12, 0), QTimeZone("Europe/Berlin"));
    ASSERT_TRUE(week);
    EXPECT_EQ(week->first, utc(2026, 3, 8, 23, 0));
    EXPECT_EQ(week->second, utc(2026, 3, 15, 23, 0));
}

TEST(CountdownTest, DaysByCalendarDateAndHoursBelowADay)
{
    const QTimeZone berlin("Europe/Berlin");
    // Wednesday 11 March 2026, 12:00 in Berlin.
    const QDateTime now = utc(2026, 3, 11, 11, 0);
    struct Case {
        const char* name;
        QDateTime now;
        QDateTime target;
        Countdown expected;
        const char* text;
        // The settings preview's reading: "In " only while less than a day is left.
        const char* preview;
    };
    // Less than 86400 s ahead, the time is rounded up to whole minutes, so 3599 s is 60 min and
    // reads 1 h. From a day on, local dates count: Monday 23:00 to Wednesday 00:30 is 25.5 hours
    // but 2 days. Past moments go by dates at once, so two hours back across midnight is 1 day
    // ago. The spring change case spans only 47 hours.
    const Case cases[] = {
        {"30 s ahead", now, now.addSecs(30), {0, 0, 1, false}, "1 min", "In 1 min"},
        {"3,599 s ahead rounds up", now, now.addSecs(3599), {0, 1, 0, false}, "1 h", "In 1 h"},
        {"5,400 s ahead", now, now.addSecs(5400), {0, 1, 30, false}, "1 h 30 min", "In 1 h 30 min"},
        {"3 h 20 min", now, now.addSecs(12000), {0, 3, 20, false}, "3 h 20 min", "In 3 h 20 min"},
        {"23 h ahead on the next day", now, now.addSecs(23 * 3600), {0, 23, 0, false}, "23 h", "In 23 h"},
        {"exactly a day", now, now.addSecs(86400), {1, 0, 0, false}, "1 day", "1 day"},
        {"Monday 23:00 to Wednesday 00:30", utc(2026, 3, 9, 22, 0), utc(2026, 3, 10, 23, 30), {2, 0, 0, false}, "2 days", "2 days"},
        {"now", now, now, {0, 0, 0, true}, "Today", "Today"},
        {"earlier today", now, now.addSecs(-5 * 3600), {0, 0, 0, true}, "Today", "Today"},
        {"23:00 yesterday seen at 01:00", utc(2026, 3, 11, 0, 0), utc(2026, 3, 10, 22, 0), {1, 0, 0, true}, "1 day ago", "1 day ago"},
        {"three days back", now, now.addDays(-3), {3, 0, 0, true}, "3 days ago", "3 days ago"},
        {"across the spring change", utc(2026, 3, 28, 11, 0), utc(2026, 3, 30, 10, 0), {2, 0, 0, false}, "2 days", "2 days"},
    };
    for (const Case& c : cases) {
        const Countdown countdown = Countdown::make(c.target, c.now, berlin);
        EXPECT_EQ(countdown, c.expected) << c.name;
        EXPECT_EQ(countdown.text(), QString::fromUtf8(c.text)) << c.name;
        EXPECT_EQ(countdown.previewText(), QString::fromUtf8(c.preview)) << c.name;
    }
}

TEST(CountdownTest, AStoredDateOrTheNextNewYear)
{
    const QTimeZone berlin("Europe/Berlin");
    const QDateTime march = utc(2026, 3, 15, 11, 0);
    // Midnight of 1 January 2027 in Berlin, which is at UTC+1 in winter.
    const QDateTime newYear2027 = utc(2026, 12, 31, 23, 0);
    struct Case {
        const char* name;
        double stored;
        QDateTime now;
        QDateTime expected;
    };
    // Stored dates are seconds since 1 January 2001 UTC: 978307200 + 100.5 gives the 978307300500
    // ms expected. Zero means that no date is stored, and a value that cannot be a date falls back
    // to the next New Year as well.
    const Case cases[] = {
        {"a stored date", 100.5, march, QDateTime::fromMSecsSinceEpoch(978307300500, QTimeZone::utc())},
        {"none", 0, march, newYear2027},
        {"negative", -1, march, newYear2027},
        {"not finite", std::numeric_limits<double>::quiet_NaN(), march, newYear2027},
        {"infinite", std::numeric_limits<double>::infinity(), march, newYear2027},
        {"beyond the dates we hold", 1e300, march, newYear2027},
        {"30 s into the new year", 0, newYear2027.addSecs(30), utc(2027, 12, 31, 23, 0)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Countdown::target(c.stored, c.now, berlin), c.expected) << c.name;
    // 15 March 2026 to New Year: 292 days.
    EXPECT_EQ(Countdown::make(Countdown::target(0, march, berlin), march, berlin).text(), "292 days");
}

TEST(WeekendTest, FromFridayAtTheStartHourToMonday)
{
    const QTimeZone berlin("Europe/Berlin");
    // Monday 9 March 2026 00:00 Berlin is 8 March 23:00 UTC; Friday 13 March 17:00 is 16:00 UTC.
    const QDateTime monday = utc(2026, 3, 8, 23, 0);
    const QDateTime friday = utc(2026, 3, 13, 16, 0);
    const QDateTime nextMonday = utc(2026, 3, 15, 23, 0);
    // Monday 00:00 to Friday 17:00 is 406800 s. Wednesday noon is 216000 s in, so progress is
    // about 0.531.
    const double workweek = 4 * 86400 + 17 * 3600;
    struct Case {
        const char* name;
        QDateTime now;
        Weekend expected;
    };
    // The start hour itself already counts as weekend. During the week startsAt is set and the end
    // is empty; during the weekend it is the other way round and progress is 0.
    const Case cases[] = {
        {"Monday 00:00", monday, {false, {}, friday, 0}},
        {"Wednesday 12:00", utc(2026, 3, 11, 11, 0), {false, {}, friday, 2.5 * 86400 / workweek}},
        {"Friday 16:59:59", friday.addSecs(-1), {false, {}, friday, (workweek - 1) / workweek}},
        {"Friday 17:00", friday, {true, nextMonday, {}, 0}},
        {"Sunday 23:59", nextMonday.addSecs(-60), {true, nextMonday, {}, 0}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Weekend::status(c.now, berlin, 17), c.expected) << c.name;
    EXPECT_NEAR(Weekend::status(utc(2026, 3, 11, 11, 0), berlin, 17).progress, 0.531, 0.001);
    // Friday 14:00: three hours to go.
    EXPECT_EQ(friday.addSecs(-3 * 3600).secsTo(Weekend::status(friday.addSecs(-3 * 3600), berlin, 17).startsAt), 3 * 3600);
    // A zone that cannot be read: the working week, starting now, with nothing gone.
    EXPECT_EQ(Weekend::status(monday, QTimeZone("Mars/Base"), 17), (Weekend{false, {}, monday, 0}));
}

TEST(WeekendTest, SkippedAndRepeatedStartTimesAtMidnightAndAtTwo)
{
    struct Case {
        const char* name;
        const char* zone;
        QDateTime now;
        int startHour;
        QDateTime startsAt;
    };
    // A skipped start hour moves to the moment the clocks jump to, and a repeated one takes its
    // first pass: midnight in Amman came at 21:00 and again at 22:00 UTC.
    const Case cases[] = {
        // Damascus skipped Friday 26 March 2021 00:00 to 01:00 (+03): the next time that exists.
        {"midnight skipped", "Asia/Damascus", utc(2021, 3, 23, 12, 0), 0, utc(2021, 3, 25, 22, 0)},
        // Jerusalem skipped Friday 27 March 2026 02:00 to 03:00 (+03).
        {"02:00 skipped", "Asia/Jerusalem", utc(2026, 3, 23, 12, 0), 2, utc(2026, 3, 27, 0, 0)},
        // Amman went back from Friday 29 October 2021 01:00 to 00:00: the first midnight (+03).
        {"midnight repeated", "Asia/Amman", utc(2021, 10, 25, 12, 0), 0, utc(2021, 10, 28, 21, 0)},
        {"an ordinary Friday", "Asia/Jerusalem", utc(2026, 4, 6, 12, 0), 2, utc(2026, 4, 9, 23, 0)},
    };
    for (const Case& c : cases) {
        const QTimeZone zone(c.zone);
        // Without this zone's data the status would take the path of an unreadable zone, where
        // startsAt is simply now, and the mismatch below would hide the cause.
        ASSERT_TRUE(zone.isValid()) << c.zone;
        const Weekend status = Weekend::status(c.now, zone, c.startHour);
        EXPECT_FALSE(status.isWeekend) << c.name;
        EXPECT_EQ(status.startsAt, c.startsAt) << c.name;
    }
}
