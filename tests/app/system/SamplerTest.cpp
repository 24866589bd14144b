/*
 * Checks when a Sampler starts a read and what it keeps of the result, with time and readings both
 * under the test's control. A test queues readings in the script, calls refresh or moves the fake
 * time, and settles before it looks at the sampler. The reads themselves run on a real thread
 * pool, so the script is shared between threads and settling is a real wait of up to five seconds.
 * The number of reads tells whether a pass ran at all, apart from what it returned.
 */
#include "support/FakeClock.h"
#include "support/FakeScheduler.h"

#include "system/Sampler.h"

#include <QtCore/QMutex>
#include <QtCore/QThreadPool>
#include <QtCore/QWaitCondition>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <atomic>
#include <deque>

using namespace quorvelle;
using namespace testing_support;
using namespace std::chrono_literals;

// Named after the file, so its helpers meet no others in a unity batch.
namespace sampler_test {

// A read that hands out queued results (nothing when the queue is empty) and can be held inside
// the read, as hardware slow to answer.
struct ScriptedRead {
    // Guards the queue, the hold flag and the waiting number between the test and the pool thread.
    QMutex mutex;
    QWaitCondition changed;
    std::deque<std::optional<int>> results;
    bool holding = false;
    int waiting = 0;
    // Atomic because it is raised before the mutex is taken and the tests read it without the
    // mutex.
    std::atomic<int> count = 0;

    std::optional<int> operator()()
    {
        ++count;
        QMutexLocker lock(&mutex);
        ++waiting;
        changed.wakeAll();
        // A loop, since a wait may wake while the hold is still on; the wait gives up the mutex,
        // which lets release() take it.
        while (holding)
            changed.wait(&mutex);
        --waiting;
        if (results.empty())
            return std::nullopt;
        const auto result = results.front();
        results.pop_front();
        return result;
    }
    void push(std::optional<int> result)
    {
        QMutexLocker lock(&mutex);
        results.push_back(result);
    }
    void release()
    {
        QMutexLocker lock(&mutex);
        holding = false;
        changed.wakeAll();
    }
};

class SamplerTest : public testing::Test {
protected:
    // A sampler of the readings themselves.
    std::unique_ptr<Sampler> identity(double interval, qsizetype history)
    {
        return Sampler::identity<int>(services, interval, history, [this] { return script(); });
    }
    // A sampler of the difference between two readings, as a rate needs.
    std::unique_ptr<Sampler> difference(double interval)
    {
        // The reading before is empty on the first pass, so that pass gives no value. Readings of
        // 100 and then 160 give 60; 150 and then 40 give none.
        return Sampler::make<int, int>(services, interval, 40, [this] { return script(); },
                                       [](const std::optional<int>& previous, const int& reading) -> std::optional<int> {
                                           if (!previous || reading < *previous)
                                               return std::nullopt;
                                           return reading - *previous;
                                       });
    }
    // Waits until the pass in flight has been applied.
    void settle(Sampler& sampler)
    {
        // qWaitFor keeps handling this thread's events while it waits, so an answer handed over
        // from the pool can arrive.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !sampler.isRunning(); }, 5000));
    }
    void passTime(std::chrono::milliseconds by) { scheduler.advance(by); }

    static QVariantList ints(std::initializer_list<int> values)
    {
        QVariantList list;
        for (const int value : values)
            list.append(value);
        return list;
    }

