/*
 * Checks the path from a list of time zones to a suggested meeting slot: sharedHours finds the
 * hours of the first zone's day that are working hours in every zone, ranges joins them into
 * blocks, best picks one and headline prints it. Hours are indexes of 3,600 s steps through that
 * day, so they differ from the clock after a clock change. The hourly samples, the working-hour
 * test and the clock text are also checked on their own.
 */
#include <PellandrineCore/time/MeetingPlanner.h>

#include "support/TestDates.h"

#include <gtest/gtest.h>

#include <limits>

using pellandrine::MeetingPlanner;
using testing_support::utc;

namespace {

// Keeps the order of the ids, which matters: the first zone is the one whose day the hour indexes
// count.
QList<QTimeZone> meetingPlannerZones(std::initializer_list<const char*> ids)
{
    QList<QTimeZone> zones;
    for (const char* id : ids)
        zones.append(QTimeZone(id));
    return zones;
}

} // namespace

TEST(MeetingPlannerTest, SharedWorkingHoursOfTheFirstZonesDay)
{
    struct Case {
        const char* name;
        QList<QTimeZone> zones;
        QDateTime date;
        // Both zones must fit the window from 9 to 17. New York is six hours behind Berlin in
        // January, so 15:00 is its 09:00 and counts, while 14:00 is its 08:00 and does not.
        QList<int> shared;
        const char* headline;
    };
    const Case cases[] = {
        {"Berlin and New York in January", meetingPlannerZones({"Europe/Berlin", "America/New_York"}),
         utc(2026, 1, 14, 12, 0), {15, 16}, "15:00\u201317:00"},
        // Half an hour apart: Kolkata 15:00 is London 9:30; 14:00 is 8:30 and does not count.
        {"Kolkata and London", meetingPlannerZones({"Asia/Kolkata", "Europe/London"}), utc(2026, 1, 14, 12, 0),
         {15, 16}, "15:00\u201317:00"},
        {"Sydney and London", meetingPlannerZones({"Australia/Sydney", "Europe/London"}), utc(2026, 1, 14, 12, 0),
         {}, "No overlap"},
        {"one zone alone", meetingPlannerZones({"Europe/Paris"}), utc(2026, 1, 14, 12, 0),
         {9, 10, 11, 12, 13, 14, 15, 16}, "09:00\u201317:00"},
        {"no zones", {}, utc(2026, 1, 14, 12, 0), {}, "No overlap"},
        // On Berlin's spring day the 3,600 s steps skip 02:00, so clock hour 9 is index 8.
        {"a day the first zone changes its clocks", meetingPlannerZones({"Europe/Berlin", "Europe/Paris"}),
         utc(2026, 3, 29, 12, 0), {8, 9, 10, 11, 12, 13, 14, 15}, "08:00\u201316:00"},
    };
    for (const Case& c : cases) {
        const QList<int> shared = MeetingPlanner::sharedHours(c.zones, c.date, 9, 17);
        EXPECT_EQ(shared, c.shared) << c.name;
        // Runs the whole chain, so cases without shared hours also check that an absent block
        // prints as "No overlap".
        EXPECT_EQ(MeetingPlanner::headline(MeetingPlanner::best(MeetingPlanner::ranges(shared))),
                  QString::fromUtf8(c.headline))
            << c.name;
    }
    const auto samples = MeetingPlanner::hourlySamples(meetingPlannerZones({"Asia/Kolkata", "Europe/London"}),
                                                       utc(2026, 1, 14, 12, 0));
    ASSERT_EQ(samples.size(), 24);
    // One row for each hour index, with one value for each zone in list order; 9:30 is held as
    // 9.5.
    EXPECT_EQ(samples[15], (QList<double>{15, 9.5}));
    EXPECT_TRUE(MeetingPlanner::hourlySamples({}, utc(2026, 1, 14, 12, 0)).isEmpty());
}

TEST(MeetingPlannerTest, WindowsBlocksAndTheBestBlock)
{
    EXPECT_TRUE(MeetingPlanner::isWorkingHour(9, 9, 17));
    EXPECT_TRUE(MeetingPlanner::isWorkingHour(16, 9, 17));
    // Rejected although it is before 17, because the hour starting at 16:30 would run to 17:30.
    EXPECT_FALSE(MeetingPlanner::isWorkingHour(16.5, 9, 17));
    EXPECT_FALSE(MeetingPlanner::isWorkingHour(8.5, 9, 17));

    using Blocks = QList<MeetingPlanner::Block>;
    // The hours may come unsorted, and the upper bound is exclusive: 9, 10 and 11 make 9 to 12.
    EXPECT_EQ(MeetingPlanner::ranges({14, 9, 10, 11}), (Blocks{{9, 12}, {14, 15}}));
    EXPECT_TRUE(MeetingPlanner::ranges({}).isEmpty());
    // The longest block wins, and the earlier one on a tie: the lengths here are 2, 3 and 3.
    EXPECT_EQ(MeetingPlanner::best(Blocks{{1, 3}, {9, 12}, {14, 17}}), (MeetingPlanner::Block{9, 12}));
    EXPECT_FALSE(MeetingPlanner::best({}));
    // Upper bounds past the day wrap around the clock.
    EXPECT_EQ(MeetingPlanner::headline(MeetingPlanner::Block{22, 24}), QString::fromUtf8("22:00\u201300:00"));
}

// Rounding has to come before wrapping: 23.999 is 1,439.94 minutes, rounds to 1,440 and wraps to
// 00:00, where the other order would print 24:00. Negative times wrap forward, so -0.5 is 23:30.
TEST(MeetingPlannerTest, ClockTextRoundsToTheMinuteAndWrapsAtMidnight)
{
    struct Case {
        double time;
        const char* text;
    };
    const Case cases[] = {
        {17.0, "17:00"}, {14.5, "14:30"}, {24.5, "00:30"}, {5.75, "05:45"}, {9.9999, "10:00"},
        {23.999, "00:00"}, {0.0, "00:00"}, {-0.5, "23:30"}, {48.25, "00:15"},
        // No clock time at all: a fixed text, not undefined behaviour.
        {std::numeric_limits<double>::quiet_NaN(), "00:00"}, {1e300, "16:00"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MeetingPlanner::clockText(c.time), QString::fromLatin1(c.text)) << c.time;
}
