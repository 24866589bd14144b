/*
 * Feeds fixed texts in the layout of the kernel's stat, meminfo and net/dev files to three
 * parsers, so the expected figures are exact on any machine. CPU ticks and network bytes are
 * running totals that mean something only against an earlier reading, while a memory reading
 * stands alone. Text without usable figures gives an empty result, and so does a running total
 * that went backwards.
 */
#include <PellandrineCore/system/CpuTicks.h>
#include <PellandrineCore/system/MemoryInfo.h>
#include <PellandrineCore/system/NetworkCounters.h>

#include <QtCore/QString>

#include <gtest/gtest.h>

using namespace pellandrine;

namespace {

// Captured from a running machine (trimmed to the lines that matter, values kept).
constexpr char procStat[] = "cpu  570904 436 448560 120909 303 0 626 0 0 0\n"
                            "cpu0 72223 24 55146 15287 13 0 305 0 0 0\n"
                            "intr 1234 0 0\n"
                            "ctxt 99\n";

// MemFree and MemAvailable differ widely here, so taking the wrong one shows up in the test. The
// last line has no kB unit and must not upset the parser.
constexpr char procMeminfo[] = "MemTotal:       24682156 kB\n"
                               "MemFree:        13054328 kB\n"
                               "MemAvailable:   21193028 kB\n"
                               "Buffers:           30256 kB\n"
                               "HugePages_Total:       0\n";

// In the enp0s31f6 line the count follows the colon without a blank, so splitting on blanks alone
// would lose the interface. The two heading lines hold no counts.
constexpr char procNetDev[]
    = "Inter-|   Receive                                                |  Transmit\n"
      " face |bytes    packets errs drop fifo frame compressed multicast|bytes    packets errs drop fifo colls carrier compressed\n"
      "    lo:    3267      29    0    0    0     0          0         0     3267      29    0    0    0     0       0          0\n"
      "  eth0: 50951366    1921    0    0    0     0          0         0    94879    1165    0    0    0     0       0          0\n"
      "wlp2s0:  1000000    10    0    0    0     0          0         0    2000    10    0    0    0     0       0          0\n"
      "enp0s31f6:500 1 0 0 0 0 0 0 700 1 0 0 0 0 0 0\n"
      "docker0:  777777    1    0    0    0     0          0         0   888888    1    0    0    0     0       0          0\n"
      "veth1a2b: 111 1 0 0 0 0 0 0 222 1 0 0 0 0 0 0\n"
      "virbr0: 111 1 0 0 0 0 0 0 222 1 0 0 0 0 0 0\n"
      "  tun0: 111 1 0 0 0 0 0 0 222 1 0 0 0 0 0 0\n"
      " wwan0: 10 1 0 0 0 0 0 0 20 1 0 0 0 0 0 0\n";

TEST(CpuTicks, BusyAndTotalFromTheSummaryLine)
{
    const auto ticks = CpuTicks::parse(procStat);
    ASSERT_TRUE(ticks);
    // user + nice + system + irq + softirq + steal; idle and iowait on top for the total.
    EXPECT_EQ(ticks->busy, 570904u + 436 + 448560 + 0 + 626 + 0);
    // Busy comes to 1020526 and the total to 1141738. The cpu0 line repeats part of the summary
    // and must not be added.
    EXPECT_EQ(ticks->total, ticks->busy + 120909 + 303);
    // An old kernel's four counters are enough.
    EXPECT_EQ(CpuTicks::parse("cpu 10 0 10 80\n"), (CpuTicks{20, 100}));
}

TEST(CpuTicks, TextsThatAreNotTheFileGiveNothing)
{
    // A lone cpu0 line is no summary, and three counters leave out idle. The last number does not
    // fit 64 bits and is refused, not capped.
    for (const char* text : {"", "cpu0 1 2 3 4\n", "cpu 1 2 3\n", "cpu 1 2 x 4\n", "cpu 1 2 -3 4\n",
                             "cpu 99999999999999999999 0 0 0\n"})
        EXPECT_FALSE(CpuTicks::parse(text)) << text;
}

TEST(CpuTicks, LoadOnlyWhenBothCountsMovedForward)
{
    const CpuTicks earlier{100, 1000};
    // Busy grew by 50 while the total grew by 100, hence 0.5. On the next line busy stands still,
    // which is a real load of zero and not a missing result.
    EXPECT_DOUBLE_EQ(*(CpuTicks{150, 1100}).loadSince(earlier), 0.5);
    EXPECT_DOUBLE_EQ(*(CpuTicks{100, 1200}).loadSince(earlier), 0.0);
    EXPECT_FALSE((CpuTicks{150, 1000}).loadSince(earlier)); // total did not grow
    EXPECT_FALSE((CpuTicks{90, 1100}).loadSince(earlier));  // busy went back
    EXPECT_FALSE((CpuTicks{10, 20}).loadSince(earlier));    // reset
}

TEST(MemoryInfo, InUseIsTotalLessAvailable)
{
    const auto memory = MemoryInfo::parse(procMeminfo);
    ASSERT_TRUE(memory);
    // The ull suffix is needed: the product is 25274527744 bytes, more than 32 bits hold.
    EXPECT_EQ(memory->totalBytes, 24682156ull * 1024);
    EXPECT_EQ(memory->availableBytes, 21193028ull * 1024);
    EXPECT_EQ(memory->usedBytes(), (24682156ull - 21193028ull) * 1024);
    // More available than the total (a racing read) is nothing in use, not a wrapped count.
    EXPECT_EQ((MemoryInfo{10, 20}).usedBytes(), 0u);
}

TEST(MemoryInfo, MissingOrBrokenFiguresGiveNothing)
{
    // Both figures are required, so one missing, non-numeric or overflowing value rejects the
    // whole reading.
    for (const char* text : {"", "MemTotal: 100 kB\n", "MemAvailable: 100 kB\n",
                             "MemTotal: 100 kB\nMemAvailable: ten kB\n",
                             "MemTotal: 99999999999999999999 kB\nMemAvailable: 1 kB\n"})
        EXPECT_FALSE(MemoryInfo::parse(text)) << text;
}

TEST(NetworkCounters, SumsThePhysicalLinksOnly)
{
    const auto counters = NetworkCounters::parse(procNetDev);
    ASSERT_TRUE(counters);
    // The sums are 51951876 received and 97599 sent. Bridge and tunnel traffic can also pass
    // through a physical link, so adding docker0 or tun0 could count the same bytes twice.
    EXPECT_EQ(counters->received, 50951366u + 1000000 + 500 + 10);
    EXPECT_EQ(counters->sent, 94879u + 2000 + 700 + 20);

    struct Case {
        const char* name;
        bool counts;
    };
    // Names such as eno1, br-1a2b, wg0 and ifb0 do not occur in the captured text, so only this
    // table covers them.
    const Case cases[] = {{"eth0", true},     {"enp0s31f6", true}, {"eno1", true},     {"enx00e04c680001", true},
                          {"wlan0", true},    {"wlp2s0", true},    {"wwan0", true},    {"lo", false},
                          {"docker0", false}, {"br-1a2b", false},  {"virbr0", false},  {"veth1a2b", false},
                          {"tun0", false},    {"wg0", false},      {"tailscale0", false}, {"ifb0", false}};
    for (const Case& c : cases)
        EXPECT_EQ(NetworkCounters::countsInterface(QString::fromLatin1(c.name)), c.counts) << c.name;
}

// A line counts whole or not at all: eth1 has a readable sent count of 1, but its broken received
// count drops both, leaving 6 sent and not 7.
TEST(NetworkCounters, LinesThatAreNotInterfacesAreSkipped)
{
    // Only loopback: a valid file with nothing to count.
    EXPECT_EQ(NetworkCounters::parse("lo: 1 1 0 0 0 0 0 0 1 1 0 0 0 0 0 0\n"), (NetworkCounters{0, 0}));
    // Empty text or bare headings give no result, unlike the zero counts of a file that lists only
    // loopback. Callers can thus tell an unreadable file from an idle machine.
    EXPECT_FALSE(NetworkCounters::parse(""));
    EXPECT_FALSE(NetworkCounters::parse("Inter-|   Receive\n face |bytes\n"));
    // Too few fields, or words where counts belong.
    EXPECT_EQ(NetworkCounters::parse("eth0: 1 2 3\neth1: a 0 0 0 0 0 0 0 1 0 0 0 0 0 0 0\n"
                                     "eth2: 5 0 0 0 0 0 0 0 6 0 0 0 0 0 0 0\n"),
              (NetworkCounters{5, 6}));
}

TEST(NetworkCounters, RatesOverAtLeastATenthOfASecond)
{
    const NetworkCounters earlier{1000, 2000};
    // The pair holds received first, then sent: 2000 bytes over 2 s is 1000 per second, and 500
    // bytes is 250.
    const auto rates = (NetworkCounters{3000, 2500}).ratesSince(earlier, 2);
    ASSERT_TRUE(rates);
    EXPECT_DOUBLE_EQ(rates->first, 1000);
    EXPECT_DOUBLE_EQ(rates->second, 250);
    // Two reads 0.05 s apart divide by 0.1.
    EXPECT_DOUBLE_EQ((NetworkCounters{1100, 2000}).ratesSince(earlier, 0.05)->first, 1000);
    // A negative interval is raised to 0.1 s as well, so 100 bytes still give 1000 and never a
    // negative rate.
    EXPECT_DOUBLE_EQ((NetworkCounters{1100, 2000}).ratesSince(earlier, -3)->first, 1000);
    // Either count going back drops the interval.
    EXPECT_FALSE((NetworkCounters{999, 5000}).ratesSince(earlier, 2));
    // Received grew here, but sent fell from 2000 to 1999, and that alone discards both rates.
    EXPECT_FALSE((NetworkCounters{5000, 1999}).ratesSince(earlier, 2));
}

} // namespace
