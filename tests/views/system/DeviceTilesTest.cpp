/*
 * Checks how the device tiles look and behave, in two fixtures. DeviceTilesTest loads a tile type
 * directly with a reading as its property, renders it at its own size and compares texts, tints
 * and widths. DeviceTilesJoinTest goes the long way: fake system readers feed LiveModels, a
 * WidgetContext carries them to a WidgetView in QML, and clicks end in the fake workspace, the
 * fake readers or a toast. Live readings arrive after the load, so tests that depend on them poll
 * with qWaitFor first. In both fixtures the harness is the last member, so it is destroyed before
 * the objects its items point at.
 */
#include "support/FakePlatform.h"
#include "support/FakeProcessApplications.h"
#include "support/ItemTree.h"
#include "support/TempHome.h"
#include "support/TextLocales.h"
#include "support/ViewHarness.h"

#include "shell/WidgetContext.h"
#include "dock/kit/AppIcons.h"
#include "dock/AppModel.h"
#include "dock/kit/IconImageProvider.h"
#include "system/BluetoothModel.h"
#include "system/LiveModels.h"
#include "system/Sampler.h"

#include <PellandrineCore/system/BatteryHealthReading.h>
#include <PellandrineCore/system/BluetoothReading.h>
#include <PellandrineCore/system/DisplayInfo.h>
#include <PellandrineCore/system/PowerReading.h>
#include <PellandrineCore/system/ProcessUsage.h>
#include <PellandrineCore/system/VolumeInfo.h>
#include <PellandrineCore/system/WiFiReading.h>

#include <QtGui/QColor>
#include <QtQml/QQmlEngine>
#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>
#include <QtTest/QTest>

#include <gtest/gtest.h>

using namespace quorvelle;
using namespace testing_support;
using namespace std::chrono_literals;

// Named after the file: the view tests are compiled in batches.
namespace device_tiles_test {

using pellandrine::BatteryHealth;
using pellandrine::BatteryHealthReading;
using pellandrine::PowerReading;
using pellandrine::VolumeInfo;

QVariantList volumeList(const QList<VolumeInfo>& volumes)
{
    QVariantList list;
    for (const auto& volume : volumes)
        list.append(QVariant::fromValue(volume));
    return list;
}

QColor tintOf(QQuickItem* view)
{
    // The header's symbol carries the tint.
    QQuickItem* header = itemNamed(view, QStringLiteral("header"));
    // Picks the first item in the header that has a name property. Without a header or such an
    // item the result is an invalid colour, which equals no expected tint, so the test fails with
    // a message and not with a crash.
    const auto symbols = header ? itemsWhere(header, [](QQuickItem* item) { return item->property("name").isValid(); })
                                : QList<QQuickItem*>();
    return symbols.isEmpty() ? QColor() : symbols.constFirst()->property("color").value<QColor>();
}

class DeviceTilesTest : public testing::Test {
protected:
    // Built apart: the tiles' looks for device states handed to them; the bar's WidgetView is host() below.
    QQuickItem* show(const QString& type, const QVariantMap& properties, const QString& screenshot)
    {
        // Rendered, the view belongs to the harness's window, and goes with the next render.
        QQuickItem* view = harness.load(type, properties);
        if (!view)
            return nullptr;
        // The tile's implicit size decides the picture's size. This is an EXPECT because the fatal
        // ASSERT macros need a function that returns void; a failed picture therefore still hands
        // back the view.
        EXPECT_FALSE(harness.render(view, screenshot, QSize(int(view->implicitWidth()), int(view->implicitHeight())),
                                    QStringLiteral("#1c1c1e"), 100)
                         .isEmpty());
        return view;
    }
    static QString toolTipOf(QQuickItem* view, const char* name = "toolTip")
    {
        QObject* tip = view->findChild<QObject*>(QString::fromLatin1(name));
        return tip ? tip->property("text").toString() : QStringLiteral("<missing>");
    }
    // Value, unit (empty while hidden) and caption.
    static QString texts(QQuickItem* view)
    {
        QQuickItem* unit = itemNamed(view, QStringLiteral("unit"));
        // A hidden unit leaves its place empty between the bars: a battery reads 91%|max
        // capacity|246 cycles, a missing one No battery||This computer runs on power. The view
        // must have an item named unit.
        return QStringList{textOfChild(view, "value"), unit->isVisible() ? textOfChild(view, "unit") : QString(),
                           textOfChild(view, "caption")}
            .join('|');
    }

