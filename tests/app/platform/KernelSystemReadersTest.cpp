/*
 * Checks KernelSystemReaders against files the tests write themselves, with real sockets for the
 * latency probe and a missing bus for Wi-Fi. The tests put files under proc and sys in a temporary
 * folder, then call readers(), which builds a new reader on that folder for each call. Files stay
 * in place within a test, so many tests read once before the files exist, add some and read again.
 * A reading that cannot be made is expected as an empty optional, not as zero.
 */
#include "platform/linux/KernelSystemReaders.h"
#include "support/TreeFile.h"

#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtNetwork/QHostAddress>
#include <QtNetwork/QTcpServer>
#include <QtNetwork/QTcpSocket>

#include <gtest/gtest.h>

#include <thread>

using namespace quorvelle;

// Named after the file, so its helpers meet no others in a unity batch.
namespace kernel_system_readers_test {

// A made-up /proc and /sys under a temporary folder.
class KernelSystemReadersTest : public testing::Test {
protected:
    void write(const QString& relative, const QByteArray& text) { writeTreeFile(dir.path(), relative, text); }
    // Creates the parent folder first, since a link cannot be made in a folder that does not
    // exist. A failed ASSERT leaves only this helper: the test is marked as failed but runs on.
    void link(const QString& target, const QString& relative)
    {
        ASSERT_TRUE(QDir().mkpath(QFileInfo(dir.filePath(relative)).path()));
        ASSERT_TRUE(QFile::link(target, dir.filePath(relative)));
    }
    // A probe of `host` and `port` that waits `timeoutMs`.
    static KernelSystemReaders::Places probe(const QString& host, quint16 port, int timeoutMs = 5000)
    {
        // Fills in only the latency fields; readers() adds the folders afterwards.
        KernelSystemReaders::Places places;
        places.latencyHost = host;
        places.latencyPort = port;
        places.latencyTimeoutMs = timeoutMs;
        return places;
    }
    // Overwrites proc, sys and nvidia in whatever is passed in, so the machine's real folders stay
    // out of the results. A test that needs another proc folder has to construct
    // KernelSystemReaders directly, as the process test does.
    KernelSystemReaders readers(KernelSystemReaders::Places places = {})
    {
        places.proc = dir.filePath(QStringLiteral("proc"));
        places.sys = dir.filePath(QStringLiteral("sys"));
        places.nvidia = false;
        return KernelSystemReaders(places);
    }

