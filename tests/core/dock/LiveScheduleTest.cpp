/*
 * Checks when a live widget is due to redraw: entry(start, 0) is the start itself, and later
 * indexes fall on multiples of the interval counted from a fixed UTC date. Two helpers carry the
 * tests, one building UTC times from text and one collecting entries until the schedule gives
 * none. Paused schedules, unusable intervals and invalid arguments are covered by how soon that
 * list ends.
 */
#include <PellandrineCore/dock/LiveSchedule.h>

#include <QtCore/QTimeZone>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using pellandrine::LiveSchedule;

namespace {

QDateTime utc(const char* text)
{
    // Text without a zone is parsed as local time. setTimeZone then keeps the same clock reading
    // and relabels it as UTC; without that step the expected instants would depend on the
    // machine's zone.
    QDateTime date = QDateTime::fromString(QString::fromUtf8(text), Qt::ISODateWithMs);
    date.setTimeZone(QTimeZone::utc());
    return date;
}

QList<QDateTime> firstEntries(const LiveSchedule& schedule, const QDateTime& start, int count)
{
    QList<QDateTime> entries;
    for (int i = 0; i < count; ++i) {
        const auto entry = schedule.entry(start, i);
        // Ends at the first missing entry, so the list can be shorter than count. The tests below
        // ask for five and expect one.
        if (!entry)
            break;
        entries << *entry;
    }
    return entries;
}

struct ScheduleCase {
    const char* name;
    double interval;
    const char* start;
    // Starts with the start itself, and its length decides how many entries are requested. In the
    // 7 s case, 2001-01-01 to 2024-05-06 is 8526 days, a whole number of weeks; 10:15:30 is 36930
    // seconds into the day, which leaves 5 over a multiple of 7, so the next entry comes 2 seconds
    // later.
    QList<const char*> expected;
};

// Entries after the first fall on multiples of the interval counted from 2001-01-01T00:00:00Z.
const ScheduleCase kCases[] = {
    { "minute from mid-minute", 60, "2024-05-06T10:15:30",
        { "2024-05-06T10:15:30", "2024-05-06T10:16:00", "2024-05-06T10:17:00", "2024-05-06T10:18:00" } },
    { "start on a multiple repeats it", 60, "2024-05-06T10:15:00",
        { "2024-05-06T10:15:00", "2024-05-06T10:15:00", "2024-05-06T10:16:00" } },
    { "second from a fraction", 1, "2024-05-06T10:15:30.250",
        { "2024-05-06T10:15:30.250", "2024-05-06T10:15:31", "2024-05-06T10:15:32" } },
    { "half second", 0.5, "2024-05-06T10:15:30.200",
        { "2024-05-06T10:15:30.200", "2024-05-06T10:15:30.500", "2024-05-06T10:15:31" } },
    { "tenth of a second on a multiple", 0.1, "2024-05-06T10:15:30.300",
        { "2024-05-06T10:15:30.300", "2024-05-06T10:15:30.300", "2024-05-06T10:15:30.400" } },
    // 2001-01-01 was a Monday; counted from the Unix epoch the weeks would start on Thursdays.
    { "week counts from 2001", 7 * 86400, "2024-05-08T12:00:00",
        { "2024-05-08T12:00:00", "2024-05-13T00:00:00", "2024-05-20T00:00:00" } },
    { "7 s counts from 2001", 7, "2024-05-06T10:15:30",
        { "2024-05-06T10:15:30", "2024-05-06T10:15:32", "2024-05-06T10:15:39" } },
    { "before the reference date", 60, "1999-12-31T23:59:30.500",
        { "1999-12-31T23:59:30.500", "2000-01-01T00:00:00", "2000-01-01T00:01:00" } },
};

TEST(LiveScheduleTest, EntriesStartThenFollowAlignedMultiples)
{
    for (const ScheduleCase& c : kCases) {
        SCOPED_TRACE(c.name);
        QList<QDateTime> expected;
        for (const char* text : c.expected)
            expected << utc(text);
        EXPECT_EQ(firstEntries(LiveSchedule(c.interval, false), utc(c.start), int(expected.size())), expected);
    }
}

TEST(LiveScheduleTest, PausedGivesOnlyTheStart)
{
    const QDateTime start = utc("2024-05-06T10:15:30");
    EXPECT_EQ(firstEntries(LiveSchedule(60, true), start, 5), QList<QDateTime> { start });
}

// A zero or broken interval would tick without pause; it draws once, like a paused schedule.
TEST(LiveScheduleTest, IntervalThatIsNotAPositiveNumberGivesOnlyTheStart)
{
    const QDateTime start = utc("2024-05-06T10:15:30");
    // No single comparison with zero rejects all four: NaN fails every ordering test, and infinity
    // counts as positive.
    for (double interval : { 0.0, -60.0, std::nan(""), std::numeric_limits<double>::infinity() })
        EXPECT_EQ(firstEntries(LiveSchedule(interval, false), start, 5), QList<QDateTime> { start }) << interval;
}

TEST(LiveScheduleTest, InvalidStartOrIndexGivesNoEntry)
{
    const LiveSchedule schedule(60, false);
    // Index 0 is tried as well, since simply handing the start back would return an invalid time.
    EXPECT_EQ(schedule.entry(QDateTime(), 0), std::nullopt);
    EXPECT_EQ(schedule.entry(QDateTime(), 1), std::nullopt);
    EXPECT_EQ(schedule.entry(utc("2024-05-06T10:15:30"), -1), std::nullopt);
}

// Alignment is to UTC multiples; a zone half an hour off UTC sees hourly entries at half past.
TEST(LiveScheduleTest, AlignsInUtcAndKeepsTheStartsZone)
{
    // An offset of 19800 seconds, or +05:30. The start is 04:45 UTC, so the next whole hour is
    // 05:00 UTC, which reads 10:30 in this zone.
    const QTimeZone india(5 * 3600 + 1800);
    const QDateTime start(QDate(2024, 5, 6), QTime(10, 15), india);
    const auto next = LiveSchedule(3600, false).entry(start, 1);
    ASSERT_TRUE(next.has_value());
    // Checked separately because QDateTime equality compares instants and ignores the zone.
    EXPECT_EQ(next->timeZone(), india);
    EXPECT_EQ(next->time(), QTime(10, 30));
    EXPECT_EQ(next->toUTC(), utc("2024-05-06T05:00:00"));
}

} // namespace
