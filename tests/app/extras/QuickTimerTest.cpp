/*
 * Drives one QuickTimer per test through the fixture's clock and scheduler, which the tests move
 * by hand instead of waiting. Starting sets an end, and advancing past it stops the countdown,
 * plays the sound, calls the done callback and sets finishedAt, which clears itself eight seconds
 * later. The tests read these effects at chosen seconds around the end, and also cover replacing,
 * cancelling and extreme lengths.
 */
#include "ExtrasFixture.h"

#include <QtTest/QSignalSpy>

#include <gtest/gtest.h>

using extras_tests::ExtrasFixture;
using quorvelle::QuickTimer;

namespace {

struct QuickTimerFixture : ExtrasFixture {
    std::unique_ptr<QuickTimer> model = timer();
    // Counts the calls of the done callback, so a test can tell one end from none or two.
    int done = 0;

    QuickTimerFixture()
    {
        // The callback holds this fixture's address, so the fixture must stay in place while the
        // model lives; each test keeps it as a local.
        model->setOnDone([this] { ++done; });
    }
};

} // namespace

TEST(QuickTimerTest, AFiveMinuteCountdownEndsWithOneSoundAndShowsFinishedForEightSeconds)
{
    QuickTimerFixture f;
    EXPECT_EQ(f.model->remaining(f.clock.now()), 300);
    QSignalSpy finished(f.model.get(), &QuickTimer::finishedAtChanged);
    f.model->start(5);
    EXPECT_TRUE(f.model->isRunning());
    EXPECT_EQ(f.model->remaining(f.clock.now()), 300);
    f.advanceSeconds(299);
    EXPECT_EQ(f.model->remaining(f.clock.now()), 1);
    EXPECT_EQ(f.done, 0);
    f.advanceSeconds(1);
    EXPECT_FALSE(f.model->isRunning());
    // The clock starts at 7:00, so 300 seconds later is 7:05.
    EXPECT_EQ(f.model->finishedAt(), f.at(7, 5));
    EXPECT_EQ(f.sounds.played, QStringList{QStringLiteral("complete")});
    EXPECT_EQ(f.done, 1);
    f.advanceSeconds(7);
    EXPECT_TRUE(f.model->finishedAt().has_value());
    f.advanceSeconds(1);
    EXPECT_FALSE(f.model->finishedAt().has_value());
    // One change when the finish is set at 300 seconds, one when it is cleared at 308.
    EXPECT_EQ(finished.count(), 2);
    EXPECT_EQ(f.model->remaining(f.clock.now()), 300);
}

TEST(QuickTimerTest, StartingAgainReplacesTheCountdownAndClearsAFinish)
{
    QuickTimerFixture f;
    f.model->start(5);
    f.advanceSeconds(60);
    f.model->start(2);
    // 60 + 270 = 330 seconds: past 180, where the second countdown ends, and past 300, where the
    // replaced one would have.
    f.advanceSeconds(4 * 60 + 30);
    EXPECT_EQ(f.done, 1) << "only the second countdown ends";
    EXPECT_EQ(f.sounds.played.size(), 1);
    // Started again during the finished state: the pending clearing must not clear the new one's.
    f.advanceSeconds(5);
    f.model->start(1);
    EXPECT_FALSE(f.model->finishedAt().has_value());
    f.advanceSeconds(60);
    EXPECT_TRUE(f.model->finishedAt().has_value());
    f.advanceSeconds(7);
    EXPECT_TRUE(f.model->finishedAt().has_value());
    EXPECT_EQ(f.done, 2);
}

TEST(QuickTimerTest, CancellingIsSilentAndEndsNothing)
{
    QuickTimerFixture f;
    f.model->start(5);
    f.advanceSeconds(10);
    f.model->cancel();
    // Well past the 300 seconds at which the cancelled countdown would have ended.
    f.advanceSeconds(3600);
    EXPECT_EQ(f.done, 0);
    EXPECT_TRUE(f.sounds.played.isEmpty());
    EXPECT_FALSE(f.model->finishedAt().has_value());
    EXPECT_FALSE(f.model->isRunning());
}

TEST(QuickTimerTest, OddLengthsEndOnceWithoutOverflow)
{
    struct Case {
        const char* name;
        qint64 minutes;
        qint64 endsAfterSeconds; // -1: not within a day
    };
    const Case cases[] = {
        {"zero ends at once", 0, 0},
        {"negative ends at once", -3, 0},
        {"10^15 minutes", 1'000'000'000'000'000, -1},
        {"the largest count of minutes", std::numeric_limits<qint64>::max(), -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QuickTimerFixture f;
        f.model->start(c.minutes);
        EXPECT_GE(f.model->remaining(f.clock.now()), 0);
        // Runs what is already due, as a length of zero or less ends without time passing.
        f.scheduler.runPending();
        f.advanceSeconds(24 * 3600);
        EXPECT_EQ(f.done, c.endsAfterSeconds < 0 ? 0 : 1);
        if (c.endsAfterSeconds < 0) {
            EXPECT_TRUE(f.model->isRunning());
            EXPECT_TRUE(f.model->endDate()->isValid());
            // 10^15 minutes are 6 x 10^16 seconds. The largest count times 60 does not fit a
            // qint64, yet the end must stay a valid date far ahead.
            EXPECT_GT(f.model->remaining(f.clock.now()), 1e12);
        }
    }
}

TEST(QuickTimerTest, WithRenderDesignSetTheEndIsSilentButStillShowsTheBar)
{
    QuickTimerFixture f;
    f.defaults.setString("renderDesign", QStringLiteral("x"));
    f.model->start(1);
    f.advanceSeconds(60);
    EXPECT_TRUE(f.sounds.played.isEmpty());
    EXPECT_EQ(f.done, 1);
    EXPECT_TRUE(f.model->finishedAt().has_value());
}

TEST(QuickTimerTest, RemainingIsZeroOnceTheEndHasPassedBeforeTheWaitRuns)
{
    QuickTimerFixture f;
    f.model->start(1);
    // The wall clock passes the end before the wait's turn comes.
    f.setClockBy(90);
    EXPECT_TRUE(f.model->isRunning());
    // The end passed 30 seconds ago, but the result stops at 0 instead of reaching -30.
    EXPECT_EQ(f.model->remaining(f.clock.now()), 0);
}
