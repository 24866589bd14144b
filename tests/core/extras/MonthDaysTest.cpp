#include <PellandrineCore/extras/MonthDays.h>

#include <QtCore/QTimeZone>
#include <gtest/gtest.h>

#include <algorithm>

using pellandrine::MonthDays;

namespace {

QDateTime monthDaysAt(const QTimeZone& zone, int month, int day, int hour = 0, int minute = 0)
{
    return QDateTime(QDate(2026, month, day), QTime(hour, minute), zone);
}

QList<int> monthDaysSorted(const QSet<int>& days)
{
    QList<int> out(days.cbegin(), days.cend());
    std::sort(out.begin(), out.end());
    return out;
}

} // namespace

// December 2026 in Berlin; times are Berlin wall times.
TEST(MonthDays, MarksEveryDayAnEventTouchesWithinTheMonth)
{
    const QTimeZone zone("Europe/Berlin");
    ASSERT_TRUE(zone.isValid());
    const auto month = MonthDays::monthOf(monthDaysAt(zone, 12, 17, 15), zone);
    ASSERT_TRUE(month);
    EXPECT_EQ(month->start, monthDaysAt(zone, 12, 1));
    EXPECT_EQ(month->end, QDateTime(QDate(2027, 1, 1), QTime(0, 0), zone));

    const struct {
        const char* name;
        QDateTime start;
        QDateTime end;
        QList<int> days;
    } cases[] = {
        {"an hour in the afternoon", monthDaysAt(zone, 12, 5, 14), monthDaysAt(zone, 12, 5, 15), {5}},
        {"crossing midnight marks both days", monthDaysAt(zone, 12, 5, 22), monthDaysAt(zone, 12, 6, 1), {5, 6}},
        {"ending at midnight marks only its day", monthDaysAt(zone, 12, 5, 22), monthDaysAt(zone, 12, 6), {5}},
        {"an all-day event of one day", monthDaysAt(zone, 12, 8), monthDaysAt(zone, 12, 9), {8}},
        {"three all-day days", monthDaysAt(zone, 12, 8), monthDaysAt(zone, 12, 11), {8, 9, 10}},
        {"from the month before, its first days only", monthDaysAt(zone, 11, 28, 9), monthDaysAt(zone, 12, 2, 9),
         {1, 2}},
        {"into the next month, to the month's last day", monthDaysAt(zone, 12, 30, 9),
         QDateTime(QDate(2027, 1, 3), QTime(9, 0), zone), {30, 31}},
        {"of no length", monthDaysAt(zone, 12, 12, 9), monthDaysAt(zone, 12, 12, 9), {12}},
        {"ending as the month begins", monthDaysAt(zone, 11, 30, 9), monthDaysAt(zone, 12, 1), {}},
        {"starting as the next month begins", QDateTime(QDate(2027, 1, 1), QTime(0, 0), zone),
         QDateTime(QDate(2027, 1, 1), QTime(1, 0), zone), {}},
        {"an end before its start counts as its start", monthDaysAt(zone, 12, 20, 9), monthDaysAt(zone, 12, 3), {20}},
        // Given in UTC: 23:30 UTC on the 14th is already the 15th in Berlin.
        {"days are the zone's days", QDateTime(QDate(2026, 12, 14), QTime(23, 30), QTimeZone::utc()),
         QDateTime(QDate(2026, 12, 14), QTime(23, 45), QTimeZone::utc()), {15}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(monthDaysSorted(MonthDays::mark({{c.start, c.end}}, *month, zone)), c.days) << c.name;
}

TEST(MonthDays, DaysAcrossAChangeOfClocksAndAWholeMonth)
{
    const QTimeZone zone("Europe/Berlin");
    // March 2026: clocks go forward on the 29th, a day of 23 hours.
    const auto march = MonthDays::monthOf(monthDaysAt(zone, 3, 10), zone);
    ASSERT_TRUE(march);
    EXPECT_EQ(monthDaysSorted(MonthDays::mark({{monthDaysAt(zone, 3, 28, 12), monthDaysAt(zone, 3, 30)}}, *march, zone)),
              (QList<int>{28, 29}));
    // A year-long event marks every day of the month, and no more than 31.
    const QSet<int> all = MonthDays::mark({{monthDaysAt(zone, 1, 1), QDateTime(QDate(2027, 1, 1), QTime(), zone)}},
                                          *march, zone);
    EXPECT_EQ(all.size(), 31);
    EXPECT_TRUE(all.contains(1) && all.contains(31));
}
