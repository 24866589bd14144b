#include "support/FakePlatform.h"
#include "support/ItemTree.h"
#include "support/TempHome.h"
#include "support/ViewHarness.h"

#include "agents/AgentsModel.h"
#include "dock/kit/AnimationPlayer.h"
#include "buddy/Buddy.h"
#include "calendar/CalendarModel.h"
#include "dock/DockPopoverController.h"
#include "shell/WidgetContext.h"
#include "dock/AppModel.h"
#include "agents/AgentsPreferences.h"
#include "welcome/WelcomeGuide.h"

#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <memory>

using namespace std::chrono_literals;
using namespace quorvelle;
using namespace testing_support;

namespace {

const QRectF kWelcomeViewScreen(0, 0, 1920, 1080);

// The guide over a widget context with Buddy and a calendar that has not been allowed yet, on a
// screen whose bottom 40 points a panel reserves. The guide is the bar's own popover, its view made
// as the popover comes on screen.
class WelcomeViewTest : public testing::Test {
protected:
    WelcomeViewTest()
    {
        const Platform& p = fakes.platform;
        fakes.screens().areas = {{kWelcomeViewScreen, QRectF(0, 0, 1920, 1040)}};
        fakes.calendars().hasAccess = false;
        model = std::make_unique<AppModel>(
            AppModel::Services{*p.paths, *p.defaults, *p.log, *p.clock, *p.displays, *p.loginItem});
        settings = std::make_unique<AgentsPreferences>(fakes.defaults());
        agents = std::make_unique<AgentsModel>(
            *settings, AgentsModel::Services{*p.paths, fakes.clock(), fakes.scheduler(), fakes.notifications(), fakes.workspace()},
            pellandrine::AgentReaderList{});
        context = std::make_unique<WidgetContext>(*model);
        context->setAgents(agents.get());
        context->adoptCalendar(std::make_unique<CalendarModel>(*p.calendars, *p.clock, *p.scheduler));
        context->adoptBuddy(
            std::make_unique<Buddy>(*agents, Buddy::Services{fakes.clock(), fakes.scheduler(), fakes.screens()}));
        guide = std::make_unique<WelcomeGuide>(WelcomeGuide::Services{
            fakes.defaults(), fakes.notifications(), fakes.screens(), [this] { return clipboardAllowed; }});
    }

    // The popover opened: its view is made as it comes on screen, before it turns shown.
    QQuickItem* load()
    {
        view = harness.loadPopover("WelcomeView",
                                   {{"calendar", QVariant::fromValue(context->calendar())},
                                    {"buddy", QVariant::fromValue(context->buddy())},
                                    {"guide", QVariant::fromValue(guide.get())}},
                                   QSize(480, 500), fakes.scheduler());
        return view;
    }
    // The popover's entrance.
    void present() { fakes.scheduler().advance(100ms); }
    // Rendered once the springs have come to rest.
    QString renderSettled(const QString& name)
    {
        harness.render(view, name, QSize(480, 500), "#3a3a3c", 50);
        EXPECT_TRUE(QTest::qWaitFor([this] { return settled(); }, 10000));
        return harness.grab(name);
    }
    [[nodiscard]] bool settled() const
    {
        for (const char* name : {"header", "rows", "footer"}) {
            const QQuickItem* part = itemNamed(view, name);
            if (!part || part->opacity() < 1 || part->property("offset").toDouble() != 0)
                return false;
        }
        return REQUIRED(itemNamed(view, "panel"))->opacity() == 1;
    }
    QQuickItem* inRow(const char* row, const char* name) const { return itemNamed(itemNamed(view, row), name); }
    // Done: the green check mark fully in, the row's own symbol and button gone.
    [[nodiscard]] bool showsDone(const char* row) const
    {
        const QQuickItem* button = inRow(row, "rowButton");
        return inRow(row, "doneSymbol")->opacity() == 1 && inRow(row, "rowSymbol")->opacity() == 0
            && !button->isVisible();
    }
    [[nodiscard]] bool showsNotDone(const char* row) const
    {
        return inRow(row, "doneSymbol")->opacity() == 0 && inRow(row, "rowSymbol")->opacity() == 1;
    }
    void expectQuiet() const
    {
        EXPECT_TRUE(harness.messages().isEmpty()) << harness.messages().join('\n').toStdString();
    }

