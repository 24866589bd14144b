#include <PellandrineCore/time/DayKey.h>
#include <PellandrineCore/time/FocusStats.h>
#include <PellandrineCore/time/Streak.h>

#include <QtCore/QDate>
#include <QtCore/QTime>

#include <gtest/gtest.h>

using namespace pellandrine;

namespace {

// Clocks go forward on 29 March 2026 at 02:00 and back on 25 October 2026 at 03:00.
QTimeZone berlin()
{
    return QTimeZone("Europe/Berlin");
}

QDateTime inBerlin(int year, int month, int day, int hour, int minute = 0)
{
    return QDateTime(QDate(year, month, day), QTime(hour, minute), berlin());
}

TEST(DayKeysTest, DaysStepByTheCalendarAcrossLeapDaysAndClockChanges)
{
    ASSERT_TRUE(berlin().isValid());
    struct Case {
        qint64 count;
        QDateTime end;
        QStringList expected;
    };
    const Case cases[] = {
        {3, inBerlin(2026, 3, 1, 9), {"2026-02-27", "2026-02-28", "2026-03-01"}},
        {3, inBerlin(2024, 3, 1, 9), {"2024-02-28", "2024-02-29", "2024-03-01"}},
        {2, inBerlin(1900, 3, 1, 9), {"1900-02-28", "1900-03-01"}},
        {2, inBerlin(2000, 3, 1, 9), {"2000-02-29", "2000-03-01"}},
        // 24 hours before 00:30 on the day after a short day is still two days back.
        {3, inBerlin(2026, 3, 30, 0, 30), {"2026-03-28", "2026-03-29", "2026-03-30"}},
        // And 24 hours before 23:30 on the day after a long day is only that long day.
        {2, inBerlin(2026, 10, 26, 23, 30), {"2026-10-25", "2026-10-26"}},
        {2, inBerlin(2026, 10, 25, 23, 30), {"2026-10-24", "2026-10-25"}},
        // A wall-clock time the short day skips still names that day.
        {2, inBerlin(2026, 3, 30, 2, 30), {"2026-03-29", "2026-03-30"}},
        {1, inBerlin(2026, 1, 1, 0, 0), {"2026-01-01"}},
        {0, inBerlin(2026, 1, 1, 0, 0), {}},
        {-4, inBerlin(2026, 1, 1, 0, 0), {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(dayKeys(c.count, c.end, berlin()), c.expected) << c.end.toString(Qt::ISODate).toStdString();
}

TEST(DayKeysTest, AKeyReadsBackAsNoonOfItsDayOrAsNothing)
{
    EXPECT_EQ(dateFromDayKey("2026-03-29", berlin()), inBerlin(2026, 3, 29, 12));
    EXPECT_EQ(dateFromDayKey("2024-02-29", berlin()), inBerlin(2024, 2, 29, 12));
    EXPECT_EQ(dateFromDayKey("2026-3-5", berlin()), inBerlin(2026, 3, 5, 12));
    EXPECT_EQ(dateFromDayKey("+2026-+03-05", berlin()), inBerlin(2026, 3, 5, 12));
    // A piece that is no number is dropped, so these leave two or four numbers.
    for (const char* bad : {"2026-03", "2026-03-x5", "2026-03-05-01", "", "2026- 3-05", "2026-13-01", "2025-02-29"})
        EXPECT_FALSE(dateFromDayKey(bad, berlin())) << bad;
    // Dropping a non-number can leave exactly three.
    EXPECT_EQ(dateFromDayKey("2026-x-03-05", berlin()), inBerlin(2026, 3, 5, 12));
}

TEST(StreakTest, CurrentRunEndsTodayOrYesterday)
{
    const QDateTime today = inBerlin(2026, 3, 30, 8);
    struct Case {
        QSet<QString> days;
        qint64 expected;
    };
    const Case cases[] = {
        {{"2026-03-30", "2026-03-29", "2026-03-28"}, 3},
        {{"2026-03-29", "2026-03-28"}, 2},
        {{"2026-03-30", "2026-03-28"}, 1},
        {{"2026-03-28", "2026-03-27"}, 0},
        {{}, 0},
        {{"2026-03-30", "2026-03-29", "2026-03-28", "2026-02-28"}, 3},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Streak::current(c.days, today, berlin()), c.expected) << c.days.values().join(',').toStdString();
    // The short day between the 28th and the 30th is still one day.
    EXPECT_EQ(Streak::current({"2026-03-30", "2026-03-29", "2026-03-28"}, inBerlin(2026, 3, 30, 0, 30), berlin()), 3);
}

TEST(StreakTest, LongestRunCountsOnlyCanonicalConsecutiveKeys)
{
    struct Case {
        QSet<QString> days;
        qint64 expected;
    };
    const Case cases[] = {
        {{"2026-01-01", "2026-01-02", "2026-01-03", "2026-01-10", "2026-01-11"}, 3},
        {{"2026-01-01"}, 1},
        {{"2026-1-1", "2026-1-2", "2026-1-3"}, 0},
        {{}, 0},
        {{"2024-02-28", "2024-02-29", "2024-03-01", "garbage"}, 3},
        {{"2026-10-24", "2026-10-25", "2026-10-26", "2026-03-28", "2026-03-29", "2026-03-30", "2026-03-31"}, 4},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Streak::longest(c.days, berlin()), c.expected) << c.days.values().join(',').toStdString();
}

TEST(FocusStatsTest, WeekRowsStartOnTheCalendarsFirstWeekday)
{
    const FocusStats::History history{{"2026-03-23", 2}, {"2026-03-29", 5}, {"2026-03-30", 9}};
    // Wednesday 25 March; the week holds the short day of 29 March.
    const auto monday = FocusStats::week(history, inBerlin(2026, 3, 25, 15), berlin(), Qt::Monday);
    ASSERT_EQ(monday.size(), 7);
    EXPECT_EQ(monday.first(), (FocusStats::Day{inBerlin(2026, 3, 23, 0), 2}));
    EXPECT_EQ(monday[1].count, 0);
    EXPECT_EQ(monday.last(), (FocusStats::Day{inBerlin(2026, 3, 29, 0), 5}));

    const auto sunday = FocusStats::week(history, inBerlin(2026, 3, 25, 15), berlin(), Qt::Sunday);
    ASSERT_EQ(sunday.size(), 7);
    EXPECT_EQ(sunday.first().date, inBerlin(2026, 3, 22, 0));
    EXPECT_EQ(sunday.last(), (FocusStats::Day{inBerlin(2026, 3, 28, 0), 0}));

    // On the first weekday itself the week starts that day.
    EXPECT_EQ(FocusStats::week(history, inBerlin(2026, 3, 30, 0, 5), berlin(), Qt::Monday).first(),
        (FocusStats::Day{inBerlin(2026, 3, 30, 0), 9}));
    EXPECT_TRUE(FocusStats::week(history, QDateTime(), berlin(), Qt::Monday).isEmpty());
}

TEST(FocusStatsTest, TrimmingKeepsTheLastDaysOnly)
{
    const QDateTime now = inBerlin(2026, 4, 30, 10);
    const FocusStats::History history{
        {"2026-04-30", 4},
        {"2026-03-02", 1}, // 59 days before
        {"2026-03-01", 7}, // 60 days before
        {"2026-05-01", 3}, // tomorrow
        {"2026-4-30", 2},  // not in the canonical form
        {"notes", 1},
    };
    const FocusStats::History expected{{"2026-04-30", 4}, {"2026-03-02", 1}};
    EXPECT_EQ(FocusStats::trimmed(history, 60, now, berlin()), expected);
    EXPECT_TRUE(FocusStats::trimmed(history, 0, now, berlin()).isEmpty());
}

} // namespace
