#include <PellandrineCore/system/DiskCounters.h>
#include <PellandrineCore/system/DiskRates.h>
#include <PellandrineCore/system/GpuLoad.h>
#include <PellandrineCore/system/PressureReading.h>
#include <PellandrineCore/system/ProcessSample.h>
#include <PellandrineCore/system/ProcessSnapshot.h>
#include <PellandrineCore/system/ThermalZone.h>
#include <PellandrineCore/system/WiFiSignal.h>
#include <PellandrineCore/system/WirelessStats.h>

#include <QtCore/QSet>
#include <QtCore/QString>

#include <gtest/gtest.h>

#include <limits>

using namespace pellandrine;

// Named after the file, so its helpers meet no others in a unity batch.
namespace live_readers_test {

// Captured from a laptop with an NVMe disk (one partition, one LUKS volume), a loop device and a
// USB stick, trimmed to the lines that matter.
constexpr char procDiskstats[]
    = " 259       0 nvme0n1 412055 101812 27410346 63011 981223 520934 54093216 1320419 0 612300 1431556 0 0 0 0 70402 48125\n"
      " 259       1 nvme0n1p1 412000 101800 27410000 63000 981000 520900 54093000 1320400 0 612200 1431500 0 0 0 0 0 0\n"
      " 253       0 dm-0 512000 0 27000000 80000 1500000 0 54000000 9000000 0 700000 9080000 0 0 0 0 0 0\n"
      "   7       0 loop0 300 0 9000 10 0 0 0 0 0 20 10 0 0 0 0 0 0\n"
      "   8       0 sda 120 0 4096 33 8 0 64 12 0 40 45 0 0 0 0 0 0\n";

const QSet<QString> physicalDisks{QStringLiteral("nvme0n1"), QStringLiteral("sda")};

TEST(DiskCounters, SumsTheSectorsOfPhysicalDisksOnly)
{
    const auto counters = DiskCounters::parse(procDiskstats, physicalDisks, 7);
    ASSERT_TRUE(counters);
    // Partitions, dm-0 and loop0 would count the same bytes twice.
    EXPECT_EQ(counters->read, (27410346ull + 4096) * 512);
    EXPECT_EQ(counters->written, (54093216ull + 64) * 512);
    EXPECT_EQ(counters->uptimeNanoseconds, 7u);
}

TEST(DiskCounters, BadLinesAreSkippedAndNoDiskGivesNothing)
{
    struct Case {
        const char* text;
        std::optional<quint64> read;
    };
    const Case cases[] = {
        {"", std::nullopt},
        // Cut short, a negative and a non-numeric counter.
        {"   8 0 sda 120 0 4096\n", std::nullopt},
        {"   8 0 sda 120 0 -4096 33 8 0 64 12\n", std::nullopt},
        {"   8 0 sda 120 0 40x6 33 8 0 64 12\n", std::nullopt},
        // Only a partition of a listed disk.
        {"   8 1 sda1 120 0 4096 33 8 0 64 12\n", std::nullopt},
        // Extra columns of a newer kernel are fine; one good disk beside a broken line counts.
        {"   8 0 sda 1 0 2 3 4 0 6 7 0 0 0 0 0 0 0 0 0 0 0 0 0 0\n 259 0 nvme0n1 1 0 zz 3 4 0 5 6 7\n", 2 * 512},
        // Counters at the top of the range saturate instead of wrapping.
        {"   8 0 sda 1 0 18446744073709551615 3 4 0 1 7\n 259 0 nvme0n1 1 0 9 3 4 0 1 6\n",
         std::numeric_limits<quint64>::max()},
    };
    for (const Case& c : cases) {
        const auto counters = DiskCounters::parse(c.text, physicalDisks, 0);
        EXPECT_EQ(counters ? std::optional(counters->read) : std::nullopt, c.read) << c.text;
    }
    // /sys/block writes "cciss/c0d0" as "cciss!c0d0".
    EXPECT_TRUE(DiskCounters::parse(" 104 0 cciss/c0d0 1 0 2 3 4 0 5 6\n", {QStringLiteral("cciss!c0d0")}, 0));
}

TEST(DiskRates, RatesNeedAPreviousReadingAndCountersThatGrew)
{
    const DiskCounters first{1'000, 2'000, 1'000'000'000};
    const DiskCounters later{3'001'000, 1'002'000, 3'000'000'000};
    EXPECT_FALSE(DiskRates::between(std::nullopt, first));
    EXPECT_EQ(DiskRates::between(first, later), (DiskRates{1'500'000, 500'000}));
    // A disk removed between readings: both counters lower, or only one.
    EXPECT_FALSE(DiskRates::between(later, first));
    EXPECT_FALSE(DiskRates::between(later, DiskCounters{3'001'000, 1'000, 4'000'000'000}));
    // No time passed, or the clock went back.
    EXPECT_FALSE(DiskRates::between(first, DiskCounters{5'000, 5'000, 1'000'000'000}));
    EXPECT_FALSE(DiskRates::between(later, DiskCounters{9'000'000, 9'000'000, 2'000'000'000}));

    const auto series = DiskRates::series({1.5, 2, 3}, {0.5, 1, 1, 4, 5});
    ASSERT_EQ(series.size(), 3);
    EXPECT_EQ(series[0], (DiskRates{1'500'000, 500'000}));
}

TEST(GpuLoad, TheBusiestCardThatReadsZeroToOneHundred)
{
    struct Case {
        QList<QByteArray> texts;
        std::optional<double> fraction;
    };
    const Case cases[] = {
        {{}, std::nullopt},
        {{"34\n"}, 0.34},
        {{"20\n", "35\n"}, 0.35},
        // Over 100 % is a failed reading, never a full card.
        {{"150\n"}, std::nullopt},
        {{"4000000000\n", "12\n"}, 0.12},
        {{"100\n", "101\n"}, 1.0},
        {{"0\n"}, 0.0},
        // A card whose driver answers with text or a negative number adds nothing.
        {{"-5\n", "busy\n", ""}, std::nullopt},
        {{"garbage", "12"}, 0.12},
        {{"99999999999999999999999"}, std::nullopt},
    };
    for (const Case& c : cases) {
        const auto fraction = GpuLoad::busiest(c.texts);
        ASSERT_EQ(fraction.has_value(), c.fraction.has_value()) << c.texts.join('|').toStdString();
        if (fraction) {
            EXPECT_DOUBLE_EQ(*fraction, *c.fraction);
        }
    }
}

constexpr char meminfo[] = "MemTotal:       16000000 kB\n"
                           "MemFree:         1000000 kB\n"
                           "MemAvailable:    4000000 kB\n"
                           "SwapTotal:       8000000 kB\n"
                           "SwapFree:        6750000 kB\n";

TEST(PressureReading, FractionAndSwapFromMeminfoLevelFromPressureStall)
{
    const auto reading = PressureReading::read(meminfo, "some avg10=0.00 avg60=0.00 avg300=0.00 total=1\n"
                                                        "full avg10=0.00 avg60=0.00 avg300=0.00 total=0\n");
    ASSERT_TRUE(reading);
    EXPECT_EQ(reading->level, MemoryPressure::normal);
    EXPECT_DOUBLE_EQ(reading->fraction, 0.75);
    EXPECT_EQ(reading->swapUsedBytes, 1'250'000ull * 1024);

    struct Case {
        const char* pressure;
        MemoryPressure level;
    };
    const Case cases[] = {
        {"some avg10=9.99 avg60=40.00 avg300=0.00 total=1\nfull avg10=9.99 avg60=0 avg300=0 total=0\n",
         MemoryPressure::normal},
        {"some avg10=10.00 avg60=0.00 avg300=0.00 total=1\nfull avg10=2.50 avg60=0 avg300=0 total=0\n",
         MemoryPressure::warning},
        {"some avg10=64.10 avg60=0 avg300=0 total=1\nfull avg10=10.00 avg60=0 avg300=0 total=0\n",
         MemoryPressure::critical},
        // Older kernels have no "full" line for memory.
        {"some avg10=31.00 avg60=0 avg300=0 total=1\n", MemoryPressure::warning},
        // Unreadable figures say nothing, so the level stays normal.
        {"some avg10=-50 avg60=0\nfull avg10=nan avg60=0\n", MemoryPressure::normal},
        {"full avg10=1e9\n", MemoryPressure::normal},
        {"some avg10=\nfull", MemoryPressure::normal},
        {"", MemoryPressure::normal},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PressureReading::read(meminfo, QByteArrayView(c.pressure))->level, c.level) << c.pressure;
    // No pressure file at all (a kernel without it): normal.
    EXPECT_EQ(PressureReading::read(meminfo, std::nullopt)->level, MemoryPressure::normal);
}

TEST(PressureReading, BadMeminfoStaysWithinBounds)
{
    EXPECT_FALSE(PressureReading::read("", std::nullopt));
    EXPECT_FALSE(PressureReading::read("MemTotal: 0 kB\nMemAvailable: 0 kB\n", std::nullopt));
    EXPECT_FALSE(PressureReading::read("MemTotal: 100 kB\n", std::nullopt));
    // More available than total (a racy read): nothing in use, never below 0.
    EXPECT_DOUBLE_EQ(PressureReading::read("MemTotal: 100 kB\nMemAvailable: 300 kB\n", std::nullopt)->fraction, 0);
    // Swap free above its total, or a missing or broken swap line: no swap.
    for (const char* swap : {"SwapTotal: 10 kB\nSwapFree: 20 kB\n", "SwapTotal: 10 kB\n", "SwapTotal: x kB\nSwapFree: 1 kB\n"}) {
        const QByteArray text = QByteArray("MemTotal: 100 kB\nMemAvailable: 50 kB\n") + swap;
        EXPECT_EQ(PressureReading::read(text, std::nullopt)->swapUsedBytes, 0u) << swap;
    }
}

TEST(ProcessSample, ReadsStatLinesWithAnyName)
{
    struct Case {
        const char* text;
        std::optional<ProcessSample> sample;
    };
    const Case cases[] = {
        {"1234 (firefox-esr) S 1 1234 1234 0 -1 4194560 300 0 0 0 250 75 0 0 20 0 120 0 5000 0 0\n",
         ProcessSample{1234, QStringLiteral("firefox-esr"), 3'250'000'000}},
        // The name may hold brackets and blanks: it ends at the last ")".
        {"77 ((a) b)) R 1 77 77 0 -1 0 0 0 0 0 1 2 0 0 20 0 1 0 9 0 0\n",
         ProcessSample{77, QStringLiteral("(a) b)"), 30'000'000}},
        {"78 () S 1 1 1 0 -1 0 0 0 0 0 0 0 0 0 20 0 1 0 9 0 0\n", ProcessSample{78, QString(), 0}},
        {"79 (Web Content) S 1 1 1 0 -1 0 0 0 0 0 1 1 0 0\n", ProcessSample{79, QStringLiteral("Web Content"), 20'000'000}},
        // Cut short, no name, a negative or non-numeric time, an identifier out of range.
        {"80 (cut) S 1 1 1 0 -1 0 0 0 0 0 1\n", std::nullopt},
        {"81 S 1 1 1 0 -1 0 0 0 0 0 1 1 0 0\n", std::nullopt},
        {"82 (x) S 1 1 1 0 -1 0 0 0 0 0 -1 1 0 0\n", std::nullopt},
        {"83 (x) S 1 1 1 0 -1 0 0 0 0 0 1 z 0 0\n", std::nullopt},
        {"0 (x) S 1 1 1 0 -1 0 0 0 0 0 1 1 0 0\n", std::nullopt},
        {"-4 (x) S 1 1 1 0 -1 0 0 0 0 0 1 1 0 0\n", std::nullopt},
        {"4294967296 (x) S 1 1 1 0 -1 0 0 0 0 0 1 1 0 0\n", std::nullopt},
        {")84 (x S 1 1 1 0 -1 0 0 0 0 0 1 1 0 0\n", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ProcessSample::fromStat(c.text, 100), c.sample) << c.text;
    // Huge tick counts saturate instead of wrapping to a small time.
    const auto huge = ProcessSample::fromStat(
        "9 (x) S 1 1 1 0 -1 0 0 0 0 0 18446744073709551615 18446744073709551615 0 0\n", 100);
    ASSERT_TRUE(huge);
    EXPECT_EQ(huge->cpuNanoseconds, std::numeric_limits<quint64>::max());
    EXPECT_FALSE(ProcessSample::fromStat("9 (x) S 1 1 1 0 -1 0 0 0 0 0 1 1 0 0\n", 0));
}

TEST(ProcessSample, TheWholeProgramNameWhereTheKernelCutIt)
{
    using namespace Qt::StringLiterals;
    const struct {
        const char* name;
        QByteArray cmdline;
        const char* full;
    } cases[] = {
        {"gnome-shell-cal", "/usr/libexec/gnome-shell-calendar-server\0"_ba, "gnome-shell-calendar-server"},
        {"evolution-alarm", "/usr/libexec/evolution-data-server/evolution-alarm-notify\0--x\0"_ba, "evolution-alarm-notify"},
        // Not cut: asked nothing, even when the arguments say otherwise.
        {"firefox-esr", "/usr/lib/firefox-esr/firefox-esr-bin\0"_ba, "firefox-esr"},
        // A title the program rewrote, options and all, in its first argument.
        {"code-insiders-b", "/opt/code/code-insiders-bin --type=renderer --lang=en"_ba, "code-insiders-bin"},
        // Arguments that do not begin with the name: renamed, or a kernel thread with none.
        {"kworker/u16:3-e", ""_ba, "kworker/u16:3-e"},
        {"thunderbird-bin", "Mail Content\0"_ba, "thunderbird-bin"},
        {"java-language-s", "/usr/bin/java\0-jar\0server.jar\0"_ba, "java-language-s"},
        {"python3-twisted", "/usr/bin/python3-twisted\0"_ba, "python3-twisted"},
        // A whole name of 300 bytes is kept to 255.
        {"aaaaaaaaaaaaaaa", QByteArray(300, 'a'), nullptr},
    };
    for (const auto& c : cases) {
        const QString full = ProcessSample::fullName(QString::fromUtf8(c.name), c.cmdline);
        if (c.full)
            EXPECT_EQ(full, QString::fromUtf8(c.full)) << c.name;
        else
            EXPECT_EQ(full, QString(255, QLatin1Char('a'))) << c.name;
    }
}

TEST(ProcessSnapshot, TopProcessesBetweenTwoSnapshots)
{
    const ProcessSnapshot first{{{1, "a", 100}, {2, "b", 500}, {3, "c", 900}, {2, "b-again", 0}}, 1'000};
    const ProcessSnapshot second{{{1, "a", 600}, {2, "b", 1'000}, {3, "c", 900}, {4, "new", 5'000}, {5, "d", 50}}, 2'000};
    EXPECT_FALSE(ProcessSnapshot::topProcesses(std::nullopt, second));
    // 1 and 2 both used 500 ns in 1000: the smaller pid first; 3 used nothing; 4 is new. The
    // first sample of pid 2 is the one measured from.
    const auto top = ProcessSnapshot::topProcesses(first, second);
    ASSERT_TRUE(top);
    EXPECT_EQ(*top, (QList<ProcessUsage>{{1, "a", 0.5}, {2, "b", 0.5}}));
    // A clock that went back measures nothing.
    EXPECT_EQ(ProcessSnapshot::topProcesses(second, first), QList<ProcessUsage>{});
}

TEST(ThermalZone, LevelsFromTheZonesTripPoints)
{
    using Kind = ThermalZone::TripKind;
    const QList<ThermalZone::Trip> cpuTrips{{Kind::active, 60'000}, {Kind::passive, 95'000}, {Kind::critical, 105'000}};
    struct Case {
        std::optional<qint64> temperature;
        QList<ThermalZone::Trip> trips;
        std::optional<ThermalLevel> level;
    };
    const Case cases[] = {
        {45'000, cpuTrips, ThermalLevel::nominal},
        // An active trip only starts a fan.
        {70'000, cpuTrips, ThermalLevel::nominal},
        {84'999, cpuTrips, ThermalLevel::nominal},
        {85'000, cpuTrips, ThermalLevel::fair},
        {95'000, cpuTrips, ThermalLevel::serious},
        {105'000, cpuTrips, ThermalLevel::critical},
        // A "hot" trip throttles like a passive one; the lowest one counts.
        {91'000, {{Kind::hot, 90'000}, {Kind::passive, 99'000}}, ThermalLevel::serious},
        // A zone with a critical trip only: normal below it, critical from it, never fair.
        {118'000, {{Kind::critical, 120'000}}, ThermalLevel::nominal},
        {120'000, {{Kind::critical, 120'000}}, ThermalLevel::critical},
        // Nothing judges: no trips, fans only, placeholder trips at 0, or no temperature.
        {50'000, {}, std::nullopt},
        {50'000, {{Kind::active, 40'000}}, std::nullopt},
        {50'000, {{Kind::passive, 0}, {Kind::critical, -273'000}}, std::nullopt},
        {std::nullopt, cpuTrips, std::nullopt},
        // A sensor reading below zero is cool, not an error.
        {-5'000, cpuTrips, ThermalLevel::nominal},
    };
    for (const Case& c : cases)
        EXPECT_EQ((ThermalZone{c.temperature, c.trips}).level(), c.level) << c.temperature.value_or(-1);

    // The machine takes its warmest zone; zones that judge nothing are left out.
    EXPECT_EQ(ThermalZone::levelOf({{45'000, cpuTrips}, {88'000, cpuTrips}, {200'000, {}}}), ThermalLevel::fair);
    EXPECT_EQ(ThermalZone::levelOf({{50'000, {}}}), std::nullopt);
    EXPECT_EQ(ThermalZone::levelOf({}), std::nullopt);
}

TEST(ThermalZone, ParsesTheKernelsTexts)
{
    EXPECT_EQ(ThermalZone::parseTemperature("47000\n"), 47'000);
    EXPECT_EQ(ThermalZone::parseTemperature("-12500\n"), -12'500);
    for (const char* text : {"", "\n", "warm", "-", "12.5", "99999999999999999999", "--1"})
        EXPECT_EQ(ThermalZone::parseTemperature(text), std::nullopt) << text;
    EXPECT_EQ(ThermalZone::parseTripKind("passive\n"), ThermalZone::TripKind::passive);
    EXPECT_EQ(ThermalZone::parseTripKind("critical\n"), ThermalZone::TripKind::critical);
    EXPECT_EQ(ThermalZone::parseTripKind("Critical"), ThermalZone::TripKind::other);
}

constexpr char procNetWireless[]
    = "Inter-| sta-|   Quality        |   Discarded packets               | Missed | WE\n"
      " face | tus | link level noise |  nwid  crypt   frag  retry   misc | beacon | 22\n"
      "wlp3s0: 0000   54.  -56.  -256        0      0      0      0     13        0\n"
      " wlan1: 0000   70.  -40.  -92.        0      0      0      0      0        0\n"
      " wlan2: 0000   70.  200.  0.        0      0      0      0      0        0\n"
      " wlan3: 0000   70.\n";

TEST(WirelessStats, SignalAndNoiseOfOneInterface)
{
    struct Case {
        const char* interface;
        std::optional<WirelessStats> stats;
    };
    const Case cases[] = {
        // -256 is the driver's "noise not measured".
        {"wlp3s0", WirelessStats{-56, std::nullopt}},
        {"wlan1", WirelessStats{-40, -92}},
        // The old unsigned scale is no dBm figure.
        {"wlan2", WirelessStats{std::nullopt, std::nullopt}},
        {"wlan3", std::nullopt},
        {"wlan9", std::nullopt},
        {"", std::nullopt},
        {"face |", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WirelessStats::parse(procNetWireless, c.interface), c.stats) << c.interface;
}

TEST(WiFiSignal, StrengthMapsBackToDbm)
{
    // NetworkManager's mapping: -100 dBm is 0 %, -40 dBm 100 %.
    for (const auto& [percent, dbm] : {std::pair{0, -100}, std::pair{100, -40}, std::pair{50, -70}, std::pair{75, -55},
                                       std::pair{-20, -100}, std::pair{255, -40}})
        EXPECT_EQ(WiFiSignal::dbmFromStrength(percent), dbm) << percent;
}

} // namespace live_readers_test
