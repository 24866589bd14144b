/*
 * Renders the agenda and week calendar tiles and checks what a user would see in them and what a
 * click sets off. For the agenda, a test first fills the fake store, then calls agenda(), which
 * builds a calendar model over that store and loads the tile through the widget context. The week
 * tile gets no context: week() hands it a first weekday and a date as properties. Both leave the
 * loaded item in a shared view pointer, which texts() and click() then work on. Expected names and
 * times come from the default locale, so the checks do not depend on one language.
 */
#include "support/FakeOpener.h"
#include "support/FakeCalendarStore.h"
#include "support/FakeClock.h"
#include "support/FakePlatform.h"
#include "support/FakeScheduler.h"
#include "support/ItemTree.h"
#include "support/TempHome.h"
#include "support/ViewHarness.h"

#include "calendar/CalendarModel.h"
#include "dock/AppModel.h"
#include "shell/WidgetContext.h"
#include "calendar/CalendarTileText.h"
#include "time/TimeOfDay.h"

#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>
#include <QtTest/QTest>

#include <gtest/gtest.h>

using namespace quorvelle;
using namespace testing_support;

namespace {

// What the desktop's opener was given.
using OpenedAgendaLinks = testing_support::FakeOpener;

// isVisible() is the effective visibility in Qt Quick: an item under a hidden parent is left out
// too. A row that exists but is hidden therefore does not count as shown.
QList<QQuickItem*> calendarItemsNamed(QQuickItem* root, const QString& name)
{
    QList<QQuickItem*> found;
    for (QQuickItem* item : itemsNamed(root, name))
        if (item->isVisible())
            found.append(item);
    return found;
}

// Each test gets a fresh fixture, so the counters in the fake store start anew and can be compared
// with exact numbers.
class CalendarTilesTest : public testing::Test {
protected:
    // A morning of the local day: the agenda reads no clock of its own, only the model.
    CalendarTilesTest()
    {
        // Mid-morning leaves room on both sides: an event two hours ago and one some hours ahead
        // both fall on the same local day.
        clock.current = QDateTime(QDate(2026, 12, 12), QTime(9, 30));
        const Platform& p = fakes.platform;
        // The app model runs on the fake platform's own services, its clock included. The clock
        // set above goes to the calendar model, in agenda().
        appModel = std::make_unique<AppModel>(
            AppModel::Services{*p.paths, *p.defaults, *p.log, *p.clock, *p.displays, *p.loginItem});
        context = std::make_unique<WidgetContext>(*appModel);
    }

    // Times are seconds relative to the fixture's clock, and a negative startsIn means already
    // started. The offset is part of the identifier, so events with equal or empty titles still
    // differ: offsets 60 and 61 with no title give "60" and "61".
    CalendarStoreEvent event(const QString& title, qint64 startsIn, qint64 lasts = 1800) const
    {
        CalendarStoreEvent stored;
        stored.identifier = title + QString::number(startsIn);
        stored.title = title;
        stored.start = clock.current.addSecs(startsIn);
        stored.end = stored.start.addSecs(lasts);
        return stored;
    }
    // Events still to come today, whatever the time of day the test runs at: `count` of them
    // spread over the minutes left before midnight.
    QList<CalendarStoreEvent> laterToday(const QStringList& titles) const
    {
        // At 09:30 there are 52200 seconds left. Three titles divide that by five, so they start
        // 10440, 20880 and 31320 seconds ahead, at 12:24, 15:18 and 18:12. Dividing by two more
        // than the count keeps the last one clear of midnight, and the floor of one second keeps a
        // start after now when hardly any time is left.
        const qint64 left = clock.current.secsTo(QDateTime(clock.current.date().addDays(1), QTime(0, 0)));
        QList<CalendarStoreEvent> events;
        for (qsizetype i = 0; i < titles.size(); ++i)
            events.append(event(titles.at(i), std::max<qint64>(1, left * (i + 1) / (titles.size() + 2)), 60));
        return events;
    }

    // The store must hold its events and access flag before this call. Returns null when the tile
    // cannot be loaded, which callers check with ASSERT_NE before they touch the view.
    QQuickItem* agenda(const QString& screenshot)
    {
        // The tile as the bar makes it, over a calendar model made now for the events the test stored.
        context->adoptCalendar(std::make_unique<CalendarModel>(store, clock, scheduler));
        // The context owns the model; this is only a borrowed pointer to it.
        model = context->calendar();
        view = harness.loadTile(QStringLiteral("agenda"), context.get());
        if (!view)
            return nullptr;
        // EXPECT and not ASSERT, because gtest's ASSERT macros only work in functions that return
        // void.
        EXPECT_FALSE(harness.render(view, screenshot, QSize(210, 56)).isEmpty());
        return view;
    }
    QQuickItem* week(const QDateTime& now, int firstDay, const QString& screenshot)
    {
        // Built apart: the first weekday is set here; the bar's tile takes the locale's.
        view = harness.load(QStringLiteral("WeekWidget"), {{"firstDayOfWeek", firstDay}});
        if (!view)
            return nullptr;
        // Set after the first tick, which the next one (a minute away) does not reach in the test.
        view->setProperty("now", now);
        EXPECT_FALSE(harness.render(view, screenshot, QSize(236, 56)).isEmpty());
        // The render runs the event loop; on a busy machine it can reach the next minute, whose tick
        // brings the real date back. Set again, the bindings follow at once, with no loop in between.
        view->setProperty("now", now);
        return view;
    }
    // Gives the text of each visible item of that name, so comparing the whole list checks the
    // number of items as well as their wording. An item without a text property adds an empty
    // string.
    QStringList texts(const char* name) const
    {
        QStringList out;
        for (QQuickItem* item : calendarItemsNamed(view, QString::fromLatin1(name)))
            out.append(item->property("text").toString());
        return out;
    }
    // The click goes to the window at the item's centre, not to the item itself, so whichever item
    // takes the mouse at that point gets it. This is what lets a test tell a button's click from
    // the tile's.
    void click(QQuickItem* item) const
    {
        QTest::mouseClick(view->window(), Qt::LeftButton, {},
                          item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint());
    }

