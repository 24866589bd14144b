/*
 * Tests delayed notifications and the wake timers that can carry their delays. The first test runs
 * on fake time: advancing the scheduler ends the waits, and whatever is due reaches the fake
 * notification service. The second lets BootClockWakeTimers wait in real time, so it checks lower
 * bounds and leaves time for runs that must not happen.
 */
#include "platform/ScheduledNotifications.h"
#include "platform/linux/BootClockWakeTimers.h"

#include "support/FakeClock.h"
#include "support/FakeScheduler.h"
#include "support/FakeSystemLog.h"
#include "support/FakeUserNotifications.h"
#include "support/FakeWakeTimers.h"

#include <QtCore/QElapsedTimer>
#include <QtTest/QTest>

#include <gtest/gtest.h>

using namespace quorvelle;
using std::chrono::milliseconds;

namespace {

TEST(ScheduledNotificationsTest, DelayedRequestsWaitAndTheLatestOfAnIdentifierWins)
{
    testing_support::FakeScheduler scheduler;
    testing_support::FakeWakeTimers timers(scheduler);
    testing_support::FakeUserNotifications service;
    ScheduledNotifications notifications(service, timers);

    notifications.add({"pomodoro", "Focus session finished", "Take a break.", UserNotificationRequest::Sound::none});
    ASSERT_EQ(service.posted.size(), 1) << "no delay: at once";

    // The second request has the same identifier and replaces this one, so the 60 second wait must
    // never post.
    notifications.add({"water", "Time for some water", "0 of 8", UserNotificationRequest::Sound::standard, milliseconds(60'000)});
    notifications.add({"water", "Time for some water", "1 of 8", UserNotificationRequest::Sound::standard, milliseconds(90'000)});
    notifications.add({"other", "Other", "", UserNotificationRequest::Sound::standard, milliseconds(30'000)});
    notifications.removePending("other");
    // One millisecond short of 90 seconds: the dropped waits of 60 and 30 seconds would both have
    // ended by now and raised the count.
    scheduler.advance(milliseconds(89'999));
    EXPECT_EQ(service.posted.size(), 1);
    scheduler.advance(milliseconds(1));
    ASSERT_EQ(service.posted.size(), 2);
    EXPECT_EQ(service.posted.last().body, "1 of 8");
    EXPECT_EQ(service.posted.last().delay, milliseconds(0)) << "handed on to be shown now";
    EXPECT_EQ(service.posted.last().sound, UserNotificationRequest::Sound::standard);
    // An hour more is enough for forty further waits of 90 seconds, if the request repeated.
    scheduler.advance(milliseconds(3'600'000));
    EXPECT_EQ(service.posted.size(), 2) << "once, not repeating";

    // Removal drops only what waits.
    notifications.add({"water", "Time for some water", "2 of 8", UserNotificationRequest::Sound::standard, milliseconds(1'000)});
    notifications.removePending("water");
    scheduler.advance(milliseconds(5'000));
    EXPECT_EQ(service.posted.size(), 2);
}

TEST(BootClockWakeTimersTest, WaitsEndOnceAndCancelledOnesNever)
{
    testing_support::FakeSystemLog log;
    BootClockWakeTimers timers(log);
    const auto first = timers.create();
    const auto second = timers.create();
    int firstRuns = 0;
    int secondRuns = 0;
    QElapsedTimer elapsed;
    elapsed.start();
    qint64 firedAfter = -1;
    first->start(milliseconds(500), [&] { ++firstRuns; });
    // Replaced before it ends: only the new task runs, at the new time.
    first->start(milliseconds(80), [&] {
        ++firstRuns;
        firedAfter = elapsed.elapsed();
    });
    second->start(milliseconds(40), [&] { ++secondRuns; });
    second->cancel();
    EXPECT_TRUE(first->isPending());
    EXPECT_FALSE(second->isPending());
    EXPECT_TRUE(QTest::qWaitFor([&] { return firstRuns > 0; }, 2000));
    // Time for the cancelled one to fire and the first to fire again, which neither may.
    QTest::qWait(600);
    // The 600 ms just waited exceed the 500 ms of the replaced wait, so its task would have shown
    // up as a second run.
    EXPECT_EQ(firstRuns, 1);
    EXPECT_EQ(secondRuns, 0);
    // The clock was started before the timer, so the time measured can only be longer than the
    // wait, never shorter.
    EXPECT_GE(firedAfter, 80);
    EXPECT_FALSE(first->isPending());
    EXPECT_TRUE(log.lines.isEmpty());

    // A task that starts its own timer again, and a zero wait.
    int again = 0;
    // The function captures itself by reference, so it needs a name and has to live until the last
    // wait has ended.
    std::function<void()> repeat = [&] {
        // The first and second runs start another wait and the third does not, so the count stops
        // at 3.
        if (++again < 3)
            first->start(milliseconds(0), repeat);
    };
    first->start(milliseconds(0), repeat);
    EXPECT_TRUE(QTest::qWaitFor([&] { return again == 3; }, 2000));
}

} // namespace