    // Views hold plain pointers to these samplers. Members are destroyed in reverse order, so the
    // harness, with its views, must stay declared after them.
    std::vector<std::unique_ptr<Sampler>> samplers;
    ViewHarness harness;
};

TEST_F(DeviceTilesTest, BatteryHealthAndPowerStates)
{
    // Counts are written as the locale writes numbers: US English here.
    const DefaultLocale english("en_US");
    using C = BatteryHealth::Condition;
    struct Case {
        const char* type;
        // An invalid variant means that nothing was read yet and shows Checking…, while a default
        // BatteryHealthReading is an answer: No battery.
        QVariant reading;
        const char* screenshot;
        const char* title;
        const char* texts;
        QColor tint;
    };
    // The readings exercise the formatting: 1012 cycles become 1,012, 65 minutes left become 1:05
    // and 38 minutes to full become 0:38. In PowerReading the three flags tell battery, charging
    // and charged apart.
    const Case cases[] = {
        {"BatteryHealthWidget", QVariant::fromValue(BatteryHealthReading{BatteryHealth{246, 91, C::normal}}),
         "battery-health-normal", "Battery · Normal", "91%|max capacity|246 cycles", QColor("#30d158")},
        {"BatteryHealthWidget", QVariant::fromValue(BatteryHealthReading{BatteryHealth{1012, 79, C::serviceRecommended}}),
         "battery-health-service", "Service recommended", "79%|max capacity|1,012 cycles", QColor("#ff9f0a")},
        {"BatteryHealthWidget", QVariant::fromValue(BatteryHealthReading{}), "battery-health-none", "Battery Health",
         "No battery||This computer runs on power", QColor("#98989d")},
        {"BatteryHealthWidget", QVariant(), "battery-health-checking", "Battery Health", "Checking…|| ",
         QColor("#30d158")},
        {"PowerWidget", QVariant::fromValue(PowerReading{std::nullopt, false, false, false, 20, 65, std::nullopt}),
         "power-battery-20", "On battery", "20|%|1:05 left", QColor("#ff453a")},
        {"PowerWidget", QVariant::fromValue(PowerReading{std::nullopt, true, true, false, 82, std::nullopt, 38}),
         "power-charging", "Charging", "AC|power|Full in 0:38 · 82%", QColor("#ffd60a")},
        {"PowerWidget", QVariant::fromValue(PowerReading{std::nullopt, true, false, true, 100, std::nullopt, std::nullopt}),
         "power-charged", "Power adapter", "AC|power|Fully charged · 100%", QColor("#30d158")},
    };
    for (const Case& c : cases) {
        // Each round's render lets the former view go, so the checks on a view must finish within
        // its own round.
        QQuickItem* view = show(c.type, {{"reading", c.reading}}, c.screenshot);
        ASSERT_NE(view, nullptr) << harness.messages().join('\n').toStdString();
        EXPECT_EQ(texts(view), QString::fromUtf8(c.texts)) << c.screenshot;
        EXPECT_NE(itemWithText(view, QString::fromUtf8(c.title)), nullptr) << c.screenshot;
        EXPECT_EQ(tintOf(view), c.tint) << c.screenshot;
        EXPECT_EQ(view->implicitWidth(), QString(c.type) == "PowerWidget" ? 140 : 156) << c.screenshot;
    }
    EXPECT_TRUE(harness.messages().isEmpty()) << harness.messages().join('\n').toStdString();
}

TEST_F(DeviceTilesTest, BluetoothOnWithTwoDevicesAndOff)
{
    // The second name holds markup and a line break, and both must come through unchanged. The
    // value is the number of names, the caption joins them with commas and the tooltip with line
    // breaks.
    QQuickItem* on = show("BluetoothWidget",
                          {{"access", "allowed"},
                           {"reading", QVariant::fromValue(pellandrine::BluetoothReading{true, {"Keyboard", "<b>Mouse</b>\nPro"}})}},
                          "bluetooth-on-two");
    ASSERT_NE(on, nullptr) << harness.messages().join('\n').toStdString();
    EXPECT_EQ(textOfChild(on, "value"), "2");
    EXPECT_EQ(textOfChild(on, "unit"), "connected");
    EXPECT_EQ(textOfChild(on, "caption"), "Keyboard, <b>Mouse</b>\nPro");
    // A device's name is never read as markup.
    EXPECT_EQ(REQUIRED(itemNamed(on, QStringLiteral("caption")))->property("textFormat").toInt(), int(Qt::PlainText));
    EXPECT_EQ(toolTipOf(on), "Keyboard\n<b>Mouse</b>\nPro");
    EXPECT_EQ(on->implicitWidth(), 150);

    // Rendering this tile lets the first one go, so nothing below may touch that pointer. With
    // Bluetooth off the caption tells what a click does.
    QQuickItem* off = show("BluetoothWidget",
                           {{"access", "allowed"}, {"reading", QVariant::fromValue(pellandrine::BluetoothReading{false, {}})}},
                           "bluetooth-off");
    ASSERT_NE(off, nullptr);
    EXPECT_EQ(textOfChild(off, "value"), "Off");
    EXPECT_EQ(textOfChild(off, "caption"), "Click for Bluetooth settings");
    EXPECT_EQ(tintOf(off), QColor("#98989d"));
    EXPECT_TRUE(harness.messages().isEmpty()) << harness.messages().join('\n').toStdString();
}

TEST_F(DeviceTilesTest, WiFiStrongWeakOffAndNone)
{
    struct Case {
        QVariant reading;
        // Tells a computer without Wi-Fi from one where it is turned off: the former has no
        // reading at all, the latter a default WiFiReading.
        bool unavailable;
        const char* screenshot;
        const char* headline;
        const char* caption;
        int lit;
    };
    // The SNR is the signal less the noise: -52 less -92 gives 40 dB, here with all four bars lit,
    // and -86 less -95 gives 9 dB, with none.
    const Case cases[] = {
        {QVariant::fromValue(pellandrine::WiFiReading{true, -52, -92, QString("Home"), 866.7}), false, "wifi-52", "Home",
         "-52 dBm · SNR 40 dB", 4},
        {QVariant::fromValue(pellandrine::WiFiReading{true, -86, -95, QString("Cafe <b>Guest</b>"), 6}), false, "wifi-86",
         "Cafe <b>Guest</b>", "-86 dBm · SNR 9 dB", 0},
        {QVariant::fromValue(pellandrine::WiFiReading{}), false, "wifi-off", "Off", "Wi-Fi is turned off", 0},
        {QVariant(), true, "wifi-none", "No Wi-Fi", "This computer has no Wi-Fi", 0},
    };
    for (const Case& c : cases) {
        QQuickItem* view = show("WiFiWidget", {{"reading", c.reading}, {"isUnavailable", c.unavailable}}, c.screenshot);
        ASSERT_NE(view, nullptr) << harness.messages().join('\n').toStdString();
        EXPECT_EQ(textOfChild(view, "headline"), QString::fromUtf8(c.headline)) << c.screenshot;
        EXPECT_EQ(textOfChild(view, "caption"), QString::fromUtf8(c.caption)) << c.screenshot;
        // A bar counts as lit when its colour differs at all from this one, so the value must
        // equal the tile's unlit colour exactly, or unlit bars would be counted too.
        const QColor dim = QColor::fromRgbF(1, 1, 1, 0.16);
        int lit = 0;
        for (int i = 0; i < 4; ++i)
            lit += REQUIRED(itemNamed(view, QStringLiteral("bar%1").arg(i)))->property("color").value<QColor>() != dim
                ? 1
                : 0;
        EXPECT_EQ(lit, c.lit) << c.screenshot;
        EXPECT_EQ(view->implicitWidth(), 160);
    }
    EXPECT_TRUE(harness.messages().isEmpty()) << harness.messages().join('\n').toStdString();
}

TEST_F(DeviceTilesTest, VolumesNoneOneThreeAndEjecting)
{
    // Each entry is path, name, free bytes and total bytes. Sizes are shown in steps of 1000, so
    // the first one reads 412.5 GB free of 1 TB.
    const QList<VolumeInfo> three{{"/media/me/archive", "archive", 412'500'000'000, 1'000'000'000'000},
                                  {"/media/me/Backup", "Backup", 20'000'000'000, 500'000'000'000},
                                  {"/media/me/Photos", "Photos", 1'200'000'000, 64'000'000'000}};
    QQuickItem* none = show("VolumesWidget", {{"volumes", QVariantList()}}, "volumes-none");
    ASSERT_NE(none, nullptr) << harness.messages().join('\n').toStdString();
    EXPECT_EQ(textOfChild(none, "headline"), "No external drives");
    EXPECT_FALSE(REQUIRED(itemNamed(none, QStringLiteral("ejectButton")))->isVisible());

    QQuickItem* one = show("VolumesWidget", {{"volumes", volumeList({three[0]})}}, "volumes-one");
    ASSERT_NE(one, nullptr);
    EXPECT_NE(itemWithText(one, QStringLiteral("Volumes")), nullptr);
    EXPECT_EQ(textOfChild(one, "caption"), "412.5 GB free of 1 TB");
    EXPECT_EQ(toolTipOf(one, "openToolTip"), "Open archive in Files");
    EXPECT_EQ(one->implicitWidth(), 170);

    QQuickItem* many = show("VolumesWidget", {{"volumes", volumeList(three)}}, "volumes-three");
    ASSERT_NE(many, nullptr);
    EXPECT_NE(itemWithText(many, QStringLiteral("Volumes · 3")), nullptr);
    EXPECT_EQ(toolTipOf(many), "archive\nBackup\nPhotos");

    // As the eject button's press leaves it.
    QQuickItem* ejecting = show("VolumesWidget", {{"volumes", volumeList(three)}}, "volumes-ejecting");
    ASSERT_NE(ejecting, nullptr);
    // Set by hand to the volume's path, as no click is made in this test. The grab that follows
    // takes the picture again, now with the button dimmed and disabled.
    ejecting->setProperty("ejecting", "/media/me/archive");
    EXPECT_FALSE(harness.grab("volumes-ejecting").isEmpty());
    EXPECT_DOUBLE_EQ(REQUIRED(itemNamed(ejecting, QStringLiteral("ejectCircle")))->opacity(), 0.4);
    EXPECT_FALSE(REQUIRED(itemNamed(ejecting, QStringLiteral("ejectButton")))->isEnabled());
    EXPECT_TRUE(harness.messages().isEmpty()) << harness.messages().join('\n').toStdString();
}

TEST_F(DeviceTilesTest, DisplayWithOneAndTwoScreens)
{
    // Name, size in points, size in pixels, refresh rate, scale and number of screens. The sizes
    // agree with the scale: 3024 pixels over 1512 points is @2x.
    pellandrine::DisplayInfo info{"DELL U2720Q", 1512, 982, 3024, 1964, 120, 2, 1};
    QQuickItem* single = show("DisplayWidget", {{"sample", QVariant::fromValue(info)}}, "display-one");
    ASSERT_NE(single, nullptr) << harness.messages().join('\n').toStdString();
    EXPECT_NE(itemWithText(single, QStringLiteral("DELL U2720Q")), nullptr);
    EXPECT_EQ(textOfChild(single, "size"), "1512 × 982");
    EXPECT_EQ(textOfChild(single, "scale"), "@2x");
    EXPECT_EQ(textOfChild(single, "caption"), "120 Hz · 3024 × 1964 pixels");
    EXPECT_EQ(single->implicitWidth(), 170);
    // The first tile got a copy in its variant, so this change reaches the second one alone. Two
    // screens show as +1, the number beyond the one named.
    info.count = 2;
    QQuickItem* two = show("DisplayWidget", {{"sample", QVariant::fromValue(info)}}, "display-two");
    ASSERT_NE(two, nullptr);
    EXPECT_NE(itemWithText(two, QStringLiteral("DELL U2720Q · +1")), nullptr);
    // Unfixed, it reads the screen it runs on.
    QQuickItem* live = show("DisplayWidget", {}, "display-live");
    ASSERT_NE(live, nullptr);
    EXPECT_TRUE(textOfChild(live, "size").contains(QStringLiteral(" × "))) << textOfChild(live, "size").toStdString();
    EXPECT_TRUE(harness.messages().isEmpty()) << harness.messages().join('\n').toStdString();
}

TEST_F(DeviceTilesTest, TopAppsMeasuringQuietAndThreeChips)
{
    // The fixture owns each sampler and the tile gets a plain pointer. When the vector grows it
    // moves the unique_ptrs and not the samplers, so pointers handed out earlier stay valid.
    const auto sampler = [this](const QVariant& value) {
        samplers.push_back(Sampler::preview(value, {}));
        return QVariant::fromValue(samplers.back().get());
    };
    // No value yet and an empty ranking are different states: an invalid variant reads Measuring…,
    // an empty list All quiet.
    QQuickItem* measuring = show("TopAppsWidget", {{"ranking", sampler(QVariant())}}, "topapps-measuring");
    ASSERT_NE(measuring, nullptr) << harness.messages().join('\n').toStdString();
    EXPECT_EQ(textOfChild(measuring, "headline"), "Measuring…");
    EXPECT_EQ(textOfChild(measuring, "caption"), "Click for System Monitor");
    QQuickItem* quiet = show("TopAppsWidget", {{"ranking", sampler(QVariantList())}}, "topapps-quiet");
    ASSERT_NE(quiet, nullptr);
    EXPECT_EQ(textOfChild(quiet, "headline"), "All quiet");

    // Loads are fractions where 1 is 100%, and they may go past it: 2.345 shows as 234% and 0.45
    // as 45%.
    const QVariantList top{QVariant::fromValue(pellandrine::ProcessUsage{11, "firefox", 2.345}),
                           QVariant::fromValue(pellandrine::ProcessUsage{12, "<i>code</i>", 0.45}),
                           QVariant::fromValue(pellandrine::ProcessUsage{13, "kworker/0:1", 0.12})};
    QQuickItem* three = show("TopAppsWidget", {{"ranking", sampler(top)}}, "topapps-three");
    ASSERT_NE(three, nullptr);
    QStringList loads;
    for (QQuickItem* load : itemsNamed(three, QStringLiteral("load")))
        loads.append(load->property("text").toString());
    EXPECT_EQ(loads, (QStringList{"234%", "45%", "12%"}));
    // Without an application every chip shows the gear.
    EXPECT_EQ(itemsWhere(three, [](QQuickItem* i) { return i->objectName() == "gear" && i->isVisible(); }).size(), 3);
    EXPECT_EQ(toolTipOf(three), "firefox  234%\n<i>code</i>  45%\nkworker/0:1  12%\n\nClick for System Monitor");
    EXPECT_EQ(three->implicitWidth(), 228);
    EXPECT_TRUE(harness.messages().isEmpty()) << harness.messages().join('\n').toStdString();
}

// The tiles through the bar's widget view, on the live models over fake readers.
class DeviceTilesJoinTest : public testing::Test {
protected:
    // Builds the chain from the services up: the model on the fake platform, the context on the
    // model, then the live models handed to the context. The icon provider is registered here too,
    // before a test loads QML that could ask for icons.
    DeviceTilesJoinTest()
    {
        const Platform& p = fakes.platform;
        model = std::make_unique<AppModel>(
            AppModel::Services{*p.paths, *p.defaults, *p.log, *p.clock, *p.displays, *p.loginItem});
        context = std::make_unique<WidgetContext>(*model);
        // Toasts land in a list as title|detail|symbol, so a test can wait for one and compare it
        // as a single string.
        context->setShowToast([this](const QString& title, const QString& detail, const QString& symbol) {
            toasts.append(QStringList{title, detail, symbol}.join('|'));
        });
        fakes.appIconSource().installSquare("firefox-esr", QColor("#ff7139"));
        // The engine takes ownership of the provider, hence the bare new. It is given icons, which
        // is declared before the harness and so outlives the engine.
        harness.engine().addImageProvider(IconImageProvider::appProviderId, new IconImageProvider(icons));
        LiveModels::Devices devices;
        devices.workspace = p.workspace.get();
        devices.processes = &processes;
        devices.icons = p.appIconSource.get();
        context->adoptLive(std::make_unique<LiveModels>(p.systemReaders, *p.clock, *p.scheduler, devices));
    }

    QQuickItem* host(const QString& kind, bool isPreview = false)
    {
        // The context is a required property, so it must come in with the load and can't be set
        // afterwards. The kind is pasted into the QML text, while preview goes in as a property.
        // The item has no window until it is rendered, and up to then the caller owns it.
        QQuickItem* item = harness.load(
            QStringLiteral("import QtQuick\nimport Quorvelle\nItem {\n"
                           " required property WidgetContext context\n property bool preview\n"
                           " width: 240; height: 60\n"
                           " WidgetEnvironment.widgetsActive: true\n"
                           " WidgetView { objectName: \"tile\"; widget: \"%1\"; context: parent.context; isPreview: parent.preview }\n}")
                .arg(kind),
            {{"context", QVariant::fromValue(context.get())}, {"preview", isPreview}});
        return item;
    }
    // Shown in the harness's window, which owns it from then on.
    QQuickItem* shown(const QString& kind, const QString& screenshot)
    {
        QQuickItem* item = host(kind);
        if (item)
            harness.render(item, screenshot, QSize(240, 60), QStringLiteral("#1c1c1e"), 100);
        return item;
    }
    void click(QQuickItem* item)
    {
        // Clicks the middle of the item in its window's coordinates, so the item must have been
        // rendered: one fresh from host() has no window.
        QTest::mouseClick(item->window(), Qt::LeftButton, {},
                          item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint());
    }

    // The order of these members matters: fakes is built on home and icons on fakes, and the
    // harness comes last so that its QML items are destroyed before the context and the model.
    TempHome home;
    FakePlatform fakes{home};
    std::unique_ptr<AppModel> model;
    std::unique_ptr<WidgetContext> context;
    QStringList toasts;
    FakeProcessApplications processes;
    AppIcons icons{fakes.appIconSource()};
    ViewHarness harness;
};

TEST_F(DeviceTilesJoinTest, EjectingTellsTheOutcomeAndGivesTheButtonBack)
{
    const QList<VolumeInfo> two{{"/media/me/Backup", "Backup", 1, 2}, {"/media/me/T7", "Samsung T7", 3, 4}};
    fakes.systemReaders().update([&](auto& r) {
        r.volumes = two;
        r.ejectSucceeds = false;
    });
    QQuickItem* item = shown("volumes", "volumes-join");
    ASSERT_NE(item, nullptr) << harness.messages().join('\n').toStdString();
    // The readings come in after the load, so the test polls for the headline, which names the
    // first volume, for up to five seconds.
    ASSERT_TRUE(QTest::qWaitFor([&] { return textOfChild(item, "headline") == "Backup"; }, 5000));
    // The pointer is used to the end, across both ejects, so the tile must keep the same button
    // when its list changes.
    QQuickItem* button = itemNamed(item, QStringLiteral("ejectButton"));

    // In use: the toast says so, and the button takes clicks again although the list is the same.
    click(button);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !toasts.isEmpty(); }, 5000));
    // Taking the toast out empties the list again, so the next wait is for a new one. The toast
    // shows the volume's name, while the eject is asked for by path.
    EXPECT_EQ(toasts.takeFirst(), "Backup is in use|Quit the apps that use it, then try again|exclamationmark.triangle.fill");
    EXPECT_EQ(fakes.systemReaders().ejected(), QStringList{"/media/me/Backup"});
    // The button may come back a moment after the toast, hence a wait of its own and not a plain
    // check.
    ASSERT_TRUE(QTest::qWaitFor([&] { return button->isEnabled(); }, 5000));
    EXPECT_DOUBLE_EQ(REQUIRED(itemNamed(item, QStringLiteral("ejectCircle")))->opacity(), 1);

    // Ejected: the toast, and the list read again at once, without waiting for the interval.
    fakes.systemReaders().update([](auto& r) { r.ejectSucceeds = true; });
    click(button);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !toasts.isEmpty(); }, 5000));
    EXPECT_EQ(toasts.takeFirst(), "Ejected Backup|You can unplug it now|eject.fill");
    // The ejected volume is no longer among those read, so the headline moves on to the second
    // one.
    ASSERT_TRUE(QTest::qWaitFor([&] { return textOfChild(item, "headline") == "Samsung T7"; }, 5000));
    EXPECT_TRUE(button->isEnabled());
    EXPECT_FALSE(harness.grab(QStringLiteral("volumes-after-eject")).isEmpty());
    EXPECT_TRUE(harness.messages().isEmpty()) << harness.messages().join('\n').toStdString();
}

