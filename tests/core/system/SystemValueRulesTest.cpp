/*
 * Pins the small rules that turn raw system readings into levels, figures and tile texts. Most
 * tests walk a table of edge values, because the rules are thresholds where one step changes the
 * answer, and feed in missing, zero, negative or NaN input to fix what then comes out. The load
 * tile tests sit on top of the others: they pass memory pressure, thermal levels and latency
 * checks through to finished captions and tints, so a changed limit or label lower down can fail
 * there too.
 */
#include <PellandrineCore/system/BatteryHealth.h>
#include <PellandrineCore/system/CounterRate.h>
#include <PellandrineCore/system/DisplayText.h>
#include <PellandrineCore/system/LatencyStats.h>
#include <PellandrineCore/system/LoadTileTexts.h>
#include <PellandrineCore/system/MemoryPressure.h>
#include <PellandrineCore/system/PowerText.h>
#include <PellandrineCore/system/ProcessRanking.h>
#include <PellandrineCore/system/ThermalLevel.h>
#include <PellandrineCore/system/WiFiSignal.h>

#include <QtCore/QString>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace pellandrine;

// Named after the file, so its helpers meet no others in a unity batch.
namespace system_value_rules_test {

TEST(ThermalLevel, TableAndUnknownStates)
{
    struct Case {
        int state;
        ThermalLevel level;
        const char* label;
        const char* detail;
        double fraction;
    };
    // States outside 0 to 3, here 7 and -1, read as serious, so an unknown state shows neither as
    // cool nor as the worst level.
    const Case cases[] = {
        {0, ThermalLevel::nominal, "Normal", "Running cool", 0.25},
        {1, ThermalLevel::fair, "Fair", "A little warm", 0.5},
        {2, ThermalLevel::serious, "Serious", "Slowing down to cool", 0.75},
        {3, ThermalLevel::critical, "Critical", "Throttled hard", 1.0},
        {7, ThermalLevel::serious, "Serious", "Slowing down to cool", 0.75},
        {-1, ThermalLevel::serious, "Serious", "Slowing down to cool", 0.75},
    };
    // Each level is built once from its state and then asked for its texts and fraction, so the
    // table ties all four together.
    for (const Case& c : cases) {
        const ThermalLevel level = ThermalLevel::fromState(c.state);
        EXPECT_EQ(level, c.level) << c.state;
        EXPECT_EQ(level.label(), QString::fromUtf8(c.label));
        EXPECT_EQ(level.detail(), QString::fromUtf8(c.detail));
        EXPECT_DOUBLE_EQ(level.fraction(), c.fraction);
    }
    EXPECT_EQ(MemoryPressure(MemoryPressure::warning).label(), "Warning");
}

TEST(CounterRate, OnlyForwardOverPositiveTime)
{
    // (300 - 100) / 2 s = 100 per second; a counter that stood still is a real rate of 0.
    EXPECT_EQ(CounterRate::rate(100, 300, 2), 100.0);
    EXPECT_EQ(CounterRate::rate(100, 100, 2), 0.0);
    // A counter that fell and spans of 0, -1 and NaN seconds must all test false. Plain division
    // would give (100 - 300) / 2 = -100 for the first, which must not get through.
    EXPECT_FALSE(CounterRate::rate(300, 100, 2));
    EXPECT_FALSE(CounterRate::rate(100, 300, 0));
    EXPECT_FALSE(CounterRate::rate(100, 300, -1));
    EXPECT_FALSE(CounterRate::rate(100, 300, std::nan("")));
}

TEST(ProcessRanking, NanosecondsRoundHalvesAwayAndSaturate)
{
    // The value is scaled by a numerator and a denominator: 3000 × 125 / 3 = 125000. A denominator
    // of 0 leaves the value as it was.
    EXPECT_EQ(ProcessRanking::nanoseconds(3'000, 125, 3), 125'000u);
    EXPECT_EQ(ProcessRanking::nanoseconds(3'000, 125, 0), 3'000u);
    // 1 × 1 / 2 = 0.5 goes up; 5 × 1 / 2 = 2.5 goes to 3.
    EXPECT_EQ(ProcessRanking::nanoseconds(1, 1, 2), 1u);
    EXPECT_EQ(ProcessRanking::nanoseconds(5, 1, 2), 3u);
    // The true result is ten million times the largest 64-bit value, so it is held at that maximum
    // instead of wrapping round to a small number.
    EXPECT_EQ(ProcessRanking::nanoseconds(std::numeric_limits<quint64>::max(), 1'000'000'000, 100),
              std::numeric_limits<quint64>::max());
}

TEST(ProcessRanking, TopOrdersByCoresThenPid)
{
    // Usage is the nanoseconds gained since the earlier sample over the elapsed 1000: pid 8 gained
    // 2500 - 500 = 2000, so 2.0 cores, while 5 and 10 gained 500 each and tie at 0.5. The lower
    // pid goes first, whatever the order of the input.
    const QHash<qint32, quint64> previous{{10, 0}, {5, 0}, {7, 1'000}, {8, 500}};
    const QList<ProcessSample> current{{10, "ten", 500}, {5, "five", 500}, {7, "seven", 1'000},
                                       {8, "eight", 2'500}, {9, "new", 9'999}};
    // Pid 9 has no earlier sample and is left out; counted from zero, its 9999 ns would put it
    // first. Pid 7 gained nothing and does not reach the top three.
    EXPECT_EQ(ProcessRanking::top(3, previous, current, 1'000),
              (QList<ProcessUsage>{{8, "eight", 2.0}, {5, "five", 0.5}, {10, "ten", 0.5}}));
    EXPECT_EQ(ProcessRanking::top(1, previous, current, 1'000).size(), 1);
    // No elapsed time, or a limit of zero, gives an empty list.
    EXPECT_TRUE(ProcessRanking::top(3, previous, current, 0).isEmpty());
    EXPECT_TRUE(ProcessRanking::top(0, previous, current, 1'000).isEmpty());
}

TEST(WiFiSignal, BarsLabelsAndRatio)
{
    // Each limit belongs to the stronger side: -55 still has four bars and -56 has three. An rssi
    // of exactly 0 gives no bars, although it is above every limit, while 12 counts as a full
    // signal.
    const std::pair<int, int> bars[] = {{0, 0}, {-55, 4}, {-56, 3}, {-67, 3}, {-68, 2}, {-75, 2},
                                        {-76, 1}, {-85, 1}, {-86, 0}, {12, 4}};
    for (const auto& [rssi, count] : bars)
        EXPECT_EQ(WiFiSignal::bars(rssi), count) << rssi;
    // Bar counts outside 0 to 4 still get a text, the one for the nearer end.
    EXPECT_EQ(WiFiSignal::label(9), "Excellent");
    EXPECT_EQ(WiFiSignal::label(-1), "Very weak");
    EXPECT_EQ(WiFiSignal::label(2), "Fair");
    // The ratio is signal minus noise: -52 - (-92) = 40. A noise of 0 gives 0, not the -52 that
    // the subtraction would yield.
    EXPECT_EQ(WiFiSignal::signalToNoise(-52, -92), 40);
    EXPECT_EQ(WiFiSignal::signalToNoise(-52, 0), 0);
}

TEST(LatencyStats, StatisticsOverSuccessesOnly)
{
    // The failed check counts as one failure and is skipped elsewhere: the average is (20 + 30 +
    // 25) / 3 = 25, and jitter is the mean step between neighbouring successes, (10 + 5) / 2 =
    // 7.5.
    const auto stats = LatencyStats::of({20.0, std::nullopt, 30.0, 25.0});
    ASSERT_TRUE(stats);
    EXPECT_EQ(*stats, (LatencyStats{25.0, 20, 25, 30, 7.5, 1}));
    // With no success there are no statistics at all, whether the list is empty or holds only
    // failures.
    EXPECT_FALSE(LatencyStats::of({std::nullopt, std::nullopt}));
    EXPECT_FALSE(LatencyStats::of({}));
    // The last entry counts even when it failed: an earlier 40 ms is not carried forward. A single
    // success has no steps, so its jitter is 0.
    EXPECT_EQ(LatencyStats::of({40.0, std::nullopt})->last, std::nullopt);
    EXPECT_EQ(LatencyStats::of({40.0})->jitter, 0);

    // The limits 40 and 100 belong to the slower grade.
    const std::pair<double, int> grades[] = {{39.9, 0}, {40, 1}, {99.9, 1}, {100, 2}, {250, 3}};
    for (const auto& [ms, grade] : grades)
        EXPECT_EQ(LatencyStats::grade(ms), grade) << ms;
    // Grades past either end take the text of that end.
    EXPECT_EQ(LatencyStats::label(5), "Very slow");
    EXPECT_EQ(LatencyStats::label(-2), "Fast");
}

TEST(BatteryHealth, CapacityAndCondition)
{
    struct Capacity {
        std::optional<int> nominal, raw, design, percent;
    };
    // Nominal capacity wins over raw when both are known: 4382 / 4500 gives 97, where raw 5000 /
    // 4500 would have been capped at 100. A nominal of 0 yields no percent and does not fall back
    // to raw, and neither does a missing or zero design capacity yield one.
    const Capacity capacities[] = {
        {std::nullopt, 4'200, 5'000, 84},
        {4'382, 5'000, 4'500, 97},
        {std::nullopt, 5'000, 4'500, 100},
        {5'200, std::nullopt, 5'000, 100},
        {4'200, std::nullopt, std::nullopt, std::nullopt},
        {4'200, std::nullopt, 0, std::nullopt},
        {0, 4'000, 5'000, std::nullopt},
        {std::nullopt, std::nullopt, 5'000, std::nullopt},
        // 1 / 8 = 12.5 % goes up.
        {1, std::nullopt, 8, 13},
    };
    for (const Capacity& c : capacities)
        EXPECT_EQ(BatteryHealth::maximumCapacityPercent(c.nominal, c.raw, c.design), c.percent)
            << c.nominal.value_or(-1) << " " << c.raw.value_or(-1) << " " << c.design.value_or(-1);

    using Condition = BatteryHealth::Condition;
    const QString good = QStringLiteral("Good");
    // 80 percent is still normal; service starts at 79.
    EXPECT_EQ(BatteryHealth::conditionFor(80, good, std::nullopt, false), Condition::normal);
    EXPECT_EQ(BatteryHealth::conditionFor(79, good, std::nullopt, false), Condition::serviceRecommended);
    // A null text counts as no reported condition, but a filled one asks for service even at 95
    // percent.
    EXPECT_EQ(BatteryHealth::conditionFor(95, good, QString(), false), Condition::normal);
    EXPECT_EQ(BatteryHealth::conditionFor(95, good, QStringLiteral("Check Battery"), false), Condition::serviceRecommended);
    // Poor health outweighs a full capacity, and the final flag is enough by itself when nothing
    // else is known.
    EXPECT_EQ(BatteryHealth::conditionFor(100, QStringLiteral("Poor"), std::nullopt, false), Condition::serviceRecommended);
    EXPECT_EQ(BatteryHealth::conditionFor(std::nullopt, std::nullopt, std::nullopt, true), Condition::serviceRecommended);
    EXPECT_EQ(BatteryHealth::text(Condition::serviceRecommended), "Service recommended");
    EXPECT_EQ(BatteryHealth::conditionFromText(QStringLiteral("Normal")), Condition::normal);
    // The text must match exactly, letter case included.
    EXPECT_EQ(BatteryHealth::conditionFromText(QStringLiteral("normal")), std::nullopt);
}

TEST(PowerText, DurationsAndStatus)
{
    // The input is in minutes: 125 = 2 × 60 + 5, with the minutes padded to two digits.
    EXPECT_EQ(PowerText::duration(125), "2:05");
    EXPECT_EQ(PowerText::duration(59), "0:59");
    struct Case {
        std::optional<int> toEmpty, toFull;
        bool charging, onAdapter, charged;
        const char* text;
    };
    // On the adapter, charged comes first, then not charging, and only then the time to full. Off
    // the adapter the charged flag is ignored, so the sixth case shows its time left. A time of 0
    // is treated like a missing one.
    const Case cases[] = {
        {std::nullopt, 10, true, true, true, "Fully charged"},
        {std::nullopt, 10, false, true, false, "Not charging"},
        {std::nullopt, 0, true, true, false, "Calculating…"},
        {std::nullopt, std::nullopt, true, true, false, "Calculating…"},
        {std::nullopt, 65, true, true, false, "Full in 1:05"},
        {65, std::nullopt, false, false, true, "1:05 left"},
        {205, std::nullopt, false, false, false, "3:25 left"},
        {0, std::nullopt, false, false, false, "Calculating…"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PowerText::status(c.toEmpty, c.toFull, c.charging, c.onAdapter, c.charged), QString::fromUtf8(c.text));
}

TEST(DisplayText, RefreshRateAndScale)
{
    // Rates go to the nearest whole number; zero, negative and NaN rates show a dash.
    EXPECT_EQ(DisplayText::refreshRate(59.94), "60 Hz");
    EXPECT_EQ(DisplayText::refreshRate(120), "120 Hz");
    EXPECT_EQ(DisplayText::refreshRate(0), "—");
    EXPECT_EQ(DisplayText::refreshRate(-60), "—");
    EXPECT_EQ(DisplayText::refreshRate(std::nan("")), "—");
    EXPECT_EQ(DisplayText::scale(2.0), "@2x");
    EXPECT_EQ(DisplayText::scale(1.5), "@1.5x");
    // One decimal at most, with the half going up: 1.25 becomes 1.3. Whole scales lose the decimal
    // altogether.
    EXPECT_EQ(DisplayText::scale(1.25), "@1.3x");
    EXPECT_EQ(DisplayText::scale(3), "@3x");
}

TEST(LoadTileTexts, PercentsRatesAndPressure)
{
    // The remainder is dropped, so 100% appears only when the fraction really gets there.
    EXPECT_EQ(LoadTileTexts::percentOrDash(0.999), "99%");
    EXPECT_EQ(LoadTileTexts::percentOrDash(1.0), "100%");
    EXPECT_EQ(LoadTileTexts::percentOrDash(std::nullopt), "—");
    EXPECT_EQ(LoadTileTexts::rateOrDash(std::nullopt), "—");
    // Units are decimal: 1234567.9 / 1000000 is 1.2 MB, and likewise 1200000000 bytes of swap
    // below read as 1.2 GB.
    EXPECT_EQ(LoadTileTexts::rateOrDash(1'234'567.9), "1.2 MB/s");

    EXPECT_EQ(LoadTileTexts::pressureCaption(std::nullopt), "Measuring…");
    // Before the first reading the tint is already green, so the tile does not start out as an
    // alarm.
    EXPECT_EQ(LoadTileTexts::pressureTint(std::nullopt), "green");
    EXPECT_EQ(LoadTileTexts::pressureCaption(PressureReading{MemoryPressure::normal, 0.4, 0}), "Normal · no swap");
    EXPECT_EQ(LoadTileTexts::pressureCaption(PressureReading{MemoryPressure::critical, 0.9, 1'200'000'000}),
              "Critical · swap 1.2 GB");
    EXPECT_EQ(LoadTileTexts::pressureTint(PressureReading{MemoryPressure::warning, 0.9, 0}), "yellow");
    EXPECT_EQ(LoadTileTexts::pressureTint(PressureReading{MemoryPressure::critical, 0.9, 0}), "red");
    EXPECT_EQ(LoadTileTexts::thermalTint(ThermalLevel::serious), "orange");
}

TEST(LoadTileTexts, LatencyTile)
{
    const QString address = QStringLiteral("1.1.1.1");
    const QString help = QStringLiteral("Connection time to 1.1.1.1, every 30 seconds");
    // A default-constructed check carries no time and stands for a failed one.
    const LatencyCheck failed{};
    struct Case {
        std::optional<LatencyCheck> current;
        QList<LatencyCheck> history;
        LoadTileTexts::Latency tile;
    };
    // The current check sets the value and tint, the history the figures behind them. For 20 and
    // 52.9 the average is 36.45 and the jitter 32.9, shown as 36 and 32 because milliseconds are
    // cut, not rounded. The failure between 20 and 30 is skipped, so their jitter is 10. Without
    // any success, caption and help carry no statistics.
    const Case cases[] = {
        {std::nullopt, {}, {"green", "—", "Checking…", help}},
        {failed, {failed, failed}, {"red", "Offline", "No connection", help}},
        {LatencyCheck{30.0}, {{20.0}, failed, {30.0}},
         {"green", "30 ms", "Fast · avg 25 · jitter 10", help + ".\nMin 20 ms · max 30 ms · 1 failed"}},
        {failed, {{20.0}, {52.9}, failed},
         {"red", "Offline", "Offline · avg 36 · jitter 32", help + ".\nMin 20 ms · max 52 ms · 1 failed"}},
        {LatencyCheck{40.0}, {{40.0}}, {"mint", "40 ms", "Good · avg 40 · jitter 0", help + ".\nMin 40 ms · max 40 ms · 0 failed"}},
        {LatencyCheck{180.7}, {{180.7}}, {"yellow", "180 ms", "Slow · avg 180 · jitter 0", help + ".\nMin 180 ms · max 180 ms · 0 failed"}},
    };
    for (const Case& c : cases) {
        const auto tile = LoadTileTexts::latency(c.current, c.history, address);
        EXPECT_EQ(tile.tint, c.tile.tint);
        EXPECT_EQ(tile.value, c.tile.value);
        EXPECT_EQ(tile.caption, c.tile.caption);
        EXPECT_EQ(tile.help, c.tile.help);
    }
}

} // namespace system_value_rules_test
