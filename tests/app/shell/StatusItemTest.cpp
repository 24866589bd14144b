#include "support/FakePlatform.h"
#include "support/FakeStatusTrays.h"
#include "support/TempHome.h"

#include "dock/AppModel.h"
#include "shell/MenuBarIcon.h"
#include "shell/StatusItem.h"

#include <QtGui/QAction>
#include <QtGui/QGuiApplication>
#include <QtGui/QPalette>
#include <QtWidgets/QMenu>
#include <QtTest/QSignalSpy>
#include <QtWidgets/QSystemTrayIcon>

#include <gtest/gtest.h>

using namespace quorvelle;
using pellandrine::MenuBarLabel;

namespace {

TEST(StatusItemTest, ThePictureAndTheAgentsLineFollowTheCounts)
{
    testing_support::TempHome home;
    testing_support::FakePlatform fakes(home);
    const Platform& p = fakes.platform;
    AppModel model({*p.paths, *p.defaults, *p.log, *p.clock, *p.displays, *p.loginItem});
    // Offscreen there is no tray at all: the picture is drawn all the same and nothing fails.
    StatusItem item(model);
    item.show();
    EXPECT_EQ(item.label(), MenuBarLabel::forCounts(0, 0));
    const auto picture = [&] { return item.icon().pixmap(QSize(32, 32)).toImage(); };
    const auto agentsLine = [&] { return item.content().menu().actions().at(8)->text(); };
    EXPECT_EQ(picture(), MenuBarIcon::render(MenuBarLabel::forCounts(0, 0), 32, item.ink()).convertToFormat(picture().format()));

    item.setAgentCounts(2, 5);
    EXPECT_EQ(item.label(), MenuBarLabel::forCounts(2, 5));
    EXPECT_EQ(picture(), MenuBarIcon::render(MenuBarLabel::forCounts(2, 0), 32, item.ink()).convertToFormat(picture().format()));
    EXPECT_EQ(agentsLine(), "AI Agents (5 working)");

    item.setAgentCounts(0, 1);
    EXPECT_EQ(item.label().symbol, "sparkles");
    EXPECT_EQ(agentsLine(), "AI Agents (1 working)");
    // Agent monitoring switched off empties the sessions: back to the bar symbol and 0.
    item.setAgentCounts(0, 0);
    EXPECT_EQ(item.label().symbol, "dock.rectangle");
    EXPECT_FALSE(item.label().count.has_value());
    EXPECT_EQ(agentsLine(), "AI Agents (0 working)");
}

TEST(StatusItemTest, ThePictureTakesTheInkOfTheTraysTheme)
{
    testing_support::TempHome home;
    testing_support::FakePlatform fakes(home);
    const Platform& p = fakes.platform;
    AppModel model({*p.paths, *p.defaults, *p.log, *p.clock, *p.displays, *p.loginItem});
    const QPalette original = QGuiApplication::palette();
    StatusItem item(model);
    item.show();
    const auto picture = [&] { return item.icon().pixmap(QSize(32, 32)).toImage(); };

    const struct {
        const char* theme;
        QColor window;
        MenuBarIcon::Ink ink;
    } themes[] = {
        {"light", QColor("#efefef"), MenuBarIcon::Ink::dark},
        {"dark", QColor("#2a2a2c"), MenuBarIcon::Ink::light},
        {"light again", QColor("#ffffff"), MenuBarIcon::Ink::dark},
    };
    for (const auto& theme : themes) {
        QPalette palette = original;
        palette.setColor(QPalette::Window, theme.window);
        QGuiApplication::setPalette(palette);
        EXPECT_EQ(item.ink(), theme.ink) << theme.theme;
        const QImage expected = MenuBarIcon::render(MenuBarLabel::forCounts(0, 0), 32, theme.ink);
        EXPECT_EQ(picture(), expected.convertToFormat(picture().format())) << theme.theme;
    }
    // The two inks are two pictures: a dark glyph where the tray is light.
    EXPECT_NE(MenuBarIcon::render(MenuBarLabel::forCounts(0, 0), 32, MenuBarIcon::Ink::dark),
        MenuBarIcon::render(MenuBarLabel::forCounts(0, 0), 32, MenuBarIcon::Ink::light));
    QGuiApplication::setPalette(original);
}

TEST(StatusItemTest, TheItemIsMadeOnlyOnceATrayCanShowIt)
{
    testing_support::TempHome home;
    testing_support::FakePlatform fakes(home);
    const Platform& p = fakes.platform;
    AppModel model({*p.paths, *p.defaults, *p.log, *p.clock, *p.displays, *p.loginItem});
    // Made too early, the item would be tied to the embedding kind of tray for good.
    const struct {
        const char* desktop;
        bool watcher;
        bool host;
        bool embedding;
        bool made;
    } desktops[] = {
        {"no tray", false, false, false, false},
        {"a watcher whose panel has not started", true, false, false, false},
        {"a watcher with its panel", true, true, false, true},
        {"an embedding tray", false, false, true, true},
    };
    for (const auto& d : desktops) {
        SCOPED_TRACE(d.desktop);
        testing_support::FakeStatusTrays trays;
        trays.watcher = d.watcher;
        trays.host = d.host;
        trays.embedding = d.embedding;
        StatusItem item(model, &trays);
        // Nothing before the start-up shows it.
        trays.announce();
        EXPECT_EQ(item.trayIcon(), nullptr);
        item.show();
        EXPECT_EQ(item.trayIcon() != nullptr, d.made);
        EXPECT_EQ(item.isInTray(), d.made);
        if (d.made) {
            EXPECT_EQ(item.trayIcon()->contextMenu(), &item.content().menu());
        }
    }
}

TEST(StatusItemTest, ATrayThatStartsLaterOrComesBackShowsTheItem)
{
    testing_support::TempHome home;
    testing_support::FakePlatform fakes(home);
    const Platform& p = fakes.platform;
    AppModel model({*p.paths, *p.defaults, *p.log, *p.clock, *p.displays, *p.loginItem});
    testing_support::FakeStatusTrays trays;
    StatusItem item(model, &trays);
    QSignalSpy changes(&item, &StatusItem::inTrayChanged);
    item.show();
    EXPECT_FALSE(item.isInTray());

    trays.watcher = true;
    trays.announce();
    EXPECT_EQ(item.trayIcon(), nullptr);
    trays.host = true;
    trays.announce();
    ASSERT_NE(item.trayIcon(), nullptr);
    QSystemTrayIcon* joined = item.trayIcon();
    EXPECT_TRUE(item.isInTray());
    // The picture drawn before the tray came is the one it gets.
    EXPECT_EQ(joined->icon().pixmap(QSize(32, 32)).toImage(), item.icon().pixmap(QSize(32, 32)).toImage());

    // The panel quits: out of reach there, until it comes back, when it is told of the same item.
    trays.watcher = false;
    trays.announce();
    EXPECT_FALSE(item.isInTray());
    const int before = int(changes.count());
    trays.watcher = true;
    trays.announce();
    EXPECT_TRUE(item.isInTray());
    EXPECT_EQ(item.trayIcon(), joined);
    EXPECT_GT(changes.count(), before);

    // A panel that restarts its watcher before its own part: Qt tells the new watcher of the item,
    // yet nothing shows it until that panel is there, and the bar's menu must carry the commands.
    trays.watcher = false;
    trays.announce();
    trays.host = false;
    trays.watcher = true;
    trays.announce();
    EXPECT_FALSE(item.isInTray());
    EXPECT_EQ(item.trayIcon(), joined);
    trays.host = true;
    trays.announce();
    EXPECT_TRUE(item.isInTray());
}

} // namespace
