/*
 * Checks how seconds are written as timer text and how minutes and seconds become integers held
 * within fixed limits. Each test runs literal inputs through one conversion and shares no state
 * with the others. NaN, negative and huge inputs stand beside ordinary ones, because the
 * conversions must return a usable result for them too.
 */
#include <PellandrineCore/time/SaturatingDuration.h>
#include <PellandrineCore/time/TimerText.h>

#include <QtCore/QDateTime>
#include <QtCore/QTimeZone>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace pellandrine;

namespace {

TEST(TimerTextTest, CountdownKeepsMinutesAndRoundsSeconds)
{
    // Rounding comes before the split into minutes: 299.8 becomes 300 seconds and reads 5:00, not
    // 4:60. Infinity is held to 2^53 seconds, which is 150119987579016 * 60 + 32.
    const std::pair<double, const char*> cases[] = {
        {1500, "25:00"}, {5400, "90:00"}, {299.8, "5:00"}, {300.4, "5:00"}, {299.4, "4:59"}, {0, "0:00"},
        {-3, "0:00"}, {std::nan(""), "0:00"}, {600000, "10000:00"},
    };
    for (const auto& [seconds, text] : cases)
        EXPECT_EQ(TimerText::minutesSeconds(seconds), text) << seconds;
    // As long as anything can be set: no overflow, a readable number of minutes.
    EXPECT_EQ(TimerText::minutesSeconds(std::numeric_limits<double>::infinity()), "150119987579016:32");
}

TEST(TimerTextTest, StopwatchTruncatesAndSwitchesToHoursAfterOne)
{
    // Tenths are cut, not rounded, so 59.95 cannot show as 0:60.0. From 3600 on, hours replace
    // them.
    const std::pair<double, const char*> cases[] = {
        {0, "0:00.0"}, {59.95, "0:59.9"}, {61.25, "1:01.2"}, {3599.99, "59:59.9"}, {3600, "1:00:00"},
        {86399, "23:59:59"}, {90000, "25:00:00"}, {-12.5, "0:00.0"}, {std::nan(""), "0:00.0"},
    };
    for (const auto& [seconds, text] : cases)
        EXPECT_EQ(TimerText::stopwatchElapsed(seconds), text) << seconds;
}

TEST(SaturatingDurationTest, MinutesBecomeSecondsWithoutOverflow)
{
    constexpr qint64 max = std::numeric_limits<qint64>::max();
    constexpr qint64 min = std::numeric_limits<qint64>::min();
    const std::pair<qint64, qint64> cases[] = {
        {25, 1500}, {0, 0}, {-5, -300}, {1'000'000'000'000'000, 60'000'000'000'000'000},
        {max / 60 + 1, max}, {max, max}, {min, min}, {min / 60 - 1, min},
    };
    for (const auto& [minutes, seconds] : cases)
        EXPECT_EQ(SaturatingDuration::secondsOfMinutes(minutes), seconds) << minutes;
}

TEST(SaturatingDurationTest, MillisecondsStayAddableToADate)
{
    // 6e16 s would be 6e19 ms, past qint64, so it stops at 2^62, which leaves room to add the
    // present date's milliseconds.
    constexpr qint64 bound = qint64(1) << 62;
    EXPECT_EQ(SaturatingDuration::millisecondsOf(1.5), 1500);
    EXPECT_EQ(SaturatingDuration::millisecondsOf(-0.0019), -1);
    EXPECT_EQ(SaturatingDuration::millisecondsOf(std::nan("")), 0);
    EXPECT_EQ(SaturatingDuration::millisecondsOf(6e16), bound);
    EXPECT_EQ(SaturatingDuration::millisecondsOf(-std::numeric_limits<double>::infinity()), -bound);
    const QDateTime now(QDate(2026, 12, 12), QTime(9, 30), QTimeZone::utc());
    EXPECT_TRUE(now.addMSecs(SaturatingDuration::millisecondsOf(std::numeric_limits<double>::max())).isValid());
}

} // namespace
