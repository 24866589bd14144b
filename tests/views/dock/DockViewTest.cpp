#include "support/FakePlatform.h"
#include "support/FakeShownWindow.h"
#include "support/ItemTree.h"
#include "support/ManualAnimationDriver.h"
#include "support/OpenPopups.h"
#include "support/TempHome.h"
#include "support/ViewHarness.h"

#include "calendar/CalendarModel.h"
#include "dock/AppModel.h"
#include "dock/DockEntries.h"
#include "dock/Presentation.h"
#include "dock/TileViews.h"
#include "extras/ExtraModels.h"
#include "extras/MoodLog.h"
#include "extras/TallyCounter.h"
#include "media/SoundOutput.h"
#include "shell/WidgetContext.h"
#include "system/BatteryReader.h"
#include "system/RecentDownloads.h"
#include "system/SystemMonitor.h"
#include "utilities/UtilityModels.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QSet>
#include <QtGui/QImage>
#include <QtGui/QKeySequence>
#include <QtGui/QScreen>
#include <QtCore/QPointer>
#include <QtCore/QTime>
#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>
#include <QtQml/QJSValue>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

using namespace std::chrono_literals;
using namespace quorvelle;
using namespace testing_support;

namespace {

TEST(TilePrimitivesTest, TileMeterAndHeader)
{
    ViewHarness harness;
    struct MeterCase {
        double fraction;
        double fill;
    };
    const MeterCase meters[] = { { 0, 5 }, { -1, 5 }, { 0.05, 5 }, { 0.5, 20 }, { 1, 40 }, { 1.7, 40 },
        { std::nan(""), 5 } };
    for (const MeterCase& c : meters) {
        std::unique_ptr<QQuickItem> meter(harness.load("Meter", { { "width", 40 }, { "fraction", c.fraction } }));
        ASSERT_NE(meter, nullptr) << harness.messages().join('\n').toStdString();
        EXPECT_EQ(meter->property("fillWidth").toDouble(), c.fill) << c.fraction;
    }

    std::unique_ptr<QQuickItem> own(harness.load("DockTile { Item { width: 50; height: 20 } }"));
    ASSERT_NE(own, nullptr) << harness.messages().join('\n').toStdString();
    EXPECT_EQ(own->implicitWidth(), 74);
    EXPECT_EQ(own->implicitHeight(), 56);
    std::unique_ptr<QQuickItem> fixed(harness.load("DockTile { fixedWidth: 120; Item { width: 50; height: 20 } }"));
    ASSERT_NE(fixed, nullptr);
    EXPECT_EQ(fixed->implicitWidth(), 120);

    // A sample tile built from the three, for the eye: header, value and meter.
    QQuickItem* sample = harness.load(R"(
Row {
    spacing: 8
    DockTile {
        Column {
            spacing: 5
            CardHeader { symbol: "cpu"; title: "CPU"; tint: "#34c759" }
            Text { text: "37%"; color: "white"; font.pixelSize: 17; font.weight: Font.Bold }
            Meter { width: 64; fraction: 0.37; tint: "#34c759" }
        }
    }
    DockTile {
        fixedWidth: 120
        Column {
            spacing: 5
            CardHeader { symbol: "memorychip"; title: "RAM"; tint: "#ffd60a" }
            Meter { width: 96; fraction: 0.82; tint: "#ffd60a" }
        }
    }
}
)");
    ASSERT_NE(sample, nullptr) << harness.messages().join('\n').toStdString();
    EXPECT_FALSE(harness.render(sample, "tile-primitives", QSize(240, 72)).isEmpty());
    EXPECT_TRUE(harness.messages().isEmpty()) << harness.messages().join('\n').toStdString();
}

class DockViewTest : public testing::Test {
protected:
    DockViewTest()
    {
        const Platform& p = fakes.platform;
        model = std::make_unique<AppModel>(
            AppModel::Services { *p.paths, *p.defaults, *p.log, *p.clock, *p.displays, *p.loginItem });
        context = std::make_unique<WidgetContext>(*model);
        context->adoptSystem(std::make_unique<SystemMonitor>(*p.systemCounters, *p.clock, *p.scheduler));
        context->adoptBattery(std::make_unique<BatteryReader>(*p.systemCounters));
        context->adoptDownloads(std::make_unique<RecentDownloads>(p.paths->downloads(), *p.workspace));
        // The bar's own look is checked on entries that draw no tile: a kind whose tile is not built
        // and an entry that names no kind.
        setKinds({ "weather", "sundial" });
        entries = std::make_unique<DockEntries>(*model);
    }
    // Every profile's bar holds these kinds, in this order.
    void setKinds(std::initializer_list<const char*> kinds)
    {
        QList<pellandrine::Profile> profiles = model->profiles();
        for (pellandrine::Profile& profile : profiles) {
            profile.items.clear();
            for (const char* kind : kinds)
                profile.items.append(pellandrine::DockItem::makeWidget(QString::fromLatin1(kind)));
        }
        model->setProfiles(profiles);
    }
    ~DockViewTest() override
    {
        if (view && !view->parent())
            delete view;
    }

    QQuickItem* load(const QString& edge)
    {
        const QVariantMap margins = edge == "bottom"
            ? QVariantMap { { "top", 96 }, { "left", 48 }, { "bottom", 16 }, { "right", 48 } }
            : edge == "left" ? QVariantMap { { "top", 48 }, { "left", 16 }, { "bottom", 48 }, { "right", 96 } }
                             : QVariantMap { { "top", 48 }, { "left", 96 }, { "bottom", 48 }, { "right", 16 } };
        view = harness.load("DockView",
            { { "context", QVariant::fromValue(context.get()) }, { "entries", QVariant::fromValue(entries.get()) },
                { "presentation", QVariant::fromValue(&presentation) }, { "edge", edge },
                { "margins", margins } });
        if (view)
            view->setSize(QSizeF(view->implicitWidth(), view->implicitHeight()));
        return view;
    }
    [[nodiscard]] QQuickItem* bar() const { return view ? view->findChild<QQuickItem*>("bar") : nullptr; }
    // Shows the bar and waits for its entrance to come to rest: the spring lands on exactly 1. A
    // fixed wait left it a fraction of a point short on a loaded machine.
    void show()
    {
        presentation.present(window, false);
        scheduler.advance(100ms);
        EXPECT_TRUE(QTest::qWaitFor([&] { return view->property("entrance").toDouble() == 1.0; }, 10000))
            << "entrance at " << view->property("entrance").toDouble();
    }

