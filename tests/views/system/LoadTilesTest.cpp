/*
 * Checks the text, tints, chart heights and scales of the load tiles, and when their samplers
 * read. One group of tests hands a tile a preview sampler with fixed values, or a plain level, and
 * inspects the items it builds by object name. The other hosts a tile in a widget view over live
 * models, where fake readers supply the numbers and a fake scheduler moves time, so a test can
 * count reads. Reads finish asynchronously: those tests change the reader or the host first,
 * advance the scheduler where a timed read is due, then wait for the sampler.
 */
#include "support/FakePlatform.h"
#include "support/ItemTree.h"
#include "support/TempHome.h"
#include "support/ViewHarness.h"

#include "shell/WidgetContext.h"
#include "dock/AppModel.h"
#include "system/LiveModels.h"
#include "system/Sampler.h"

#include <PellandrineCore/system/DiskRates.h>
#include <PellandrineCore/system/LatencyCheck.h>
#include <PellandrineCore/system/PressureReading.h>

#include <QtGui/QColor>
#include <QtQml/QQmlComponent>
#include <QtQml/QQmlEngine>
#include <QtQuick/QQuickItem>
#include <QtTest/QTest>

#include <gtest/gtest.h>

using namespace quorvelle;
using namespace testing_support;
using namespace std::chrono_literals;

// Named after the file: the view tests are compiled in batches, and these helpers share names
// with other view tests'.
namespace load_tiles_test {

// The tints the tiles are expected to use, compared for exact equality, so a palette change in the
// tiles has to be repeated here. Gray stands for an unavailable tile.
const QColor green("#30d158");
const QColor mint("#63e6e2");
const QColor yellow("#ffd60a");
const QColor orange("#ff9f0a");
const QColor red("#ff453a");
const QColor gray("#98989d");

// Searches all descendants by objectName, not only direct children, and gives null when none
// matches. The search follows QObject parents, which can differ from the visual parents that
// seriesTile() climbs.
QQuickItem* child(QQuickItem* view, const char* name)
{
    return view->findChild<QQuickItem*>(QString::fromLatin1(name));
}

// Needs a view that has a "header" item; the result of the search is used directly.
QColor headerTint(QQuickItem* view)
{
    return child(view, "header")->property("tint").value<QColor>();
}

// The series tile a load tile draws through.
QQuickItem* seriesTile(QQuickItem* view)
{
    // Starts at the chart and climbs the visual parents until an item declares chartScale. An
    // undeclared property reads as an invalid QVariant, which is what moves the loop on; running
    // out of parents gives null.
    QQuickItem* item = child(view, "chart");
    while (item && !item->property("chartScale").isValid())
        item = item->parentItem();
    return item;
}

// Sampler histories are lists of variants, so plain numbers are wrapped one by one in their order.
QVariantList list(const QList<double>& values)
{
    QVariantList entries;
    for (const double value : values)
        entries.append(value);
    return entries;
}

// A pressure reading in the form a sampler carries. The fraction runs from 0 to 1 (0.38 is shown
// as 38%) and the swap is in bytes.
QVariant pressure(pellandrine::MemoryPressure level, double fraction, quint64 swap)
{
    return QVariant::fromValue(pellandrine::PressureReading{level, fraction, swap});
}

// An empty optional is a check that got no answer, shown as "Offline". That differs from an
// invalid QVariant, which means no check has finished yet and is shown as "Checking…".
QVariant latency(std::optional<double> ms)
{
    return QVariant::fromValue(pellandrine::LatencyCheck{ms});
}

// Tiles loaded by type name over samplers that the fixture owns, with no application model or
// widget context behind them.
class LoadTilesTest : public testing::Test {
protected:
    // Takes ownership for the length of the test, because the QVariant given to the tile holds
    // only a raw pointer. The samplers live on the heap, so the pointers returned earlier stay
    // valid when the vector grows.
    Sampler* keep(std::unique_ptr<Sampler> sampler)
    {
        samplers.push_back(std::move(sampler));
        return samplers.back().get();
    }

