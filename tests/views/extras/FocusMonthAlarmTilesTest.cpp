/*
 * Checks what the focus, month and alarm tiles draw and how they react to clicks and passing time.
 * A test either loads one bare tile with still() and feeds it through QML properties, or calls
 * makeContext() and then dispatched() to get the tile fed by the real models over fake services.
 * Settings that the models read have to be stored before makeContext(), and dispatched() needs the
 * context made there. Both loaders replace `view` and `tile`, in which the other helpers look
 * items up by object name. The tile's "now" and the fake clock are separate: the tiles are paused,
 * so after ring() has moved the clock a test copies its time to the tile.
 */
#include "support/FakePlatform.h"
#include "support/ItemTree.h"
#include "support/TempHome.h"
#include "support/TestDates.h"
#include "support/ViewHarness.h"

#include "calendar/CalendarModel.h"
#include "shell/WidgetContext.h"
#include "dock/WidgetEnvironment.h"
#include "extras/ExtraModels.h"
#include "focus/PomodoroTimer.h"
#include "dock/AppModel.h"

#include <PellandrineCore/time/DayKey.h>

#include <QtCore/QLocale>
#include <QtGui/QColor>
#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>
#include <QtTest/QTest>

#include <gtest/gtest.h>

using namespace std::chrono_literals;
using namespace quorvelle;
using namespace testing_support;
using pellandrine::DockWidget;

namespace {

// A QDateTime made without a zone is in the system's local time, so the expectations are
// wall-clock times and hold in whatever zone the tests run.
QDateTime focusMonthAlarmLocal(int year, int month, int day, int hour, int minute, int second = 0)
{
    return QDateTime(QDate(year, month, day), QTime(hour, minute, second));
}

// The focus, month and alarm tiles, alone (held still at a moment the test sets) or through the
// bar's dispatch over the real models: the pomodoro's history, the month's events from a fake
// calendar store, and the extras' alarm on the fake clock and scheduler.
class FocusMonthAlarmTilesTest : public testing::Test {
protected:
    FocusMonthAlarmTilesTest()
    {
        // Fixes the 12-hour clock and the week that begins on Sunday, whatever the machine uses.
        // m_locale has already taken the previous default, as members are initialised before this
        // body runs.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        // Half an hour before the 7:30 that the alarm has without stored settings, hence the "In
        // 30 min" in the tests below.
        fakes.clock().current = focusMonthAlarmLocal(2026, 12, 12, 7, 0);
    }
    ~FocusMonthAlarmTilesTest() override
    {
        // The view is bound to the context and the models, so it goes first: this body runs before
        // the members are destroyed.
        delete view;
        QLocale::setDefault(m_locale);
    }

    // The models, made after the test stored what they read.
    void makeContext()
    {
        // The order counts: the context is built on the model, and the extras, pomodoro and
        // calendar are then handed over to the context, which the bar's dispatch gets as a whole.
        const Platform& p = fakes.platform;
        model = std::make_unique<AppModel>(
            AppModel::Services{*p.paths, *p.defaults, *p.log, *p.clock, *p.displays, *p.loginItem});
        context = std::make_unique<WidgetContext>(*model);
        ExtraModels::Services services{*p.defaults, *p.clock, *p.scheduler, *p.wakeTimers, *p.sounds, *p.paths, *p.log};
        // Set on its own after the braces, as a pointer to the same fake store whose events and
        // requests the month test fills and counts.
        services.calendars = &fakes.calendars();
        context->adoptExtras(std::make_unique<ExtraModels>(services));
        context->adoptPomodoro(std::make_unique<PomodoroTimer>(PomodoroTimer::Services{
            *p.defaults, *p.clock, *p.wakeTimers, *p.notifications, *p.sounds}));
        context->adoptCalendar(std::make_unique<CalendarModel>(*p.calendars, *p.clock, *p.scheduler));
        // Stands in for the settings window: it only notes which widget asked, so a test can tell
        // a click on the tile from a click on a button in it. The item's id is dropped.
        context->setOpenSettings([this](DockWidget widget, const QUuid&) { opened.append(widget.rawValue()); });
    }