    TempHome home;
    FakePlatform fakes { home };
    std::unique_ptr<AppModel> model;
    std::unique_ptr<WidgetContext> context;
    std::unique_ptr<DockEntries> entries;
    FakeScheduler scheduler;
    FakeShownWindow window;
    Presentation presentation { scheduler };
    ViewHarness harness;
    QQuickItem* view = nullptr;
};

// The bar calls every tile through what BarTile declares; a view of another root would be drawn
// without its menu, its keys or its name. Each kind's view, and planted ones that fail.
TEST(TileViewRootsTest, EveryDeclaredViewIsABarTile)
{
    ViewHarness harness;
    const QStringList faults = TileViews::rootFaults(harness.engine());
    EXPECT_TRUE(faults.isEmpty()) << faults.join(u'\n').toStdString();

    struct Case {
        const char* what;
        const char* module;
        TileDeclaration declaration;
        const char* fault;
    };
    const QList<Case> cases {
        { "a tile", "Quorvelle.System", { "uptime", "TileUptime" }, "" },
        { "a control of the kit", "Quorvelle.Dock.Kit", { "uptime", "Ring" },
            "uptime: its view Ring of Quorvelle.Dock.Kit is no BarTile" },
        { "a settings pane", "Quorvelle.Weather", { "weather", "WeatherSettingsPane" },
            "weather: its view WeatherSettingsPane of Quorvelle.Weather is no BarTile" },
        { "a view that is not there", "Quorvelle.System", { "uptime", "TileUptme" },
            "uptime: its view TileUptme of Quorvelle.System is not there" },
    };
    for (const Case& c : cases) {
        const QStringList found = TileViews::rootFaultsIn(c.module, { c.declaration }, harness.engine());
        if (*c.fault == '\0') {
            EXPECT_TRUE(found.isEmpty()) << c.what << ": " << found.join(u'\n').toStdString();
        } else {
            ASSERT_EQ(found.size(), 1) << c.what;
            EXPECT_TRUE(found.front().startsWith(QLatin1String(c.fault)))
                << c.what << ": " << found.front().toStdString();
        }
    }
}

TEST_F(DockViewTest, KindsWithoutATileDrawNothingAndTakeNoRoom)
{
    // Neither entry has a tile, so the bar is its background alone: 8 points of padding around an
    // empty row.
    ASSERT_GT(entries->count(), 0);
    ASSERT_NE(load("bottom"), nullptr) << harness.messages().join('\n').toStdString();
    EXPECT_EQ(view->property("naturalLength").toDouble(), 0);
    EXPECT_EQ(bar()->width(), 16);
    EXPECT_EQ(bar()->height(), 16);
    EXPECT_EQ(view->implicitWidth(), 16 + 96);
    EXPECT_EQ(view->implicitHeight(), 16 + 112);
    EXPECT_TRUE(context->tileFrames().isEmpty());

    std::unique_ptr<QQuickItem> tile(harness.load("WidgetView",
        { { "widget", "weather" }, { "context", QVariant::fromValue(context.get()) } }));
    ASSERT_NE(tile, nullptr);
    EXPECT_FALSE(tile->property("isDrawn").toBool());
    EXPECT_EQ(tile->implicitWidth(), 0);
    EXPECT_TRUE(harness.messages().isEmpty()) << harness.messages().join('\n').toStdString();
}

TEST_F(DockViewTest, TheDispatchDrawsAKindWhoseTileExists)
{
    const Platform& p = fakes.platform;
    context->adoptCalendar(std::make_unique<CalendarModel>(*p.calendars, *p.clock, *p.scheduler));
    std::unique_ptr<QQuickItem> tile(harness.load("WidgetView",
        { { "widget", "nextEvent" }, { "context", QVariant::fromValue(context.get()) } }));
    ASSERT_NE(tile, nullptr) << harness.messages().join('\n').toStdString();
    EXPECT_TRUE(tile->property("isDrawn").toBool());
    EXPECT_EQ(tile->implicitWidth(), 190);
    EXPECT_EQ(tile->implicitHeight(), 56);
    EXPECT_TRUE(harness.messages().isEmpty()) << harness.messages().join('\n').toStdString();
}

TEST_F(DockViewTest, TheDefaultProfilesLiveTilesFillTheBar)
{
    fakes.systemCounters().ticks = pellandrine::CpuTicks { 0, 1000 };
    context->system()->start();
    fakes.systemCounters().ticks = pellandrine::CpuTicks { 370, 2000 };
    fakes.systemCounters().battery = pellandrine::BatteryLevel { 76, false };
    fakes.scheduler().advance(2s);
    ASSERT_TRUE(QTest::qWaitFor([&] { return context->system()->diskTotalBytes() > 0; }, 5000));
    model->setProfiles(pellandrine::Profile::defaults());
    ASSERT_NE(load("bottom"), nullptr) << harness.messages().join('\n').toStdString();
    show();
    // Of the Laptop profile's kinds, the disk, processor and clock tiles are drawn, side by side.
    EXPECT_GE(view->property("naturalLength").toDouble(), 124 + 64 + 104);
    EXPECT_FALSE(harness.render(view, "dock-bar-default-profile", view->size().toSize(), "#6e7b8b").isEmpty());
    EXPECT_TRUE(harness.messages().isEmpty()) << harness.messages().join('\n').toStdString();
}

TEST_F(DockViewTest, AShownBarAtRestRendersNothing)
{
    fakes.systemCounters().ticks = pellandrine::CpuTicks { 0, 1000 };
    context->system()->start();
    fakes.systemCounters().ticks = pellandrine::CpuTicks { 370, 2000 };
    fakes.scheduler().advance(2s);
    ASSERT_TRUE(QTest::qWaitFor([&] { return context->system()->diskTotalBytes() > 0; }, 5000));
    model->setProfiles(pellandrine::Profile::defaults());
    ASSERT_NE(load("bottom"), nullptr) << harness.messages().join('\n').toStdString();
    show();
    ASSERT_FALSE(harness.render(view, "dock-bar-at-rest", view->size().toSize()).isEmpty());
    // Clear of a minute's turn, when the clock rolls its digits.
    if (QTime::currentTime().second() >= 55)
        QTest::qWait((61 - QTime::currentTime().second()) * 1000);
    // The frames of the picture just taken end before the count begins.
    QTest::qWait(500);
    int frames = 0;
    QObject::connect(view->window(), &QQuickWindow::frameSwapped, view, [&] { ++frames; });

    // The next sample reads 37.02 %: the same figure, and an arc whose end moves by a hundredth of
    // a point. Nothing visible changes, so nothing is drawn.
    fakes.systemCounters().ticks = pellandrine::CpuTicks { 370 + 3702, 2000 + 10000 };
    fakes.scheduler().advance(2s);
    // The time given to a frame that must not come.
    QTest::qWait(700);
    EXPECT_EQ(frames, 0);

    // 60 %: the ring sweeps, and that is drawn.
    fakes.systemCounters().ticks = pellandrine::CpuTicks { 4072 + 6000, 12000 + 10000 };
    fakes.scheduler().advance(2s);
    EXPECT_TRUE(QTest::qWaitFor([&] { return frames > 0; }, 5000));
}

// The bar with the keyboard (its hot key brought it out): the focus starts on the first tile, with
// its ring, the arrows move it along the tiles and stop at the ends, Return and Space open the
// tile as a click does (the disk's settings; a tile that opens nothing does nothing), and Escape
// asks the bar to hide.
TEST_F(DockViewTest, TheKeyboardMovesAlongTheTilesAndOpensTheOneWithTheFocus)
{
    fakes.systemCounters().ticks = pellandrine::CpuTicks { 0, 1000 };
    context->system()->start();
    fakes.scheduler().advance(2s);
    ASSERT_TRUE(QTest::qWaitFor([&] { return context->system()->diskTotalBytes() > 0; }, 5000));
    setKinds({ "disk", "cpu", "clock" });
    QStringList opened;
    context->setOpenSettings([&](pellandrine::DockWidget widget, const QUuid&) { opened.append(widget.rawValue()); });
    ASSERT_NE(load("bottom"), nullptr) << harness.messages().join('\n').toStdString();
    show();
    ASSERT_FALSE(harness.render(view, "dock-bar-keyboard", view->size().toSize(), "#6e7b8b").isEmpty());
    QQuickWindow* window = view->window();
    window->requestActivate();
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->isActive(); }, 2000));
    QSignalSpy dismissed(view, SIGNAL(dismissRequested()));

    // The kind of the tile with the focus, and whether its ring shows.
    const auto focused = [&]() -> std::string {
        QQuickItem* item = window->activeFocusItem();
        if (!item || item->property("widget").toString().isEmpty())
            return "<none>";
        auto* ring = item->findChild<QQuickItem*>("focusRing");
        return item->property("widget").toString().toStdString() + (ring && ring->isVisible() ? " ringed" : "");
    };
    ASSERT_TRUE(QMetaObject::invokeMethod(view, "focusFirstTile"));
    EXPECT_EQ(focused(), "disk ringed");
    ASSERT_FALSE(harness.grab("dock-bar-keyboard-focus").isEmpty());
    const struct {
        Qt::Key key;
        const char* focus;
    } steps[] = { { Qt::Key_Right, "cpu ringed" }, { Qt::Key_Down, "clock ringed" }, { Qt::Key_Right, "clock ringed" },
        { Qt::Key_Left, "cpu ringed" }, { Qt::Key_Up, "disk ringed" }, { Qt::Key_Left, "disk ringed" } };
    for (const auto& step : steps) {
        QTest::keyClick(window, step.key);
        EXPECT_EQ(focused(), step.focus) << "after " << QKeySequence(step.key).toString().toStdString();
    }
    QTest::keyClick(window, Qt::Key_Return);
    QTest::keyClick(window, Qt::Key_Space);
    EXPECT_EQ(opened, QStringList({ "disk", "disk" }));
    QTest::keyClick(window, Qt::Key_Right);
    QTest::keyClick(window, Qt::Key_Return);
    EXPECT_EQ(opened, QStringList({ "disk", "disk" })) << "the processor's tile opens nothing";
    EXPECT_EQ(dismissed.count(), 0);
    QTest::keyClick(window, Qt::Key_Escape);
    EXPECT_EQ(dismissed.count(), 1);
    EXPECT_TRUE(harness.messages().isEmpty()) << harness.messages().join('\n').toStdString();
}

