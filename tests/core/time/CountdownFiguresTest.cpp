/*
 * Checks the figures behind the countdowns, from the seconds remaining between two moments to the
 * texts, whole counts and ring fractions made from them. The roundings differ on purpose between
 * the texts, so the same seconds can read differently: 59.4 is 0:59 to the nearest second but 1:00
 * rounded up. Negative and NaN input ends at zero throughout.
 */
#include <PellandrineCore/time/CountdownFigures.h>
#include <PellandrineCore/time/TimerText.h>

#include <QtCore/QDateTime>
#include <QtCore/QTimeZone>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace pellandrine;

namespace {

// A fixed moment in UTC, so no result depends on the machine's clock or zone.
const QDateTime countdownFiguresNow(QDate(2026, 12, 13), QTime(9, 30), QTimeZone::utc());

TEST(CountdownFiguresTest, RemainingNeverGoesBelowZero)
{
    const QDateTime& now = countdownFiguresNow;
    // Milliseconds survive as a fraction of a second, which the rounding further on relies on.
    EXPECT_DOUBLE_EQ(CountdownFigures::remaining(now.addMSecs(1'199'600), now), 1199.6);
    EXPECT_EQ(CountdownFigures::remaining(now, now), 0);
    // Passed, and the clock set forward a day past it.
    EXPECT_EQ(CountdownFigures::remaining(now.addSecs(-5), now), 0);
    EXPECT_EQ(CountdownFigures::remaining(now, now.addDays(1)), 0);
    // An invalid moment on either side leaves nothing remaining.
    EXPECT_EQ(CountdownFigures::remaining(QDateTime(), now), 0);
    EXPECT_EQ(CountdownFigures::remaining(now, QDateTime()), 0);
}

TEST(CountdownFiguresTest, EyeBreakTextRoundsToTheNearestSecond)
{
    const std::pair<double, const char*> cases[] = {
        {1199.6, "20:00"}, {1199.4, "19:59"}, {9.4, "0:09"}, {9.5, "0:10"}, {0, "0:00"}, {-3, "0:00"},
    };
    for (const auto& [seconds, text] : cases)
        EXPECT_EQ(TimerText::minutesSeconds(seconds), text) << seconds;
}

TEST(CountdownFiguresTest, QuickTimerTextRoundsUp)
{
    // Any started second counts, so 0.01 still shows 0:01 and the text reaches 0:00 only when the
    // time is up.
    const std::pair<double, const char*> cases[] = {
        {60, "1:00"}, {59.999, "1:00"}, {59, "0:59"}, {299.2, "5:00"}, {298.9, "4:59"}, {0.01, "0:01"},
        {0, "0:00"}, {900, "15:00"}, {-2, "0:00"}, {std::nan(""), "0:00"},
    };
    for (const auto& [seconds, text] : cases)
        EXPECT_EQ(TimerText::minutesSecondsUp(seconds), text) << seconds;
    // Infinity is held at a finite count: 150119987579016 × 60 + 32 = 9007199254740992 seconds,
    // which is 2^53.
    EXPECT_EQ(TimerText::minutesSecondsUp(std::numeric_limits<double>::infinity()), "150119987579016:32");
}

TEST(CountdownFiguresTest, WholeSecondsAndMinutesRoundUp)
{
    // The eye break's seconds: 20 at its start, 1 in its last second.
    const std::pair<double, qint64> seconds[] = {
        {20, 20}, {19.5, 20}, {19, 19}, {0.5, 1}, {0.001, 1}, {0, 0}, {-1, 0}, {std::nan(""), 0},
    };
    for (const auto& [value, whole] : seconds)
        EXPECT_EQ(CountdownFigures::wholeSecondsUp(value), whole) << value;
    // The stand-up's minutes.
    const std::pair<double, qint64> minutes[] = {
        {61, 2}, {60, 1}, {59, 1}, {0.2, 1}, {0, 0}, {2700, 45}, {-30, 0}, {std::nan(""), 0},
    };
    for (const auto& [value, whole] : minutes)
        EXPECT_EQ(CountdownFigures::wholeMinutesUp(value), whole) << value;
    EXPECT_GT(CountdownFigures::wholeMinutesUp(std::numeric_limits<double>::infinity()), 0);
}

TEST(CountdownFiguresTest, RingFractionsStayWithinTheRing)
{
    struct Case {
        double remaining;
        qint64 interval;
        bool isOn;
        double fraction;
    };
    // The remaining time is in seconds but the interval in minutes: 600 s of 20 min is 1 - 600 /
    // 1200 = 0.5. The ring fills as the wait runs down, and stays empty while switched off.
    const Case waiting[] = {
        {1200, 20, true, 0}, {600, 20, true, 0.5}, {0, 20, true, 1}, {600, 20, false, 0},
        // A wait longer than the interval (the interval shortened) and intervals of nothing.
        {5000, 20, true, 0}, {10, 0, true, 0}, {10, -5, true, 0},
    };
    for (const Case& c : waiting)
        EXPECT_DOUBLE_EQ(CountdownFigures::waitingFraction(c.remaining, c.interval, c.isOn), c.fraction)
            << c.remaining << " of " << c.interval;

    // Here both values share one unit and the ring empties instead: 10 of 20 is 0.5. Results are
    // held between 0 and 1, and a whole of 0 gives 0.
    const std::tuple<double, double, double> parts[] = {
        {20, 20, 1}, {10, 20, 0.5}, {0, 20, 0}, {30, 20, 1}, {-1, 20, 0}, {5, 0, 0}, {std::nan(""), 20, 0},
    };
    for (const auto& [part, whole, fraction] : parts)
        EXPECT_DOUBLE_EQ(CountdownFigures::fraction(part, whole), fraction) << part << " of " << whole;
}

} // namespace
