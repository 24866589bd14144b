#include "support/FakeClock.h"
#include "support/FakeScheduler.h"
#include "support/FakeSystemCounters.h"

#include "system/BatteryReader.h"
#include "system/SystemMonitor.h"
#include "dock/kit/TileFigures.h"

#include <QtCore/QElapsedTimer>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <memory>
#include <thread>

using namespace quorvelle;
using namespace testing_support;
using namespace std::chrono_literals;
using pellandrine::CpuTicks;
using pellandrine::NetworkCounters;

namespace {

class SystemMonitorTest : public testing::Test {
protected:
    // Runs the next pass, 2 s on.
    void pass() { scheduler.advance(2s); }
    // Lets a disk read that was started come back to the main thread.
    bool awaitDisk(qint64 freeBytes)
    {
        return QTest::qWaitFor([&] { return monitor.diskFreeBytes() == freeBytes; }, 5000);
    }

    FakeSystemCounters counters;
    FakeClock clock;
    FakeScheduler scheduler{&clock};
    SystemMonitor monitor{counters, clock, scheduler};
};

TEST_F(SystemMonitorTest, TheFirstPassSetsMemoryAndOneZeroOfEachHistory)
{
    EXPECT_EQ(monitor.memoryTotalBytes(), 16'000'000'000u);
    EXPECT_EQ(monitor.memoryUsedBytes(), 0u);
    EXPECT_TRUE(monitor.cpuHistory().isEmpty());
    counters.ticks = CpuTicks{500, 1000};
    counters.counters = NetworkCounters{10'000, 20'000};
    monitor.start();
    EXPECT_EQ(monitor.memoryUsedBytes(), 4'000'000'000u);
    EXPECT_EQ(monitor.cpuUsage(), 0);
    EXPECT_EQ(monitor.downloadBytesPerSecond(), 0);
    EXPECT_EQ(monitor.cpuHistory(), QList<double>{0});
    EXPECT_EQ(monitor.downloadHistory(), QList<double>{0});
    EXPECT_EQ(monitor.uploadHistory(), QList<double>{0});
    // The disk is 0 until its read comes back.
    EXPECT_EQ(monitor.diskTotalBytes(), 0);
    EXPECT_TRUE(awaitDisk(100'000'000'000));
    EXPECT_EQ(monitor.diskTotalBytes(), 500'000'000'000);

    // A second start neither samples nor adds a timer.
    monitor.start();
    EXPECT_EQ(monitor.cpuHistory().size(), 1);
    EXPECT_EQ(scheduler.pendingCount(), 1u);

    // Two seconds on, the load and the rates of the interval.
    counters.ticks = CpuTicks{800, 1400};
    counters.counters = NetworkCounters{30'000, 21'000};
    pass();
    EXPECT_DOUBLE_EQ(monitor.cpuUsage(), 0.75);
    EXPECT_DOUBLE_EQ(monitor.downloadBytesPerSecond(), 10'000);
    EXPECT_DOUBLE_EQ(monitor.uploadBytesPerSecond(), 500);
    EXPECT_EQ(monitor.cpuHistory(), (QList<double>{0, 0.75}));
    EXPECT_EQ(monitor.downloadHistory(), (QList<double>{0, 10'000}));
}

TEST_F(SystemMonitorTest, HistoriesKeepTheLastForty)
{
    monitor.start();
    for (int i = 1; i <= 40; ++i) {
        counters.ticks = CpuTicks{quint64(i), quint64(i) * 100};
        pass();
    }
    // 41 passes: the first pass's value has gone.
    ASSERT_EQ(monitor.cpuHistory().size(), 40);
    EXPECT_DOUBLE_EQ(monitor.cpuHistory().first(), 0.01);
    EXPECT_EQ(monitor.uploadHistory().size(), 40);
}

TEST_F(SystemMonitorTest, CountersThatWentBackLeaveTheValuesAndBecomeTheBaseline)
{
    counters.ticks = CpuTicks{100, 1000};
    counters.counters = NetworkCounters{1000, 1000};
    monitor.start();
    counters.ticks = CpuTicks{150, 1100};
    counters.counters = NetworkCounters{3000, 1400};
    pass();
    ASSERT_DOUBLE_EQ(monitor.cpuUsage(), 0.5);
    ASSERT_DOUBLE_EQ(monitor.downloadBytesPerSecond(), 1000);

    // An interface went away; the processor counters did not move; busy went back.
    QSignalSpy cpuChanges(&monitor, &SystemMonitor::cpuUsageChanged);
    QSignalSpy rateChanges(&monitor, &SystemMonitor::downloadBytesPerSecondChanged);
    counters.ticks = CpuTicks{150, 1100};
    counters.counters = NetworkCounters{500, 2000};
    pass();
    EXPECT_DOUBLE_EQ(monitor.cpuUsage(), 0.5);
    EXPECT_DOUBLE_EQ(monitor.downloadBytesPerSecond(), 1000);
    // Measured from the lower counters: the same rates again, and the busy count going back skips
    // the load once more.
    counters.ticks = CpuTicks{140, 1200};
    counters.counters = NetworkCounters{2500, 2400};
    pass();
    EXPECT_DOUBLE_EQ(monitor.cpuUsage(), 0.5);
    EXPECT_DOUBLE_EQ(monitor.downloadBytesPerSecond(), 1000);
    EXPECT_DOUBLE_EQ(monitor.uploadBytesPerSecond(), 200);
    counters.ticks = CpuTicks{190, 1300};
    counters.counters = NetworkCounters{6500, 2400};
    pass();
    EXPECT_DOUBLE_EQ(monitor.cpuUsage(), 0.5);
    EXPECT_DOUBLE_EQ(monitor.downloadBytesPerSecond(), 2000);
    EXPECT_EQ(monitor.cpuHistory().mid(1), (QList<double>{0.5, 0.5, 0.5, 0.5}));
    // Unchanged values told nobody.
    EXPECT_EQ(cpuChanges.count(), 0);
    EXPECT_EQ(rateChanges.count(), 1);
}

TEST_F(SystemMonitorTest, UnreadableCountersLeaveEverythingAsItWas)
{
    counters.ticks = CpuTicks{100, 1000};
    monitor.start();
    counters.ticks = CpuTicks{200, 1200};
    pass();
    ASSERT_DOUBLE_EQ(monitor.cpuUsage(), 0.5);
    counters.ticks.reset();
    counters.memoryInfo.reset();
    counters.counters.reset();
    pass();
    EXPECT_DOUBLE_EQ(monitor.cpuUsage(), 0.5);
    EXPECT_EQ(monitor.memoryUsedBytes(), 4'000'000'000u);
    EXPECT_EQ(monitor.cpuHistory().size(), 3);
}

TEST_F(SystemMonitorTest, TheDiskIsReadAtMostOnceAMinuteAndKeptWhenAReadFails)
{
    monitor.start();
    ASSERT_TRUE(awaitDisk(100'000'000'000));
    EXPECT_EQ(counters.diskReads(), 1);
    counters.setDisk(std::nullopt);
    // 58 s after the read started: passes at 2 … 58 s start none.
    for (int i = 0; i < 29; ++i)
        pass();
    // Time for a read that the passes within the minute must not start.
    QTest::qWait(50);
    EXPECT_EQ(counters.diskReads(), 1);
    // The pass at 60 s reads, fails, and keeps the values.
    pass();
    EXPECT_TRUE(QTest::qWaitFor([&] { return counters.diskReads() == 2; }, 5000));
    // The failed read's answer is handed back after it counts; it must keep the values.
    QTest::qWait(50);
    EXPECT_EQ(monitor.diskFreeBytes(), 100'000'000'000);
    EXPECT_EQ(monitor.diskTotalBytes(), 500'000'000'000);
    // The next try comes a minute after the failed one started.
    counters.setDisk(quorvelle::DiskSpace{450'000'000'000, 500'000'000'000});
    for (int i = 0; i < 30; ++i)
        pass();
    EXPECT_TRUE(awaitDisk(450'000'000'000));
    EXPECT_EQ(counters.diskReads(), 3);
}

// A disk read still running when the monitor goes: the monitor waits for it a little, its answer
// reaches nobody, and nothing runs later for the object that is gone.
TEST(SystemMonitorLifetime, DestroyedDuringADiskReadDropsTheAnswer)
{
    for (const bool answersInTime : {true, false}) {
        SCOPED_TRACE(answersInTime ? "the read ends while the monitor waits" : "the read outlasts the wait");
        FakeSystemCounters counters;
        FakeClock clock;
        FakeScheduler scheduler{&clock};
        counters.holdDiskReads();
        auto monitor = std::make_unique<SystemMonitor>(counters, clock, scheduler);
        QSignalSpy diskChanges(monitor.get(), &SystemMonitor::diskFreeBytesChanged);
        monitor->start();
        ASSERT_TRUE(counters.waitForHeldRead());

        std::thread releaser;
        if (answersInTime) {
            releaser = std::thread([&counters] {
                std::this_thread::sleep_for(100ms);
                counters.releaseDiskReads();
            });
        }
        QElapsedTimer destroying;
        destroying.start();
        monitor.reset();
        // Bounded: a disk that never answers does not hold up quitting.
        EXPECT_LT(destroying.elapsed(), 4000);
        if (releaser.joinable())
            releaser.join();
        counters.releaseDiskReads();
        // Time for the released reads' answers to reach the monitor that is gone, which they must not.
        QTest::qWait(100);
        EXPECT_EQ(diskChanges.count(), 0);
    }
}

TEST_F(SystemMonitorTest, RatesOfPassesCloseTogetherDivideByATenthOfASecond)
{
    counters.counters = NetworkCounters{0, 0};
    monitor.start();
    // The timer was late by nearly nothing: 0.05 s since the last read.
    clock.current = clock.current.addMSecs(-1950);
    counters.counters = NetworkCounters{1000, 100};
    pass();
    EXPECT_DOUBLE_EQ(monitor.downloadBytesPerSecond(), 10'000);
    EXPECT_DOUBLE_EQ(monitor.uploadBytesPerSecond(), 1000);
}

TEST(BatteryReader, TheTileFaceOfTheReading)
{
    FakeSystemCounters counters;
    const BatteryReader reader(counters);
    counters.battery = pellandrine::BatteryLevel{15, false};
    QVariantMap face = reader.readBatteryLevel();
    EXPECT_EQ(face.value("value").toString(), "15%");
    EXPECT_EQ(face.value("tint").toString(), "red");
    EXPECT_TRUE(face.value("hasBattery").toBool());
    counters.battery.reset();
    face = reader.readBatteryLevel();
    EXPECT_EQ(face.value("title").toString(), "Power");
    EXPECT_FALSE(face.value("hasBattery").toBool());
}

TEST(TileFigures, ChartScalesFromViewValues)
{
    const TileFigures figures;
    EXPECT_DOUBLE_EQ(figures.chartScale({QVariantList{0.2, 0.9}}, 1), 1);
    EXPECT_DOUBLE_EQ(figures.chartScale({QVariantList{100, 900}, QVariantList{300}}, QVariant()), 900);
    EXPECT_DOUBLE_EQ(figures.chartScale({QVariantList{}, QVariantList{}}, QVariant()), 1);
    EXPECT_DOUBLE_EQ(figures.chartScale({QVariantList{5}}, 0), 0);
}

} // namespace