// Removing the tile the keyboard is on (from its menu, by Shift+F10) hands the keyboard to the tile
// that takes its place, or to the last one at the end: the bar keeps it, and the next key acts. Each
// remove badge says which tile it removes.
TEST_F(DockViewTest, RemovingTheTileWithTheKeyboardHandsItOn)
{
    setKinds({ "disk", "cpu", "clock" });
    model->setEditingDock(true);
    ASSERT_NE(load("bottom"), nullptr) << harness.messages().join('\n').toStdString();
    show();
    QStringList badges;
    for (const QQuickItem* badge : itemsNamed(view, "removeBadge"))
        badges.append(badge->property("accessibleName").toString());
    EXPECT_EQ(badges, QStringList({ "Remove Disk", "Remove CPU", "Remove Clock" }));
    ASSERT_FALSE(harness.render(view, "dock-bar-badges", view->size().toSize(), "#6e7b8b").isEmpty());
    model->setEditingDock(false);

    QQuickWindow* window = view->window();
    window->requestActivate();
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->isActive(); }, 2000));
    const auto focused = [&]() -> std::string {
        QQuickItem* item = window->activeFocusItem();
        const QString widget = item ? item->property("widget").toString() : QString();
        return widget.isEmpty() ? "<none>" : widget.toStdString();
    };
    const auto idOf = [&](const char* kind) {
        const auto profile = model->activeProfile();
        for (const auto& item : profile->items)
            if (item.widget == QString::fromLatin1(kind))
                return item.id.toString();
        return QString();
    };
    ASSERT_TRUE(QMetaObject::invokeMethod(view, "focusFirstTile"));
    QTest::keyClick(window, Qt::Key_Right);
    ASSERT_EQ(focused(), "cpu");
    const struct {
        const char* removed;
        const char* focus;
    } steps[] = { { "cpu", "clock" }, { "clock", "disk" }, { "disk", "<none>" } };
    for (const auto& step : steps) {
        entries->remove(idOf(step.removed));
        EXPECT_TRUE(QTest::qWaitFor([&] { return focused() == step.focus; }, 2000))
            << "after " << step.removed << ": " << focused();
    }
    EXPECT_TRUE(harness.messages().isEmpty()) << harness.messages().join('\n').toStdString();
}

