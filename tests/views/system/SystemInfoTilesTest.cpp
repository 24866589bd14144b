/*
 * Checks the uptime and IP address tiles and the wording of the "since" line. The address tile is
 * built through the bar's WidgetView, with the address source replaced by a fixed answer; the
 * uptime tile is loaded directly with a boot time counted back from now. Both loaders store their
 * result in one shared member, which the finders and the click then use, so a test has to load a
 * tile before it asks about one. Copies are read from the application's clipboard and toasts from
 * a list of joined strings.
 */
#include "support/FakePlatform.h"
#include "support/TempHome.h"
#include "support/ViewHarness.h"

#include "shell/WidgetContext.h"
#include "dock/AppModel.h"
#include "system/SystemFacts.h"

#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>
#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <optional>

using namespace quorvelle;
using namespace testing_support;

namespace {

class SystemInfoTilesTest : public testing::Test {
protected:
    SystemInfoTilesTest()
    {
        const Platform& p = fakes.platform;
        model = std::make_unique<AppModel>(
            AppModel::Services{*p.paths, *p.defaults, *p.log, *p.clock, *p.displays, *p.loginItem});
        context = std::make_unique<WidgetContext>(*model);
        context->setShowToast([this](const QString& title, const QString& detail, const QString& symbol) {
            toasts.append(title + '|' + detail + '|' + symbol);
        });
    }
    // The address source is static and would outlast this fixture. Setting an empty function keeps
    // one test's address from reaching the next.
    ~SystemInfoTilesTest() override { SystemFacts::setAddressSource({}); }

    // The tile the bar's dispatch builds for `widget`, rendered at its own size.
    QQuickItem* tile(const char* widget, const QString& screenshot)
    {
        // The member is overwritten even when loading fails, and is then null. The finders and the
        // click use it unchecked, so each test asserts on the returned pointer first.
        view = harness.load(QStringLiteral("WidgetView"),
                            {{"widget", widget}, {"context", QVariant::fromValue(context.get())}});
        if (!view)
            return nullptr;
        EXPECT_FALSE(
            harness.render(view, screenshot, QSize(int(view->implicitWidth()), int(view->implicitHeight()))).isEmpty());
        return view;
    }
    QQuickItem* uptime(qint64 secondsUp, const QString& screenshot)
    {
        // Kept in a member, so the test can work out the expected "since" text from the very
        // moment the tile was given.
        boot = QDateTime::currentDateTime().addSecs(-secondsUp);
        // Built apart: the boot time is set here; the bar's tile reads the system's.
        view = harness.load(QStringLiteral("UptimeWidget"), {{"bootTime", boot}});
        if (!view)
            return nullptr;
        EXPECT_FALSE(harness.render(view, screenshot, QSize(96, 56)).isEmpty());
        return view;
    }
    QQuickItem* find(const char* name) const { return view->findChild<QQuickItem*>(QString::fromLatin1(name)); }
    QString text(const char* name) const
    {
        // A missing item reads as an empty string, so the comparison fails with a message instead
        // of the test crashing.
        QQuickItem* item = find(name);
        return item ? item->property("text").toString() : QString();
    }
    void click() const
    {
        QTest::mouseClick(view->window(), Qt::LeftButton, {},
                          view->mapToScene(QPointF(view->width() / 2, view->height() / 2)).toPoint());
    }