    // A tile held still at `now`: its timeline is paused, as in a hidden bar, so only the moment the
    // test sets is drawn.
    QQuickItem* still(const QString& type, const QDateTime& now, const QString& screenshot, const QString& more = {})
    {
        // Lets one test load many cases in a row. Pointers to items of the earlier view are
        // dangling from here on.
        delete view;
        // `more` lands inside the tile's own braces, so it can bind the tile's properties or
        // declare new ones. widgetsActive is false from the start, but the tile still begins with
        // the real time until "now" is set below.
        view = harness.load(QStringLiteral("Item { WidgetEnvironment.widgetsActive: false; %1 { objectName: \"tile\"; %2 } }")
                                .arg(type, more));
        if (!view)
            return nullptr;
        tile = itemNamed(view, QStringLiteral("tile"));
        tile->setProperty("now", now);
        // The outer Item has no size of its own, so it takes the size the tile asks for; the
        // picture then holds the tile and nothing else.
        const QSize size(int(tile->implicitWidth()), int(tile->implicitHeight()));
        view->setSize(size);
        // An empty picture counts as a failure too, so the one ASSERT_NE at the caller covers both
        // loading and drawing.
        return harness.render(view, screenshot, size, QStringLiteral("#1c1c1e"), 80).isEmpty() ? nullptr : tile;
    }
    // The tile of `widget` through the bar's dispatch, paused; the tile itself in `tile`.
    QQuickItem* dispatched(const char* widget, const QString& screenshot, bool isPreview = false)
    {
        delete view;
        // A gallery preview has no item in the bar and so an empty id; a tile in the bar gets a
        // fresh one at each load.
        view = harness.load("WidgetView",
            {{"widget", widget}, {"context", QVariant::fromValue(context.get())}, {"isPreview", isPreview},
                {"itemID", isPreview ? QString() : QUuid::createUuid().toString(QUuid::WithoutBraces)}});
        if (!view)
            return nullptr;
        // The pause can be set only once the view exists, so the tile has already taken the real
        // time. Tests that need another moment set "now" on `tile` afterwards.
        qobject_cast<WidgetEnvironmentAttached*>(qmlAttachedPropertiesObject<WidgetEnvironment>(view))
            ->setWidgetsActive(false);
        // The tile: the outermost item that keeps its own "now", however deep the dispatch put it.
        const QList<QQuickItem*> found = itemsWhere(view, [](QQuickItem* item) {
            return item->metaObject()->indexOfProperty("now") >= 0;
        });
        tile = found.value(0);
        if (!tile)
            return nullptr;
        const QSize size(int(view->implicitWidth()), int(view->implicitHeight()));
        view->setSize(size);
        // Returns the dispatch's root, unlike still(), which returns the tile: sizes and clicks on
        // the whole widget go through the root, "now" and the other tile properties through
        // `tile`.
        return harness.render(view, screenshot, size, QStringLiteral("#1c1c1e"), 80).isEmpty() ? nullptr : view;
    }
    void snapshot(const QString& name)
    {
        // Lets changes that are still queued after a click or a model update reach the items
        // before the picture is taken.
        QCoreApplication::processEvents();
        EXPECT_FALSE(harness.grab(name).isEmpty());
    }
    QString text(const QString& name) const
    {
        QQuickItem* item = itemNamed(view, name);
        // A missing item gives a text no tile shows, so a comparison fails with a clear message
        // instead of a null access.
        return item ? item->property("text").toString() : QStringLiteral("<missing>");
    }
    QColor color(QQuickItem* item) const { return item->property("color").value<QColor>(); }
    void click(QQuickItem* item, QPointF at = {-1, -1}) const
    {
        // A layout that just changed (the ringing face coming up) is laid out before drawing: draw
        // once, so the click lands where the button is.
        view->window()->grabWindow();
        // The default point has a negative x and stands for the item's centre. A given point is in
        // the item's own coordinates and is mapped to the window below.
        if (at.x() < 0)
            at = QPointF(item->width() / 2, item->height() / 2);
        QTest::mouseClick(view->window(), Qt::LeftButton, {}, item->mapToScene(at).toPoint());
    }
    // The month tile's cells, row by row: {day, today capsule shown, dot shown, number's alpha}.
    struct Cell {
        // 0 for a blank cell before the first or after the last day of the month.
        int day;
        bool today;
        bool dot;
        double alpha;
    };
    [[nodiscard]] QList<QList<Cell>> monthCells() const
    {
        QList<QList<Cell>> rows;
        for (QQuickItem* week : itemsNamed(view, "week")) {
            QList<Cell> cells;
            for (QQuickItem* cell : itemsNamed(week, "cell")) {
                QQuickItem* number = itemNamed(cell, "number");
                // A blank cell still has its number item, only inside a hidden parent, so its text
                // must not be read as a day.
                const bool shown = number->parentItem()->isVisible();
                cells.append(
                    { shown ? number->property("text").toInt() : 0, REQUIRED(itemNamed(cell, "today"))->isVisible(),
                        REQUIRED(itemNamed(cell, "dot"))->isVisible(), color(number).alphaF() });
            }
            rows.append(cells);
        }
        return rows;
    }
    AlarmClock& alarm() { return *context->extras()->alarm(); }
    // The alarm rings: at its time on the fake clock, 5 seconds in.
    void ring()
    {
        // From 7:00 with the alarm at 7:30 this advances 1,800,000 + 5,000 ms, to 7:30:05. While a
        // snooze is pending the next fire date is the snooze's end, so a second call rings that.
        // The clock moves along with the scheduler.
        const QDateTime due = alarm().nextFireDate(fakes.clock().now());
        fakes.scheduler().advance(std::chrono::milliseconds(fakes.clock().now().msecsTo(due) + 5000));
    }