// A tile of several controls is a choice: Return or Space on it moves the keyboard onto its first
// control and picks nothing (the mood's first face is "Awful", the volume's first control mutes);
// Tab then goes through the tile's controls to the next tile, and Return or Space on a control does
// what its click does.
TEST_F(DockViewTest, ReturnOnATileOfChoicesMovesIntoItAndTheKeysPickAsClicksDo)
{
    const Platform& p = fakes.platform;
    ExtraModels::Services services { *p.defaults, *p.clock, *p.scheduler, *p.wakeTimers, *p.sounds, *p.paths, *p.log };
    services.calendars = &fakes.calendars();
    context->adoptExtras(std::make_unique<ExtraModels>(services));
    fakes.audio().sink = AudioDevice { "alsa_output.pci", "Built-in Audio", true, 0.2, false, true };
    context->adoptUtilities(
        std::make_unique<UtilityModels>(nullptr, std::make_unique<SoundOutput>(fakes.audio()), nullptr, nullptr));
    setKinds({ "mood", "tally", "volume" });
    ASSERT_NE(load("bottom"), nullptr) << harness.messages().join('\n').toStdString();
    show();
    ASSERT_FALSE(harness.render(view, "dock-bar-choices", view->size().toSize(), "#6e7b8b").isEmpty());
    QQuickWindow* window = view->window();
    window->requestActivate();
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->isActive(); }, 2000));
    MoodLog& mood = *context->extras()->mood();
    TallyCounter& tally = *context->extras()->tally();
    // What has the keyboard: a tile by its kind, a control by its name; with whether it is ringed.
    const auto focused = [&]() -> std::string {
        QQuickItem* item = window->activeFocusItem();
        if (!item)
            return "<none>";
        const QString widget = item->property("widget").toString();
        const QString name = widget.isEmpty() ? item->property("accessibleName").toString() : widget;
        QQuickItem* ring = nullptr;
        for (QQuickItem* child : item->childItems())
            ring = child->objectName() == QLatin1String("focusRing") ? child : ring;
        return (name.isEmpty() ? std::string("<unnamed>") : name.toStdString()) + (ring && ring->isVisible() ? " ringed" : "");
    };
    const auto key = [&](Qt::Key key) {
        QTest::keyClick(window, key);
        QCoreApplication::processEvents();
    };

    ASSERT_TRUE(QMetaObject::invokeMethod(view, "focusFirstTile"));
    EXPECT_EQ(focused(), "mood ringed");
    const struct {
        Qt::Key key;
        const char* focus;
    } steps[] = {
        // Into the mood's faces: nothing recorded.
        { Qt::Key_Return, "Awful ringed" },
        { Qt::Key_Tab, "Low ringed" },
        // The arrows still move along the bar from a control inside a tile.
        { Qt::Key_Right, "tally ringed" },
        { Qt::Key_Space, "Minus one ringed" },
        { Qt::Key_Tab, "Plus one ringed" },
        { Qt::Key_Tab, "volume ringed" },
        { Qt::Key_Return, "Mute sound ringed" },
        { Qt::Key_Backtab, "volume ringed" },
        { Qt::Key_Backtab, "Plus one ringed" },
    };
    for (const auto& step : steps) {
        key(step.key);
        EXPECT_EQ(focused(), step.focus) << "after " << QKeySequence(step.key).toString().toStdString();
    }
    EXPECT_FALSE(mood.mood(QDateTime::currentDateTime()).has_value()) << "Return on the mood tile recorded a mood";
    EXPECT_EQ(tally.count(), 0);
    for (const auto& write : fakes.audio().writes)
        EXPECT_NE(write.what, "mute") << "Return on the volume tile muted";

    // On a control, the keys do what a click does.
    key(Qt::Key_Space);
    EXPECT_EQ(tally.count(), 1);
    key(Qt::Key_Left);
    EXPECT_EQ(focused(), "mood ringed");
    key(Qt::Key_Return);
    key(Qt::Key_Tab);
    key(Qt::Key_Tab);
    EXPECT_EQ(focused(), "Okay ringed");
    key(Qt::Key_Return);
    EXPECT_EQ(mood.mood(QDateTime::currentDateTime()), 2);
    EXPECT_TRUE(harness.messages().isEmpty()) << harness.messages().join('\n').toStdString();
}