TEST_F(DeviceTilesJoinTest, BluetoothReadsAndItsClickOpensTheFirstInstalledSettings)
{
    fakes.systemReaders().update([](auto& r) { r.bluetooth = pellandrine::BluetoothReading{true, {"Headphones"}}; });
    fakes.workspace().installed = {QStringLiteral("blueman-manager"), QStringLiteral("blueberry")};
    QQuickItem* item = shown("bluetooth", "bluetooth-join");
    ASSERT_NE(item, nullptr) << harness.messages().join('\n').toStdString();
    ASSERT_TRUE(QTest::qWaitFor([&] { return textOfChild(item, "caption") == "Headphones"; }, 5000));
    EXPECT_EQ(context->live()->bluetooth()->access(), "allowed");
    click(itemNamed(item, QStringLiteral("button")));
    EXPECT_EQ(fakes.workspace().launched, QStringList{"blueman-manager"});
}

TEST_F(DeviceTilesJoinTest, TopAppsClickBringsTheSystemMonitorForward)
{
    fakes.workspace().installed = {QStringLiteral("gnome-system-monitor")};
    QQuickItem* item = shown("topApps", "topapps-join");
    ASSERT_NE(item, nullptr) << harness.messages().join('\n').toStdString();
    click(itemNamed(item, QStringLiteral("button")));
    EXPECT_EQ(fakes.workspace().launched, QStringList{"gnome-system-monitor"});
    // The running state is set by hand. From then on the same click activates the program, and the
    // number of launches stays at one.
    fakes.workspace().running = {QStringLiteral("gnome-system-monitor")};
    click(itemNamed(item, QStringLiteral("button")));
    EXPECT_EQ(fakes.workspace().activated, QStringList{"gnome-system-monitor"});
    EXPECT_EQ(fakes.workspace().launched.size(), 1);
}