    // googletest makes a new fixture for each test, so every test starts with an empty folder,
    // which is removed at its end.
    QTemporaryDir dir;
};

TEST_F(KernelSystemReadersTest, GpuTakesTheBusiestCardAndSkipsConnectors)
{
    EXPECT_EQ(readers().gpu(), std::nullopt);
    write("sys/class/drm/card0/device/gpu_busy_percent", "20\n");
    write("sys/class/drm/card1/device/gpu_busy_percent", "34\n");
    write("sys/class/drm/card1-eDP-1/device/gpu_busy_percent", "99\n");
    write("sys/class/drm/card2/device/gpu_busy_percent", "busy\n");
    // The busiest card wins with 34 percent, given as a fraction. The connector's 99 would win if
    // card1-eDP-1 counted as a card, and the text "busy" drops card2 without spoiling the reading.
    EXPECT_EQ(readers().gpu(), 0.34);
}

TEST_F(KernelSystemReadersTest, MemoryPressureWithAndWithoutPressureFile)
{
    EXPECT_EQ(readers().memoryPressure(), std::nullopt);
    write("proc/meminfo", "MemTotal: 1000 kB\nMemAvailable: 250 kB\nSwapTotal: 100 kB\nSwapFree: 40 kB\n");
    const auto normal = readers().memoryPressure();
    ASSERT_TRUE(normal);
    // 750 of 1000 kB are not available, which gives 0.75, and 100 - 40 = 60 kB of swap are in use,
    // which is 61,440 bytes. Without a pressure file the level is normal.
    EXPECT_EQ(*normal, (pellandrine::PressureReading{pellandrine::MemoryPressure::normal, 0.75, 60 * 1024}));
    write("proc/pressure/memory", "some avg10=40.00 avg60=0 avg300=0 total=9\nfull avg10=12.00 avg60=0 avg300=0 total=9\n");
    EXPECT_EQ(readers().memoryPressure()->level, pellandrine::MemoryPressure::critical);
}

TEST_F(KernelSystemReadersTest, DiskCountersOnlyForDevicesWithADeviceLink)
{
    write("proc/diskstats", "   8 0 sda 1 0 10 0 1 0 20 0\n   7 0 loop0 1 0 1000 0 1 0 1000 0\n"
                            " 253 0 dm-0 1 0 1000 0 1 0 1000 0\n");
    // The counters alone are not enough: nothing under sys says yet which devices are real.
    EXPECT_EQ(readers().diskCounters(), std::nullopt);
    write("sys/devices/pci0/sda/device/vendor", "ATA\n");
    write("sys/devices/virtual/loop0/size", "0\n");
    // As on a real system, sys/block holds links into sys/devices. Only the target of sda has a
    // device folder; loop0 has none and dm-0 has no entry at all.
    link(dir.filePath("sys/devices/pci0/sda"), "sys/block/sda");
    link(dir.filePath("sys/devices/virtual/loop0"), "sys/block/loop0");
    const auto counters = readers().diskCounters();
    ASSERT_TRUE(counters);
    // The kernel counts sectors of 512 bytes, so 10 sectors are 5,120 bytes. The 1000 sectors of
    // loop0 or dm-0 would show up at once in either sum.
    EXPECT_EQ(counters->read, 10u * 512);
    EXPECT_EQ(counters->written, 20u * 512);
    EXPECT_GT(counters->uptimeNanoseconds, 0u);
}

TEST_F(KernelSystemReadersTest, ProcessSnapshotSkipsWhatCannotBeRead)
{
    write("proc/1/stat", "1 (systemd) S 0 1 1 0 -1 0 0 0 0 0 100 50 0 0 20 0 1 0 1 0 0\n");
    // The name may contain brackets itself, so it runs from the first opening bracket to the last
    // closing one: "(a) b)".
    write("proc/42/stat", "42 ((a) b)) R 1 42 42 0 -1 0 0 0 0 0 7 3 0 0 20 0 1 0 1 0 0\n");
    // Gone between the listing and the read: a folder without its stat; cut short; not a process.
    ASSERT_TRUE(QDir().mkpath(dir.filePath("proc/77")));
    write("proc/78/stat", "78 (half");
    write("proc/self/stat", "1 (self) S 0 1 1 0 -1 0 0 0 0 0 1 1 0 0\n");
    write("proc/meminfo", "");
    // A name the kernel cut to 15 bytes, whole in the program's arguments.
    write("proc/90/stat", "90 (gnome-shell-cal) S 1 90 90 0 -1 0 0 0 0 0 1 1 0 0 20 0 1 0 1 0 0\n");
    // The length is given because arguments in cmdline end with a zero byte: 40 characters and
    // that byte make 41. Without it the zero would be lost.
    write("proc/90/cmdline", QByteArray("/usr/libexec/gnome-shell-calendar-server\0", 41));
    const auto snapshot = readers().processSnapshot();
    ASSERT_TRUE(snapshot);
    QStringList names;
    for (const auto& sample : snapshot->samples)
        names.append(sample.name);
    // The order in which a folder is listed is not fixed, so the names are sorted before they are
    // compared.
    names.sort();
    EXPECT_EQ(names, (QStringList{"(a) b)", "gnome-shell-calendar-server", "systemd"}));
    EXPECT_GT(snapshot->uptimeNanoseconds, 0u);
    KernelSystemReaders::Places nowhere;
    nowhere.proc = dir.filePath("none");
    // A missing proc folder gives no snapshot, rather than one without processes.
    EXPECT_EQ(KernelSystemReaders(nowhere).processSnapshot(), std::nullopt);
}

TEST_F(KernelSystemReadersTest, ThermalFromTheWarmestZoneOrNothing)
{
    EXPECT_EQ(readers().thermal(), std::nullopt);
    // A zone with fans only judges nothing.
    write("sys/class/thermal/thermal_zone0/temp", "50000\n");
    write("sys/class/thermal/thermal_zone0/trip_point_0_type", "active\n");
    write("sys/class/thermal/thermal_zone0/trip_point_0_temp", "45000\n");
    EXPECT_EQ(readers().thermal(), std::nullopt);
    write("sys/class/thermal/thermal_zone1/temp", "88000\n");
    write("sys/class/thermal/thermal_zone1/trip_point_0_type", "passive\n");
    write("sys/class/thermal/thermal_zone1/trip_point_0_temp", "95000\n");
    write("sys/class/thermal/thermal_zone1/trip_point_1_type", "critical\n");
    write("sys/class/thermal/thermal_zone1/trip_point_1_temp", "105000\n");
    // Values are in thousandths of a degree: 88 degrees is 7 below the passive trip point at 95
    // and 17 below the critical one.
    EXPECT_EQ(readers().thermal(), pellandrine::ThermalLevel::fair);
    // A sensor that answers with rubbish is no reading, not a level.
    write("sys/class/thermal/thermal_zone1/temp", "hot\n");
    // Zone 0 still has a valid temperature, but with only an active trip point it cannot stand in
    // for zone 1.
    EXPECT_EQ(readers().thermal(), std::nullopt);
}

TEST_F(KernelSystemReadersTest, WifiWithoutNetworkManagerIsNoReadingSoon)
{
    QElapsedTimer timer;
    timer.start();
    KernelSystemReaders::Places noBus;
    // No socket exists at this path, so connecting to the bus has to fail.
    noBus.busAddress = QStringLiteral("unix:path=") + dir.filePath("no-bus");
    EXPECT_EQ(readers(noBus).wifi(), std::nullopt);
    EXPECT_LT(timer.elapsed(), 3000);
}

TEST_F(KernelSystemReadersTest, LatencyConnectsOnceAndFailsAtOnceOrInTime)
{
    QTcpServer listener;
    // No port is given, so the system picks a free one. The system completes the connection on its
    // own, so the test needs neither an accept nor an event loop.
    ASSERT_TRUE(listener.listen(QHostAddress::LocalHost));
    const auto check = readers(probe(QStringLiteral("127.0.0.1"), listener.serverPort())).latency();
    ASSERT_TRUE(check.milliseconds);
    // Zero is allowed, as a local connection can take less than a millisecond.
    EXPECT_GE(*check.milliseconds, 0);
    EXPECT_LT(*check.milliseconds, 5000);

    // A port nobody listens on refuses at once.
    const quint16 closed = listener.serverPort();
    // The port has to be noted before this call, because serverPort() returns 0 once the server is
    // closed.
    listener.close();
    QElapsedTimer timer;
    timer.start();
    EXPECT_FALSE(readers(probe(QStringLiteral("127.0.0.1"), closed)).latency().milliseconds);
    // Well below the probe's 5000 ms time-out, so the failure must come from the refusal and not
    // from waiting.
    EXPECT_LT(timer.elapsed(), 1000);

    // An address that never answers (documentation range, not routed) ends by the time-out.
    timer.restart();
    EXPECT_FALSE(readers(probe(QStringLiteral("192.0.2.1"), 443, 300))
                     .latency()
                     .milliseconds);
    // Leaves 1700 ms of slack above the 300 ms time-out for a busy machine.
    EXPECT_LT(timer.elapsed(), 2000);
}

} // namespace kernel_system_readers_test
