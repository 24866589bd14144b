/*
 * Checks how a history of session counts, keyed by ISO day text, becomes a week chart of seven
 * bars with a total, a scale, heights and tones. The tests hand make() a history, a moment, a time
 * zone and a first weekday and compare the chart it returns; sample() is checked for the history
 * it builds from a moment, a zone and a first weekday. Most cases share one fixed Wednesday, so
 * the place of today in the week is known beforehand. An invalid moment gives no bars and an empty
 * sample.
 */
#include <PellandrineCore/time/DayKey.h>
#include <PellandrineCore/time/FocusWeekChart.h>

#include <QtCore/QDate>
#include <QtCore/QTime>

#include <gtest/gtest.h>

#include <limits>

using namespace pellandrine;

namespace {

using Tone = FocusWeekChart::Tone;

// Wednesday 9 December 2026, mid-afternoon in Berlin.
QDateTime focusWeekChartWednesday()
{
    return QDateTime(QDate(2026, 12, 9), QTime(15, 0), QTimeZone("Europe/Berlin"));
}

TEST(FocusWeekChartTest, BarsScaleToTheBusiestDayButNeverBelowFour)
{
    const QTimeZone zone("Europe/Berlin");
    struct Case {
        const char* name;
        FocusStats::History history;
        qint64 total;
        // The count drawn at the full height of 26: the largest of the week, but at least 4, so a
        // week of one or two sessions does not look full.
        qint64 scale;
        // 26 * count / scale, raised to a stub of 3: 2 of 5 gives 10.4, 1 of 4 gives 6.5, and 1 of
        // 9 gives 2.89, which becomes 3.
        QList<double> heights;
        // Empty goes before today: a Wednesday without sessions is toned empty, while its isToday
        // stays true.
        QList<Tone> tones;
    };
    const Tone E = Tone::empty;
    const Tone T = Tone::today;
    const Tone O = Tone::other;
    const Case cases[] = {
        {"no sessions", {}, 0, 4, {3, 3, 3, 3, 3, 3, 3}, {E, E, E, E, E, E, E}},
        {"0, 2 and 5", {{"2026-12-07", 0}, {"2026-12-08", 2}, {"2026-12-09", 5}}, 7, 5,
         {3, 10.4, 26, 3, 3, 3, 3}, {E, O, T, E, E, E, E}},
        {"1 and 2 only", {{"2026-12-10", 1}, {"2026-12-13", 2}}, 3, 4,
         {3, 3, 3, 6.5, 3, 3, 13}, {E, E, E, O, E, E, O}},
        // One session beside nine keeps the stub, and is still coloured as a day with sessions.
        {"today empty", {{"2026-12-07", 9}, {"2026-12-11", 1}}, 10, 9,
         {26, 3, 3, 3, 3, 3, 3}, {O, E, E, E, O, E, E}},
        // Other weeks and keys that are no day keys count for nothing.
        {"outside the week", {{"2026-12-06", 8}, {"2026-12-14", 8}, {"monday", 8}, {"2026-12-9", 8}}, 0, 4,
         {3, 3, 3, 3, 3, 3, 3}, {E, E, E, E, E, E, E}},
        // A hand-edited negative count is no sessions.
        {"negative", {{"2026-12-08", -5}, {"2026-12-09", 2}}, 2, 4, {3, 3, 13, 3, 3, 3, 3}, {E, E, T, E, E, E, E}},
    };
    for (const Case& c : cases) {
        const FocusWeekChart chart = FocusWeekChart::make(c.history, focusWeekChartWednesday(), zone, Qt::Monday);
        EXPECT_EQ(chart.total, c.total) << c.name;
        EXPECT_EQ(chart.scale, c.scale) << c.name;
        // Fatal, because the loop below indexes seven bars.
        ASSERT_EQ(chart.bars.size(), 7) << c.name;
        for (int i = 0; i < 7; ++i) {
            EXPECT_NEAR(chart.bars[i].height, c.heights[i], 1e-9) << c.name << " bar " << i;
            EXPECT_EQ(chart.bars[i].tone, c.tones[i]) << c.name << " bar " << i;
            EXPECT_EQ(chart.bars[i].isToday, i == 2) << c.name << " bar " << i;
        }
    }
}

TEST(FocusWeekChartTest, TheWeekBeginsOnTheCalendarsFirstDay)
{
    const QTimeZone zone("Europe/Berlin");
    struct Case {
        Qt::DayOfWeek firstDay;
        QDate first;
        // Days from the first weekday to Wednesday the 9th: 4 when the week begins on Saturday the
        // 5th.
        int todayAt;
    };
    const Case cases[] = {
        {Qt::Monday, {2026, 12, 7}, 2},
        {Qt::Sunday, {2026, 12, 6}, 3},
        {Qt::Saturday, {2026, 12, 5}, 4},
    };
    // Sunday the 6th lies before a week from Monday but inside one from Sunday or Saturday, so the
    // total tells which days were taken in: 2 alone, or 1 + 2 = 3.
    const FocusStats::History history{{"2026-12-06", 1}, {"2026-12-07", 2}};
    for (const Case& c : cases) {
        const FocusWeekChart chart = FocusWeekChart::make(history, focusWeekChartWednesday(), zone, c.firstDay);
        ASSERT_EQ(chart.bars.size(), 7);
        for (int i = 0; i < 7; ++i) {
            // A bar's date is a moment, the start of its day in the zone, so it is compared with
            // startOfDay and not with a bare QDate.
            EXPECT_EQ(chart.bars[i].date, c.first.addDays(i).startOfDay(zone)) << int(c.firstDay) << " bar " << i;
            EXPECT_EQ(chart.bars[i].isToday, i == c.todayAt) << int(c.firstDay) << " bar " << i;
        }
        EXPECT_EQ(chart.total, c.firstDay == Qt::Monday ? 2 : 3) << int(c.firstDay);
    }
}

TEST(FocusWeekChartTest, HugeCountsHoldTheTotalAtTheLimit)
{
    const qint64 most = std::numeric_limits<qint64>::max();
    // Adding the two largest counts would overflow a signed 64-bit sum, which is undefined in C++;
    // the total has to stop at the limit instead.
    const FocusStats::History history{{"2026-12-07", most}, {"2026-12-08", most}, {"2026-12-09", 1}};
    const FocusWeekChart chart
        = FocusWeekChart::make(history, focusWeekChartWednesday(), QTimeZone("Europe/Berlin"), Qt::Monday);
    EXPECT_EQ(chart.total, most);
    EXPECT_EQ(chart.scale, most);
    ASSERT_EQ(chart.bars.size(), 7);
    EXPECT_DOUBLE_EQ(chart.bars[0].height, 26);
    // 1 beside the largest count is far below the stub of 3, yet the day keeps the tone of one
    // with sessions.
    EXPECT_DOUBLE_EQ(chart.bars[2].height, 3);
    EXPECT_EQ(chart.bars[2].tone, Tone::today);
}

TEST(FocusWeekChartTest, NoMomentGivesNoBars)
{
    // A default-constructed QDateTime is invalid, so there is no week to place the 3 sessions in:
    // they go uncounted and the scale stays at its floor of 4.
    const FocusWeekChart chart = FocusWeekChart::make({{"2026-12-09", 3}}, QDateTime(), QTimeZone::utc(), Qt::Monday);
    EXPECT_TRUE(chart.bars.isEmpty());
    EXPECT_EQ(chart.total, 0);
    EXPECT_EQ(chart.scale, 4);
}

TEST(FocusWeekChartTest, TheSampleWeekRunsUpToToday)
{
    const QTimeZone zone("Europe/Berlin");
    EXPECT_EQ(FocusWeekChart::sample(focusWeekChartWednesday(), zone, Qt::Monday),
              (FocusStats::History{{"2026-12-07", 4}, {"2026-12-08", 6}, {"2026-12-09", 3}}));
    // The last day of a week from Monday, so all seven days have a key, even the one whose count
    // is 0.
    const QDateTime sunday(QDate(2026, 12, 13), QTime(9, 0), zone);
    EXPECT_EQ(FocusWeekChart::sample(sunday, zone, Qt::Monday),
              (FocusStats::History{{"2026-12-07", 4}, {"2026-12-08", 6}, {"2026-12-09", 3}, {"2026-12-10", 5},
                                   {"2026-12-11", 2}, {"2026-12-12", 1}, {"2026-12-13", 0}}));
    // The same Sunday now opens the week and gets the 4 that Monday had: sample counts go by
    // position in the week, not by weekday.
    EXPECT_EQ(FocusWeekChart::sample(sunday, zone, Qt::Sunday), (FocusStats::History{{"2026-12-13", 4}}));
    EXPECT_TRUE(FocusWeekChart::sample(QDateTime(), zone, Qt::Sunday).isEmpty());
}

} // namespace
