/*
 * Holds two schedulers to the same promises about timers: the main loop's, in real time, and the
 * fake one that other tests use. A table of schedulers is crossed with a table of cases, and each
 * pair gets a new scheduler and a way to let time go by. The last test covers what only the fake
 * can promise, exact due times and their order.
 */
#include "platform/linux/MainLoopScheduler.h"

#include "support/FakeClock.h"
#include "support/FakeScheduler.h"

#include <QtCore/QStringList>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace quorvelle;
using std::chrono::milliseconds;
using Mode = Scheduler::Timer::Mode;

namespace {

// What every scheduler's timers promise, run on the main loop's and on the tests' stand-in. The
// spans are far apart (a 20 ms wait against 300 ms let go by), so the main loop's run holds on a
// busy machine too; each span let go by on it is the time for something that must, or must not,
// happen.
struct Clockwork {
    const char* name;
    // A function rather than an object, so that each case starts with a scheduler that has no
    // timers left from another.
    std::function<std::unique_ptr<Scheduler>()> make;
    // Lets `span` go by on `scheduler`.
    std::function<void(Scheduler& scheduler, milliseconds span)> pass;
};

struct TimerCase {
    const char* what;
    // Runs the case, letting time go by through `pass`.
    std::function<void(Scheduler& scheduler, const std::function<void(milliseconds)>& pass)> run;
};

// The cast in the second row holds because a row's `pass` is only ever given the scheduler that
// the same row made.
const Clockwork kClockworks[] = {
    {"main loop", [] { return std::make_unique<MainLoopScheduler>(); },
     [](Scheduler&, milliseconds span) { QTest::qWait(int(span.count())); }},
    {"stand-in", [] { return std::make_unique<testing_support::FakeScheduler>(); },
     [](Scheduler& scheduler, milliseconds span) { static_cast<testing_support::FakeScheduler&>(scheduler).advance(span); }},
};

const TimerCase kCases[] = {
    {"a single wait runs its task once, and the timer is no longer active as it runs",
     [](Scheduler& scheduler, const auto& pass) {
         int runs = 0;
         // Starts as true, so a false afterwards shows that the task ran and saw the timer
         // inactive.
         bool activeInTask = true;
         // Declared before it is made, because the task captures the very variable that will hold
         // its own timer.
         std::unique_ptr<Scheduler::Timer> timer;
         timer = scheduler.timer(Mode::once, [&] {
             ++runs;
             activeInTask = timer->isActive();
         });
         EXPECT_FALSE(timer->isActive()) << "made stopped";
         timer->start(milliseconds(20));
         EXPECT_TRUE(timer->isActive());
         pass(milliseconds(300));
         EXPECT_EQ(runs, 1);
         EXPECT_FALSE(activeInTask);
         EXPECT_FALSE(timer->isActive());
         pass(milliseconds(300));
         EXPECT_EQ(runs, 1);
     }},
    {"a repeating timer runs until it is stopped",
     [](Scheduler& scheduler, const auto& pass) {
         int runs = 0;
         const auto timer = scheduler.timer(Mode::repeating, [&] { ++runs; });
         timer->start(milliseconds(20));
         pass(milliseconds(300));
         EXPECT_GE(runs, 3);
         // 300 ms hold 15 spans of 20 ms, and one more is allowed. The lower bound of 3 is loose,
         // for a machine that is too busy to keep up.
         EXPECT_LE(runs, 16);
         EXPECT_TRUE(timer->isActive());
         timer->stop();
         EXPECT_FALSE(timer->isActive());
         const int stopped = runs;
         pass(milliseconds(300));
         EXPECT_EQ(runs, stopped);
     }},
    {"a wait stopped or destroyed before its end never runs its task",
     [](Scheduler& scheduler, const auto& pass) {
         int runs = 0;
         const auto stopped = scheduler.timer(Mode::once, [&] { ++runs; });
         auto destroyed = scheduler.timer(Mode::repeating, [&] { ++runs; });
         stopped->start(milliseconds(150));
         destroyed->start(milliseconds(150));
         // 10 of the 150 ms go by first, so both waits are under way when they are dropped.
         pass(milliseconds(10));
         stopped->stop();
         destroyed.reset();
         pass(milliseconds(300));
         EXPECT_EQ(runs, 0);
     }},
    {"starting again drops the wait that runs, whatever its length",
     [](Scheduler& scheduler, const auto& pass) {
         int runs = 0;
         const auto timer = scheduler.timer(Mode::once, [&] { ++runs; });
         timer->start(milliseconds(20));
         // The 10 seconds are far longer than the 300 ms that follow, so any run would have to
         // come from the first wait.
         timer->start(milliseconds(10'000));
         pass(milliseconds(300));
         EXPECT_EQ(runs, 0) << "the short wait was dropped";
         EXPECT_TRUE(timer->isActive());
         timer->start(milliseconds(20));
         pass(milliseconds(300));
         EXPECT_EQ(runs, 1) << "the long wait was dropped";
     }},
    {"a task may stop its own repeating timer, or start its single wait again",
     [](Scheduler& scheduler, const auto& pass) {
         int repeats = 0;
         std::unique_ptr<Scheduler::Timer> repeating;
         repeating = scheduler.timer(Mode::repeating, [&] {
             // Only this stop keeps the count at 2, since the 400 ms below would hold about 20
             // runs.
             if (++repeats == 2)
                 repeating->stop();
         });
         int chained = 0;
         std::unique_ptr<Scheduler::Timer> once;
         once = scheduler.timer(Mode::once, [&] {
             // Two restarts make three waits of 20 ms, 60 ms in all, after which the timer rests.
             if (++chained < 3)
                 once->start(milliseconds(20));
         });
         repeating->start(milliseconds(20));
         once->start(milliseconds(20));
         pass(milliseconds(400));
         EXPECT_EQ(repeats, 2);
         EXPECT_FALSE(repeating->isActive());
         EXPECT_EQ(chained, 3);
         EXPECT_FALSE(once->isActive());
     }},
};

TEST(SchedulerTimerTest, TimersKeepTheirPromisesOnEveryScheduler)
{
    for (const Clockwork& clockwork : kClockworks) {
        for (const TimerCase& c : kCases) {
            // The same expectations run for both schedulers, so a failure has to say which
            // scheduler and which case it came from.
            SCOPED_TRACE(std::string(clockwork.name) + ": " + c.what);
            const std::unique_ptr<Scheduler> scheduler = clockwork.make();
            c.run(*scheduler, [&](milliseconds span) { clockwork.pass(*scheduler, span); });
        }
    }
}

// Other tests read time from the stand-in: its timers and steps run at their due times exactly, in
// the order of those times, with the clock it moves showing each one's time.
TEST(SchedulerTimerTest, TheStandInRunsTimersAndStepsAtTheirTimesInOrder)
{
    testing_support::FakeClock clock;
    const QDateTime start = clock.now();
    // Given the clock, the scheduler moves it along as it advances, so a task reads its own due
    // time from it.
    testing_support::FakeScheduler scheduler(&clock);
    QStringList ran;
    // Notes what ran and how many milliseconds after the start, so that one list shows both order
    // and time.
    const auto note = [&](const char* what) {
        ran.append(QStringLiteral("%1@%2").arg(QLatin1String(what)).arg(start.msecsTo(clock.now())));
    };
    const auto every = scheduler.timer(Mode::repeating, [&] { note("every"); });
    const auto once = scheduler.timer(Mode::once, [&] { note("once"); });
    every->start(milliseconds(20));
    once->start(milliseconds(30));
    scheduler.after(milliseconds(25), nullptr, [&] { note("step"); });
    scheduler.advance(milliseconds(19));
    EXPECT_TRUE(ran.isEmpty());
    // 19 and 41 make 60, so the advance ends exactly on the third repeat, which still has to run.
    scheduler.advance(milliseconds(41));
    // The single wait and the step fall between the repeats although they were set up after them:
    // the due time decides, not the order of starting.
    EXPECT_EQ(ran, QStringList({"every@20", "step@25", "once@30", "every@40", "every@60"}));
    EXPECT_EQ(scheduler.pendingCount(), 1u) << "the repeating timer's next wait";
    every->stop();
    EXPECT_EQ(scheduler.pendingCount(), 0u) << "a stopped timer leaves nothing pending";
}

} // namespace
