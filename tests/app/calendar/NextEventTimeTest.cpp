#include "calendar/NextEventTime.h"

#include <gtest/gtest.h>

using quorvelle::NextEventTime;

namespace {

const QTimeZone kNextEventBerlin("Europe/Berlin");
const QDateTime kNextEventNow(QDate(2026, 12, 12), QTime(10, 0), kNextEventBerlin); // a Saturday

struct TimeCase {
    qint64 startOffset; // seconds from now
    const char* locale;
    const char* expected;
};

class NextEventTimeText : public ::testing::TestWithParam<TimeCase> { };

TEST_P(NextEventTimeText, InTheUsersLocale)
{
    const QDateTime start = kNextEventNow.addSecs(GetParam().startOffset);
    const QDateTime end = QDateTime(QDate(2026, 12, 12), QTime(15, 30), kNextEventBerlin);
    EXPECT_EQ(
        NextEventTime::format(start, end, kNextEventNow, QLocale(GetParam().locale), kNextEventBerlin).toStdString(), GetParam().expected)
        << GetParam().startOffset;
}

INSTANTIATE_TEST_SUITE_P(Cases, NextEventTimeText,
    ::testing::Values(
        // Started (now included): until the end, in green.
        TimeCase { 0, "de_DE", "Now \u00B7 until 15:30" }, TimeCase { -3600, "en_US", "Now \u00B7 until 3:30\u202FPM" },
        // Within the hour, whole minutes cut towards zero.
        TimeCase { 1, "de_DE", "In 0 min \u00B7 10:00" }, TimeCase { 59, "de_DE", "In 0 min \u00B7 10:00" },
        TimeCase { 25 * 60, "en_US", "In 25 min \u00B7 10:25\u202FAM" },
        TimeCase { 59 * 60 + 59, "de_DE", "In 59 min \u00B7 10:59" },
        // From 60 minutes on, the weekday and the time; also for tomorrow. The time is written as
        // the clock tile writes it (US English: a narrow no-break space before the day period).
        TimeCase { 60 * 60, "de_DE", "Sat 11:00" }, TimeCase { 60 * 60, "en_US", "Sat 11:00\u202FAM" },
        TimeCase { 24 * 3600 - 15 * 60, "en_GB", "Sun 09:45" },
        // Never seconds, even where the short style has them.
        TimeCase { -60, "C", "Now \u00B7 until 15:30" }, TimeCase { 90 * 60, "C", "Sat 11:30" }));

TEST(NextEventTimeTest, Started)
{
    const NextEventTime time;
    EXPECT_TRUE(time.hasStarted(kNextEventNow, kNextEventNow));
    EXPECT_TRUE(time.hasStarted(kNextEventNow.addSecs(-1), kNextEventNow));
    EXPECT_FALSE(time.hasStarted(kNextEventNow.addSecs(1), kNextEventNow));
}

} // namespace