TEST_F(DockViewTest, HiddenItIsTransparentSmallerAndNearerTheEdge)
{
    ASSERT_NE(load("bottom"), nullptr) << harness.messages().join('\n').toStdString();
    // Time for an entrance that a hidden bar must not start.
    QTest::qWait(50);
    EXPECT_EQ(bar()->opacity(), 0);
    EXPECT_DOUBLE_EQ(bar()->scale(), 0.97);
    EXPECT_DOUBLE_EQ(view->property("entrance").toDouble(), 0);
    show();
    EXPECT_NEAR(bar()->opacity(), 1, 0.01);
    EXPECT_NEAR(bar()->scale(), 1, 0.001);
    // Anchored at its bottom centre, 16 points above the panel's bottom.
    const QRectF drawn = bar()->mapRectToItem(view, QRectF(0, 0, bar()->width(), bar()->height()));
    EXPECT_NEAR(drawn.center().x(), view->width() / 2, 0.01);
    EXPECT_NEAR(drawn.bottom(), view->height() - 16, 0.01);
    EXPECT_FALSE(harness.render(view, "dock-bar-bottom-shown", view->size().toSize(), "#6e7b8b").isEmpty());
    EXPECT_TRUE(harness.messages().isEmpty()) << harness.messages().join('\n').toStdString();
}

// The bar's shadow is a soft, blurred edge: under the bar it darkens the background most near the
// bar and fades smoothly over many steps, not in a few hard bands.
TEST_F(DockViewTest, TheShadowFadesSoftlyBelowTheBar)
{
    model->setProfiles(pellandrine::Profile::defaults());
    ASSERT_NE(load("bottom"), nullptr) << harness.messages().join('\n').toStdString();
    show();
    const QString path = harness.render(view, "dock-bar-shadow", view->size().toSize(), "#f2f2f2", 300);
    ASSERT_FALSE(path.isEmpty());
    const QImage picture(path);
    const QRectF drawn = bar()->mapRectToItem(view, QRectF(0, 0, bar()->width(), bar()->height()));
    const int x = qRound(drawn.center().x());
    const int first = qCeil(drawn.bottom()) + 1;
    const int background = qGray(picture.pixel(x, 2));
    QList<int> below;
    for (int y = first; y < picture.height(); ++y)
        below.append(qGray(picture.pixel(x, y)));
    ASSERT_GE(below.size(), 12);
    // Darkest next to the bar, lighter step by step, and never darker again further out.
    EXPECT_LT(below.first(), background - 20);
    for (int i = 1; i < below.size(); ++i)
        EXPECT_GE(below[i], below[i - 1]) << "row " << i;
    QSet<int> levels(below.begin(), below.end());
    EXPECT_GE(levels.size(), 10);
    // Beside the bar the shadow fades out the same way, short of the panel's edge.
    const int y = qRound(drawn.center().y());
    EXPECT_LT(qGray(picture.pixel(qFloor(drawn.left()) - 2, y)), background - 3);
    EXPECT_EQ(qGray(picture.pixel(2, y)), background);
    EXPECT_TRUE(harness.messages().isEmpty()) << harness.messages().join('\n').toStdString();
}

// A tile's tooltip is our dark one, above the tile and inside the bar's window.
TEST_F(DockViewTest, ATilesTooltipIsDarkAndInsideTheBarsWindow)
{
    QFile download(QDir(fakes.platform.paths->downloads()).filePath("Quarterly report.pdf"));
    ASSERT_TRUE(QDir().mkpath(fakes.platform.paths->downloads()) && download.open(QIODevice::WriteOnly));
    download.close();
    setKinds({ "downloads" });
    context->downloads()->load();
    ASSERT_TRUE(QTest::qWaitFor([&] { return context->downloads()->hasLoaded(); }, 5000));
    ASSERT_NE(load("bottom"), nullptr) << harness.messages().join('\n').toStdString();
    show();
    ASSERT_FALSE(harness.render(view, "dock-bar-for-tooltip", view->size().toSize(), "#6e7b8b", 100).isEmpty());
    QQuickItem* file = itemNamed(view, "file");
    ASSERT_NE(file, nullptr);
    QObject* tip = panelToolTip(file, "Quarterly report.pdf");
    ASSERT_NE(tip, nullptr);
    // The bar makes no popup for a tooltip nobody has asked for.
    EXPECT_EQ(toolTipPopup(tip), nullptr);
    auto* tile = qobject_cast<QQuickItem*>(tip->parent());
    ASSERT_NE(tile, nullptr);
    QQuickWindow* window = view->window();
    QTest::mouseMove(window, tile->mapToScene(QPointF(tile->width() / 2, tile->height() / 2)).toPoint());
    ASSERT_TRUE(QTest::qWaitFor([&] { return tip->property("opened").toBool(); }, 3000));
    const QList<OpenPopup> popups = openPopups(*window);
    ASSERT_EQ(popups.size(), 1);
    EXPECT_TRUE(popupsThatDoNotFit(*window).isEmpty()) << popupsThatDoNotFit(*window).join('\n').toStdString();
    EXPECT_LE(popups.first().frame.bottom(), tile->mapToScene(QPointF(0, 0)).y());
    const auto* background = toolTipPopup(tip)->property("background").value<QQuickItem*>();
    ASSERT_NE(background, nullptr);
    EXPECT_LT(background->property("color").value<QColor>().lightnessF(), 0.2);
    EXPECT_FALSE(harness.grab("tooltip-over-a-tile").isEmpty());
    EXPECT_TRUE(harness.messages().isEmpty()) << harness.messages().join('\n').toStdString();
}