    TempHome home;
    FakePlatform fakes{home};
    // The context holds a reference to the model, so the model is declared first and goes last.
    std::unique_ptr<AppModel> model;
    std::unique_ptr<WidgetContext> context;
    QStringList toasts;
    QDateTime boot;
    ViewHarness harness;
    QQuickItem* view = nullptr;
};

TEST_F(SystemInfoTilesTest, UptimeInDaysAndHoursOrMinutes)
{
    // Thirty seconds into the minute, so the test's own time does not cross one.
    ASSERT_NE(uptime(86'400 + 30, "tile-uptime-1d"), nullptr) << harness.messages().join('\n').toStdString();
    EXPECT_EQ(view->size(), QSizeF(96, 56));
    // 86,430 seconds are one day and 30 seconds. From one day up the tile gives days and hours,
    // with the hours kept even at zero and the minutes dropped.
    EXPECT_EQ(text("duration"), "1d 0h");
    EXPECT_EQ(text("since"), SystemFacts::since(boot, QLocale()));
    EXPECT_TRUE(text("since").startsWith(
        "since " + QLocale().dayName(boot.date().dayOfWeek(), QLocale::ShortFormat) + ' '));

    ASSERT_NE(uptime(59 * 60 + 30, "tile-uptime-59m"), nullptr) << harness.messages().join('\n').toStdString();
    // 3,570 seconds are 59 whole minutes. The spare half minute is cut off, not rounded up to an
    // hour.
    EXPECT_EQ(text("duration"), "59m");
    EXPECT_TRUE(harness.messages().isEmpty()) << harness.messages().join('\n').toStdString();
}

TEST_F(SystemInfoTilesTest, SinceTextInTheLocale)
{
    // A Monday with a one-digit hour, so the results tell a padded hour from a plain one: 9:14 in
    // American style, 09:14 in German and French.
    const QDateTime monday(QDate(2026, 12, 7), QTime(9, 14));
    // The clock tile's time of day, with its narrow no-break space before the day period.
    EXPECT_EQ(SystemFacts::since(monday, QLocale(QLocale::English, QLocale::UnitedStates)),
              QStringLiteral("since Mon 9:14\u202FAM"));
    // German times, and an English day in an English sentence.
    EXPECT_EQ(SystemFacts::since(monday, QLocale(QLocale::German, QLocale::Germany)), "since Mon 09:14");
    EXPECT_EQ(SystemFacts::since(monday, QLocale(QLocale::French, QLocale::France)), "since Mon 09:14");
}

TEST_F(SystemInfoTilesTest, TheAddressIsCopiedWithAToastOnEveryClick)
{
    SystemFacts::setAddressSource([] { return std::optional<QString>(QStringLiteral("192.168.1.20")); });
    // A known text is put there first, so finding the address afterwards proves that the click
    // wrote it.
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    ASSERT_NE(tile("ipAddress", "tile-ip-address"), nullptr) << harness.messages().join('\n').toStdString();
    EXPECT_EQ(view->implicitWidth(), 126);
    EXPECT_EQ(text("address"), "192.168.1.20");
    EXPECT_EQ(text("hint"), "Click to copy");

    click();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "192.168.1.20");
    // Overwritten between the clicks, so the second click has to copy again; an unchanged address
    // is no reason to skip it.
    QGuiApplication::clipboard()->setText(QStringLiteral("something else"));
    click();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "192.168.1.20");
    // Two equal entries, one toast for each click.
    EXPECT_EQ(toasts, QStringList(2, QStringLiteral("Copied 192.168.1.20|Local IP address|network")));
    EXPECT_TRUE(harness.messages().isEmpty()) << harness.messages().join('\n').toStdString();
}

TEST_F(SystemInfoTilesTest, OfflineTheClickDoesNothing)
{
    // An empty optional is how the source says there is no address.
    SystemFacts::setAddressSource([] { return std::optional<QString>(); });
    QGuiApplication::clipboard()->setText(QStringLiteral("kept"));
    ASSERT_NE(tile("ipAddress", "tile-ip-offline"), nullptr) << harness.messages().join('\n').toStdString();
    EXPECT_EQ(text("address"), "Offline");
    EXPECT_EQ(text("hint"), "No Wi-Fi or Ethernet");
    click();
    // The same click that copies when online leaves both the clipboard and the toasts alone here.
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "kept");
    EXPECT_TRUE(toasts.isEmpty());
    EXPECT_TRUE(harness.messages().isEmpty()) << harness.messages().join('\n').toStdString();
}

TEST_F(SystemInfoTilesTest, ALongAddressShrinksOnOneLine)
{
    // Fifteen characters, as long as a dotted IPv4 address can get.
    SystemFacts::setAddressSource([] { return std::optional<QString>(QStringLiteral("255.255.255.255")); });
    ASSERT_NE(tile("ipAddress", "tile-ip-long"), nullptr) << harness.messages().join('\n').toStdString();
    QQuickItem* address = find("address");
    ASSERT_NE(address, nullptr);
    // The two limits work together: an address that wrapped would fail the line count, and one
    // kept at full size would fail the width. contentWidth measures the text itself, which may run
    // past the item's own width.
    EXPECT_EQ(address->property("lineCount").toInt(), 1);
    EXPECT_LE(address->property("contentWidth").toReal(), 104.5);
    EXPECT_LT(address->property("contentWidth").toReal(), 104.5);
    EXPECT_TRUE(harness.messages().isEmpty()) << harness.messages().join('\n').toStdString();
}

} // namespace
