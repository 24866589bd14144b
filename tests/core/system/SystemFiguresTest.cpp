/*
 * Pins the gauge figures: percents drop the remainder instead of rounding, and the alarm and disk
 * limits are strict, so 0.85 and 0.9 themselves stay quiet.
 */
#include <PellandrineCore/system/SystemFigures.h>

#include <gtest/gtest.h>

#include <limits>

using namespace pellandrine;

namespace {

TEST(SystemFigures, GaugePercentAndAlarm)
{
    EXPECT_EQ(SystemFigures::percent(0.999), 99);
    EXPECT_EQ(SystemFigures::percent(1), 100);
    EXPECT_EQ(SystemFigures::percent(0.379), 37);
    EXPECT_EQ(SystemFigures::percent(std::numeric_limits<double>::quiet_NaN()), 0);
    EXPECT_FALSE(SystemFigures::isGaugeHigh(0.85));
    EXPECT_TRUE(SystemFigures::isGaugeHigh(0.851));
}

TEST(SystemFigures, MemoryAndDiskShares)
{
    EXPECT_DOUBLE_EQ(SystemFigures::memoryFraction(4, 16), 0.25);
    // A total of zero gives a share of 0 rather than dividing by it; the disk share does the same.
    EXPECT_DOUBLE_EQ(SystemFigures::memoryFraction(4, 0), 0);
    EXPECT_DOUBLE_EQ(SystemFigures::diskUsedFraction(10, 100), 0.9);
    EXPECT_FALSE(SystemFigures::isDiskNearlyFull(SystemFigures::diskUsedFraction(10, 100)));
    EXPECT_TRUE(SystemFigures::isDiskNearlyFull(SystemFigures::diskUsedFraction(9, 100)));
    EXPECT_DOUBLE_EQ(SystemFigures::diskUsedFraction(0, 0), 0);
}

} // namespace