// The bar's window reaches past the screen edge it stands at: a tile's tooltip keeps to the part
// of the window on screen, and a text wider than that part wraps rather than running off it.
TEST_F(DockViewTest, ATooltipAtTheScreensRightEdgeStaysOnScreen)
{
    setKinds({ "downloads" });
    struct Case {
        const char* name;
        QString file;
    };
    const Case cases[] = {
        { "short", QStringLiteral("Quarterly report.pdf") },
        { "long", QStringLiteral("Minutes of the quarterly planning meeting with every team, final version.pdf") },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString folder = fakes.platform.paths->downloads();
        ASSERT_TRUE(QDir(folder).removeRecursively() || !QDir(folder).exists());
        QFile download(QDir(folder).filePath(c.file));
        ASSERT_TRUE(QDir().mkpath(folder) && download.open(QIODevice::WriteOnly));
        download.close();
        context->downloads()->load();
        ASSERT_TRUE(QTest::qWaitFor([&] { return context->downloads()->hasLoaded(); }, 5000));
        ASSERT_NE(load("right"), nullptr) << harness.messages().join('\n').toStdString();
        show();
        ASSERT_FALSE(harness.render(view, QString("dock-right-edge-%1").arg(c.name), view->size().toSize(), "#6e7b8b", 100).isEmpty());
        QQuickWindow* window = view->window();
        // As the bar stands: 8 points in from the screen's right edge, its window's 16-point margin
        // reaching 8 points past it.
        const QRect screen = window->screen()->geometry();
        window->setPosition(screen.right() + 1 - window->width() + 8, screen.top() + 40);
        ASSERT_TRUE(QTest::qWaitFor([&] { return window->x() == screen.right() + 1 - window->width() + 8; }, 2000));
        QQuickItem* file = itemNamed(view, "file");
        ASSERT_NE(file, nullptr);
        QObject* tip = panelToolTip(file, c.file);
        ASSERT_NE(tip, nullptr);
        auto* tile = qobject_cast<QQuickItem*>(tip->parent());
        ASSERT_NE(tile, nullptr);
        QTest::mouseMove(window, tile->mapToScene(QPointF(tile->width() / 2, tile->height() / 2)).toPoint());
        ASSERT_TRUE(QTest::qWaitFor([&] { return tip->property("opened").toBool(); }, 3000));
        // The tooltip's window takes its place after it opens.
        QTest::qWait(100);
        const QList<OpenPopup> popups = openPopups(*window);
        ASSERT_EQ(popups.size(), 1);
        const QRectF frame = popups.first().frame.translated(window->position());
        EXPECT_LE(frame.right(), screen.right() + 1) << frame.right() << " past " << screen.right() + 1;
        EXPECT_GE(frame.left(), screen.left());
        EXPECT_TRUE(popupsThatDoNotFit(*window).isEmpty()) << popupsThatDoNotFit(*window).join('\n').toStdString();
        // All of the text shows: wrapped, not cut.
        const auto* label = toolTipPopup(tip)->property("contentItem").value<QQuickItem*>();
        ASSERT_NE(label, nullptr);
        EXPECT_FALSE(label->property("truncated").toBool());
        EXPECT_LE(label->property("contentWidth").toDouble(), label->width() + 0.5);
        EXPECT_FALSE(harness.grab(QString("tooltip-at-the-right-edge-%1").arg(c.name)).isEmpty());
        EXPECT_TRUE(harness.messages().isEmpty()) << harness.messages().join('\n').toStdString();
        QTest::mouseMove(window, QPoint(2, 2));
    }
}

TEST_F(DockViewTest, ScaledAboutTheEdgeAnchorInEveryDirection)
{
    // An empty bar is 16 long; a limit of 12 draws it at 0.75, about the middle of its edge side.
    context->barLimits().setMaxLength(12);
    ASSERT_NE(load("left"), nullptr) << harness.messages().join('\n').toStdString();
    show();
    EXPECT_DOUBLE_EQ(view->property("fitScale").toDouble(), 0.75);
    EXPECT_EQ(view->implicitWidth(), 12 + 16 + 96);
    // Along the bar the window is no longer than the screen the limit was measured on: the limit
    // and the 40 points it keeps free.
    EXPECT_EQ(view->implicitHeight(), 12 + 40);
    const QRectF drawn = bar()->mapRectToItem(view, QRectF(0, 0, bar()->width(), bar()->height()));
    EXPECT_NEAR(drawn.left(), 16, 0.01);
    EXPECT_NEAR(drawn.width(), 12, 0.01);
    EXPECT_NEAR(drawn.center().y(), view->height() / 2, 0.01);
    // The part that takes the pointer is the bar as drawn.
    const auto* input = view->property("inputItem").value<QQuickItem*>();
    ASSERT_NE(input, nullptr);
    // Within a hair: on a busy machine the scale may still be a few millionths from its end.
    const QRectF taking(input->position(), input->size());
    EXPECT_NEAR(taking.left(), drawn.left(), 0.01);
    EXPECT_NEAR(taking.top(), drawn.top(), 0.01);
    EXPECT_NEAR(taking.width(), drawn.width(), 0.01);
    EXPECT_NEAR(taking.height(), drawn.height(), 0.01);
}

