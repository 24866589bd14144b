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
#include <QtTest/QTest>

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

TEST(StatusItemTest, TheTraysGetTheItemOnceShownAndItsMenuFollowsWhereItIs)
{
    testing_support::TempHome home;
    testing_support::FakePlatform fakes(home);
    const Platform& p = fakes.platform;
    AppModel model({*p.paths, *p.defaults, *p.log, *p.clock, *p.displays, *p.loginItem});
    testing_support::FakeStatusTrays trays;
    StatusItem item(model, &trays);
    QSignalSpy changes(&item, &StatusItem::inTrayChanged);
    // A tray that took the item before the start-up showed it cannot show it yet.
    trays.inTray = true;
    trays.announce();
    EXPECT_EQ(trays.shown, 0);
    EXPECT_FALSE(item.isInTray());

    item.show();
    ASSERT_EQ(trays.shown, 1);
    EXPECT_EQ(trays.shownMenu, &item.content().menu());
    const auto trayPicture = [&] { return trays.icon.pixmap(QSize(32, 32)).toImage(); };
    EXPECT_EQ(trayPicture(), item.icon().pixmap(QSize(32, 32)).toImage());
    EXPECT_TRUE(item.isInTray());
    // The picture follows the agents there too.
    item.setAgentCounts(1, 0);
    EXPECT_EQ(trayPicture(), item.icon().pixmap(QSize(32, 32)).toImage());
    EXPECT_EQ(trays.shown, 1);

    // The tray goes, or never took the item: its menu is offered elsewhere, and each change is told.
    const qsizetype before = changes.count();
    trays.inTray = false;
    trays.announce();
    EXPECT_FALSE(item.isInTray());
    EXPECT_GT(changes.count(), before);

    // A click on the item in the tray opens its menu.
    trays.inTray = true;
    trays.click();
    EXPECT_TRUE(QTest::qWaitFor([&] { return item.content().menu().isVisible(); }, 5000));
    item.content().menu().close();
}

} // namespace
