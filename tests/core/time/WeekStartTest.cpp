/*
 * Checks the date on which a week starts for a given first weekday, and the list of seven days
 * that runs from that start.
 */
#include <PellandrineCore/time/WeekStart.h>

#include <gtest/gtest.h>

using namespace pellandrine;

namespace {

TEST(WeekStart, TheWeekOfADayByTheCalendarsFirstWeekday)
{
    // 2026-12-13 is a Sunday, 2026-12-07 a Monday.
    const struct {
        QDate day;
        Qt::DayOfWeek firstDay;
        QDate start;
    } cases[] = {
        {QDate(2026, 12, 13), Qt::Monday, QDate(2026, 12, 7)},
        {QDate(2026, 12, 13), Qt::Sunday, QDate(2026, 12, 13)},
        {QDate(2026, 12, 7), Qt::Monday, QDate(2026, 12, 7)},
        {QDate(2026, 12, 7), Qt::Sunday, QDate(2026, 12, 6)},
        {QDate(2026, 12, 12), Qt::Saturday, QDate(2026, 12, 12)},
        {QDate(2026, 12, 11), Qt::Saturday, QDate(2026, 12, 5)},
        // Across a year's end.
        {QDate(2027, 1, 1), Qt::Monday, QDate(2026, 12, 28)},
    };
    // The step back is 0 to 6 days: the first weekday is its own start, while Friday 11 December
    // in a Saturday-first week goes back 6 days to the 5th.
    for (const auto& c : cases)
        EXPECT_EQ(weekStart(c.day, c.firstDay), c.start) << c.day.toString(Qt::ISODate).toStdString() << c.firstDay;
}

TEST(WeekStart, SevenDaysEndingWithSundayOnAMondayFirstCalendar)
{
    const QList<QDate> monday = weekDays(QDate(2026, 12, 13), Qt::Monday);
    // first() and last() need a filled list, so a wrong size stops the test here.
    ASSERT_EQ(monday.size(), 7);
    EXPECT_EQ(monday.first(), QDate(2026, 12, 7));
    EXPECT_EQ(monday.last(), QDate(2026, 12, 13));
    const QList<QDate> sunday = weekDays(QDate(2026, 12, 13), Qt::Sunday);
    EXPECT_EQ(sunday.first(), QDate(2026, 12, 13));
    // An invalid date gives no days at all, not seven invalid ones.
    EXPECT_TRUE(weekDays(QDate(), Qt::Monday).isEmpty());
}

} // namespace