    TempHome home;
    FakePlatform fakes{home};
    bool clipboardAllowed = false;
    std::unique_ptr<AppModel> model;
    std::unique_ptr<AgentsPreferences> settings;
    std::unique_ptr<AgentsModel> agents;
    std::unique_ptr<WidgetContext> context;
    std::unique_ptr<WelcomeGuide> guide;
    ViewHarness harness;
    QQuickItem* view = nullptr;
};

// A first launch on a desktop that allows nothing yet: only the bar is done; the calendar offers
// "Find Calendars", which asks the calendars and turns the row done; notifications offer nothing to
// press.
TEST_F(WelcomeViewTest, FirstLaunchWithNothingAllowedAndTheCalendarAllowedFromItsRow)
{
    ASSERT_TRUE(load()) << harness.messages().join('\n').toStdString();
    present();
    EXPECT_EQ(fakes.notifications().waitingChecks(), 1) << "the view asks the desktop as it is made";
    fakes.notifications().answerAuthorization(false);
    ASSERT_FALSE(renderSettled("welcome-first-launch").isEmpty());

    EXPECT_TRUE(itemWithText(view, "Welcome to Quorvelle"));
    EXPECT_TRUE(itemWithText(view, "Live widgets for your desktop. Apps stay in your desktop's panel."));
    EXPECT_TRUE(showsDone("barRow"));
    EXPECT_TRUE(REQUIRED(itemNamed(view, "barRow"))
                    ->property("caption")
                    .toString()
                    .startsWith("Move the pointer to the bottom edge of the screen"));
    for (const char* row : {"clipboardRow", "notificationsRow", "calendarRow"})
        EXPECT_TRUE(showsNotDone(row)) << row;
    EXPECT_FALSE(inRow("clipboardRow", "rowButton")->isVisible());
    // Nothing to allow on this desktop: the row says why notices cannot show, and asks again.
    QQuickItem* checkAgain = inRow("notificationsRow", "rowButton");
    ASSERT_TRUE(checkAgain->isVisible());
    EXPECT_EQ(checkAgain->property("text").toString(), "Check Again");
    EXPECT_TRUE(inRow("notificationsRow", "rowNote")->isVisible());
    EXPECT_TRUE(inRow("notificationsRow", "rowNote")->property("text").toString().startsWith(
        "No notification service is running on this desktop"));
    const QPointF onCheck = checkAgain->mapToScene(QPointF(checkAgain->width() / 2, checkAgain->height() / 2));
    QTest::mouseClick(view->window(), Qt::LeftButton, {}, onCheck.toPoint());
    ASSERT_EQ(fakes.notifications().waitingChecks(), 1) << "the press asks the desktop again";
    EXPECT_EQ(checkAgain->property("text").toString(), "Checking…");
    EXPECT_FALSE(inRow("notificationsRow", "rowNote")->isVisible()) << "no reason while the answer is out";
    fakes.notifications().answerAuthorization(true);
    EXPECT_TRUE(QTest::qWaitFor([this] { return showsDone("notificationsRow"); }, 10000));
    QQuickItem* allow = inRow("calendarRow", "rowButton");
    ASSERT_TRUE(allow->isVisible());
    EXPECT_EQ(allow->property("text").toString(), "Find Calendars");
    EXPECT_TRUE(REQUIRED(itemNamed(view, "panelCaption"))->isVisible());

    fakes.calendars().grantOnRequest = true;
    const QPointF onAllow = allow->mapToScene(QPointF(allow->width() / 2, allow->height() / 2));
    QTest::mouseClick(view->window(), Qt::LeftButton, {}, onAllow.toPoint());
    EXPECT_EQ(fakes.calendars().accessRequests, 1);
    ASSERT_TRUE(QTest::qWaitFor([this] { return context->calendar()->hasAccess(); }, 10000));
    // The row follows the calendar model, springing to the check mark.
    EXPECT_TRUE(QTest::qWaitFor([this] { return showsDone("calendarRow"); }, 10000));
    harness.grab("welcome-calendar-allowed");
    expectQuiet();
}

// "Find Calendars" on the calendar row says that it looks, and what it found: no calendar is said in the
// row, which keeps its button; pressed again, the answer comes in anew; a calendar found turns the
// row done.
TEST_F(WelcomeViewTest, TheCalendarsAllowSaysItLooksAndWhatItFound)
{
    ASSERT_TRUE(load()) << harness.messages().join('\n').toStdString();
    present();
    fakes.notifications().answerAuthorization(false);
    ASSERT_FALSE(renderSettled("welcome-calendar-before").isEmpty());
    QQuickItem* allow = inRow("calendarRow", "rowButton");
    QQuickItem* note = inRow("calendarRow", "rowNote");
    ASSERT_TRUE(allow && note);
    EXPECT_FALSE(note->isVisible());
    const auto press = [&] {
        const QPointF centre = allow->mapToScene(QPointF(allow->width() / 2, allow->height() / 2));
        QTest::mouseClick(view->window(), Qt::LeftButton, {}, centre.toPoint());
    };

    fakes.calendars().holdAccessAnswers = true;
    fakes.calendars().grantOnRequest = false;
    press();
    EXPECT_EQ(fakes.calendars().accessRequests, 1);
    EXPECT_EQ(allow->property("text").toString(), "Looking…");
    EXPECT_FALSE(allow->isEnabled());
    harness.grab("welcome-calendar-looking");
    press();
    EXPECT_EQ(fakes.calendars().accessRequests, 1) << "a press while looking starts no second look";

    fakes.calendars().answerAccess();
    EXPECT_EQ(allow->property("text").toString(), "Find Calendars");
    EXPECT_TRUE(allow->isEnabled());
    EXPECT_TRUE(allow->isVisible());
    EXPECT_TRUE(note->isVisible());
    EXPECT_EQ(note->property("text").toString(),
              "No calendar found on this computer. Add one in your calendar app, then press Find Calendars again.");
    EXPECT_TRUE(QTest::qWaitFor([&] { return note->opacity() == 1; }, 5000));
    EXPECT_TRUE(showsNotDone("calendarRow"));
    harness.grab("welcome-calendar-none-found");

    // Asked again with the same outcome: the line goes while looking and comes in again.
    press();
    EXPECT_FALSE(note->isVisible());
    fakes.calendars().answerAccess();
    EXPECT_TRUE(note->isVisible());
    EXPECT_LT(note->opacity(), 1);
    EXPECT_TRUE(QTest::qWaitFor([&] { return note->opacity() == 1; }, 5000));

    fakes.calendars().grantOnRequest = true;
    press();
    fakes.calendars().answerAccess();
    EXPECT_FALSE(note->isVisible());
    EXPECT_TRUE(QTest::qWaitFor([this] { return showsDone("calendarRow"); }, 10000));
    expectQuiet();
}

// The bar moved to a side: the guide sends the pointer to that edge, and a panel at the bottom is
// no matter of the bar's.
TEST_F(WelcomeViewTest, TheGuideNamesTheEdgeTheBarIsAt)
{
    // The panel at the bottom takes room, as in the first launch above.
    guide = std::make_unique<WelcomeGuide>(WelcomeGuide::Services{
        fakes.defaults(), fakes.notifications(), fakes.screens(), [this] { return clipboardAllowed; },
        [] { return pellandrine::DockEdge::left; }});
    ASSERT_TRUE(load()) << harness.messages().join('\n').toStdString();
    fakes.notifications().answerAuthorization(true);
    present();
    ASSERT_FALSE(renderSettled("welcome-bar-at-the-left").isEmpty());
    const QString caption = REQUIRED(itemNamed(view, "barRow"))->property("caption").toString();
    EXPECT_TRUE(caption.startsWith("Move the pointer to the left edge of the screen")) << caption.toStdString();
    EXPECT_FALSE(REQUIRED(itemNamed(view, "panelCaption"))->isVisible());
    expectQuiet();
}

// Everything allowed, and no panel at the bottom: every row done, and the footer holds only
// "Get Started" at its trailing end.
TEST_F(WelcomeViewTest, EverythingAllowedWithoutAPanelAtTheBottom)
{
    fakes.screens().areas = {{kWelcomeViewScreen, QRectF(0, 32, 1920, 1048)}};
    fakes.calendars().hasAccess = true;
    context->calendar()->reload();
    clipboardAllowed = true;
    ASSERT_TRUE(load()) << harness.messages().join('\n').toStdString();
    fakes.notifications().answerAuthorization(true);
    present();
    ASSERT_FALSE(renderSettled("welcome-all-done").isEmpty());

    for (const char* row : {"barRow", "clipboardRow", "notificationsRow", "calendarRow"})
        EXPECT_TRUE(showsDone(row)) << row;
    EXPECT_FALSE(REQUIRED(itemNamed(view, "panelCaption"))->isVisible());
    const QQuickItem* getStarted = itemNamed(view, "getStarted");
    EXPECT_NEAR(getStarted->mapToScene(QPointF(getStarted->width(), 0)).x(), 480 - 18, 0.5);
    expectQuiet();
}

// Buddy in the header plays only while the guide is shown.
TEST_F(WelcomeViewTest, BuddyIsLiveOnlyWhileShown)
{
    ASSERT_TRUE(load()) << harness.messages().join('\n').toStdString();
    present();
    ASSERT_FALSE(renderSettled("welcome-buddy").isEmpty());
    QQuickItem* buddy = itemNamed(view, "buddy");
    ASSERT_TRUE(buddy);
    EXPECT_FALSE(buddy->isEnabled()) << "deaf to the pointer";
    const QList<AnimationPlayer*> players = buddy->findChildren<AnimationPlayer*>();
    ASSERT_EQ(players.size(), 1);
    AnimationPlayer* player = players.first();
    ASSERT_TRUE(player->isLoaded());
    EXPECT_TRUE(player->isPlaying());

    harness.popover()->hide();
    EXPECT_FALSE(player->isPlaying());
    expectQuiet();
}

// Return, pressed while the sections are still coming in, gets started at once: the flag is stored
// as a true and the popover goes.
TEST_F(WelcomeViewTest, ReturnDuringTheEntranceGetsStarted)
{
    fakes.defaults().setString(WelcomeGuide::doneKey, "true");
    ASSERT_TRUE(load()) << harness.messages().join('\n').toStdString();
    harness.render(view, "welcome-before-entrance", QSize(480, 500), "#3a3a3c", 0);
    present();
    QQuickItem* footer = itemNamed(view, "footer");
    // A frame of the entrance, for a person to look at: the footer on its way in.
    ASSERT_TRUE(QTest::qWaitFor([&] { return footer->opacity() > 0.15 && footer->opacity() < 0.85; }, 10000));
    harness.grab("welcome-mid-entrance");
    ASSERT_FALSE(settled());

    QTest::keyClick(view->window(), Qt::Key_Return);
    EXPECT_EQ(fakes.defaults().kind(WelcomeGuide::doneKey), UserDefaults::Kind::Bool);
    EXPECT_TRUE(fakes.defaults().boolValue(WelcomeGuide::doneKey));
    EXPECT_FALSE(harness.popover()->presentation().isShown());
    expectQuiet();
}

} // namespace