    // Order matters from here on: members are built downwards and destroyed upwards. The store,
    // clock and scheduler outlive the context, which owns the model built on them, and the harness
    // goes before the context its tile reads.
    FakeCalendarStore store;
    FakeClock clock;
    FakeScheduler scheduler{&clock};
    TempHome home;
    FakePlatform fakes{home};
    std::unique_ptr<AppModel> appModel;
    std::unique_ptr<WidgetContext> context;
    CalendarModel* model = nullptr;
    ViewHarness harness;
    // Null until agenda() or week() has loaded a tile.
    QQuickItem* view = nullptr;
};

TEST_F(CalendarTilesTest, TheWeekFromTheUsersFirstWeekday)
{
    // 2026-12-13 is a Sunday.
    const QDateTime sunday(QDate(2026, 12, 13), QTime(15, 0));
    const QLocale locale;
    // todayIndex is the cell the 13th falls in. A week from Monday runs from the 7th to the 13th,
    // so the index is 6; a week from Sunday runs from the 13th to the 19th, so it is 0.
    const struct {
        int firstDay;
        int todayIndex;
        const char* screenshot;
    } cases[] = {{Qt::Monday, 6, "tile-week-monday-first"}, {Qt::Sunday, 0, "tile-week-sunday-first"}};
    for (const auto& c : cases) {
        ASSERT_NE(week(sunday, c.firstDay, c.screenshot), nullptr) << harness.messages().join('\n').toStdString();
        EXPECT_EQ(view->implicitWidth(), 236);
        // The standalone form is for a month name without a day beside it; some languages spell
        // the two differently.
        EXPECT_EQ(texts("month"), QStringList{locale.standaloneMonthName(12, QLocale::LongFormat)});
        const QStringList numbers = texts("dayNumber");
        // Stops here on a wrong count, since at() below needs index 6 to exist.
        ASSERT_EQ(numbers.size(), 7);
        EXPECT_EQ(numbers.at(c.todayIndex), locale.toString(13));
        const QList<QQuickItem*> cells = calendarItemsNamed(view, QStringLiteral("day"));
        ASSERT_EQ(cells.size(), 7);
        // Compares both ways: today's cell must have the highlight colour and the other six must
        // not.
        for (int i = 0; i < 7; ++i)
            EXPECT_EQ(cells.at(i)->property("color").value<QColor>() == QColor("#0a84ff"), i == c.todayIndex)
                << c.firstDay << " cell " << i;
        EXPECT_EQ(texts("weekday").at(c.todayIndex), locale.dayName(Qt::Sunday, QLocale::ShortFormat));
        // Each pass loads its own view, so the old one is deleted first and the pointer cleared.
        delete view;
        view = nullptr;
    }
    // One message collected by the harness is enough to fail, and the messages are printed with
    // the failure.
    EXPECT_TRUE(harness.messages().isEmpty()) << harness.messages().join('\n').toStdString();
}

TEST_F(CalendarTilesTest, WithoutAccessTheAgendaOffersToShowTheCalendar)
{
    store.hasAccess = false;
    // The event is stored although access is denied, so there is a row to appear once access is
    // granted.
    store.events = laterToday({"Design review"});
    ASSERT_NE(agenda("tile-agenda-no-access"), nullptr) << harness.messages().join('\n').toStdString();
    EXPECT_EQ(view->implicitWidth(), 210);
    EXPECT_EQ(texts("requestAccess"), QStringList{"Show my calendar"});
    click(calendarItemsNamed(view, "requestAccessArea").first());
    EXPECT_EQ(store.accessRequests, 1);
    // The button must keep the click to itself; a click that reaches the tile asks for the
    // calendar application.
    EXPECT_EQ(store.applicationRequests, 0);
    // Granted: the rows replace the button once the model reloads.
    EXPECT_TRUE(QTest::qWaitFor([&] { return texts("eventTitle") == QStringList{"Design review"}; }, 2000));
    EXPECT_TRUE(harness.messages().isEmpty()) << harness.messages().join('\n').toStdString();
}

TEST_F(CalendarTilesTest, NoMoreEventsToday)
{
    // Ran from 07:30 to 08:30, so it belongs to today but ended an hour before the clock's 09:30.
    store.events = {event("Over", -7200, 3600)};
    ASSERT_NE(agenda("tile-agenda-no-more"), nullptr) << harness.messages().join('\n').toStdString();
    EXPECT_EQ(texts("noMoreEvents"), QStringList{"No more events"});
    EXPECT_TRUE(texts("eventTitle").isEmpty());
    EXPECT_TRUE(harness.messages().isEmpty()) << harness.messages().join('\n').toStdString();
}

TEST_F(CalendarTilesTest, TheFirstTwoOfTodaysEvents)
{
    // Titles are plain text, never markup.
    store.events = laterToday({"<b>Planning</b> with a long title that does not fit", "1:1", "Retro"});
    ASSERT_NE(agenda("tile-agenda-three-events"), nullptr) << harness.messages().join('\n').toStdString();
    // Three events are stored and the latest, "Retro", gets no row.
    EXPECT_EQ(texts("eventTitle"), (QStringList{"<b>Planning</b> with a long title that does not fit", "1:1"}));
    const QList<QQuickItem*> titles = calendarItemsNamed(view, "eventTitle");
    // The text property returns the raw string in any format, so the tags in it prove nothing
    // about how it is drawn; the format has to be checked itself.
    EXPECT_EQ(titles.first()->property("textFormat").toInt(), int(Qt::PlainText));
    EXPECT_EQ(titles.first()->property("lineCount").toInt(), 1);
    // At least 4 points between the title and the time.
    const QList<QQuickItem*> times = calendarItemsNamed(view, "eventTime");
    ASSERT_EQ(times.size(), 2);
    // Both edges are mapped into the tile, as each item's own x counts from its parent. The gap
    // from the title's right edge to the time's left edge must be at least 9.5.
    EXPECT_GE(times.first()->mapToItem(view, QPointF(0, 0)).x()
                  - titles.first()->mapToItem(view, QPointF(titles.first()->width(), 0)).x(),
              4 + 6 - 0.5);
    const QDateTime start = store.events.first().start;
    EXPECT_EQ(texts("eventTime").first(), TimeOfDay::shortTime(start, QLocale(), QTimeZone::systemTimeZone()));
    EXPECT_EQ(texts("eventTime").first().count(QLatin1Char(':')), 1) << "hour and minute only";
    EXPECT_TRUE(harness.messages().isEmpty()) << harness.messages().join('\n').toStdString();
}

TEST_F(CalendarTilesTest, AllDayAndAJoinButtonThatWinsOverTheTileClick)
{
    // Only the title and identifier of this call last: the times are replaced below by midnight to
    // midnight.
    CalendarStoreEvent holiday = event("Company day", -3600, 48 * 3600);
    holiday.isAllDay = true;
    holiday.start = QDateTime(clock.current.date(), QTime(0, 0));
    holiday.end = holiday.start.addDays(1);
    CalendarStoreEvent call = laterToday({"Sync"}).first();
    call.location = QStringLiteral("https://meet.google.com/abc-defg-hij");
    store.events = {holiday, call};
    OpenedAgendaLinks links;
    ASSERT_NE(agenda("tile-agenda-all-day-join"), nullptr) << harness.messages().join('\n').toStdString();
    EXPECT_EQ(texts("eventTitle"), (QStringList{"Company day", "Sync"}));
    EXPECT_EQ(texts("eventTime").first(), "All day");
    const QList<QQuickItem*> joins = calendarItemsNamed(view, "join");
    // Only the call has a link in its location, so the holiday must have no button.
    ASSERT_EQ(joins.size(), 1);
    EXPECT_EQ(joins.first()->width(), 18);

    click(joins.first());
    EXPECT_EQ(links.opened(1), QList<QUrl>{QUrl("https://meet.google.com/abc-defg-hij")});
    EXPECT_EQ(store.applicationRequests, 0);
    // A click on the title falls to the tile: the application is asked for once, and the list of
    // opened links stays at one.
    click(calendarItemsNamed(view, "eventTitle").first());
    EXPECT_EQ(store.applicationRequests, 1);
    EXPECT_EQ(links.opened().size(), 1);
    EXPECT_TRUE(harness.messages().isEmpty()) << harness.messages().join('\n').toStdString();
}

TEST_F(CalendarTilesTest, AThousandEventsWithEmptyTitlesStillTwoRows)
{
    QList<CalendarStoreEvent> many;
    for (int i = 0; i < 1000; ++i) {
        // Starts run from 60 to 1059 seconds ahead, a second apart, so all the events are still to
        // come and overlap.
        CalendarStoreEvent e = event(QString(), 60 + i);
        e.title = QString();
        many.append(e);
    }
    store.events = many;
    ASSERT_NE(agenda("tile-agenda-many"), nullptr) << harness.messages().join('\n').toStdString();
    // Counts the rows, since empty titles would not tell one row from another.
    EXPECT_EQ(calendarItemsNamed(view, "eventRow").size(), 2);
    EXPECT_TRUE(harness.messages().isEmpty()) << harness.messages().join('\n').toStdString();
}

} // namespace

