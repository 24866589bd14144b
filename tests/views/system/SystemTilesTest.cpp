/*
 * Checks how the gauge, ring, disk, network, chart and battery tiles turn readings into text,
 * colours and fractions. Fake counters feed a SystemMonitor and a BatteryReader, and a view loaded
 * through the harness reads one of those or takes plain values as properties. Rates need two
 * samples, made by moving the fake scheduler, while the disk read and the animations run in real
 * time and are waited for. A view has to go before the monitor it reads: the order of the
 * fixture's members sees to that for the shared monitor, and tests with a monitor of their own
 * delete the view themselves.
 */
#include "dock/LiveTimeline.h"
#include "support/FakeClock.h"
#include "support/FakeScheduler.h"
#include "support/FakeSystemCounters.h"
#include "support/ItemTree.h"
#include "support/ViewHarness.h"

#include "system/BatteryReader.h"
#include "system/SystemMonitor.h"

#include <QtGui/QColor>
#include <QtQuick/QQuickItem>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <algorithm>

using namespace quorvelle;
using namespace testing_support;
using namespace std::chrono_literals;

namespace {

// The exact tints the tiles are compared with. Green and yellow are also handed to gauges as their
// own tint, so red on a gauge shows that it replaced the colour it was given.
const QColor green("#30d158");
const QColor red("#ff453a");
const QColor blue("#0a84ff");
const QColor yellow("#ffd60a");

QQuickItem* child(QQuickItem* view, const char* name)
{
    // Searches all descendants by object name and gives null when none matches.
    return view->findChild<QQuickItem*>(QString::fromLatin1(name));
}


class SystemTilesTest : public testing::Test {
protected:
    // A monitor that has sampled twice, 2 s apart, with the disk read back.
    void sample(double load, qint64 freeBytes, qint64 totalBytes, double downloadRate = 0, double uploadRate = 0)
    {
        // The first of two readings, and the base the second is measured against. Network counters
        // start at zero, so the later counts are also the amounts moved.
        counters.ticks = pellandrine::CpuTicks{0, 1000};
        counters.counters = pellandrine::NetworkCounters{0, 0};
        counters.setDisk(DiskSpace{freeBytes, totalBytes});
        monitor.start();
        // The disk figures arrive later through the event loop, so this waits in real time for
        // exactly this total. A failed ASSERT leaves just this helper; the calling test runs on.
        ASSERT_TRUE(QTest::qWaitFor([&] { return monitor.diskTotalBytes() == totalBytes; }, 5000));
        // Between the readings 1000 ticks pass, of which load times 1000 are busy: 0.2 gives 200
        // of 1000. The byte counts are the rates times the 2 s between samples, so 1,234,567 bytes
        // per second become 2,469,134 bytes.
        counters.ticks = pellandrine::CpuTicks{quint64(load * 1000), 2000};
        counters.counters = pellandrine::NetworkCounters{quint64(downloadRate * 2), quint64(uploadRate * 2)};
        // The second sample is taken while the time moves, so the new counts must be in place
        // before this line.
        scheduler.advance(2s);
    }

    // Built apart: the tiles' looks for readings handed to them (a gauge's value, a monitor of the test's).
    QQuickItem* show(const QString& type, const QVariantMap& properties, const QString& screenshot)
    {
        QQuickItem* view = harness.load(type, properties);
        if (!view)
            return nullptr;
        // Remembered so that a test can look at the latest view after its loop has ended. It does
        // not own the view.
        last = view;
        EXPECT_FALSE(
            harness.render(view, screenshot, QSize(int(view->implicitWidth()), int(view->implicitHeight()))).isEmpty());
        return view;
    }

