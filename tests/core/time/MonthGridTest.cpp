#include <PellandrineCore/time/MonthGrid.h>

#include <QtCore/QDate>
#include <QtCore/QTime>

#include <gtest/gtest.h>

using namespace pellandrine;

namespace {

QDateTime monthGridNoon(int year, int month, int day, const QTimeZone& zone)
{
    return QDateTime(QDate(year, month, day), QTime(12, 0), zone);
}

const char* monthGridDayName(Qt::DayOfWeek day)
{
    return day == Qt::Monday ? "Monday" : day == Qt::Sunday ? "Sunday" : "Saturday";
}

TEST(MonthGridTest, LeadCellsRowsAndRowHeightOverMonthsAndFirstWeekdays)
{
    const QTimeZone zone("Europe/Berlin");
    struct Case {
        QDate day;
        Qt::DayOfWeek firstDay;
        int lead;
        int rows;
        double rowHeight;
    };
    const Case cases[] = {
        // February 2026 begins on a Sunday: four rows where the week begins on Sunday.
        {{2026, 2, 14}, Qt::Sunday, 0, 4, 8.8},
        {{2026, 2, 14}, Qt::Monday, 6, 5, 8.8},
        // February 2021 begins on a Monday.
        {{2021, 2, 28}, Qt::Monday, 0, 4, 8.8},
        {{2021, 2, 1}, Qt::Sunday, 1, 5, 8.8},
        // August 2026 (31 days) begins on a Saturday, the last day of a Sunday week: six rows.
        {{2026, 8, 31}, Qt::Sunday, 6, 6, 7.4},
        {{2026, 8, 1}, Qt::Monday, 5, 6, 7.4},
        {{2026, 8, 15}, Qt::Saturday, 0, 5, 8.8},
        // March 2026 begins on a Sunday, the last day of a Monday week.
        {{2026, 3, 10}, Qt::Monday, 6, 6, 7.4},
        {{2026, 3, 10}, Qt::Sunday, 0, 5, 8.8},
        // A leap February beginning on a Thursday; a 30-day month beginning on a Saturday.
        {{2024, 2, 29}, Qt::Sunday, 4, 5, 8.8},
        {{2024, 2, 29}, Qt::Monday, 3, 5, 8.8},
        {{2025, 11, 20}, Qt::Sunday, 6, 6, 7.4},
        {{2025, 11, 20}, Qt::Monday, 5, 5, 8.8},
        {{2026, 12, 13}, Qt::Monday, 1, 5, 8.8},
    };
    for (const Case& c : cases) {
        const std::string label = c.day.toString(Qt::ISODate).toStdString() + " from " + monthGridDayName(c.firstDay);
        const MonthGrid grid = MonthGrid::weeks(monthGridNoon(c.day.year(), c.day.month(), c.day.day(), zone), zone, c.firstDay);
        ASSERT_EQ(grid.rows.size(), c.rows) << label;
        EXPECT_DOUBLE_EQ(grid.rowHeight(), c.rowHeight) << label;
        QList<int> cells;
        for (const QList<int>& row : grid.rows) {
            ASSERT_EQ(row.size(), 7) << label;
            cells += row;
        }
        // The lead empty cells, the days in order, then empty cells to the end of the last row only.
        const int length = c.day.daysInMonth();
        for (int i = 0; i < cells.size(); ++i) {
            const int expected = i < c.lead || i >= c.lead + length ? 0 : i - c.lead + 1;
            EXPECT_EQ(cells[i], expected) << label << " cell " << i;
        }
        EXPECT_LT(cells.size() - c.lead - length, 7) << label;
        // The first day's column is its weekday.
        EXPECT_EQ(MonthGrid::weekdayIndex(c.lead, c.firstDay), QDate(c.day.year(), c.day.month(), 1).dayOfWeek() % 7)
            << label;
    }
}

TEST(MonthGridTest, TheMonthIsTheOneOfTheZonesDate)
{
    // 02:00 UTC on 1 March is still 28 February in New York.
    const QDateTime moment(QDate(2026, 3, 1), QTime(2, 0), QTimeZone::utc());
    const MonthGrid grid = MonthGrid::weeks(moment, QTimeZone("America/New_York"), Qt::Sunday);
    ASSERT_EQ(grid.rows.size(), 4);
    EXPECT_EQ(grid.rows.last().last(), 28);
    EXPECT_EQ(MonthGrid::weeks(moment, QTimeZone::utc(), Qt::Sunday).rows.last().at(2), 31);
}

TEST(MonthGridTest, NoDateGivesAnEmptyGrid)
{
    const MonthGrid grid = MonthGrid::weeks(QDateTime(), QTimeZone::utc(), Qt::Monday);
    EXPECT_TRUE(grid.rows.isEmpty());
    EXPECT_DOUBLE_EQ(grid.rowHeight(), 8.8);
}

TEST(MonthGridTest, WeekendColumnsAreSaturdayAndSundayWhereverTheWeekBegins)
{
    struct Case {
        Qt::DayOfWeek firstDay;
        QList<int> weekdays;
        QList<int> weekend;
    };
    const Case cases[] = {
        {Qt::Monday, {1, 2, 3, 4, 5, 6, 0}, {5, 6}},
        {Qt::Sunday, {0, 1, 2, 3, 4, 5, 6}, {0, 6}},
        {Qt::Saturday, {6, 0, 1, 2, 3, 4, 5}, {0, 1}},
    };
    for (const Case& c : cases) {
        QList<int> weekdays;
        QList<int> weekend;
        for (int column = 0; column < 7; ++column) {
            weekdays.append(MonthGrid::weekdayIndex(column, c.firstDay));
            if (MonthGrid::isWeekendColumn(column, c.firstDay))
                weekend.append(column);
        }
        EXPECT_EQ(weekdays, c.weekdays) << monthGridDayName(c.firstDay);
        EXPECT_EQ(weekend, c.weekend) << monthGridDayName(c.firstDay);
    }
}

} // namespace