    // The order of these members is the order they are built in: the fakes take the home, and the
    // context takes the model. They are destroyed the other way round.
    TempHome home;
    FakePlatform fakes{home};
    std::unique_ptr<AppModel> model;
    std::unique_ptr<WidgetContext> context;
    QStringList opened;
    ViewHarness harness;
    // Owned here: the loaders delete the previous view and the destructor the last one. Null when
    // loading failed.
    QQuickItem* view = nullptr;
    // Part of `view` and not owned; good only until the next still() or dispatched().
    QQuickItem* tile = nullptr;

private:
    // The default locale from before the test, put back by the destructor so that later tests in
    // the same process don't inherit this one's.
    QLocale m_locale;
};

TEST_F(FocusMonthAlarmTilesTest, FocusBarsFollowTheWeekTheScaleAndToday)
{
    // Wednesday 9 December 2026.
    const QDateTime wednesday = focusMonthAlarmLocal(2026, 12, 9, 15, 0);
    struct Case {
        const char* screenshot;
        QLocale locale;
        const char* history;
        const char* total;
        QList<double> heights;
        // "e" is a day without sessions, "t" today with sessions, "o" another day with sessions.
        // Today without sessions is "e" too, as in focus-0-2-5, where Wednesday has no entry.
        QList<const char*> tones;
        const char* labels;
        const char* firstHelp;
    };
    const QLocale us(QLocale::English, QLocale::UnitedStates);
    const QLocale uk(QLocale::English, QLocale::UnitedKingdom);
    // A bar is 26 high for the week's largest count, but the scale never ends below 4, and no bar
    // is lower than 3. In focus-0-2-5 the largest is 5, so 2 gives 2 / 5 * 26 = 10.4. In
    // focus-today the largest is only 2, so it is measured against 4: 1 gives 6.5 and 2 gives 13.
    // There the 9 of Sunday 6 December belongs to the week before and is left out of the total;
    // with Sunday first the same day is in the week, and 2 gives 2 / 9 * 26 = 52 / 9.
    const Case cases[] = {
        {"focus-empty", uk, "{}", "0", {3, 3, 3, 3, 3, 3, 3}, {"e", "e", "e", "e", "e", "e", "e"}, "MTWTFSS",
         "Monday: 0"},
        {"focus-0-2-5", uk, R"({"2026-12-07": 0, "2026-12-08": 2, "2026-12-10": 5})", "7", {3, 10.4, 3, 26, 3, 3, 3},
         {"e", "o", "e", "o", "e", "e", "e"}, "MTWTFSS", "Monday: 0"},
        {"focus-today", uk, R"({"2026-12-08": 1, "2026-12-09": 2, "2026-12-06": 9})", "3", {3, 6.5, 13, 3, 3, 3, 3},
         {"e", "o", "t", "e", "e", "e", "e"}, "MTWTFSS", "Monday: 0"},
        // Where the week begins on Sunday, Sunday's bar comes first.
        {"focus-sunday-first", us, R"({"2026-12-06": 9, "2026-12-09": 2})", "11", {26, 3, 3, 52.0 / 9, 3, 3, 3},
         {"o", "e", "e", "t", "e", "e", "e"}, "SMTWTFS", "Sunday: 9"},
        // A hand-edited history: keys that are no day keys, a negative and a huge count.
        {"focus-bad-history", uk,
         R"({"monday": 3, "2026-12-7": 4, "2026-12-08": -6, "2026-12-09": 9223372036854775807, "2026-12-10": 9223372036854775807})",
         "9223372036854775807", {3, 3, 26, 26, 3, 3, 3}, {"e", "e", "t", "o", "e", "e", "e"}, "MTWTFSS", "Monday: 0"},
    };
    for (const Case& c : cases) {
        // Set before loading, so that the new tile takes its first weekday and its letters from
        // this case's locale.
        QLocale::setDefault(c.locale);
        // In parentheses: after a colon QML reads a bare `{...}` as a block, whose value is undefined.
        ASSERT_NE(still("FocusStatsWidget", wednesday, c.screenshot, QStringLiteral("history: (%1)").arg(QLatin1String(c.history))), nullptr)
            << c.screenshot << harness.messages().join('\n').toStdString();
        EXPECT_EQ(tile->implicitWidth(), 156);
        EXPECT_EQ(text("total"), c.total) << c.screenshot;
        const QList<QQuickItem*> bars = itemsNamed(view, "bar");
        const QList<QQuickItem*> labels = itemsNamed(view, "label");
        ASSERT_EQ(bars.size(), 7) << c.screenshot;
        QString letters;
        for (int i = 0; i < 7; ++i) {
            EXPECT_NEAR(bars[i]->height(), c.heights[i], 1e-6) << c.screenshot << " bar " << i;
            const QColor fill = color(bars[i]);
            // rgb() leaves the opacity out, so the colour and the strength of a bar are checked
            // apart.
            const QString tone = QString::fromLatin1(c.tones[i]);
            // Faint white without sessions, orange for today, half orange for the other days.
            EXPECT_EQ(fill.rgb(), tone == "e" ? QColor("white").rgb() : QColor("#ff9f0a").rgb()) << c.screenshot << " bar " << i;
            EXPECT_NEAR(fill.alphaF(), tone == "e" ? 0.12 : tone == "t" ? 1 : 0.5, 0.01) << c.screenshot << " bar " << i;
            // Bars stand on one line, each over its weekday's letter.
            EXPECT_NEAR(bars[i]->mapToScene(QPointF(0, bars[i]->height())).y(), bars[0]->mapToScene(QPointF(0, bars[0]->height())).y(), 0.01);
            letters += labels[i]->property("text").toString();
            // Wednesday is column 3 when the week begins on Sunday and column 2 when it begins on
            // Monday. Its letter is at full strength even when its bar is empty.
            EXPECT_NEAR(color(labels[i]).alphaF(), i == (c.locale == us ? 3 : 2) ? 1 : 0.45, 0.01) << c.screenshot;
        }
        EXPECT_EQ(letters, c.labels) << c.screenshot;
        // Looked up as a plain QObject, so it need not be a visual item. Its text has one line a
        // day in the order of the bars.
        const QObject* hover = view->findChild<QObject*>("help");
        ASSERT_NE(hover, nullptr);
        const QStringList help = hover->property("text").toString().split('\n');
        ASSERT_EQ(help.size(), 7) << c.screenshot;
        EXPECT_EQ(help.first(), c.firstHelp) << c.screenshot;
    }
    // Checked after the loop, so a QML warning from one of the cases fails the test even if its
    // picture and numbers were right.
    EXPECT_TRUE(harness.messages().isEmpty()) << harness.messages().join('\n').toStdString();
}

TEST_F(FocusMonthAlarmTilesTest, TheBarShowsTheRecordedHistoryAndTheGalleryASampleOnlyWhileItIsEmpty)
{
    makeContext();
    // The real day, not the fake clock's: a dispatched tile starts with the real time, and the
    // history's keys have to match the week it draws.
    const QDateTime today = QDateTime::currentDateTime();
    ASSERT_NE(dispatched("focusStats", "focus-gallery-sample", true), nullptr) << harness.messages().join('\n').toStdString();
    tile->setProperty("now", today);
    const QVariantMap sample = tile->property("history").toMap();
    EXPECT_FALSE(sample.isEmpty());
    // An invalid QVariant means that the key is absent, which is stricter than a count of 0.
    EXPECT_EQ(sample.value(pellandrine::dayKey(today.addDays(1), QTimeZone::systemTimeZone())), QVariant())
        << "no sample for a day to come";
    EXPECT_NE(text("total"), "0");

    // Outside the gallery an empty history stays empty: made-up sessions must not show up in the
    // user's bar.
    ASSERT_NE(dispatched("focusStats", "focus-bar-empty"), nullptr);
    EXPECT_TRUE(tile->property("history").toMap().isEmpty());

    const QString key = pellandrine::dayKey(today, QTimeZone::systemTimeZone());
    context->pomodoro()->setHistory({{key, 2}});
    // With something recorded, the gallery has to show the same as the bar, so the sample must be
    // gone and not mixed in.
    for (const bool isPreview : {false, true}) {
        ASSERT_NE(dispatched("focusStats", isPreview ? "focus-gallery-recorded" : "focus-bar-recorded", isPreview), nullptr);
        tile->setProperty("now", today);
        EXPECT_EQ(tile->property("history").toMap(), (QVariantMap{{key, 2}})) << isPreview;
        EXPECT_EQ(text("total"), "2") << isPreview;
    }
    // A session recorded while the tile shows is drawn at once.
    context->pomodoro()->setHistory({{key, 5}});
    // Read from the view already loaded, without setting "now" again, so only the binding to the
    // pomodoro's history can have changed the text.
    EXPECT_EQ(text("total"), "5");
}

TEST_F(FocusMonthAlarmTilesTest, MonthGridOverDatesAndFirstWeekdays)
{
    const QLocale us(QLocale::English, QLocale::UnitedStates);
    const QLocale uk(QLocale::English, QLocale::UnitedKingdom);
    struct Case {
        const char* screenshot;
        QLocale locale;
        QDateTime now;
        int rows;
        double rowHeight;
        // The blank cells before the 1st. Lead plus days gives the rows: 6 + 31 = 37 cells need
        // six, 0 + 28 need four, and December's 2 + 31 = 33 need five.
        int lead;
        QList<int> weekendColumns;
        const char* month;
        const char* day;
        const char* weekday;
    };
    // Today is the 13th in each case, so the loop below can look for that number whatever the
    // month.
    const Case cases[] = {
        // 31 days from a Saturday, the last day of a Sunday week: six tight rows.
        {"month-6-rows-sunday-first", us, focusMonthAlarmLocal(2026, 8, 13, 9, 0), 6, 7.4, 6, {0, 6}, "AUG", "13", "Thu"},
        {"month-6-rows-monday-first", uk, focusMonthAlarmLocal(2026, 3, 13, 9, 0), 6, 7.4, 6, {5, 6}, "MAR", "13", "Fri"},
        // A 28-day February from the week's first day: four rows.
        {"month-4-rows-sunday-first", us, focusMonthAlarmLocal(2026, 2, 13, 9, 0), 4, 8.8, 0, {0, 6}, "FEB", "13", "Fri"},
        {"month-4-rows-monday-first", uk, focusMonthAlarmLocal(2021, 2, 13, 9, 0), 4, 8.8, 0, {5, 6}, "FEB", "13", "Sat"},
        {"month-sunday-first", us, focusMonthAlarmLocal(2026, 12, 13, 9, 0), 5, 8.8, 2, {0, 6}, "DEC", "13", "Sun"},
        {"month-monday-first", uk, focusMonthAlarmLocal(2026, 12, 13, 9, 0), 5, 8.8, 1, {5, 6}, "DEC", "13", "Sun"},
    };
    // The gallery's days, with days no month has and one beyond February's end.
    const QString eventDays = QStringLiteral("eventDays: [2, 6, 9, 13, 15, 16, 21, 27, 29, 30, 0, 32, -1]");
    for (const Case& c : cases) {
        QLocale::setDefault(c.locale);
        ASSERT_NE(still("MonthCalendarWidget", c.now, c.screenshot, eventDays), nullptr)
            << c.screenshot << harness.messages().join('\n').toStdString();
        EXPECT_EQ(tile->implicitWidth(), 204);
        EXPECT_EQ(text("month"), c.month) << c.screenshot;
        EXPECT_EQ(text("day"), c.day) << c.screenshot;
        EXPECT_EQ(text("weekday"), c.weekday) << c.screenshot;
        const QList<QList<Cell>> rows = monthCells();
        ASSERT_EQ(rows.size(), c.rows) << c.screenshot;
        // Six rows of 7.4 make 44.4, about as high as five rows of 8.8, which make 44; this keeps
        // the longest months within the tile.
        EXPECT_NEAR(itemsNamed(view, "cell").first()->height(), c.rowHeight, 1e-6) << c.screenshot;
        EXPECT_NEAR(REQUIRED(itemNamed(view, "grid"))->height(), c.rows * c.rowHeight, 1e-6) << c.screenshot;
        const int length = c.now.date().daysInMonth();
        // The 13th is left out on purpose although it is among the event days. 0, 32 and -1 must
        // leave no trace, and the 29th and 30th have no cell to mark in a 28-day February.
        const QSet<int> marked{2, 6, 9, 15, 16, 21, 27, 29, 30};
        for (int r = 0; r < rows.size(); ++r) {
            ASSERT_EQ(rows[r].size(), 7) << c.screenshot;
            for (int column = 0; column < 7; ++column) {
                const Cell& cell = rows[r][column];
                const int index = r * 7 + column;
                // For December with Sunday first the lead is 2, so index 14 (third row, first
                // column) is day 14 - 2 + 1 = 13. Indexes 0 and 1, and those from 33 on, are
                // blank.
                const int day = index < c.lead || index >= c.lead + length ? 0 : index - c.lead + 1;
                ASSERT_EQ(cell.day, day) << c.screenshot << " cell " << index;
                if (day == 0)
                    continue;
                EXPECT_EQ(cell.today, day == 13) << c.screenshot << " day " << day;
                // Today carries its capsule and no dot, though it has events.
                EXPECT_EQ(cell.dot, marked.contains(day) && day <= length) << c.screenshot << " day " << day;
                // Today wins over the weekend: that same 13 December is a Sunday in a weekend
                // column, yet its number is at full strength.
                const double alpha = day == 13 ? 1 : c.weekendColumns.contains(column) ? 0.4 : 0.72;
                EXPECT_NEAR(cell.alpha, alpha, 0.01) << c.screenshot << " day " << day;
            }
        }
    }
    EXPECT_TRUE(harness.messages().isEmpty()) << harness.messages().join('\n').toStdString();
}

TEST_F(FocusMonthAlarmTilesTest, TheMonthAsksForItsEventsWhenShownAndOnceForEachNewDay)
{
    const QDateTime day = focusMonthAlarmLocal(2026, 2, 13, 9, 0);
    // Each request is added to a list declared on the tile itself. The list is assigned anew
    // because an append in place would not count as a change of the property.
    ASSERT_NE(still("MonthCalendarWidget", day, "month-refresh",
                    "property var asked: []; refresh: date => asked = asked.concat([date])"),
        nullptr) << harness.messages().join('\n').toStdString();
    // Once when shown (for the real day the tile first draws), once for the day the test holds.
    QVariantList asked = tile->property("asked").toList();
    ASSERT_EQ(asked.size(), 2);
    EXPECT_EQ(asked.last().toDateTime(), day);
    // Every tick of the same day, and back to it, asks nothing more.
    for (const int minutes : {1, 2, 600, 14 * 60 + 59}) {
        tile->setProperty("now", day.addSecs(minutes * 60));
        EXPECT_EQ(tile->property("asked").toList().size(), 2) << minutes;
    }
    // The first tick after midnight asks for the new day.
    const QDateTime midnight = focusMonthAlarmLocal(2026, 2, 14, 0, 0, 30);
    tile->setProperty("now", midnight);
    asked = tile->property("asked").toList();
    ASSERT_EQ(asked.size(), 3);
    EXPECT_EQ(asked.last().toDateTime(), midnight);
    // One minute later is still the 14th: the new day is remembered just as the first was.
    tile->setProperty("now", midnight.addSecs(60));
    EXPECT_EQ(tile->property("asked").toList().size(), 3);
}

TEST_F(FocusMonthAlarmTilesTest, TheBarsMonthDotsTheCalendarsDaysAndOpensTheCalendarApplication)
{
    makeContext();
    // The tile draws the real month here, so the events are placed relative to the real date. The
    // days used, 3, 17 and 18, exist in every month.
    const QDate today = QDate::currentDate();
    const QDate first(today.year(), today.month(), 1);
    // Events on the 3rd and from the 17th to the 18th, in this month, and one in the next month.
    CalendarStoreEvent one;
    one.start = first.addDays(2).startOfDay().addSecs(9 * 3600);
    one.end = one.start.addSecs(3600);
    CalendarStoreEvent two;
    // From 20:00 on the 17th for 24 hours, so it ends at 20:00 on the 18th and must mark both
    // days.
    two.start = first.addDays(16).startOfDay().addSecs(20 * 3600);
    two.end = two.start.addSecs(24 * 3600);
    CalendarStoreEvent later;
    // At 1:00 on the 1st of the next month, just past the end of the window: a dot on this month's
    // 1st would mean that only the day number was compared.
    later.start = first.addMonths(1).startOfDay().addSecs(3600);
    later.end = later.start.addSecs(3600);
    fakes.calendars().events = {one, two, later};

    // The calendar model asks for other windows of its own.
    const auto monthLoads = [&] {
        return fakes.calendars().windows.count(std::pair(first.startOfDay(), first.addMonths(1).startOfDay()));
    };
    ASSERT_NE(dispatched("monthCalendar", "month-bar-events"), nullptr) << harness.messages().join('\n').toStdString();
    EXPECT_EQ(monthLoads(), 1) << "asked once when shown";
    // The days arrive some time after the request, so the test waits for them. Three are expected
    // whatever today is, since only the dot and not the day itself gives way to the capsule.
    ASSERT_TRUE(QTest::qWaitFor([&] { return context->extras()->month()->days().size() == 3; }, 20000));
    QList<int> dotted;
    for (const QList<Cell>& row : monthCells()) {
        for (const Cell& cell : row) {
            if (cell.dot)
                dotted.append(cell.day);
            EXPECT_EQ(cell.today, cell.day == today.day());
        }
    }
    // When the test runs on the 3rd, 17th or 18th, that day shows the capsule in place of its dot
    // and drops out of the list.
    QList<int> expected;
    for (const int day : {3, 17, 18}) {
        if (day != today.day())
            expected.append(day);
    }
    EXPECT_EQ(dotted, expected);
    snapshot("month-bar-events");

    // A click anywhere brings up the calendar application; it is no settings tile.
    click(view, QPointF(10, 10));
    click(itemNamed(view, "grid"));
    EXPECT_EQ(fakes.calendars().applicationRequests, 2);
    EXPECT_TRUE(opened.isEmpty());

    // The gallery shows its fixed days, loads nothing and opens nothing.
    ASSERT_NE(dispatched("monthCalendar", "month-gallery", true), nullptr);
    EXPECT_EQ(tile->property("eventDays").toList(),
              (QVariantList{2, 6, 9, 13, 15, 16, 21, 27, 29}));
    // Still the one request made by the tile in the bar, and below still the two clicks on it: the
    // preview adds to neither.
    EXPECT_EQ(monthLoads(), 1);
    click(view);
    EXPECT_EQ(fakes.calendars().applicationRequests, 2);
}

TEST_F(FocusMonthAlarmTilesTest, AlarmStatusLinesFollowTheAlarmClock)
{
    makeContext();
    ASSERT_NE(dispatched("alarm", "alarm-off"), nullptr) << harness.messages().join('\n').toStdString();
    EXPECT_EQ(view->implicitWidth(), 136);
    // The minutes left are rounded up: 30 seconds before the alarm is "In 1 min", and at 7:30:05
    // the remaining 23 h 59 min 55 s is "In 24 h", with the zero minutes left out. The last case
    // goes back in time, as the status depends on the tile's "now" alone; the fake clock stays at
    // 7:00.
    const struct {
        bool isOn;
        QDateTime now;
        const char* status;
    } cases[] = {
        {false, focusMonthAlarmLocal(2026, 12, 12, 23, 0), "Off"},
        {true, focusMonthAlarmLocal(2026, 12, 12, 23, 0), "In 8 h 30 min"},
        {true, focusMonthAlarmLocal(2026, 12, 13, 7, 29, 30), "In 1 min"},
        {true, focusMonthAlarmLocal(2026, 12, 13, 7, 30, 5), "In 24 h"},
        {true, focusMonthAlarmLocal(2026, 12, 13, 6, 0), "In 1 h 30 min"},
    };
    for (const auto& c : cases) {
        alarm().setIsOn(c.isOn);
        tile->setProperty("now", c.now);
        EXPECT_EQ(text("status"), c.status) << c.now.toString().toStdString();
    }
}

TEST_F(FocusMonthAlarmTilesTest, TheBellSwitchesTheAlarmAndAClickBesideItOpensTheSettings)
{
    makeContext();
    ASSERT_NE(dispatched("alarm", "alarm-off"), nullptr) << harness.messages().join('\n').toStdString();
    tile->setProperty("now", fakes.clock().now());
    QQuickItem* bell = itemNamed(view, "bell");
    EXPECT_EQ(text("status"), "Off");
    EXPECT_EQ(plainSpaces(text("time")), "7:30 AM");
    EXPECT_NEAR(color(itemNamed(view, "time")).alphaF(), 0.45, 0.01);
    EXPECT_EQ(REQUIRED(itemNamed(view, "header"))->property("tint").value<QColor>(), QColor("#98989d"));
    EXPECT_EQ(bell->property("symbol").toString(), "bell.slash.fill");
    EXPECT_EQ(bell->property("help").toString(), "Turn the alarm on");
    EXPECT_NEAR(bell->property("tint").value<QColor>().alphaF(), 0.16, 0.01);

    click(bell);
    EXPECT_TRUE(alarm().isOn());
    // The fallback is the opposite of what is expected, here and after the second click, so the
    // check passes only if the switch was really stored.
    EXPECT_TRUE(fakes.defaults().boolValue("alarmOn", false));
    EXPECT_TRUE(opened.isEmpty()) << "the bell is no click on the tile";
    EXPECT_EQ(text("status"), "In 30 min");
    EXPECT_EQ(bell->property("symbol").toString(), "bell.fill");
    EXPECT_EQ(bell->property("help").toString(), "Turn the alarm off");
    EXPECT_EQ(color(itemNamed(view, "time")).alphaF(), 1);
    EXPECT_EQ(REQUIRED(itemNamed(view, "header"))->property("tint").value<QColor>(), QColor("#ff9f0a"));
    snapshot("alarm-on");

    click(itemNamed(view, "time"));
    EXPECT_EQ(opened, QStringList{"alarm"});
    // The click on the time opens the settings without also switching the alarm.
    EXPECT_TRUE(alarm().isOn());

    click(bell);
    EXPECT_FALSE(alarm().isOn());
    EXPECT_FALSE(fakes.defaults().boolValue("alarmOn", true));
    EXPECT_EQ(text("status"), "Off");
    // Still the one entry from the click on the time; switching off opens nothing either.
    EXPECT_EQ(opened.size(), 1);
}

TEST_F(FocusMonthAlarmTilesTest, RingingSnoozeAndStop)
{
    // The switch comes from the stored defaults and not from a click, so it is set before the
    // models are made, and reschedule() is called before ring() moves the time.
    fakes.defaults().setBool("alarmOn", true);
    makeContext();
    alarm().reschedule();
    ASSERT_NE(dispatched("alarm", "alarm-quiet"), nullptr) << harness.messages().join('\n').toStdString();
    ring();
    ASSERT_TRUE(alarm().isRinging());
    EXPECT_TRUE(REQUIRED(itemNamed(view, "ringing"))->isVisible());
    // The two faces take turns, so a ringing alarm must hide the quiet one with its bell.
    EXPECT_FALSE(REQUIRED(itemNamed(view, "quiet"))->isVisible());
    // In the clock's form, as the quiet face writes it: on a 12-hour clock here.
    EXPECT_EQ(text("ringingTime"), text("time"));
    EXPECT_EQ(text("ringingTime").replace(QChar(0x202F), ' '), "7:30 AM");
    EXPECT_EQ(
        REQUIRED(itemNamed(view, "ringingHeader"))->property("symbol").toString(), "alarm.waves.left.and.right.fill");
    EXPECT_EQ(REQUIRED(itemNamed(view, "snooze"))->property("help").toString(), "Snooze 10 minutes");
    EXPECT_EQ(REQUIRED(itemNamed(view, "stop"))->property("help").toString(), "Stop");
    EXPECT_TRUE(REQUIRED(view->findChild<QObject*>("pulse"))->property("running").toBool());
    snapshot("alarm-ringing");

    // Snoozed at 07:30:05: quiet again until 07:40:05, and the status says so as the panel does,
    // in the clock tile's time of day (a narrow no-break space before the day period).
    click(itemNamed(view, "snooze"));
    EXPECT_FALSE(alarm().isRinging());
    EXPECT_TRUE(opened.isEmpty());
    // Ten minutes from the click at 7:30:05, not from the alarm's own 7:30.
    EXPECT_EQ(alarm().snoozedUntil(), focusMonthAlarmLocal(2026, 12, 12, 7, 40, 5));
    tile->setProperty("now", fakes.clock().now());
    EXPECT_TRUE(REQUIRED(itemNamed(view, "quiet"))->isVisible());
    EXPECT_FALSE(REQUIRED(view->findChild<QObject*>("pulse"))->property("running").toBool());
    EXPECT_EQ(plainSpaces(text("status")), "Snoozed to 7:40 AM");
    snapshot("alarm-snoozed");

    // The snooze rings; stop leaves the next day's ring.
    ring();
    ASSERT_TRUE(alarm().isRinging());
    click(itemNamed(view, "stop"));
    EXPECT_FALSE(alarm().isRinging());
    // Stop has to clear the snooze as well, or the status would go on naming a time that has
    // passed.
    EXPECT_EQ(alarm().snoozedUntil(), std::nullopt);
    EXPECT_EQ(alarm().nextFireDate(fakes.clock().now()), focusMonthAlarmLocal(2026, 12, 13, 7, 30));
    tile->setProperty("now", fakes.clock().now());
    // The snooze rang at 7:40:10, five seconds after it was due. From there to 7:30 the next day
    // it is 23 h 49 min 50 s, rounded up to 50 minutes.
    EXPECT_EQ(text("status"), "In 23 h 50 min");

    // Switched off while snoozed, then on: the countdown to the daily time, not the old snooze.
    ring();
    // This ring is the daily one of 13 December, at 7:30:05, so the new snooze runs until 7:40:05
    // that day.
    click(itemNamed(view, "snooze"));
    ASSERT_TRUE(alarm().snoozedUntil().has_value());
    // The first click switches the alarm off and drops the snooze, the second switches it on
    // again. The bell can be clicked because snoozing brought back the quiet face.
    click(itemNamed(view, "bell"));
    click(itemNamed(view, "bell"));
    EXPECT_TRUE(alarm().isOn());
    EXPECT_EQ(alarm().snoozedUntil(), std::nullopt);
    tile->setProperty("now", fakes.clock().now());
    EXPECT_TRUE(text("status").startsWith("In ")) << text("status").toStdString();
    EXPECT_TRUE(opened.isEmpty());
}

TEST_F(FocusMonthAlarmTilesTest, HandEditedAlarmSettingsGiveTheDefaultsAndAShortSnooze)
{
    fakes.defaults().setBool("alarmOn", true);
    // No hour is 25 and no minute is -1, so the time falls back to 7:30. The snooze is far beyond
    // what a 32-bit integer holds and falls back to 10 minutes, which the button's help and the
    // actual snooze both have to show.
    fakes.defaults().setInteger("alarmHour", 25);
    fakes.defaults().setInteger("alarmMinute", -1);
    fakes.defaults().setInteger("alarmSnooze", 1'000'000'000'000);
    makeContext();
    alarm().reschedule();
    ASSERT_NE(dispatched("alarm", "alarm-hand-edited"), nullptr) << harness.messages().join('\n').toStdString();
    tile->setProperty("now", fakes.clock().now());
    EXPECT_EQ(plainSpaces(text("time")), "7:30 AM");
    EXPECT_EQ(text("status"), "In 30 min");
    ring();
    ASSERT_TRUE(alarm().isRinging());
    EXPECT_EQ(REQUIRED(itemNamed(view, "snooze"))->property("help").toString(), "Snooze 10 minutes");
    click(itemNamed(view, "snooze"));
    EXPECT_EQ(alarm().snoozedUntil(), focusMonthAlarmLocal(2026, 12, 12, 7, 40, 5));
}

} // namespace
