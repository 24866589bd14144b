/*
 * Checks that an edge sensor passes its frame and ordering on to the platform strip it creates,
 * and calls its owner back for each entry.
 */
#include "dock/EdgeSensor.h"

#include "support/FakeFloatingWindows.h"

#include <gtest/gtest.h>

using quorvelle::EdgeSensor;

namespace {

TEST(EdgeSensor, ReportsEachEntryWhereverItIsMoved)
{
    testing_support::FakeFloatingWindows platform;
    EdgeSensor sensor(platform);
    ASSERT_EQ(platform.strips.size(), 1);
    testing_support::FakeEdgeStrip& strip = *platform.strips.first();
    int entries = 0;
    sensor.onEnter = [&] { ++entries; };

    EXPECT_FALSE(strip.orderedIn); // not ordered in until its owner says so
    sensor.setFrame(QRect(620, 0, 200, 2));
    sensor.orderIn();
    EXPECT_TRUE(sensor.isOrderedIn());
    EXPECT_EQ(strip.frame, QRect(620, 0, 200, 2));
    strip.enter();
    strip.enter();
    EXPECT_EQ(entries, 2);

    // Moved while ordered in, without ordering it in again: the same strip takes the new frame and
    // still reaches the same handler.
    sensor.setFrame(QRect(2060, 0, 200, 2));
    strip.enter();
    EXPECT_EQ(entries, 3);
    EXPECT_EQ(strip.frame, QRect(2060, 0, 200, 2));

    sensor.orderOut();
    EXPECT_FALSE(sensor.isOrderedIn());
}

} // namespace