// More entries than even the smallest scale fits in one line (a profile of thousands, a screen of
// few points at a large scale): the bar wraps them into lines, each drawn whole at the scale that
// fits the limit, its window no longer than the screen, and the keyboard reaches every one.
TEST_F(DockViewTest, ABarTooLongForTheSmallestScaleWrapsIntoLines)
{
    setKinds({ "downloads", "battery" });
    ASSERT_NE(load("bottom"), nullptr) << harness.messages().join('\n').toStdString();
    const double natural = view->property("naturalLength").toDouble();
    const double lineHeight = bar()->height();
    ASSERT_GT(natural, 200);
    context->barLimits().setMaxLength(100);
    ASSERT_TRUE(QTest::qWaitFor([&] { return view->property("lines").toInt() == 2; }, 5000));
    view->setSize(QSizeF(view->implicitWidth(), view->implicitHeight()));
    show();
    const QRectF drawn = bar()->mapRectToItem(view, QRectF(0, 0, bar()->width(), bar()->height()));
    EXPECT_LE(drawn.width(), 100 + 0.01);
    EXPECT_GT(bar()->height(), 1.5 * lineHeight) << "one line above the other";
    EXPECT_LE(view->implicitWidth(), 100 + 40 + 0.01);
    QVariant tiles;
    ASSERT_TRUE(QMetaObject::invokeMethod(view, "keyboardTiles", Q_RETURN_ARG(QVariant, tiles)));
    if (tiles.userType() == qMetaTypeId<QJSValue>())
        tiles = tiles.value<QJSValue>().toVariant();
    const QVariantList reached = tiles.toList();
    ASSERT_EQ(reached.size(), 2);
    QList<QRectF> frames;
    for (const QVariant& tile : reached) {
        auto* item = tile.value<QQuickItem*>();
        ASSERT_NE(item, nullptr);
        const QRectF frame = item->mapRectToItem(view, QRectF(0, 0, item->width(), item->height()));
        EXPECT_TRUE(drawn.adjusted(-0.01, -0.01, 0.01, 0.01).contains(frame))
            << "a tile drawn outside the bar: " << frame.x() << "," << frame.y() << " " << frame.width();
        for (const QRectF& other : std::as_const(frames))
            EXPECT_FALSE(frame.intersects(other)) << "two tiles drawn over each other";
        frames.append(frame);
    }
    EXPECT_FALSE(harness.render(view, "dock-bar-in-two-lines", view->size().toSize(), "#6e7b8b").isEmpty());
    // Room again: one line, at full size.
    context->barLimits().setMaxLength(natural + 16);
    EXPECT_TRUE(QTest::qWaitFor([&] { return view->property("fitScale").toDouble() == 1; }, 5000));
    EXPECT_EQ(view->property("lines").toInt(), 1);
    EXPECT_TRUE(harness.messages().isEmpty()) << harness.messages().join('\n').toStdString();
}

TEST_F(DockViewTest, EditModeBrightensTheBorder)
{
    model->setEditingDock(true);
    ASSERT_NE(load("bottom"), nullptr) << harness.messages().join('\n').toStdString();
    show();
    // Entries without a tile show no remove badge.
    const QList<QQuickItem*> badges = itemsNamed(view, "removeBadge");
    EXPECT_EQ(badges.size(), entries->count());
    for (const QQuickItem* badge : badges)
        EXPECT_FALSE(badge->isVisible());
    EXPECT_FALSE(harness.render(view, "dock-bar-bottom-editing", view->size().toSize(), "#6e7b8b").isEmpty());
    EXPECT_TRUE(harness.messages().isEmpty()) << harness.messages().join('\n').toStdString();
}

} // namespace

// A next-event tile of 190 points and a clock of 104 with an entry naming no kind between them, as
// an older or hand-edited file may hold. Two kinds: the bar draws a kind once, however many entries
// name it.
class DockDragTest : public DockViewTest {
protected:
    DockDragTest()
    {
        const Platform& p = fakes.platform;
        context->adoptCalendar(std::make_unique<CalendarModel>(*p.calendars, *p.clock, *p.scheduler));
        pellandrine::Profile profile = *model->activeProfile();
        profile.items = { { first, std::nullopt, QString("nextEvent") }, { unknown, std::nullopt, QString("sundial") },
            { second, std::nullopt, QString("clock") } };
        model->setProfiles({ profile });
    }

    [[nodiscard]] QList<QUuid> order() const
    {
        QList<QUuid> ids;
        const auto profile = model->activeProfile();
        for (const auto& item : profile->items)
            ids << item.id;
        return ids;
    }
    // The centre of the first tile in the window, and the window.
    [[nodiscard]] QPoint firstTileCentre() const
    {
        return bar()->mapToScene(QPointF(8 + 95, 8 + 28)).toPoint();
    }

    const QUuid first { "c0000000-0000-4000-8000-000000000001" };
    const QUuid unknown { "c0000000-0000-4000-8000-000000000002" };
    const QUuid second { "c0000000-0000-4000-8000-000000000003" };
};

TEST_F(DockDragTest, DraggingATileAlongTheBarMovesItPastTheOther)
{
    ASSERT_NE(load("bottom"), nullptr) << harness.messages().join('\n').toStdString();
    show();
    ASSERT_FALSE(harness.render(view, "dock-drag", view->size().toSize()).isEmpty());
    QQuickWindow* window = view->window();
    const QPoint start = firstTileCentre();

    QTest::mousePress(window, Qt::LeftButton, {}, start);
    // Four points is still a click in the making: nothing lifts.
    QTest::mouseMove(window, start + QPoint(4, 0));
    QObject* state = view->findChild<QObject*>("viewState");
    ASSERT_NE(state, nullptr);
    EXPECT_TRUE(state->property("dragID").toString().isEmpty());
    for (int x = 10; x <= 200; x += 10)
        QTest::mouseMove(window, start + QPoint(x, 0));
    EXPECT_EQ(state->property("dragID").toString(), first.toString(QUuid::WithoutBraces));
    EXPECT_NEAR(state->property("dragTranslation").toPointF().x(), 200, 0.5);
    QTest::mouseRelease(window, Qt::LeftButton, {}, start + QPoint(200, 0));

    // The unknown entry keeps its place ahead of the tile that passed it.
    EXPECT_EQ(order(), (QList<QUuid> { unknown, second, first }));
    EXPECT_TRUE(QTest::qWaitFor([&] { return state->property("settlingID").toString().isEmpty(); }, 5000));
    EXPECT_TRUE(harness.messages().isEmpty()) << harness.messages().join('\n').toStdString();
}

