/*
 * Checks how far a day, a year or a month has run. Day and year fractions divide the elapsed
 * seconds by the real length of the period in the zone, and wholePercent rounds them down. The
 * month percentage works from a bare date instead and counts the current day as done. An invalid
 * date or zone gives 0.
 */
#include <PellandrineCore/time/PeriodProgress.h>

#include "support/TestDates.h"

#include <QtCore/QTimeZone>

#include <gtest/gtest.h>

#include <limits>

using pellandrine::PeriodProgress;
using testing_support::utc;

// Noon is not always half a day: on 29 March Berlin skips an hour, so noon comes after 11 of 23
// hours, 0.478 or 47 percent; on 25 October it comes after 13 of 25.
TEST(PeriodProgressTest, FractionsCountRealSecondsAcrossClockChanges)
{
    using Period = PeriodProgress::Period;
    const QTimeZone berlin("Europe/Berlin");
    const QTimeZone tokyo("Asia/Tokyo");
    // Havana puts its clocks forward at midnight: 8 March 2026 begins at 01:00.
    const QTimeZone havana("America/Havana");
    struct Case {
        const char* name;
        Period period;
        QDateTime date;
        QTimeZone zone;
        double expected;
        // Rounded down, so the last second of a year is still 99 and 100 is not shown early.
        int percent;
    };
    const Case cases[] = {
        {"18:00 of a 24-hour day", Period::day, utc(2026, 12, 10, 17, 0), berlin, 0.75, 75},
        {"midnight", Period::day, utc(2026, 12, 9, 23, 0), berlin, 0, 0},
        {"noon of the 23-hour spring day", Period::day, utc(2026, 3, 29, 10, 0), berlin, 11.0 / 23, 47},
        {"noon of the 25-hour autumn day", Period::day, utc(2026, 10, 25, 11, 0), berlin, 13.0 / 25, 52},
        {"a day starting at 01:00", Period::day, utc(2026, 3, 8, 6, 0), havana, 1.0 / 23, 4},
        // and back from 01:00 to 00:00 on 1 November 2026: that day lasts 25 hours from its first midnight.
        {"noon of a day with two midnights", Period::day, utc(2026, 11, 1, 17, 0), havana, 13.0 / 25, 52},
        {"1 January 00:00", Period::year, utc(2026, 12, 31, 15, 0), tokyo, 0, 0},
        {"noon of 2 July without summer time", Period::year, utc(2026, 7, 2, 3, 0), tokyo, 0.5, 50},
        {"last second of the year", Period::year, utc(2026, 12, 31, 14, 59, 59), tokyo, 1 - 1.0 / (365 * 86400), 99},
    };
    for (const Case& c : cases) {
        // Tells a machine without this zone's data apart from a wrong fraction.
        ASSERT_TRUE(c.zone.isValid()) << c.name;
        const double fraction = PeriodProgress::fraction(c.period, c.date, c.zone);
        EXPECT_NEAR(fraction, c.expected, 1e-9) << c.name;
        EXPECT_EQ(PeriodProgress::wholePercent(fraction), c.percent) << c.name;
    }
    EXPECT_EQ(PeriodProgress::fraction(Period::day, QDateTime(), berlin), 0);
    // No such zone exists, so the QTimeZone is invalid.
    EXPECT_EQ(PeriodProgress::fraction(Period::year, utc(2026, 1, 1, 0, 0), QTimeZone("Mars/Base")), 0);
}

TEST(PeriodProgressTest, MonthsByTheirOwnLength)
{
    struct Case {
        QDate day;
        // An invalid date counts as 30 days, not the 0 that QDate::daysInMonth gives.
        int days;
        // Day of the month over its length: 10 of 31 is 32.26, so 32, and the last day gives 100.
        int percent;
    };
    const Case cases[] = {
        {QDate(2026, 12, 10), 31, 32}, {QDate(2026, 12, 1), 31, 3},   {QDate(2026, 12, 31), 31, 100},
        {QDate(2024, 2, 29), 29, 100}, {QDate(2026, 2, 14), 28, 50},  {QDate(2026, 4, 30), 30, 100},
        {QDate(), 30, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PeriodProgress::monthDayCount(c.day), c.days) << c.day.toString().toStdString();
        EXPECT_EQ(PeriodProgress::monthPercent(c.day), c.percent) << c.day.toString().toStdString();
    }
    EXPECT_EQ(PeriodProgress::wholePercent(0.999), 99);
    // Converting NaN or a value beyond int's range to int is undefined in C++, so both need an
    // answer before the conversion.
    EXPECT_EQ(PeriodProgress::wholePercent(std::numeric_limits<double>::quiet_NaN()), 0);
    EXPECT_EQ(PeriodProgress::wholePercent(1e300), std::numeric_limits<int>::max());
}