TEST_F(DeviceTilesJoinTest, EachProcessesIconIsLookedUpOnceWhileItIsRanked)
{
    processes.applications = {{41, QStringLiteral("firefox-esr")}};
    LiveModels& live = *context->live();
    EXPECT_EQ(live.processIcon(41), "firefox-esr");
    EXPECT_EQ(live.processIcon(41), "firefox-esr");
    EXPECT_EQ(live.processIcon(7), "");
    EXPECT_EQ(live.processIcon(7), "");
    // Four calls for two processes make two lookups. The empty answer for 7 is remembered like the
    // name for 41, so a process without an application isn't looked up again either.
    EXPECT_EQ(processes.lookups, 2);
}

TEST_F(DeviceTilesJoinTest, TheGalleryDrawsSamplesWithoutReadingOrActing)
{
    // Owned here so that an assertion that leaves the loop early still frees the items made so
    // far.
    std::vector<std::unique_ptr<QQuickItem>> items;
    // The checks below pick tiles by index, 0 for topApps, 1 for batteryHealth and 5 for volumes,
    // so the order must stay.
    const char* kinds[] = {"topApps", "batteryHealth", "power", "bluetooth", "wifi", "volumes", "display"};
    for (const char* kind : kinds) {
        items.emplace_back(host(QString::fromLatin1(kind), true));
        ASSERT_NE(items.back(), nullptr) << kind << harness.messages().join('\n').toStdString();
        EXPECT_TRUE(REQUIRED(itemNamed(items.back().get(), QStringLiteral("tile")))->property("isDrawn").toBool())
            << kind;
    }
    // These values are the previews' own samples: this test gives the fake readers no data, and
    // the number of reads checked further down is zero.
    EXPECT_EQ(textOfChild(items[1].get(), "value"), "91%");
    EXPECT_EQ(textOfChild(items[5].get(), "headline"), "Samsung T7");
    EXPECT_EQ(itemsNamed(items[0].get(), QStringLiteral("load")).size(), 3);
    // Only the installed sample application has its icon; the others show the gear.
    QStringList shown;
    for (QQuickItem* icon : itemsNamed(items[0].get(), QStringLiteral("icon")))
        shown.append(icon->isVisible() ? icon->property("shownIcon").toString() : QStringLiteral("gear"));
    EXPECT_EQ(shown, (QStringList{"application", "gear", "gear"}));
    // Time for reads that a sample must not make.
    QTest::qWait(200);
    EXPECT_EQ(fakes.systemReaders().reads(), 0);
    // A rendered item belongs to the harness's window from then on, which lets each go.
    for (std::size_t i = 0; i < items.size(); ++i)
        harness.render(items[i].release(), QStringLiteral("gallery-") + kinds[i], QSize(240, 60),
                       QStringLiteral("#1c1c1e"), 100);
    EXPECT_TRUE(fakes.workspace().launched.isEmpty());
    EXPECT_TRUE(harness.messages().isEmpty()) << harness.messages().join('\n').toStdString();
}

} // namespace device_tiles_test