TEST_F(DockDragTest, DraggingATileUpOffTheBarRemovesIt)
{
    ASSERT_NE(load("bottom"), nullptr) << harness.messages().join('\n').toStdString();
    show();
    ASSERT_FALSE(harness.render(view, "dock-two-tiles", view->size().toSize()).isEmpty());
    QQuickWindow* window = view->window();
    const QPoint start = firstTileCentre();
    QQuickItem* hint = view->findChild<QQuickItem*>("removeHint");
    ASSERT_NE(hint, nullptr);

    QTest::mousePress(window, Qt::LeftButton, {}, start);
    for (int y = 10; y <= 80; y += 10)
        QTest::mouseMove(window, start - QPoint(0, y));
    // The lift follows the pointer through a spring, which settles before it is judged.
    QTest::qWait(300);
    EXPECT_TRUE(hint->isVisible());
    EXPECT_EQ(REQUIRED(view->findChild<QObject*>("viewState"))->property("extraLength").toDouble(), -198);
    const QImage lifted = window->grabWindow();
    lifted.save(ViewHarness::screenshotPath(QStringLiteral("dock-drag-remove.png")));
    QTest::mouseRelease(window, Qt::LeftButton, {}, start - QPoint(0, 80));

    EXPECT_EQ(order(), (QList<QUuid> { unknown, second }));
    EXPECT_TRUE(harness.messages().isEmpty()) << harness.messages().join('\n').toStdString();
}

TEST_F(DockDragTest, AnEntryLeavesByFadingAndShrinking)
{
    ASSERT_NE(load("bottom"), nullptr) << harness.messages().join('\n').toStdString();
    show();
    ASSERT_FALSE(harness.render(view, "dock-before-leaving", view->size().toSize()).isEmpty());
    // Read at an exact moment of the exit, however busy the machine is.
    testing_support::ManualAnimationDriver driver;
    entries->remove(second.toString(QUuid::WithoutBraces));
    EXPECT_EQ(order(), (QList<QUuid> { first, unknown }));
    // A copy of the tile plays the exit where the entry stood, while the row closes up.
    QPointer<QQuickItem> leaving = view->findChild<QQuickItem*>("leavingTile");
    ASSERT_NE(leaving, nullptr);
    EXPECT_NEAR(leaving->mapToItem(bar(), QPointF(0, 0)).x(), 8 + 190 + 8, 0.5);
    driver.step(80);
    ASSERT_NE(leaving, nullptr);
    EXPECT_LT(leaving->opacity(), 1);
    EXPECT_GT(leaving->opacity(), 0);
    EXPECT_LT(leaving->scale(), 1);
    EXPECT_GT(leaving->scale(), 0.3);
    view->window()->grabWindow().save(ViewHarness::screenshotPath(QStringLiteral("dock-entry-leaving.png")));
    driver.step(1000);
    EXPECT_TRUE(QTest::qWaitFor([&] { return leaving.isNull(); }, 2000));
}

// A catalogue kind whose tile is not built (the habit tracker) ahead of a next-event tile and a
// clock: it draws nothing, so it takes no place in a drag or a drop either.
class DockUndrawnKindTest : public DockViewTest {
protected:
    DockUndrawnKindTest()
    {
        const Platform& p = fakes.platform;
        context->adoptCalendar(std::make_unique<CalendarModel>(*p.calendars, *p.clock, *p.scheduler));
        pellandrine::Profile profile = *model->activeProfile();
        profile.items = { pellandrine::DockItem::makeWidget(QStringLiteral("habits")),
            pellandrine::DockItem::makeWidget(QStringLiteral("nextEvent")),
            pellandrine::DockItem::makeWidget(QStringLiteral("clock")) };
        model->setProfiles({ profile });
    }

    [[nodiscard]] QStringList kinds() const
    {
        QStringList list;
        const pellandrine::Profile active = *model->activeProfile();
        for (const auto& item : active.items)
            list << item.widget.value_or(QString());
        return list;
    }
};

TEST_F(DockUndrawnKindTest, AShortDragThatPassesNothingLeavesTheOrder)
{
    ASSERT_NE(load("bottom"), nullptr) << harness.messages().join('\n').toStdString();
    show();
    ASSERT_FALSE(harness.render(view, "dock-kind-without-tile", view->size().toSize()).isEmpty());
    QQuickWindow* window = view->window();
    // The clock: after the next-event tile (190) and 8 points, 104 wide.
    const QPoint start = bar()->mapToScene(QPointF(8 + 198 + 52, 8 + 28)).toPoint();
    QTest::mousePress(window, Qt::LeftButton, {}, start);
    for (int x = 5; x <= 30; x += 5)
        QTest::mouseMove(window, start - QPoint(x, 0));
    QObject* state = view->findChild<QObject*>("viewState");
    ASSERT_NE(state, nullptr);
    EXPECT_FALSE(state->property("dragID").toString().isEmpty());
    // A picture once the tiles have slid aside.
    QTest::qWait(300);
    window->grabWindow().save(ViewHarness::screenshotPath(QStringLiteral("dock-drag-past-kind-without-tile.png")));
    QTest::mouseRelease(window, Qt::LeftButton, {}, start - QPoint(30, 0));
    EXPECT_EQ(kinds(), (QStringList { "habits", "nextEvent", "clock" }));

    // Dragged past the next-event tile's centre, it lands before it, and the kind without a tile
    // keeps its place at the front.
    ASSERT_TRUE(QTest::qWaitFor([&] { return state->property("settlingID").toString().isEmpty(); }, 5000));
    QTest::mousePress(window, Qt::LeftButton, {}, start);
    for (int x = 10; x <= 200; x += 10)
        QTest::mouseMove(window, start - QPoint(x, 0));
    QTest::mouseRelease(window, Qt::LeftButton, {}, start - QPoint(200, 0));
    EXPECT_EQ(kinds(), (QStringList { "habits", "clock", "nextEvent" }));
    EXPECT_TRUE(QTest::qWaitFor([&] { return state->property("settlingID").toString().isEmpty(); }, 5000));
}