    // The monitor and the battery reader take the counters, clock and scheduler in their
    // constructors, so those come first.
    FakeSystemCounters counters;
    FakeClock clock;
    FakeScheduler scheduler{&clock};
    SystemMonitor monitor{counters, clock, scheduler};
    BatteryReader battery{counters};
    // Made last and so destroyed first: each rendered view goes with the harness's window, before
    // the models it reads.
    ViewHarness harness;
    QQuickItem* last = nullptr;
};

TEST_F(SystemTilesTest, GaugesShowTheTruncatedPercentAndTurnRedAbove85)
{
    struct Case {
        double value;
        const char* percent;
        QColor color;
        const char* screenshot;
    };
    // The percent is cut, not rounded: 0.999 shows 99. Red is decided on the value itself and not
    // on the number shown, so 0.85 and 0.851 both read 85 while only the second is red.
    const Case cases[] = {
        {0.10, "10", green, "tile-cpu-10"},
        {0.95, "95", red, "tile-cpu-95"},
        {0.85, "85", green, ""},
        {0.851, "85", red, ""},
        {0.999, "99", red, ""},
        {1, "100", red, ""},
    };
    for (const Case& c : cases) {
        // The cases around the limit have no picture name of their own and share one scratch name.
        const QString shot = *c.screenshot ? QString::fromLatin1(c.screenshot) : QStringLiteral("tile-cpu-scratch");
        QQuickItem* view = show("GaugeWidget", {{"title", "CPU"}, {"value", c.value}, {"tint", green}}, shot);
        ASSERT_NE(view, nullptr) << harness.messages().join('\n').toStdString();
        EXPECT_EQ(view->implicitWidth(), 64);
        EXPECT_EQ(textOfChild(view, "percent"), c.percent) << c.value;
        EXPECT_EQ(child(view, "ring")->property("color").value<QColor>(), c.color) << c.value;
        EXPECT_EQ(textOfChild(view, "title"), "CPU");
    }
    // The same widget serves memory; just the title, value and tint differ.
    QQuickItem* memory
        = show("GaugeWidget", {{"title", "RAM"}, {"value", 0.62}, {"tint", yellow}}, "tile-memory-62");
    ASSERT_NE(memory, nullptr);
    EXPECT_EQ(textOfChild(memory, "percent"), "62");
    EXPECT_TRUE(harness.messages().isEmpty()) << harness.messages().join('\n').toStdString();
}

TEST_F(SystemTilesTest, TheRingClampsItsFraction)
{
    // Built apart: the ring is the toolkit's, drawn inside several tiles.
    for (const auto& [fraction, shown] : {std::pair{-0.3, 0.0}, std::pair{1.7, 1.0}, std::pair{0.25, 0.25}}) {
        // Owned here, so each ring is gone before the next one is loaded.
        std::unique_ptr<QQuickItem> ring(harness.load("Ring", {{"fraction", fraction}, {"width", 40}, {"height", 30}}));
        ASSERT_NE(ring, nullptr) << harness.messages().join('\n').toStdString();
        EXPECT_DOUBLE_EQ(ring->property("shownFraction").toDouble(), shown) << fraction;
        // At a shown fraction of 0 the arc is hidden altogether, not drawn with no length.
        EXPECT_EQ(child(ring.get(), "progress")->isVisible(), shown > 0) << fraction;
        // A circle of radius 15 in a 40 x 30 frame.
        EXPECT_DOUBLE_EQ(ring->property("radius").toDouble(), 15);
    }
    EXPECT_TRUE(harness.messages().isEmpty()) << harness.messages().join('\n').toStdString();
}

TEST_F(SystemTilesTest, TheRingSweepsOnlyForAChangeThatShows)
{
    // Built apart: the ring is the toolkit's, drawn inside several tiles.
    // Radius 15: the arc's end moves about 0.94 points per 1 % of the circle.
    std::unique_ptr<QQuickItem> ring(harness.load("Ring", {{"fraction", 0.25}, {"width", 30}, {"height", 30}}));
    ASSERT_NE(ring, nullptr) << harness.messages().join('\n').toStdString();
    // A sample that moves the end by a fraction of a point draws the same ring: nothing changes.
    const int signal = ring->metaObject()->indexOfSignal("shownFractionChanged()");
    // The signal is looked up by name at run time, and the index is -1 when there is none. A spy
    // on such an index would record nothing, and the check for no changes below would then pass
    // for the wrong reason.
    ASSERT_GE(signal, 0);
    QSignalSpy shown(ring.get(), ring->metaObject()->method(signal));
    // A change of 0.04 % of the circle, which moves the arc's end by about 0.04 points.
    ring->setProperty("fraction", 0.2504);
    // Time for a sweep that a change within the ring's step must not start.
    QTest::qWait(100);
    EXPECT_EQ(shown.size(), 0);
    EXPECT_DOUBLE_EQ(ring->property("shownFraction").toDouble(), 0.25);
    // A real change sweeps there over 0.45 s.
    ring->setProperty("fraction", 0.5);
    // Part way through the 0.45 s sweep.
    QTest::qWait(100);
    // Read once, so both limits judge the same moment of the sweep. A ring that jumped would
    // already be at 0.5, and one that had not started would still be at 0.25.
    const double midway = ring->property("shownFraction").toDouble();
    EXPECT_GT(midway, 0.25);
    EXPECT_LT(midway, 0.5);
    // An exact comparison works because the sweep ends on the value that was set, and 0.5 has an
    // exact binary form.
    EXPECT_TRUE(QTest::qWaitFor([&] { return ring->property("shownFraction").toDouble() == 0.5; }, 2000));
}

TEST_F(SystemTilesTest, TheDiskTileShowsFreeSpaceAndTurnsRedWhenNearlyFull)
{
    sample(0.2, 245'107'000'000, 994'662'584'320);
    QQuickItem* roomy = show("DiskWidget", {{"system", QVariant::fromValue(&monitor)}}, "tile-disk");
    ASSERT_NE(roomy, nullptr) << harness.messages().join('\n').toStdString();
    EXPECT_EQ(roomy->implicitWidth(), 124);
    EXPECT_EQ(child(roomy, "header")->property("title").toString(), "Disk");
    // Units are decimal: 245,107,000,000 bytes are 245.107 GB, shown with two decimals as 245.11.
    // The expected text goes through the locale because its decimal separator may be a comma.
    EXPECT_EQ(textOfChild(roomy, "freeNumber"), QLocale().toString(245.11, 'f', 2));
    EXPECT_EQ(textOfChild(roomy, "freeUnit"), "GB free");
    EXPECT_EQ(child(roomy, "meter")->property("tint").value<QColor>(), blue);
    // The number tells what is free, but the meter shows what is used: 1 - 245.107 / 994.663 is
    // about 0.7536.
    EXPECT_NEAR(child(roomy, "meter")->property("fraction").toDouble(), 0.7536, 0.001);
    // A figure from Disk Doctor names what could be freed.
    roomy->setProperty("freeableBytes", 3'400'000'000.0);
    EXPECT_EQ(child(roomy, "header")->property("title").toString(), "3.4 GB to free");
    // Zero counts as having no figure, so the header returns to its plain title instead of
    // offering nothing to free.
    roomy->setProperty("freeableBytes", 0);
    EXPECT_EQ(child(roomy, "header")->property("title").toString(), "Disk");

    // 40 GB free of 1000 GB leaves the disk 96 % used, enough for the red tint. A second monitor
    // reads it, separate from the one behind the roomy tile.
    counters.setDisk(DiskSpace{40'000'000'000, 1'000'000'000'000});
    SystemMonitor full(counters, clock, scheduler);
    full.start();
    // A new monitor's total is 0 until its first read, so any positive total means the figures
    // have arrived.
    ASSERT_TRUE(QTest::qWaitFor([&] { return full.diskTotalBytes() > 0; }, 5000));
    QQuickItem* nearlyFull = show("DiskWidget", {{"system", QVariant::fromValue(&full)}}, "tile-disk-nearly-full");
    ASSERT_NE(nearlyFull, nullptr);
    // A whole number of gigabytes is shown without decimals.
    EXPECT_EQ(textOfChild(nearlyFull, "freeNumber"), "40");
    EXPECT_EQ(child(nearlyFull, "meter")->property("tint").value<QColor>(), red);
    EXPECT_TRUE(harness.messages().isEmpty()) << harness.messages().join('\n').toStdString();
    // Before the monitor it reads.
    delete nearlyFull;
}

TEST_F(SystemTilesTest, TheDiskTileBeforeItsFirstRead)
{
    // Never started, so it keeps the values it was built with.
    SystemMonitor unread(counters, clock, scheduler);
    QQuickItem* view = show("DiskWidget", {{"system", QVariant::fromValue(&unread)}}, "tile-disk-unknown");
    ASSERT_NE(view, nullptr) << harness.messages().join('\n').toStdString();
    EXPECT_EQ(textOfChild(view, "freeNumber"), "0");
    EXPECT_EQ(textOfChild(view, "freeUnit"), "KB free");
    // With a total of 0 there is no share to work out. The meter stays empty and blue, so an
    // unknown disk is not mistaken for a full one although its free space also reads 0.
    EXPECT_EQ(child(view, "meter")->property("fraction").toDouble(), 0);
    EXPECT_EQ(child(view, "meter")->property("tint").value<QColor>(), blue);
    // The local monitor dies at the end of this test, sooner than the fixture's harness, so the
    // view is deleted by hand first.
    delete view;
}

TEST_F(SystemTilesTest, TheNetworkTileShowsBothRates)
{
    // The disk sizes 1 and 2 are mere filler that lets the helper's wait finish; the rates are
    // what counts here.
    sample(0.2, 1, 2, 1'234'567, 0);
    QQuickItem* view = show("NetworkWidget", {{"system", QVariant::fromValue(&monitor)}}, "tile-network");
    ASSERT_NE(view, nullptr) << harness.messages().join('\n').toStdString();
    EXPECT_EQ(view->implicitWidth(), 100);
    // The two texts share an object name and are told apart by their order: download first, then
    // upload. 1,234,567 bytes per second come out as 1.2 MB/s, and zero is written as a word.
    const auto rates = view->findChildren<QQuickItem*>("rate");
    ASSERT_EQ(rates.size(), 2);
    EXPECT_EQ(rates[0]->property("text").toString(), "1.2 MB/s");
    EXPECT_EQ(rates[1]->property("text").toString(), "Zero KB/s");
    EXPECT_TRUE(harness.messages().isEmpty()) << harness.messages().join('\n').toStdString();
}

TEST_F(SystemTilesTest, ChartTilesDrawTheHistories)
{
    // The points go into a QVariant first, so that the outer braces make a list holding one
    // series. The value beside the title is text handed in, not worked out from the points.
    const QVariantList cpu{0.12, 0.2, 0.35, 0.3, 0.9, 0.62, 0.45, 0.5, 0.379};
    QQuickItem* chart = show("ChartWidget",
                             {{"title", "CPU"}, {"value", "37%"}, {"series", QVariantList{QVariant(cpu)}},
                              {"colors", QVariantList{green}}, {"maximum", 1}},
                             "tile-cpu-chart");
    ASSERT_NE(chart, nullptr) << harness.messages().join('\n').toStdString();
    EXPECT_EQ(chart->implicitWidth(), 150);
    EXPECT_EQ(textOfChild(chart, "value"), "37%");
    // A given maximum fixes the scale: it stays at 1 although the highest point is 0.9.
    EXPECT_DOUBLE_EQ(chart->property("chartScale").toDouble(), 1);

    const QVariantList down{1200.0, 5000.0, 900.0, 80'000.0, 60'000.0, 2000.0};
    const QVariantList up{300.0, 200.0, 500.0, 9000.0, 12'000.0, 700.0};
    QQuickItem* network = show("ChartWidget",
                               {{"title", "Network"}, {"value", "2 KB/s"}, {"series", QVariantList{QVariant(down), QVariant(up)}},
                                {"colors", QVariantList{QColor("#64d2ff"), QColor("#bf5af2")}}},
                               "tile-network-chart");
    ASSERT_NE(network, nullptr) << harness.messages().join('\n').toStdString();
    // Without a maximum the scale is the highest point of both series together, here the 80,000 of
    // the first. One shared scale keeps the two curves comparable.
    EXPECT_DOUBLE_EQ(network->property("chartScale").toDouble(), 80'000);

    // Empty histories draw the header alone.
    QQuickItem* empty = show("ChartWidget",
                             {{"title", "Network"}, {"value", "Zero KB/s"}, {"series", QVariantList{QVariantList{}, QVariantList{}}},
                              {"colors", QVariantList{QColor("#64d2ff"), QColor("#bf5af2")}}},
                             "tile-network-chart-empty");
    ASSERT_NE(empty, nullptr);
    // With neither points nor a maximum the scale falls back to 1, not 0, and the area has no
    // outline to draw.
    EXPECT_DOUBLE_EQ(empty->property("chartScale").toDouble(), 1);
    EXPECT_FALSE(child(empty, "area")->property("hasOutline").toBool());
    EXPECT_TRUE(harness.messages().isEmpty()) << harness.messages().join('\n').toStdString();
}

TEST_F(SystemTilesTest, AGrowingHistorySpringsAndAFullOneDoesNot)
{
    QQuickItem* chart = show("ChartWidget",
                             {{"title", "CPU"}, {"value", "20%"}, {"series", QVariantList{QVariant(QVariantList{0.1, 0.2})}},
                              {"colors", QVariantList{green}}, {"maximum", 1}},
                             "tile-cpu-chart-growing");
    ASSERT_NE(chart, nullptr) << harness.messages().join('\n').toStdString();
    // The inner item that carries the horizontal stretch, not the tile itself. At rest its stretch
    // is 1.
    QObject* stretch = child(chart, "chart");
    ASSERT_NE(stretch, nullptr);
    EXPECT_DOUBLE_EQ(stretch->property("stretchX").toDouble(), 1);

    // A third point: the two old ones start where they stood and the chart springs into the new
    // spacing, with no overshoot.
    chart->setProperty("series", QVariantList{QVariant(QVariantList{0.1, 0.2, 0.6})});
    // Two points have one gap between them and three have two, so the old gap is twice as wide as
    // the new one and the stretch starts at 2. No event loop runs between the change and this
    // check, so the spring has not moved yet.
    EXPECT_DOUBLE_EQ(stretch->property("stretchX").toDouble(), 2);
    // Follows the lowest stretch seen while waiting. The wait ends within 0.0005 of rest, and a
    // spring that swung past would have left a value below 0.999.
    double least = 2;
    EXPECT_TRUE(QTest::qWaitFor([&] {
        least = std::min(least, stretch->property("stretchX").toDouble());
        return stretch->property("stretchX").toDouble() <= 1.0005;
    }, 3000));
    EXPECT_GE(least, 0.999);

    // Full: the same number of points with new values is drawn at once.
    QTest::qWait(300);
    // Still three points: 0.1 has dropped off the front and 0.3 has joined at the end.
    chart->setProperty("series", QVariantList{QVariant(QVariantList{0.2, 0.6, 0.3})});
    // Checked straight after the change, when a spring, had one begun, would still show a stretch
    // well above 1.
    EXPECT_NEAR(stretch->property("stretchX").toDouble(), 1, 0.001);
}

TEST_F(SystemTilesTest, TheBatteryTileInItsStates)
{
    struct Case {
        std::optional<pellandrine::BatteryLevel> level;
        const char* title;
        const char* value;
        QColor tint;
        const char* screenshot;
    };
    // Charging is yellow with its own title, a low charge is red and an ample one green. No level
    // at all stands for a machine without a battery, which shows the adapter instead of a
    // percentage.
    const Case cases[] = {
        {pellandrine::BatteryLevel{64, true}, "Charging", "64%", yellow, "tile-battery-charging"},
        {pellandrine::BatteryLevel{15, false}, "Battery", "15%", red, "tile-battery-15"},
        {pellandrine::BatteryLevel{82, false}, "Battery", "82%", green, "tile-battery-82"},
        {std::nullopt, "Power", "Adapter", green, "tile-battery-none"},
    };
    for (const Case& c : cases) {
        // Set before the view is loaded, since the tile takes its first reading from the shared
        // reader while it is built.
        counters.battery = c.level;
        QQuickItem* view = show("BatteryWidget", {{"reader", QVariant::fromValue(&battery)}}, c.screenshot);
        ASSERT_NE(view, nullptr) << harness.messages().join('\n').toStdString();
        EXPECT_EQ(view->implicitWidth(), 100);
        EXPECT_EQ(child(view, "header")->property("title").toString(), c.title);
        EXPECT_EQ(textOfChild(view, "value"), c.value);
        EXPECT_EQ(child(view, "meter")->property("tint").value<QColor>(), c.tint) << c.title;
    }
    // The last view is the one without a battery, because that row ends the list. Its meter is
    // drawn full; adding a row after it would change what this line checks.
    EXPECT_DOUBLE_EQ(child(last, "meter")->property("fraction").toDouble(), 1);
    EXPECT_TRUE(harness.messages().isEmpty()) << harness.messages().join('\n').toStdString();
}

TEST_F(SystemTilesTest, TheBatteryTileReadsTheBatteryAgainAtEachTick)
{
    counters.battery = pellandrine::BatteryLevel{64, true};
    QQuickItem* view = show("BatteryWidget", {{"reader", QVariant::fromValue(&battery)}}, "tile-battery-scratch");
    ASSERT_NE(view, nullptr) << harness.messages().join('\n').toStdString();
    EXPECT_EQ(textOfChild(view, "value"), "64%");

    // A plain write to the fake that signals nothing. The tile keeps showing 64% until its
    // timeline ticks.
    counters.battery = pellandrine::BatteryLevel{15, false};
    auto* timeline = view->findChild<LiveTimeline*>();
    ASSERT_NE(timeline, nullptr);
    QSignalSpy ticks(timeline, &LiveTimeline::dateChanged);
    // The clock moves on, so the next schedule is a new one.
    QTest::qWait(2);
    // A new interval starts a new schedule, whose first tick comes at once.
    timeline->setInterval(30);
    // Checked without waiting, so the first tick has to come from within setInterval itself.
    ASSERT_FALSE(ticks.isEmpty());
    EXPECT_EQ(textOfChild(view, "value"), "15%");
    EXPECT_EQ(child(view, "meter")->property("tint").value<QColor>(), red);
}

} // namespace
