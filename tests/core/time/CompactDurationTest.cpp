#include <PellandrineCore/time/CompactDuration.h>

#include <gtest/gtest.h>

#include <limits>

using namespace pellandrine;

namespace {

TEST(CompactDuration, MinutesHoursAndDays)
{
    const struct {
        double seconds;
        const char* text;
    } cases[] = {
        {0, "0m"},
        {59, "0m"},
        {60, "1m"},
        {3599, "59m"},
        {3600, "1h 0m"},
        {5400, "1h 30m"},
        {86399, "23h 59m"},
        {86400, "1d 0h"},
        {86400 + 3600 + 61, "1d 1h"},
        {14 * 86400, "14d 0h"},
        // A boot time after the tick (a clock set back): negative whole minutes, truncated toward 0.
        {-1, "0m"},
        {-61, "-1m"},
        {-7200, "-120m"},
        {-90000, "-1500m"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(compactDuration(c.seconds), QString::fromLatin1(c.text)) << c.seconds;
}

TEST(CompactDuration, DurationsWithoutAWholeNumberOfMinutesStillGiveText)
{
    const double infinity = std::numeric_limits<double>::infinity();
    EXPECT_EQ(compactDuration(std::numeric_limits<double>::quiet_NaN()), "0m");
    // Beyond the range: held at the largest count of minutes (days and the hours left over, no
    // overflow); the infinities name no number, so they read as none, like NaN.
    EXPECT_EQ(compactDuration(1e300), "6405119470038038d 18h");
    EXPECT_EQ(compactDuration(-1e300), "-9223372036854775808m");
    EXPECT_EQ(compactDuration(infinity), "0m");
    EXPECT_EQ(compactDuration(-infinity), "0m");
}

} // namespace
