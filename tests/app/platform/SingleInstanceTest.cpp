/*
 * Checks that a second start passes its arguments to the instance that claimed the runtime folder
 * first, and that termination signals come out of Qt's event loop or, when that loop is stuck,
 * still end the process. The tests drive the loop of their own thread through QSignalSpy::wait.
 */
#include "support/TempHome.h"

#include "shell/SingleInstance.h"
#include "shell/UnixSignals.h"

#include <QtConcurrent/QtConcurrent>
#include <QtTest/QSignalSpy>

#include <gtest/gtest.h>

#include <csignal>
#include <unistd.h>

using namespace quorvelle;

namespace {

TEST(SingleInstanceTest, SecondStartHandsItsArgumentsToTheFirst)
{
    testing_support::TempHome home;
    SingleInstance first(home.runtimeDir());
    ASSERT_TRUE(first.claim());
    QSignalSpy received(&first, &SingleInstance::argumentsReceived);

    SingleInstance second(home.runtimeDir());
    EXPECT_FALSE(second.claim());
    const QStringList arguments{"pellandrine://clipboard", "--é"};
    // The hand-over runs on a worker thread because this one has to run the event loop, inside
    // wait() below, for the first instance to receive.
    auto handed = QtConcurrent::run([&] { return second.handOver(arguments); });
    ASSERT_TRUE(received.wait(5000));
    EXPECT_EQ(received.first().first().toStringList(), arguments);
    handed.waitForFinished();
    EXPECT_EQ(handed.result(), SingleInstance::HandOver::delivered);
}

TEST(SingleInstanceTest, HandOverWithNobodyListeningFails)
{
    testing_support::TempHome home;
    SingleInstance lone(home.runtimeDir());
    EXPECT_NE(lone.handOver({"x"}, 300), SingleInstance::HandOver::delivered);
}

TEST(UnixSignalsTest, TerminationArrivesOnTheEventLoop)
{
    UnixSignals handler;
    ASSERT_TRUE(handler.isInstalled());
    QSignalSpy spy(&handler, &UnixSignals::terminationRequested);
    for (int number : {SIGTERM, SIGINT, SIGHUP}) {
        // Without the clear, first() below would still give the previous signal's number.
        spy.clear();
        ::raise(number);
        ASSERT_TRUE(spy.wait(2000)) << number;
        EXPECT_EQ(spy.first().first().toInt(), number);
    }
}

// A main thread that never gets back to its loop (stuck in a huge file, say) must not make the
// process deaf to a termination: after the grace it ends all the same.
TEST(UnixSignalsTest, ATerminationTheMainLoopNeverTakesEndsTheProcessAfterTheGrace)
{
    // The threadsafe style starts the test binary anew for the child, so it does not inherit a
    // half-copied state from threads already running.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            UnixSignals handler;
            ::raise(SIGTERM);
            for (;;)
                ::pause();
        },
        testing::ExitedWithCode(128 + SIGTERM), "did not take the termination within the grace");
}

} // namespace
