/*
 * Takes the next-event tile through its states: no access, no answer yet, nothing left, a meeting
 * ahead, one in progress and one later on. Each test sets up the fake store and then calls show(),
 * which builds the calendar model, loads the tile over it and renders it. The checks look items up
 * by object name and read a missing item as a state that is not shown. Event times are offsets
 * from the real time at which the fixture was made, because the tile itself draws for the real
 * time.
 */
#include "support/FakeOpener.h"
#include "support/FakeCalendarStore.h"
#include "support/FakeClock.h"
#include "support/FakePlatform.h"
#include "support/FakeScheduler.h"
#include "support/TempHome.h"
#include "support/ViewHarness.h"

#include "calendar/CalendarModel.h"
#include "calendar/NextEventTime.h"
#include "shell/WidgetContext.h"
#include "dock/AppModel.h"

#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>
#include <QtTest/QTest>

#include <gtest/gtest.h>

using namespace quorvelle;
using namespace testing_support;

namespace {

// What the desktop's opener was given.
using OpenedLinks = testing_support::FakeOpener;

// Holds the fakes, the model and the tile for one test. Changes to the store that the first
// drawing should reflect must come before show().
class NextEventWidgetTest : public testing::Test {
protected:
    NextEventWidgetTest()
    {
        // The tile draws for the real time; the model reads the same moment.
        clock.current = QDateTime::currentDateTime();
        const Platform& p = fakes.platform;
        appModel = std::make_unique<AppModel>(
            AppModel::Services{*p.paths, *p.defaults, *p.log, *p.clock, *p.displays, *p.loginItem});
        // The context is built on the app model, so it is made after it and, being declared later,
        // destroyed before it.
        context = std::make_unique<WidgetContext>(*appModel);
    }
    // Deletes the view only when no QObject parent will do so, which avoids a double delete. The
    // body runs before any member is destroyed, so the model is still there while the view goes.
    ~NextEventWidgetTest() override
    {
        if (view && !view->parent())
            delete view;
    }

    // Offsets are in seconds, and a negative one means already started: -300 with a length of 1200
    // began five minutes ago and ends in fifteen. The identifier is just the title, so events in
    // one test need different titles.
    CalendarStoreEvent event(const QString& title, qint64 startsIn, qint64 lasts) const
    {
        CalendarStoreEvent stored;
        stored.identifier = title;
        stored.title = title;
        stored.start = clock.current.addSecs(startsIn);
        stored.end = stored.start.addSecs(lasts);
        return stored;
    }

    // Loads the tile as the bar does, over a calendar model made now, and renders it.
    QQuickItem* show(const QString& screenshot)
    {
        context->adoptCalendar(std::make_unique<CalendarModel>(store, clock, scheduler));
        // Borrowed from the context, which owns the model.
        model = context->calendar();
        view = harness.loadTile(QStringLiteral("nextEvent"), context.get());
        if (!view)
            return nullptr;
        // Kept and not checked here, so that each test can decide; those that look at it require
        // it not to be empty.
        rendered = harness.render(view, screenshot, QSize(190, 56));
        return view;
    }

    // Searches the whole tree below the view and returns null when nothing has that name. Hidden
    // items are found too, so a null result means the item does not exist, not merely that it is
    // out of sight.
    QQuickItem* find(const char* name) const { return view->findChild<QQuickItem*>(QString::fromLatin1(name)); }
    // A missing item reads as an empty string, so a comparison fails with a message and does not
    // crash.
    QString text(const char* name) const
    {
        QQuickItem* item = find(name);
        return item ? item->property("text").toString() : QString();
    }
    // The point is in the item's own coordinates. QPointF(0, 0) is the null point and stands for
    // the centre, so an item of 40 by 20 is clicked at (20, 10).
    void click(QQuickItem* item, QPointF at = {}) const
    {
        const QPointF local = at.isNull() ? QPointF(item->width() / 2, item->height() / 2) : at;
        QTest::mouseClick(view->window(), Qt::LeftButton, {}, item->mapToScene(local).toPoint());
    }