    // Built apart: the tile's look for fixed samples handed to it; the bar's WidgetView over live models is host() below.
    QQuickItem* show(const QString& type, const QVariantMap& properties, const QString& screenshot)
    {
        // A failed load returns null instead of asserting here: a fatal gtest assertion needs a
        // void function, and the caller can then print the harness's messages.
        QQuickItem* view = harness.load(type, properties);
        if (!view)
            return nullptr;
        // Rendered at the tile's own implicit size, so the picture follows the width and height
        // the tile asks for.
        EXPECT_FALSE(harness.render(view, screenshot, QSize(int(view->implicitWidth()), int(view->implicitHeight())),
                                    QStringLiteral("#1c1c1e"), 100)
                         .isEmpty());
        return view;
    }

    // Declared before the harness so that it is destroyed after it: views still held by the
    // harness go before the samplers they are bound to.
    std::vector<std::unique_ptr<Sampler>> samplers;
    ViewHarness harness;
};

TEST_F(LoadTilesTest, GpuShowsItsLoadOrTheUnavailableTile)
{
    const QList<double> history = LiveModels::previewSeries({0.12, 0.18, 0.42, 0.61, 0.38, 0.22, 0.30, 0.55, 0.47, 0.34});
    Sampler* busy = keep(Sampler::preview(0.34, list(history)));
    QQuickItem* view = show("GPUWidget", {{"gpu", QVariant::fromValue(busy)}}, "tile-gpu-34");
    ASSERT_NE(view, nullptr) << harness.messages().join('\n').toStdString();
    EXPECT_EQ(view->implicitWidth(), 150);
    EXPECT_EQ(textOfChild(view, "value"), "34%");
    EXPECT_EQ(headerTint(view), orange);
    EXPECT_EQ(child(view, "chart")->height(), 26);
    EXPECT_TRUE(child(view, "area")->property("hasOutline").toBool());

    // The percentage is cut, not rounded: 0.999 is 99.9%, which rounding would show as "100%".
    // Only a full load may read 100%.
    for (const auto& [fraction, text] : {std::pair{0.999, "99%"}, std::pair{1.0, "100%"}}) {
        // Built apart: the chart's edge values come from a sampler the bar's models never hold.
        QQuickItem* edge = harness.load("GPUWidget", {{"gpu", QVariant::fromValue(keep(Sampler::preview(fraction, {})))}});
        ASSERT_NE(edge, nullptr);
        EXPECT_EQ(textOfChild(edge, "value"), text);
        // This view was loaded but not rendered, so the harness's window has not taken it over and
        // the test deletes it.
        delete edge;
    }

    // Unavailable wins over a value it still holds.
    Sampler* none = keep(Sampler::preview(0.5, {0.5}, true));
    QQuickItem* unavailable = show("GPUWidget", {{"gpu", QVariant::fromValue(none)}}, "tile-gpu-unavailable");
    ASSERT_NE(unavailable, nullptr);
    // The unavailable tile keeps the same 150 width as the working one above.
    EXPECT_EQ(unavailable->implicitWidth(), 150);
    EXPECT_EQ(textOfChild(unavailable, "value"), "Unavailable");
    EXPECT_EQ(textOfChild(unavailable, "caption"), "No GPU statistics");
    EXPECT_EQ(headerTint(unavailable), gray);
    EXPECT_TRUE(harness.messages().isEmpty()) << harness.messages().join('\n').toStdString();
}

TEST_F(LoadTilesTest, PressureTintsByLevelAndNamesTheSwap)
{
    // An invalid value stands for no reading yet. An empty screenshot name sends the case to a
    // shared scratch name, as only its properties matter.
    struct Case {
        QVariant value;
        const char* percent;
        const char* caption;
        QColor tint;
        const char* screenshot;
    };
    QVariantList history;
    for (const double fraction : LiveModels::previewSeries({0.31, 0.33, 0.36, 0.35, 0.41, 0.44, 0.40, 0.37, 0.38}))
        history.append(pressure(pellandrine::MemoryPressure::normal, fraction, 1'288'490'189));
    // Swap is shown in decimal units: 1,288,490,189 bytes / 1,000,000,000 is 1.288, so "1.29 GB",
    // while 0 bytes becomes "no swap". Before the first reading the tile shows a dash and keeps
    // the green of the normal level.
    const Case cases[] = {
        {pressure(pellandrine::MemoryPressure::normal, 0.38, 1'288'490'189), "38%", "Normal · swap 1.29 GB", green,
         "tile-pressure-normal-swap"},
        {pressure(pellandrine::MemoryPressure::critical, 0.97, 0), "97%", "Critical · no swap", red, "tile-pressure-critical"},
        {pressure(pellandrine::MemoryPressure::warning, 0.8, 0), "80%", "Warning · no swap", yellow, ""},
        {QVariant(), "—", "Measuring…", green, "tile-pressure-measuring"},
    };
    for (const Case& c : cases) {
        // A sampler with no value gets no history either, so the measuring case has no earlier
        // readings to draw.
        Sampler* sampler = keep(Sampler::preview(c.value, c.value.isValid() ? history : QVariantList{}));
        QQuickItem* view = show("MemoryPressureWidget", {{"pressure", QVariant::fromValue(sampler)}},
                                *c.screenshot ? QString::fromUtf8(c.screenshot) : QStringLiteral("tile-pressure-scratch"));
        ASSERT_NE(view, nullptr) << harness.messages().join('\n').toStdString();
        EXPECT_EQ(textOfChild(view, "value"), QString::fromUtf8(c.percent));
        // Here the caption's text belongs to an item inside "caption", so it is read from the
        // first item found below it.
        EXPECT_EQ(REQUIRED(child(view, "caption")->findChild<QQuickItem*>())->property("text").toString(),
            QString::fromUtf8(c.caption));
        EXPECT_EQ(headerTint(view), c.tint) << c.caption;
        // With a caption the chart is the shorter one.
        EXPECT_EQ(child(view, "chart")->height(), 16);
    }
    EXPECT_TRUE(harness.messages().isEmpty()) << harness.messages().join('\n').toStdString();
}

TEST_F(LoadTilesTest, DiskActivityScalesBothRatesTogether)
{
    QVariantList idle;
    for (int i = 0; i < 10; ++i)
        idle.append(QVariant::fromValue(pellandrine::DiskRates{0, 0}));
    Sampler* quiet = keep(Sampler::preview(QVariant::fromValue(pellandrine::DiskRates{0, 0}), idle));
    QQuickItem* view = show("DiskActivityWidget", {{"activity", QVariant::fromValue(quiet)}}, "tile-disk-activity-idle");
    ASSERT_NE(view, nullptr) << harness.messages().join('\n').toStdString();
    // This tile leaves the usual single value empty and shows two "rate" items instead, the read
    // rate first and the write rate second.
    EXPECT_EQ(textOfChild(view, "value"), "");
    const auto rates = itemsNamed(view, QStringLiteral("rate"));
    ASSERT_EQ(rates.size(), 2);
    EXPECT_EQ(rates[0]->property("text").toString(), "Zero KB/s");
    EXPECT_EQ(rates[1]->property("text").toString(), "Zero KB/s");
    // With every rate at 0 the scale is expected to be 1 rather than 0, so heights measured
    // against it stay finite.
    EXPECT_DOUBLE_EQ(seriesTile(view)->property("chartScale").toDouble(), 1);

    QVariantList busy;
    // Reads vary up to 80 MB/s while writes hold at 1 MB/s. On one shared scale the writes reach
    // 1/80 of the height; on a scale of their own they would fill the chart.
    for (const double read : {1.0, 3.0, 80.0, 20.0, 5.0, 2.0})
        busy.append(QVariant::fromValue(pellandrine::DiskRates{read * 1'000'000, 1'000'000}));
    // The current value is the last entry, 2 MB/s, not the peak. The texts must therefore show 2
    // and 1 MB/s while the scale comes from the 80 MB/s in the history.
    Sampler* peak = keep(Sampler::preview(busy.last(), busy));
    QQuickItem* peaked = show("DiskActivityWidget", {{"activity", QVariant::fromValue(peak)}}, "tile-disk-activity-peak");
    ASSERT_NE(peaked, nullptr);
    QQuickItem* tile = seriesTile(peaked);
    ASSERT_NE(tile, nullptr);
    // The read peak reaches the top; the writes stay near the bottom of the same scale.
    EXPECT_DOUBLE_EQ(tile->property("chartScale").toDouble(), 80'000'000);
    const auto texts = itemsNamed(peaked, QStringLiteral("rate"));
    EXPECT_EQ(texts[0]->property("text").toString(), "2 MB/s");
    EXPECT_EQ(texts[1]->property("text").toString(), "1 MB/s");
    EXPECT_TRUE(harness.messages().isEmpty()) << harness.messages().join('\n').toStdString();
}

TEST_F(LoadTilesTest, LatencyGoodOfflineAndChecking)
{
    // The 13 times add up to 273 ms, so their average is exactly 21.
    QVariantList good;
    for (const double ms : {18, 21, 19, 24, 17, 22, 20, 19, 35, 21, 18, 20, 19})
        good.append(latency(ms));
    struct Case {
        QVariant value;
        QVariantList history;
        const char* text;
        const char* caption;
        QColor tint;
        const char* screenshot;
    };
    QVariantList withFailure = good;
    // A failed check must not count in the statistics: the average stays 273 / 13 = 21, where
    // counting the failure as 0 ms would give 273 / 14 = 19.5.
    withFailure.append(latency(std::nullopt));
    // The last case has a single time in its history, so its average is that time and its jitter
    // is 0. It also covers the "Good" grade with its mint tint, next to "Fast" in green.
    const Case cases[] = {
        {latency(19), good, "19 ms", "Fast · avg 21 · jitter 5", green, "tile-latency-good"},
        {latency(std::nullopt), withFailure, "Offline", "Offline · avg 21 · jitter 5", red, "tile-latency-offline"},
        {QVariant(), {}, "—", "Checking…", green, "tile-latency-checking"},
        {latency(40), {latency(40)}, "40 ms", "Good · avg 40 · jitter 0", mint, ""},
    };
    for (const Case& c : cases) {
        Sampler* sampler = keep(Sampler::preview(c.value, c.history));
        QQuickItem* view = show("LatencyWidget", {{"latency", QVariant::fromValue(sampler)}},
                                *c.screenshot ? QString::fromUtf8(c.screenshot) : QStringLiteral("tile-latency-scratch"));
        ASSERT_NE(view, nullptr) << harness.messages().join('\n').toStdString();
        EXPECT_EQ(textOfChild(view, "value"), QString::fromUtf8(c.text));
        EXPECT_EQ(REQUIRED(child(view, "caption")->findChild<QQuickItem*>())->property("text").toString(),
            QString::fromUtf8(c.caption));
        EXPECT_EQ(headerTint(view), c.tint) << c.text;
    }
    EXPECT_TRUE(harness.messages().isEmpty()) << harness.messages().join('\n').toStdString();
}

TEST_F(LoadTilesTest, ThermalLevelsAndUnavailable)
{
    // `lit` is the number of steps expected in the level's tint: one more than the level, so even
    // level 0 lights one.
    struct Case {
        int level;
        const char* label;
        const char* detail;
        QColor tint;
        const char* symbol;
        int lit;
    };
    const Case cases[] = {
        {0, "Normal", "Running cool", green, "thermometer.medium", 1},
        {1, "Fair", "A little warm", yellow, "thermometer.high", 2},
        {2, "Serious", "Slowing down to cool", orange, "thermometer.high", 3},
        {3, "Critical", "Throttled hard", red, "thermometer.high", 4},
    };
    for (const Case& c : cases) {
        // The level is passed as a plain number, without a sampler. The unavailable case below
        // needs one, because being unavailable is a state of the sampler.
        QQuickItem* view = show("ThermalWidget", {{"level", c.level}}, QStringLiteral("tile-thermal-%1").arg(c.level));
        ASSERT_NE(view, nullptr) << harness.messages().join('\n').toStdString();
        EXPECT_EQ(view->implicitWidth(), 124);
        EXPECT_EQ(textOfChild(view, "label"), QString::fromUtf8(c.label));
        EXPECT_EQ(textOfChild(view, "detail"), QString::fromUtf8(c.detail));
        EXPECT_EQ(headerTint(view), c.tint);
        EXPECT_EQ(child(view, "header")->property("symbol").toString(), c.symbol);
        // A step counts as lit when its colour equals the expected tint, so this checks the colour
        // of the lit steps as well as their number.
        int lit = 0;
        for (QQuickItem* step : itemsNamed(view, QStringLiteral("step")))
            lit += step->property("color").value<QColor>() == c.tint ? 1 : 0;
        EXPECT_EQ(lit, c.lit) << c.label;
    }
    Sampler* none = keep(Sampler::preview(QVariant(), {}, true));
    QQuickItem* unavailable = show("ThermalWidget", {{"thermal", QVariant::fromValue(none)}}, "tile-thermal-unavailable");
    ASSERT_NE(unavailable, nullptr);
    EXPECT_EQ(textOfChild(unavailable, "value"), "Unavailable");
    EXPECT_EQ(headerTint(unavailable), gray);
    EXPECT_TRUE(harness.messages().isEmpty()) << harness.messages().join('\n').toStdString();
}

// The bar's tiles through the widget view, on live samplers over fake readers.
class LiveTilesTest : public testing::Test {
protected:
    // The order matters: the context is built on the model, and the live models have to be adopted
    // before a hosted tile looks for its sampler. They read through the fake readers and take
    // their time from the fake clock and scheduler.
    LiveTilesTest()
    {
        const Platform& p = fakes.platform;
        model = std::make_unique<AppModel>(
            AppModel::Services{*p.paths, *p.defaults, *p.log, *p.clock, *p.displays, *p.loginItem});
        context = std::make_unique<WidgetContext>(*model);
        context->adoptLive(std::make_unique<LiveModels>(p.systemReaders, *p.clock, *p.scheduler));
    }

    // A widget view of `kind` under a host whose widgets are live or not.
    QQuickItem* host(const QString& kind, bool active, bool isPreview = false)
    {
        // `active` is a property of the host, so a test can switch it after loading. The tile's
        // bindings go through `parent.` because a bare `context` inside WidgetView would name its
        // own property. The caller owns the returned item until it is rendered.
        QQuickItem* item = harness.load(
            QStringLiteral("import QtQuick\nimport Quorvelle\nItem {\n"
                           " required property WidgetContext context\n property bool active\n property bool preview\n"
                           " WidgetEnvironment.widgetsActive: active\n"
                           " WidgetView { objectName: \"tile\"; widget: \"%1\"; context: parent.context; isPreview: parent.preview }\n}")
                .arg(kind),
            {{"context", QVariant::fromValue(context.get())}, {"active", active}, {"preview", isPreview}});
        return item;
    }

    // Each of the first four members is built from the one before it, so this order must stay. The
    // harness comes last and is destroyed first, while the context its views use still exists.
    TempHome home;
    FakePlatform fakes{home};
    std::unique_ptr<AppModel> model;
    std::unique_ptr<WidgetContext> context;
    ViewHarness harness;
};

TEST_F(LiveTilesTest, WithTheBarHiddenNoReaderRuns)
{
    fakes.systemReaders().update([](auto& r) { r.gpu = 0.5; });
    QQuickItem* item = host("gpu", false);
    ASSERT_NE(item, nullptr) << harness.messages().join('\n').toStdString();
    // Time for a read that a preview must not start on its own.
    QTest::qWait(100);
    // Covers reads started by a timer, after the real wait above has covered those started on
    // loading.
    fakes.scheduler().advance(10s);
    EXPECT_EQ(fakes.systemReaders().reads(), 0);

    // Becoming active starts a read at once: the scheduler is not advanced again, and exactly one
    // read is expected.
    item->setProperty("active", true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return context->live()->gpu()->hasValue(); }, 5000));
    EXPECT_EQ(fakes.systemReaders().reads(), 1);
    EXPECT_EQ(textOfChild(item, "value"), "50%");
    delete item;
}

TEST_F(LiveTilesTest, DiskActivityPublishesAfterItsSecondReadingASecondLater)
{
    // Disk counters are running totals, so a rate needs two of them. The third field is the time
    // in nanoseconds, here 1 s.
    fakes.systemReaders().update([](auto& r) { r.disk = pellandrine::DiskCounters{0, 0, 1'000'000'000}; });
    QQuickItem* item = host("diskActivity", true);
    ASSERT_NE(item, nullptr) << harness.messages().join('\n').toStdString();
    Sampler* disk = context->live()->diskActivity();
    // Waiting for the read count alone is not enough: the sampler might still be handling the
    // reading, and the check for no value would then pass too early.
    ASSERT_TRUE(QTest::qWaitFor([&] { return fakes.systemReaders().reads() == 1 && !disk->isRunning(); }, 5000));
    EXPECT_FALSE(disk->hasValue());
    // Set before time advances, because the advance sets off the second read. The rates are the
    // differences over the 1 s between the stamps: 80,000,000 / 1 and 1,000,000 / 1 bytes per
    // second.
    fakes.systemReaders().update(
        [](auto& r) { r.disk = pellandrine::DiskCounters{80'000'000, 1'000'000, 2'000'000'000}; });
    fakes.scheduler().advance(1s);
    ASSERT_TRUE(QTest::qWaitFor([&] { return disk->hasValue(); }, 5000));
    EXPECT_EQ(disk->valueAs<pellandrine::DiskRates>(), (pellandrine::DiskRates{80'000'000, 1'000'000}));
    EXPECT_EQ(itemsNamed(item, QStringLiteral("rate")).value(0)->property("text").toString(), "80 MB/s");
    delete item;
}

TEST_F(LiveTilesTest, TheGalleryDrawsSamplesWithoutReading)
{
    // Owning pointers free the items if an assertion ends the test before they are rendered.
    std::vector<std::unique_ptr<QQuickItem>> items;
    for (const char* kind : {"thermal", "gpu", "memoryPressure", "diskActivity", "latency"}) {
        // The host is active as well as a preview, so it is the preview flag alone that must hold
        // back the reads.
        items.emplace_back(host(QString::fromLatin1(kind), true, true));
        ASSERT_NE(items.back(), nullptr) << harness.messages().join('\n').toStdString();
        EXPECT_TRUE(child(items.back().get(), "tile")->property("isDrawn").toBool()) << kind;
    }
    // Time for reads that the samples must not make.
    QTest::qWait(200);
    // A rendered item belongs to the harness's window from then on, which lets each go.
    for (auto& item : items) {
        // The size is taken from the tile because the host is a plain Item without an implicit
        // size of its own.
        QQuickItem* tile = child(item.get(), "tile");
        const QString kind = tile->property("widget").toString();
        // release() gives up ownership as the harness takes the item; keeping it in the pointer
        // would delete it twice.
        EXPECT_FALSE(harness.render(item.release(), QStringLiteral("gallery-sample-") + kind,
                                    QSize(int(tile->implicitWidth()), int(tile->implicitHeight())))
                         .isEmpty());
    }
    // Checked after rendering, so it covers reads that drawing might start as well as those from
    // loading.
    EXPECT_EQ(fakes.systemReaders().reads(), 0);
    EXPECT_EQ(context->live()->sample("gpu")->history().size(), 28);
    EXPECT_EQ(context->live()->sample("latency")->history().size(), 13);
    EXPECT_EQ(context->live()->sample("memoryPressure")->history().size(), 25);
    EXPECT_EQ(context->live()->sample("diskActivity")->history().size(), 25);
    EXPECT_EQ(context->live()->sample("topApps")->value().toList().size(), 3);
    // A kind without a sample gives null, not an empty sampler, so callers have to check for it.
    EXPECT_EQ(context->live()->sample("wifi"), nullptr);
    EXPECT_TRUE(harness.messages().isEmpty()) << harness.messages().join('\n').toStdString();
}

} // namespace load_tiles_test
