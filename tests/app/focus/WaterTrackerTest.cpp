/*
 * Checks a water tracker's daily count, its reminder and its draining level, then a stopwatch, all
 * on fake time. The reminder's due time follows from the last glass and the interval, so the tests
 * change one of the two or let time pass and then look at the notification pending under "water".
 * The count is stored together with its day, and reads as zero on another day. The tracker tests
 * that need a different date set the clock directly, and the stopwatch tests move only the clock,
 * because elapsed time is read from it on request.
 */
#include "FocusFixture.h"

#include "focus/Stopwatch.h"

#include <QtTest/QSignalSpy>

#include <gtest/gtest.h>

#include <limits>

using namespace quorvelle;
using focus_tests::FocusFixture;
using std::chrono::milliseconds;
using std::chrono::minutes;
using std::chrono::seconds;

namespace {

TEST(WaterTrackerTest, FirstLaunchSchedulesAReminderAnIntervalAway)
{
    FocusFixture f;
    const auto water = f.water();
    EXPECT_EQ(water->countToday(), 0);
    EXPECT_EQ(water->goal(), 8);
    EXPECT_EQ(water->intervalMinutes(), 30);
    EXPECT_TRUE(water->remindersOn());
    // With no glass on record, the launch itself is stored as the last drink, which gives the
    // first reminder a full 30 minutes.
    EXPECT_EQ(f.defaults.date("waterLastDrink"), f.clock.now());
    const auto reminder = f.notifications.pending("water");
    ASSERT_TRUE(reminder);
    EXPECT_EQ(reminder->title, "Time for some water");
    EXPECT_EQ(reminder->body, "0 of 8 glasses today.");
    EXPECT_EQ(reminder->delay, minutes(30));
    EXPECT_EQ(reminder->sound, UserNotificationRequest::Sound::standard);
}

TEST(WaterTrackerTest, StoredValuesOfTheWrongKindGiveTheDefaultsEachOnItsOwn)
{
    FocusFixture f;
    f.defaults.setString("waterGoal", "ten");
    f.defaults.setInteger("waterInterval", 45);
    f.defaults.setInteger("waterReminders", 1);
    // Text in place of a date counts as no date, so the last drink becomes the current time, as on
    // a first launch.
    f.defaults.setString("waterLastDrink", "yesterday");
    f.defaults.setInteger("waterCount", 4);
    f.defaults.setString("waterDay", "2026-12-12");
    const auto water = f.water();
    EXPECT_EQ(water->goal(), 8);
    EXPECT_EQ(water->intervalMinutes(), 45);
    EXPECT_TRUE(water->remindersOn());
    EXPECT_EQ(water->lastDrinkAt(), f.clock.now());
    EXPECT_EQ(water->countToday(), 4);
    EXPECT_EQ(f.notifications.pending("water")->body, "4 of 8 glasses today.");
}

TEST(WaterTrackerTest, YesterdaysCountReadsZeroTodayUntilTheFirstGlass)
{
    FocusFixture f;
    // The clock is set before the tracker is built, so the five glasses fall on the 11th.
    f.clock.current = QDateTime(QDate(2026, 12, 11), QTime(22, 0), QTimeZone::utc());
    const auto water = f.water();
    for (int i = 0; i < 5; ++i)
        water->add(1);
    EXPECT_EQ(water->countToday(), 5);

    // The tracker runs on past midnight without a glass.
    f.clock.current = QDateTime(QDate(2026, 12, 12), QTime(0, 40), QTimeZone::utc());
    EXPECT_EQ(water->countToday(), 0);
    // The count answers for its own day alone: 5 for an instant on the 11th, 0 for one on the
    // 12th.
    EXPECT_EQ(water->countOn(QDateTime(QDate(2026, 12, 11), QTime(23, 0), QTimeZone::utc())), 5);
    // The keys stay until the next add.
    EXPECT_EQ(f.defaults.integer("waterCount"), 5);
    EXPECT_EQ(f.defaults.string("waterDay"), "2026-12-11");
    // Changing the interval posts the reminder anew, and its text uses today's count of 0, not the
    // 5 still stored.
    water->setIntervalMinutes(20);
    EXPECT_EQ(f.notifications.pending("water")->body, "0 of 8 glasses today.");

    // The first glass of the new day replaces both keys and counts from zero, giving 1 and not 6.
    water->add(1);
    EXPECT_EQ(water->countToday(), 1);
    EXPECT_EQ(f.defaults.integer("waterCount"), 1);
    EXPECT_EQ(f.defaults.string("waterDay"), "2026-12-12");
}

TEST(WaterTrackerTest, AGlassMovesTheReminderARemovalLeavesIt)
{
    FocusFixture f;
    const auto water = f.water();
    f.advanceSeconds(600);
    // Ten of the 30 minutes were used up; the glass puts the reminder back to the full interval.
    water->add(1);
    EXPECT_EQ(water->lastDrinkAt(), f.clock.now());
    EXPECT_EQ(f.notifications.pending("water")->delay, minutes(30));
    EXPECT_EQ(f.notifications.pending("water")->body, "1 of 8 glasses today.");

    const int posted = int(f.notifications.posted.size());
    const QDateTime last = water->lastDrinkAt();
    f.advanceSeconds(60);
    QSignalSpy counts(water.get(), &WaterTracker::countChanged);
    // The first removal takes the count from 1 to 0 and signals once. The other two find it at
    // zero and change nothing, so there is no negative count and no further signal, even for the
    // lowest possible argument.
    water->add(-1);
    water->add(-1);
    water->add(std::numeric_limits<qint64>::min());
    EXPECT_EQ(water->countToday(), 0);
    EXPECT_EQ(counts.count(), 1);
    EXPECT_EQ(water->lastDrinkAt(), last);
    EXPECT_EQ(f.notifications.posted.size(), posted) << "a removal leaves the reminder";
    EXPECT_EQ(f.defaults.integer("waterCount"), 0);

    // The count goes from 0 to the top of the range, and one more glass leaves it there instead of
    // wrapping.
    water->add(std::numeric_limits<qint64>::max());
    water->add(1);
    EXPECT_EQ(water->countToday(), std::numeric_limits<qint64>::max());
}

TEST(WaterTrackerTest, TheReminderComesNoSoonerThanAMinute)
{
    struct Case {
        qint64 interval;
        qint64 minutesSinceGlass;
        milliseconds delay;
    };
    // The delay is the interval less the time since the last glass, with a floor of 60 seconds: 30
    // - 20 leaves 10 minutes, while 10 - 20 is overdue and gets the floor. At the top, 10^15
    // minutes would be 6 * 10^19 milliseconds, beyond 64 bits, so the delay is held near 2^62.
    const Case cases[] = {
        {30, 0, minutes(30)},
        {10, 20, seconds(60)}, // overdue
        {30, 20, minutes(10)},
        {0, 5, seconds(60)},
        {-5, 0, seconds(60)},
        // 10^15 minutes: seconds held, not wrapped to a past due time.
        {1'000'000'000'000'000, 0, milliseconds(qint64(1) << 62)},
        {std::numeric_limits<qint64>::max(), 0, milliseconds(qint64(1) << 62)},
    };
    for (const Case& c : cases) {
        FocusFixture f;
        const auto water = f.water();
        // No glass is added here, so the time the tracker was built stands as the last drink.
        f.advanceSeconds(c.minutesSinceGlass * 60);
        water->setIntervalMinutes(c.interval);
        const auto reminder = f.notifications.pending("water");
        ASSERT_TRUE(reminder);
        // The tolerance is one part in a million: 1.8 milliseconds for a 30-minute delay, and
        // enough room for a cap that is not exactly 2^62.
        EXPECT_NEAR(double(reminder->delay.count()), double(c.delay.count()), 1e-6 * double(c.delay.count()))
            << c.interval;
        EXPECT_EQ(f.defaults.integer("waterInterval"), c.interval);
    }
}

TEST(WaterTrackerTest, SwitchingRemindersOffRemovesTheReminderOnBringsItBack)
{
    FocusFixture f;
    const auto water = f.water();
    f.advanceSeconds(600);
    water->setRemindersOn(false);
    EXPECT_FALSE(f.notifications.pending("water"));
    // With reminders off, a glass still moves the last drink and the interval is still stored;
    // they just post nothing.
    water->add(1);
    water->setIntervalMinutes(45);
    EXPECT_FALSE(f.notifications.pending("water"));
    f.advanceSeconds(600);
    water->setRemindersOn(true);
    ASSERT_TRUE(f.notifications.pending("water"));
    // The glass was ten minutes ago and the interval is now 45, which leaves 35. Switching on
    // resumes the schedule and does not start a fresh interval.
    EXPECT_EQ(f.notifications.pending("water")->delay, minutes(35));
    // A new goal alone leaves the pending text.
    water->setGoal(12);
    EXPECT_EQ(f.notifications.pending("water")->body, "1 of 8 glasses today.");
    EXPECT_EQ(f.defaults.integer("waterGoal"), 12);
}

TEST(WaterTrackerTest, LevelDrainsOverTheInterval)
{
    FocusFixture f;
    const auto water = f.water();
    const QDateTime glass = f.clock.now();
    // The level is the share of the interval still left, held between 0 and 1: 15 of 30 minutes
    // gives 0.5, 90 minutes gives 0, and a time before the glass gives 1.
    EXPECT_EQ(water->level(glass), 1);
    EXPECT_EQ(water->level(glass.addSecs(15 * 60)), 0.5);
    EXPECT_EQ(water->level(glass.addSecs(30 * 60)), 0);
    EXPECT_EQ(water->level(glass.addSecs(90 * 60)), 0);
    EXPECT_EQ(water->level(glass.addSecs(-60)), 1);
    EXPECT_EQ(water->secondsUntilDue(glass.addSecs(10 * 60)), 20 * 60);
    // Ten minutes past due reads as 0, never as a negative wait.
    EXPECT_EQ(water->secondsUntilDue(glass.addSecs(40 * 60)), 0);
    // A zero interval cannot be divided by, so the level is full at the glass itself and empty a
    // second later.
    water->setIntervalMinutes(0);
    EXPECT_EQ(water->level(glass), 1);
    EXPECT_EQ(water->level(glass.addSecs(1)), 0);
}

TEST(StopwatchTest, StretchesAddUpAndResetStops)
{
    FocusFixture f;
    Stopwatch stopwatch(f.clock);
    stopwatch.toggle();
    // Only the running stretches count, 5 + 3 = 8; the 100 seconds in between pass while it is
    // stopped.
    f.clock.advance(5);
    stopwatch.toggle();
    f.clock.advance(100);
    stopwatch.toggle();
    f.clock.advance(3);
    EXPECT_EQ(stopwatch.elapsed(f.clock.now()), 8);
    stopwatch.toggle();
    EXPECT_EQ(stopwatch.accumulated(), 8);
    EXPECT_FALSE(stopwatch.isRunning());
    stopwatch.toggle();
    // Reset stops a running stopwatch as well as clearing it, so no separate toggle is needed
    // first.
    stopwatch.reset();
    EXPECT_FALSE(stopwatch.isRunning());
    EXPECT_EQ(stopwatch.elapsed(f.clock.now()), 0);
}

TEST(StopwatchTest, TheClockSetBackNeitherShowsNorKeepsANegativeStretch)
{
    FocusFixture f;
    Stopwatch stopwatch(f.clock);
    stopwatch.setAccumulated(60);
    stopwatch.toggle();
    f.clock.advance(10);
    EXPECT_EQ(stopwatch.elapsed(f.clock.now()), 70);
    // The current stretch is now 10 - 3600 = -3590 seconds. It counts as zero, which leaves the 60
    // from before.
    f.clock.advance(-3600);
    EXPECT_EQ(stopwatch.elapsed(f.clock.now()), 60) << "holds at the earlier stretches";
    // Stopping adds the stretch to the total, so the same floor has to apply here, or the total
    // would become negative.
    stopwatch.toggle();
    EXPECT_EQ(stopwatch.accumulated(), 60) << "no count lost";
}

} // namespace
