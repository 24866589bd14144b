/*
 * Checks a breathing exercise worked out purely from the seconds elapsed: four rounds of 16 s,
 * each with four phases of 4 s, 64 s in all. Nothing is carried between calls, so any moment can
 * be asked for in any order. Time before the start is held at the start, and from 64 s on the
 * cycle is finished and stays in its last round.
 */
#include <PellandrineCore/time/BreathingCycle.h>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using pellandrine::BreathingCycle;

namespace {

TEST(BreathingCycleTest, PhasesSecondsAndRoundsThroughTheMinute)
{
    struct Case {
        double elapsed;
        const char* phase;
        int secondsLeft;
        int round;
        bool inhaled;
    };
    // The seconds left run from 4 to 1 and never show 0: at 3.9 s one is left, and at 4 s the next
    // phase opens with 4. Two phases share the name Hold, and inhaled tells them apart: true after
    // breathing in, false after breathing out.
    const Case cases[] = {
        {0, "Breathe in", 4, 1, true},
        {0.99, "Breathe in", 4, 1, true},
        {1, "Breathe in", 3, 1, true},
        {3.9, "Breathe in", 1, 1, true},
        {4, "Hold", 4, 1, true},
        {8, "Breathe out", 4, 1, false},
        {12, "Hold", 4, 1, false},
        {15.5, "Hold", 1, 1, false},
        {16, "Breathe in", 4, 2, true},
        {32, "Breathe in", 4, 3, true},
        {47.9, "Hold", 1, 3, false},
        {48, "Breathe in", 4, 4, true},
        {63, "Hold", 1, 4, false},
        {63.99, "Hold", 1, 4, false},
    };
    for (const Case& c : cases) {
        const BreathingCycle cycle = BreathingCycle::at(c.elapsed);
        EXPECT_EQ(BreathingCycle::phaseName(cycle.phase), c.phase) << c.elapsed;
        EXPECT_EQ(cycle.secondsLeft, c.secondsLeft) << c.elapsed;
        EXPECT_EQ(cycle.round, c.round) << c.elapsed;
        EXPECT_EQ(cycle.inhaled, c.inhaled) << c.elapsed;
        EXPECT_FALSE(cycle.isFinished) << c.elapsed;
    }
}

TEST(BreathingCycleTest, RingFillsOverTheMinuteAndStopsAtItsEnd)
{
    // The fraction is elapsed over 64: 63.36 / 64 = 0.99.
    const std::pair<double, double> fractions[] = {{0, 0}, {16, 0.25}, {32, 0.5}, {63.36, 0.99}};
    for (const auto& [elapsed, fraction] : fractions)
        EXPECT_DOUBLE_EQ(BreathingCycle::at(elapsed).fraction, fraction) << elapsed;
    // The circle's animation follows the phase under way: sixteen of them.
    EXPECT_EQ(BreathingCycle::at(3.9).step, 0);
    // The step counts phases across rounds instead of restarting: 20 / 4 = 5.
    EXPECT_EQ(BreathingCycle::at(20).step, 5);
    EXPECT_EQ(BreathingCycle::at(63.9).step, 15);

    // At 64 s and any time after, even days after (a machine asleep through the exercise).
    for (const double elapsed : {64.0, 64.5, 86400.0 * 400, std::numeric_limits<double>::infinity()}) {
        const BreathingCycle cycle = BreathingCycle::at(elapsed);
        EXPECT_TRUE(cycle.isFinished) << elapsed;
        EXPECT_DOUBLE_EQ(cycle.fraction, 1) << elapsed;
        // Counting on would give 64 / 16 + 1 = round 5, so the round is held at 4.
        EXPECT_EQ(cycle.round, 4) << elapsed;
        EXPECT_GE(cycle.secondsLeft, 1) << elapsed;
    }
}

TEST(BreathingCycleTest, AClockSetBackCountsAsTheStart)
{
    // Ten minutes back mid-exercise, a tiny step back, and a moment that is not a number.
    for (const double elapsed : {-600.0, -0.001, -std::numeric_limits<double>::infinity(), std::nan("")}) {
        const BreathingCycle cycle = BreathingCycle::at(elapsed);
        // The stored elapsed time itself becomes 0, also for NaN, so the figures below are those
        // of a fresh start.
        EXPECT_EQ(cycle.elapsed, 0) << elapsed;
        EXPECT_EQ(cycle.phase, 0) << elapsed;
        EXPECT_EQ(cycle.secondsLeft, 4) << elapsed;
        EXPECT_EQ(cycle.round, 1) << elapsed;
        EXPECT_EQ(cycle.fraction, 0) << elapsed;
        EXPECT_FALSE(cycle.isFinished) << elapsed;
    }
}

} // namespace