    // The store, clock and scheduler come first so that they outlive the context and the model it
    // owns.
    FakeCalendarStore store;
    FakeClock clock;
    FakeScheduler scheduler;
    TempHome home;
    FakePlatform fakes{home};
    std::unique_ptr<AppModel> appModel;
    // Holds the calendar model the tile reads.
    std::unique_ptr<WidgetContext> context;
    CalendarModel* model = nullptr;
    // Made last and so destroyed first: the view goes before the model it reads.
    ViewHarness harness;
    // Null until show() has run, and still null if loading failed; the destructor allows for both.
    QQuickItem* view = nullptr;
    QString rendered;
};

TEST_F(NextEventWidgetTest, WithoutAccessItOffersToShowTheCalendar)
{
    store.hasAccess = false;
    store.events = { event("Design review", 25 * 60, 3600) };
    ASSERT_NE(show("next-event-no-access"), nullptr) << harness.messages().join('\n').toStdString();
    EXPECT_FALSE(rendered.isEmpty());
    EXPECT_EQ(view->size(), QSizeF(190, 56));
    // The two states exclude each other: the offer exists and the event's item does not.
    ASSERT_NE(find("noAccess"), nullptr);
    EXPECT_EQ(find("nextEvent"), nullptr);

    // The button asks for access, and the tile fills at once.
    click(find("requestAccess"));
    EXPECT_EQ(store.accessRequests, 1);
    EXPECT_EQ(store.applicationRequests, 0);
    // qWaitFor keeps the event loop running until the condition holds, for two seconds at most, so
    // the tile can rebuild itself after the grant.
    EXPECT_TRUE(QTest::qWaitFor([&] { return find("nextEvent") != nullptr; }, 2000));
    EXPECT_EQ(text("titleText"), "Design review");
    EXPECT_TRUE(harness.messages().isEmpty()) << harness.messages().join('\n').toStdString();
}

TEST_F(NextEventWidgetTest, NothingIsOfferedBeforeTheCalendarsAnswer)
{
    // The first answer is still on its way when the tile is first drawn: it must not offer
    // "Show my calendar" to someone whose calendars are merely slow.
    store.holdAnswers = true;
    store.events = { event("Design review", 25 * 60, 3600) };
    ASSERT_NE(show("next-event-before-answer"), nullptr) << harness.messages().join('\n').toStdString();
    EXPECT_EQ(view->size(), QSizeF(190, 56));
    // Unknown is a state of its own, apart from denied. The tile then shows neither the offer nor
    // an event, but keeps its full size.
    EXPECT_FALSE(model->isAccessKnown());
    EXPECT_EQ(find("noAccess"), nullptr);
    EXPECT_EQ(find("nextEvent"), nullptr);
    // Lets the held answer through; only now may the event appear.
    store.answerHeld();
    EXPECT_TRUE(QTest::qWaitFor([&] { return find("nextEvent") != nullptr; }, 2000));
    EXPECT_EQ(find("noAccess"), nullptr);
}

TEST_F(NextEventWidgetTest, NothingLeftSaysSo)
{
    // Began an hour ago and lasts five more, so it is still running. The tile must say that all is
    // done even so, as an all-day event does not count as the next one.
    CalendarStoreEvent holiday = event("Company day", -3600, 6 * 3600);
    holiday.isAllDay = true;
    store.events = { holiday, event("Over", -7200, 3600) };
    ASSERT_NE(show("next-event-all-done"), nullptr) << harness.messages().join('\n').toStdString();
    EXPECT_FALSE(rendered.isEmpty());
    EXPECT_NE(find("allDone"), nullptr);
    EXPECT_EQ(find("nextEvent"), nullptr);
    EXPECT_TRUE(harness.messages().isEmpty()) << harness.messages().join('\n').toStdString();
}

TEST_F(NextEventWidgetTest, AnUpcomingMeetingWithItsJoinButton)
{
    // Starts 1530 seconds ahead. The spare 30 seconds cover the time between reading the clock and
    // drawing: until they are used up, 25 whole minutes remain.
    CalendarStoreEvent review = event("Design review with the platform team", 25 * 60 + 30, 3600);
    review.location = QStringLiteral("https://us02web.zoom.us/j/8123?pwd=x");
    review.color = QColor("#ff9f0a");
    store.events = { review };
    OpenedLinks links;
    ASSERT_NE(show("next-event-upcoming"), nullptr) << harness.messages().join('\n').toStdString();
    EXPECT_FALSE(rendered.isEmpty());
    EXPECT_TRUE(text("timeText").startsWith("In 25 min \u00B7 ")) << text("timeText").toStdString();
    // An upcoming event's time takes the colour stored with the event.
    EXPECT_EQ(find("timeText")->property("color").value<QColor>(), QColor("#ff9f0a"));
    EXPECT_EQ(text("titleText"), review.title);
    // A long title stays on one line inside the tile.
    EXPECT_LE(find("titleText")->mapToItem(view, QPointF(find("titleText")->width(), 0)).x(), 190 - 12);
    QQuickItem* join = find("join");
    ASSERT_NE(join, nullptr);
    // The button ends at x = 178, give or take half a unit, however long the title is.
    EXPECT_NEAR(join->mapToItem(view, QPointF(join->width(), 0)).x(), 190 - 12, 0.5);

    // Join opens the link with the browser and nothing else; the tile opens the calendar.
    click(join);
    // Asserted, because first() below must not be called on an empty list.
    ASSERT_EQ(links.opened(1).size(), 1);
    EXPECT_EQ(links.opened().first(), QUrl("https://us02web.zoom.us/j/8123?pwd=x"));
    EXPECT_EQ(store.applicationRequests, 0);
    // Outside the button the click belongs to the tile, which asks for the application and opens
    // no further link.
    click(find("titleText"));
    EXPECT_EQ(store.applicationRequests, 1);
    EXPECT_EQ(links.opened().size(), 1);
    EXPECT_TRUE(harness.messages().isEmpty()) << harness.messages().join('\n').toStdString();
}

TEST_F(NextEventWidgetTest, AMeetingInProgressIsGreenWithItsEnd)
{
    // Began five minutes ago and ends in fifteen.
    CalendarStoreEvent standup = event("Stand-up", -5 * 60, 20 * 60);
    // A hostile link in the notes is no meeting link: no join button.
    standup.notes = QStringLiteral("javascript:alert(1)//zoom.us/j/1 file://zoom.us/x");
    // The meeting in progress takes the tile, ahead of the one that starts in three hours.
    store.events = { standup, event("Later", 3 * 3600, 3600) };
    ASSERT_NE(show("next-event-now"), nullptr) << harness.messages().join('\n').toStdString();
    EXPECT_FALSE(rendered.isEmpty());
    EXPECT_TRUE(text("timeText").startsWith("Now \u00B7 until ")) << text("timeText").toStdString();
    // Green marks a meeting in progress.
    EXPECT_EQ(find("timeText")->property("color").value<QColor>(), QColor::fromRgb(48, 209, 88));
    EXPECT_EQ(text("titleText"), "Stand-up");
    EXPECT_EQ(find("join"), nullptr);
    EXPECT_TRUE(harness.messages().isEmpty()) << harness.messages().join('\n').toStdString();
}

TEST_F(NextEventWidgetTest, LaterTodayShowsTheWeekdayAndTime)
{
    // Two hours ahead the tile gives a weekday and a time, not the countdown used for 25 minutes.
    store.events = { event("Planning", 2 * 3600, 3600) };
    ASSERT_NE(show("next-event-later"), nullptr) << harness.messages().join('\n').toStdString();
    const QDateTime start = clock.current.addSecs(2 * 3600);
    // The expected text comes from the formatter itself, so this checks that the tile passes it
    // the right times, locale and zone. The weekday check below does not rely on the formatter. It
    // takes the day from the start, which holds past midnight too: at 23:00 the event falls at
    // 01:00 on the next day.
    EXPECT_EQ(text("timeText"),
        NextEventTime::format(start, start.addSecs(3600), clock.current, QLocale(), QTimeZone::systemTimeZone()));
    EXPECT_TRUE(
        text("timeText").startsWith(QLocale().dayName(start.toLocalTime().date().dayOfWeek(), QLocale::ShortFormat)));
    EXPECT_TRUE(harness.messages().isEmpty()) << harness.messages().join('\n').toStdString();
}

} // namespace

