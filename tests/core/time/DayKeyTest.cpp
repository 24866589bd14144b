/*
 * Checks the year-month-day key of a moment, read in the zone passed in.
 */
#include <PellandrineCore/time/DayKey.h>

#include <QtCore/QDate>
#include <QtCore/QTime>

#include <gtest/gtest.h>

using namespace pellandrine;

namespace {

TEST(DayKeyTest, TheZoneDecidesTheDay)
{
    const QDateTime lateUTC(QDate(2026, 3, 9), QTime(23, 30), QTimeZone::utc());
    EXPECT_EQ(dayKey(lateUTC, QTimeZone::utc()), "2026-03-09");
    // One hour east, 23:30 becomes 00:30 on the next day; ten hours west it is still 13:30 on the
    // 9th.
    EXPECT_EQ(dayKey(lateUTC, QTimeZone(3600)), "2026-03-10");
    EXPECT_EQ(dayKey(lateUTC, QTimeZone(-3600 * 10)), "2026-03-09");
    EXPECT_EQ(dayKey(QDateTime(QDate(987, 1, 2), QTime(12, 0), QTimeZone::utc()), QTimeZone::utc()), "0987-01-02");
    EXPECT_EQ(dayKey(QDateTime(), QTimeZone::utc()), "0000-00-00");
}

} // namespace