    ScriptedRead script;
    FakeClock clock;
    FakeScheduler scheduler{&clock};
    // Declared after the script, so it is destroyed first: its destructor waits for running reads,
    // which still use the script.
    QThreadPool pool;
    // Last, as it is built from the three members above.
    Sampler::Services services{clock, scheduler, pool};
};

TEST_F(SamplerTest, ReadsAtMostOncePerIntervalLessTheSlack)
{
    auto sampler = identity(5, 40);
    for (int i = 0; i < 4; ++i)
        script.push(i);
    sampler->refresh();
    settle(*sampler);
    EXPECT_EQ(script.count, 1);
    EXPECT_EQ(sampler->value(), 0);

    // At 4.7 s of the 5 s interval a refresh is still refused, at 4.9 s it reads: the slack lies
    // between those two.
    passTime(4700ms);
    sampler->refresh();
    EXPECT_FALSE(sampler->isRunning());
    EXPECT_EQ(script.count, 1);
    passTime(200ms);
    sampler->refresh();
    settle(*sampler);
    EXPECT_EQ(script.count, 2);
    // Forced, it reads whatever the time.
    sampler->refresh(true);
    settle(*sampler);
    EXPECT_EQ(script.count, 3);
    EXPECT_EQ(sampler->history(), ints({0, 1, 2}));
}

TEST_F(SamplerTest, AClockSetBackDoesNotHoldTheSamplerStill)
{
    auto sampler = identity(5, 40);
    script.push(1);
    script.push(2);
    sampler->refresh();
    settle(*sampler);
    // Set on the clock directly, not through the scheduler. The time since the last read is now
    // negative, which must not count as too soon.
    clock.current = clock.current.addSecs(-3600);
    sampler->refresh();
    settle(*sampler);
    EXPECT_EQ(script.count, 2);
    // And from the new time on, the interval holds again.
    sampler->refresh();
    EXPECT_FALSE(sampler->isRunning());
    EXPECT_EQ(script.count, 2);
}

TEST_F(SamplerTest, OnePassAtATimeEvenWhenForced)
{
    auto sampler = identity(2, 40);
    script.push(7);
    // Held before the refresh, so the read cannot finish before the later refreshes are made.
    script.holding = true;
    sampler->refresh();
    ASSERT_TRUE(QTest::qWaitFor([&] { return script.waiting == 1; }, 5000));
    // Well past the 2 s interval, so only the pass in flight can be what stops the plain refresh.
    passTime(10s);
    sampler->refresh();
    sampler->refresh(true);
    script.release();
    settle(*sampler);
    // Time for a second run that the gathered refreshes must not start.
    QTest::qWait(50);
    EXPECT_EQ(script.count, 1);
    EXPECT_EQ(sampler->value(), 7);
}

TEST_F(SamplerTest, ATwoReadingValueTakesItsSecondReadingOneSecondLater)
{
    auto sampler = difference(30);
    QSignalSpy unavailable(sampler.get(), &Sampler::isUnavailableChanged);
    script.push(100);
    script.push(160);
    sampler->refresh();
    settle(*sampler);
    EXPECT_EQ(script.count, 1);
    // One reading has no difference yet. That is not a failure, so the unavailable signal must
    // stay silent throughout.
    EXPECT_FALSE(sampler->hasValue());

    passTime(999ms);
    EXPECT_EQ(script.count, 1);
    passTime(1ms);
    settle(*sampler);
    EXPECT_EQ(script.count, 2);
    EXPECT_EQ(sampler->value(), 60);
    EXPECT_EQ(unavailable.count(), 0);
    // From here on the interval rules: no read of its own.
    passTime(10s);
    EXPECT_EQ(script.count, 2);
}

TEST_F(SamplerTest, AFailedReadKeepsValueAndHistory)
{
    auto sampler = identity(2, 40);
    script.push(5);
    // A failed read between two good ones: it sets the unavailable state, and the next good read
    // clears it.
    script.push(std::nullopt);
    script.push(6);
    sampler->refresh();
    settle(*sampler);
    passTime(2s);
    sampler->refresh();
    settle(*sampler);
    EXPECT_TRUE(sampler->isUnavailable());
    EXPECT_EQ(sampler->value(), 5);
    EXPECT_EQ(sampler->history(), ints({5}));
    passTime(2s);
    sampler->refresh();
    settle(*sampler);
    EXPECT_FALSE(sampler->isUnavailable());
    EXPECT_EQ(sampler->history(), ints({5, 6}));
}

TEST_F(SamplerTest, FailingTwoReadingSamplerNeverRetriesOnItsOwn)
{
    auto sampler = difference(2);
    // The queue is empty, so the read fails. With no first reading there is nothing to follow up,
    // and no timer may be left pending.
    sampler->refresh();
    settle(*sampler);
    EXPECT_TRUE(sampler->isUnavailable());
    passTime(30s);
    EXPECT_EQ(script.count, 1);
    EXPECT_FALSE(sampler->hasValue());
    EXPECT_EQ(scheduler.pendingCount(), 0u);
}

TEST_F(SamplerTest, CountersThatWentBackGiveNoValueAndMeasureFromTheNewReading)
{
    auto sampler = difference(2);
    // 100 gives nothing, 150 gives 50, 40 is lower and gives nothing but becomes the new base, and
    // 70 gives 30.
    for (const int reading : {100, 150, 40, 70})
        script.push(reading);
    sampler->refresh();
    settle(*sampler);
    // No refresh here: the second reading comes from the sampler's own one-second follow-up.
    passTime(1s);
    settle(*sampler);
    EXPECT_EQ(sampler->value(), 50);
    for (int pass = 0; pass < 2; ++pass) {
        passTime(2s);
        sampler->refresh();
        settle(*sampler);
    }
    EXPECT_EQ(sampler->history(), ints({50, 30}));
    EXPECT_FALSE(sampler->isUnavailable());
}

TEST_F(SamplerTest, HistoryKeepsTheNewestAndEqualValuesStillCount)
{
    for (const qsizetype length : {1, 40}) {
        auto sampler = identity(2, length);
        QSignalSpy valueChanges(sampler.get(), &Sampler::valueChanged);
        QVariantList expected;
        for (int i = 0; i < 45; ++i) {
            // Readings run from 0 to 42, then 42 twice more: 45 entries but 43 different values,
            // the first of which also counts as a change.
            const int reading = i < 43 ? i : 42;
            script.push(reading);
            // Forced, because no time passes between the rounds.
            sampler->refresh(true);
            settle(*sampler);
            expected.append(reading);
        }
        // With length 40 this drops the first 5 of the 45 entries; with length 1 only the last 42
        // stays.
        EXPECT_EQ(sampler->history(), expected.mid(expected.size() - length)) << length;
        // The two repeats of 42 are in the history but notify no value change.
        EXPECT_EQ(valueChanges.count(), 43) << length;
    }
}

TEST_F(SamplerTest, APreviewNeverReads)
{
    auto sampler = Sampler::preview(0.34, {0.1, 0.34});
    sampler->refresh();
    sampler->refresh(true);
    EXPECT_FALSE(sampler->isRunning());
    EXPECT_EQ(sampler->value(), 0.34);
    EXPECT_EQ(sampler->history().size(), 2);
    // The length follows the list given, here 2, but an empty list still gives 1.
    EXPECT_EQ(sampler->historyLength(), 2);
    EXPECT_FALSE(sampler->isUnavailable());
    EXPECT_EQ(Sampler::preview(1, {})->historyLength(), 1);
}

} // namespace sampler_test
