#include "support/FakePlatform.h"
#include "support/ItemTree.h"
#include "support/TempHome.h"
#include "support/ViewHarness.h"

#include "dock/LiveTimeline.h"
#include "shell/WidgetContext.h"
#include "dock/WidgetEnvironment.h"
#include "extras/ExtraModels.h"
#include "dock/AppModel.h"

#include <PellandrineCore/store/ShownText.h>
#include <PellandrineCore/time/DayKey.h>

#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QLocale>
#include <QtCore/QPointer>
#include <QtCore/QScopeGuard>
#include <QtGui/QColor>
#include <QtGui/QFont>
#include <QtGui/QFontMetricsF>
#include <QtQml/QJSValue>
#include <QtQml/QQmlEngine>
#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>
#include <QtTest/QTest>

#include <algorithm>

#include <gtest/gtest.h>

#include <functional>
#include <limits>

using namespace quorvelle;
using namespace testing_support;
using pellandrine::DockWidget;

namespace {

// The personal lists' tiles through the bar's dispatch, over the extras' real stores in a
// temporary home and a fake calendar store. Tiles are shown with their widgets paused, so the
// timeline stays on its first tick and a test places its days relative to that tick.
class PersonalListTilesTest : public testing::Test {
protected:
    PersonalListTilesTest()
    {
        fakes.clock().current = QDateTime::currentDateTime();
        const Platform& p = fakes.platform;
        model = std::make_unique<AppModel>(
            AppModel::Services{*p.paths, *p.defaults, *p.log, *p.clock, *p.displays, *p.loginItem});
        context = std::make_unique<WidgetContext>(*model);
        ExtraModels::Services services{*p.defaults, *p.clock, *p.scheduler, *p.wakeTimers, *p.sounds, *p.paths, *p.log};
        services.calendars = &fakes.calendars();
        context->adoptExtras(std::make_unique<ExtraModels>(services));
        context->setOpenSettings([this](DockWidget widget, const QUuid&) { opened.append(widget.rawValue()); });
    }
    ~PersonalListTilesTest() override
    {
        // A rendered tile belongs to the harness's window; one only loaded is the test's.
        for (const QPointer<QQuickItem>& tile : std::as_const(tiles)) {
            if (tile && !tile->parent())
                delete tile.data();
        }
        // The stores' writes end before the home goes.
        if (auto* habits = extras().habitsIfMade())
            habits->file()->waitForWrites();
        if (auto* todos = extras().todosIfMade())
            todos->file()->waitForWrites();
    }

    // The tile of `widget` through the dispatch, in a window of its size; paused unless `live`.
    QQuickItem* showTile(const char* widget, const QString& screenshot, bool live = false, bool preview = false)
    {
        QVariantMap properties{{"widget", widget}, {"context", QVariant::fromValue(context.get())}};
        if (preview)
            properties.insert("isPreview", true);
        else
            properties.insert("itemID", QUuid::createUuid().toString(QUuid::WithoutBraces));
        view = harness.load("WidgetView", properties);
        if (!view)
            return nullptr;
        tiles.append(view);
        if (!live)
            environment(view)->setWidgetsActive(false);
        harness.render(view, QStringLiteral("extras-") + screenshot, QSizeF(view->implicitWidth(), view->implicitHeight()).toSize());
        return view;
    }
    static WidgetEnvironmentAttached* environment(QQuickItem* item)
    {
        return qobject_cast<WidgetEnvironmentAttached*>(qmlAttachedPropertiesObject<WidgetEnvironment>(item));
    }
    [[nodiscard]] QDateTime tick() const { return REQUIRED(view->findChild<LiveTimeline*>())->date(); }
    [[nodiscard]] QString dayKey(const QDateTime& date) const { return pellandrine::dayKey(date, QTimeZone::systemTimeZone()); }
    QQuickItem* find(const QString& name) const { return itemNamed(view, name); }
    QString text(const QString& name) const
    {
        QQuickItem* item = find(name);
        return item ? item->property("text").toString() : QStringLiteral("<missing>");
    }
    QString title() const { return find("header")->property("title").toString(); }
    // The tile itself: the outermost item that keeps its own "now", however deep the dispatch put it.
    QQuickItem* tile() const
    {
        return itemsWhere(view, [](QQuickItem* item) { return item->metaObject()->indexOfProperty("now") >= 0; }).value(0);
    }
    void click(QQuickItem* item, Qt::MouseButton button = Qt::LeftButton) const
    {
        QTest::mouseClick(view->window(), button, {}, item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint());
    }
    void snapshot(const QString& name)
    {
        QCoreApplication::processEvents();
        EXPECT_FALSE(harness.grab(QStringLiteral("extras-") + name).isEmpty());
    }
    // The hover texts under `within` (the whole tile by default), in the order of the item tree:
    // a Repeater's delegates are found through their visual parents.
    [[nodiscard]] QStringList helpTexts(QQuickItem* within = nullptr) const
    {
        QStringList texts;
        const std::function<void(QQuickItem*)> walk = [&](QQuickItem* item) {
            for (const QObject* help : item->findChildren<QObject*>("help", Qt::FindDirectChildrenOnly))
                texts.append(help->property("text").toString());
            for (QQuickItem* child : item->childItems())
                walk(child);
        };
        walk(within ? within : view);
        return texts;
    }
    void writeList(const char* file, const QJsonArray& list)
    {
        home.write(QStringLiteral(".local/share/Pellandrine/") + QString::fromLatin1(file), QJsonDocument(list).toJson());
    }
    template <typename Store>
    static void loaded(Store* store)
    {
        ASSERT_TRUE(QTest::qWaitFor([&] { return store->file()->hasLoaded(); }, 20'000));
    }
    // A habit record done on the days `daysAgo` before `today`.
    QJsonObject habit(const QString& name, std::initializer_list<int> daysAgo, const QDateTime& today) const
    {
        QJsonArray days;
        for (const int offset : daysAgo)
            days.append(dayKey(today.addDays(-offset)));
        return {{"id", QUuid::createUuid().toString(QUuid::WithoutBraces)}, {"name", name}, {"days", days}};
    }
    // The moment the tile takes for "now" when it records a click.
    void setNow(const QDateTime& date)
    {
        const QJSValue now = harness.engine().evaluate(
            QStringLiteral("(function() { return new Date(%1); })").arg(date.toMSecsSinceEpoch()));
        ASSERT_TRUE(now.isCallable());
        tile()->setProperty("now", QVariant::fromValue(now));
    }
    ExtraModels& extras() { return *context->extras(); }
    TallyCounter& tally() { return *extras().tally(); }

    TempHome home;
    FakePlatform fakes{home};
    std::unique_ptr<AppModel> model;
    std::unique_ptr<WidgetContext> context;
    QStringList opened;
    ViewHarness harness;
    QList<QPointer<QQuickItem>> tiles;
    QQuickItem* view = nullptr;
};

TEST_F(PersonalListTilesTest, HabitsInviteWithoutHabitsAndOpenTheirPanel)
{
    ASSERT_NE(showTile("habits", "habits-empty"), nullptr) << harness.messages().join('\n').toStdString();
    loaded(extras().habits());
    EXPECT_EQ(view->width(), 140);
    EXPECT_EQ(REQUIRED(view->findChild<LiveTimeline*>())->interval(), 60);
    EXPECT_EQ(title(), "Habits");
    EXPECT_EQ(text("empty"), "Add a habit");
    EXPECT_EQ(text("emptyHint"), "Click to set up to five");
    click(view);
    EXPECT_EQ(opened, QStringList{"habits"});
}

TEST_F(PersonalListTilesTest, HabitsShowTodayByTheTickAndMarkTheCurrentDay)
{
    const QDateTime today = QDateTime::currentDateTime();
    writeList("habits.json", {habit("read", {1, 2}, today), habit("💧 Water", {0, 1, 2}, today),
                              habit("7 walks", {}, today)});
    ASSERT_NE(showTile("habits", "habits-three"), nullptr) << harness.messages().join('\n').toStdString();
    HabitStore& store = *extras().habits();
    loaded(&store);
    const QDateTime shown = tick();
    ASSERT_EQ(dayKey(shown), dayKey(today)) << "the day changed during the test";

    EXPECT_EQ(view->width(), 140);
    EXPECT_EQ(title(), "Habits · 3 days");
    const QList<QQuickItem*> circles = itemsNamed(view, "habitCircle");
    ASSERT_EQ(circles.size(), 3);
    QStringList marks;
    for (QQuickItem* mark : itemsNamed(view, "mark"))
        marks.append(mark->property("text").toString());
    EXPECT_EQ(marks, (QStringList{"R", "💧", "7"}));
    EXPECT_EQ(helpTexts(), (QStringList{"read: click when done today", "💧 Water: done today", "7 walks: click when done today"}));
    EXPECT_FALSE(find("empty")->isVisible());
    snapshot("habits-three");

    // A circle takes its own click: today's mark, no settings.
    click(circles[0]);
    EXPECT_TRUE(store.items()[0].days.contains(dayKey(shown)));
    EXPECT_EQ(helpTexts().value(0), "read: done today");
    EXPECT_TRUE(itemsNamed(view, "badge")[0]->isVisible());
    EXPECT_TRUE(opened.isEmpty());
    click(circles[0]);
    EXPECT_FALSE(store.items()[0].days.contains(dayKey(shown)));
    EXPECT_EQ(helpTexts().value(0), "read: click when done today");

    // Just after midnight, before the next tick: the circles still show the tick's day, while a
    // click marks the current day.
    const QDateTime afterMidnight = shown.addDays(1);
    setNow(afterMidnight);
    click(circles[2]);
    EXPECT_TRUE(store.items()[2].days.contains(dayKey(afterMidnight)));
    EXPECT_FALSE(store.items()[2].days.contains(dayKey(shown)));
    EXPECT_EQ(helpTexts().value(2), "7 walks: click when done today");
}

TEST_F(PersonalListTilesTest, FiveHabitsWidenTheTileAndOddNamesKeepTheirFirstCharacter)
{
    const QDateTime today = QDateTime::currentDateTime();
    std::initializer_list<int> tenThousand = {};
    QJsonObject longRun = habit("Stretch", tenThousand, today);
    QJsonArray days;
    for (int offset = 0; offset < 10'000; ++offset)
        days.append(dayKey(today.addDays(-offset)));
    longRun["days"] = days;
    writeList("habits.json", {habit("🇫🇷 French", {0}, today), habit("👨‍👩‍👧‍👦 Family", {1}, today),
                              habit("\u0301accent", {}, today), habit("run", {0, 1, 2, 3}, today), longRun});
    ASSERT_NE(showTile("habits", "habits-five"), nullptr) << harness.messages().join('\n').toStdString();
    loaded(extras().habits());
    ASSERT_EQ(dayKey(tick()), dayKey(today)) << "the day changed during the test";
    EXPECT_EQ(view->width(), 174);
    EXPECT_EQ(title(), "Habits · 10000 days");
    QStringList marks;
    for (QQuickItem* mark : itemsNamed(view, "mark"))
        marks.append(mark->property("text").toString());
    EXPECT_EQ(marks, (QStringList{"🇫🇷", "👨‍👩‍👧‍👦", "\u0301", "R", "S"}));
    snapshot("habits-five");
}

TEST_F(PersonalListTilesTest, MoodAsksThenShowsTheWeekAndTakesTodayBack)
{
    const QDateTime now = QDateTime::currentDateTime();
    // Two days back: a good day; three back: a level only a hand edit makes; today: none yet.
    fakes.defaults().setDictionary("moodLog", {{dayKey(now.addDays(-2)), 0}, {dayKey(now.addDays(-3)), -1},
                                               {dayKey(now.addDays(-9)), 4}});
    ASSERT_NE(showTile("mood", "mood-asking"), nullptr) << harness.messages().join('\n').toStdString();
    MoodLog& log = *extras().mood();
    const QDateTime shown = tick();
    ASSERT_EQ(dayKey(shown), dayKey(now)) << "the day changed during the test";
    EXPECT_EQ(view->width(), 180);
    EXPECT_EQ(title(), "How do you feel today?");
    EXPECT_EQ(helpTexts(), (QStringList{"Awful", "Low", "Okay", "Good", "Great"}));
    bool opensOwnMenu = true;
    QMetaObject::invokeMethod(view, "openMenu", Q_RETURN_ARG(bool, opensOwnMenu), Q_ARG(QVariant, QVariant()));
    EXPECT_FALSE(opensOwnMenu) << "no menu of its own before the check-in";

    setNow(shown);
    click(find("face3"));
    EXPECT_EQ(log.mood(shown), 3);
    EXPECT_EQ(title(), "Mood · last 7 days");
    EXPECT_FALSE(find("faces")->isVisible());
    // The days' names are English, as the words beside them.
    const QLocale locale(QLocale::English, QLocale::UnitedStates);
    QStringList letters;
    for (QQuickItem* letter : itemsNamed(view, "letter"))
        letters.append(letter->property("text").toString());
    ASSERT_EQ(letters.size(), 7);
    EXPECT_EQ(letters.last(), locale.dayName(shown.date().dayOfWeek(), QLocale::NarrowFormat));
    EXPECT_EQ(letters.first(), locale.dayName(shown.addDays(-6).date().dayOfWeek(), QLocale::NarrowFormat));
    EXPECT_EQ(itemsNamed(view, "letter").last()->property("color").value<QColor>(), QColor("white"));
    EXPECT_LT(itemsNamed(view, "letter").first()->property("color").value<QColor>().alphaF(), 0.5);
    const QString twoDaysBack = locale.dayName(shown.addDays(-2).date().dayOfWeek(), QLocale::LongFormat);
    EXPECT_EQ(helpTexts(find("strip")),
        (QStringList{"No check-in", "No check-in", "No check-in", "No check-in", twoDaysBack + ": Awful", "No check-in",
                     locale.dayName(shown.date().dayOfWeek(), QLocale::LongFormat) + ": Good"}));
    snapshot("mood-strip");

    // Taken back: only today's entry goes, and the faces are offered again.
    QObject* change = view->findChild<QObject*>("changeTodayItem");
    ASSERT_NE(change, nullptr);
    EXPECT_EQ(change->property("text").toString(), "Change Today's Mood");
    QMetaObject::invokeMethod(change, "triggered");
    EXPECT_FALSE(log.mood(shown).has_value());
    EXPECT_EQ(log.mood(shown.addDays(-2)), 0);
    EXPECT_EQ(log.mood(shown.addDays(-9)), 4);
    EXPECT_EQ(title(), "How do you feel today?");
}

TEST_F(PersonalListTilesTest, AMoodAfterMidnightGoesToTheNewDayAndKeepsIt)
{
    // A level outside the scale stored for today counts as no check-in.
    const QDateTime now = QDateTime::currentDateTime();
    fakes.defaults().setDictionary("moodLog", {{dayKey(now), 9}, {dayKey(now.addDays(-1)), 2}});
    ASSERT_NE(showTile("mood", "mood-out-of-range"), nullptr) << harness.messages().join('\n').toStdString();
    MoodLog& log = *extras().mood();
    const QDateTime shown = tick();
    ASSERT_EQ(dayKey(shown), dayKey(now)) << "the day changed during the test";
    EXPECT_EQ(title(), "How do you feel today?");

    // The bar comes back after midnight with the tile still on yesterday's tick; the new day was
    // already checked in (by another mood tile). A face records under the current date, so the
    // new day's entry is set, not dropped as lying after yesterday, and yesterday stays as it was.
    const QDateTime afterMidnight = shown.addDays(1);
    log.set(4, afterMidnight);
    setNow(afterMidnight);
    click(find("face1"));
    EXPECT_EQ(log.mood(afterMidnight), 1);
    EXPECT_EQ(log.mood(shown), 9);
    EXPECT_EQ(log.mood(shown.addDays(-1)), 2);
}

TEST_F(PersonalListTilesTest, ToDoShowsTheOpenTasksAndChecksOffTheFirst)
{
    ASSERT_NE(showTile("todo", "todo-none"), nullptr) << harness.messages().join('\n').toStdString();
    TodoStore& store = *extras().todos();
    loaded(&store);
    EXPECT_EQ(view->width(), 180);
    EXPECT_EQ(title(), "To-Do");
    EXPECT_EQ(text("first"), "Nothing to do");
    EXPECT_EQ(text("second"), "Click to add a task");
    EXPECT_FALSE(find("checkButton")->isVisible());
    EXPECT_EQ(find("first")->width(), 152);
    snapshot("todo-none");

    // Markup in a title is shown as it is.
    store.add("<b>Buy</b> milk");
    EXPECT_EQ(title(), "To-Do · 1 open");
    EXPECT_EQ(text("first"), "<b>Buy</b> milk");
    EXPECT_EQ(find("first")->property("textFormat").toInt(), Qt::PlainText);
    EXPECT_EQ(text("second"), "Click to add a task");
    EXPECT_EQ(find("first")->width(), 114);
    QQuickItem* button = find("checkButton");
    EXPECT_EQ(button->size(), QSizeF(30, 30));
    EXPECT_EQ(helpTexts(button), QStringList{"Done: <b>Buy</b> milk"});
    EXPECT_EQ(button->property("accessibleName").toString(), "Mark <b>Buy</b> milk as done");
    snapshot("todo-one");

    store.add("B");
    store.add("C");
    EXPECT_EQ(title(), "To-Do · 3 open");
    EXPECT_EQ(text("second"), "Then: B");
    snapshot("todo-three");

    // The button checks off the first, and the tile opens no settings; the rest of it does.
    click(button);
    EXPECT_TRUE(store.items()[0].isDone);
    EXPECT_FALSE(store.items()[1].isDone);
    EXPECT_EQ(title(), "To-Do · 2 open");
    EXPECT_EQ(text("first"), "B");
    EXPECT_TRUE(opened.isEmpty());
    QTest::mouseClick(view->window(), Qt::LeftButton, {}, view->mapToScene(QPointF(30, 40)).toPoint());
    EXPECT_EQ(opened, QStringList{"todo"});

    click(button);
    click(button);
    EXPECT_EQ(title(), "To-Do");
    EXPECT_EQ(text("first"), "All done");
    EXPECT_FALSE(button->isVisible());
    EXPECT_EQ(find("first")->width(), 152);
}

TEST_F(PersonalListTilesTest, ToDoKeepsLongListsAndTitlesToOneLine)
{
    const QString longTitle(5000, QLatin1Char('x'));
    QJsonArray list;
    for (int i = 0; i < 500; ++i)
        list.append(QJsonObject{{"id", QUuid::createUuid().toString(QUuid::WithoutBraces)}, {"isDone", false},
                                {"title", i == 0 ? longTitle : QStringLiteral("task %1").arg(i)}});
    writeList("todos.json", list);
    ASSERT_NE(showTile("todo", "todo-many"), nullptr) << harness.messages().join('\n').toStdString();
    loaded(extras().todos());
    EXPECT_EQ(title(), "To-Do · 500 open");
    // The tile is given the title's bounded prefix (the store keeps it whole) and elides even that.
    EXPECT_EQ(text("first"), pellandrine::ShownText::cut(longTitle));
    EXPECT_EQ(extras().todos()->items()[0].title, longTitle);
    EXPECT_EQ(find("first")->width(), 114);
    EXPECT_LE(find("first")->property("lineCount").toInt(), 1);
    EXPECT_EQ(view->width(), 180);
    snapshot("todo-many");
}

TEST_F(PersonalListTilesTest, RemindersByAccess)
{
    FakeCalendarStore& calendars = fakes.calendars();
    const QLocale previous;
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    const auto restoreLocale = qScopeGuard([&] { QLocale::setDefault(previous); });
    // Today's noon, so "later today" is an hour on whenever the test runs (after 23:00 an hour on
    // was tomorrow).
    fakes.clock().current = QDateTime(QDate::currentDate(), QTime(12, 0));

    // Not yet looked for calendars.
    calendars.hasLooked = false;
    ASSERT_NE(showTile("reminders", "reminders-not-asked"), nullptr) << harness.messages().join('\n').toStdString();
    RemindersModel& model = *extras().reminders();
    EXPECT_EQ(view->width(), 180);
    EXPECT_EQ(title(), "Reminders");
    EXPECT_EQ(text("main"), "Show my reminders");
    EXPECT_EQ(text("second"), "Click to allow access");
    EXPECT_EQ(REQUIRED(find("header")->findChild<QQuickItem*>())->property("color").value<QColor>(), QColor("#ff9f0a"));

    // None found: the click opens the calendar application.
    calendars.hasLooked = true;
    calendars.hasAccess = false;
    model.refresh(true);
    EXPECT_EQ(text("main"), "No calendar found");
    EXPECT_EQ(text("second"), "Add one in Evolution or khal");
    EXPECT_EQ(REQUIRED(view->findChild<QObject*>("help"))->property("text").toString(),
        "Reads Evolution's calendars and khal or vdirsyncer folders");
    // The header keeps its distance from the tile's top edge, as on the other tiles.
    EXPECT_GE(find("header")->mapToItem(view, QPointF(0, 0)).y(), 4);
    EXPECT_EQ(REQUIRED(find("header")->findChild<QQuickItem*>())->property("color").value<QColor>(), QColor("#98989d"));
    snapshot("reminders-denied");
    click(view);
    EXPECT_EQ(calendars.applicationRequests, 1);
    EXPECT_EQ(calendars.accessRequests, 0);

    // Found, the first fetch still out.
    calendars.hasAccess = true;
    calendars.holdTaskAnswers = true;
    model.refresh(true);
    EXPECT_EQ(text("main"), "Loading…");
    EXPECT_EQ(text("second"), "All clear");
    snapshot("reminders-loading");
    calendars.answerTaskFetch(calendars.heldTaskFetches() - 1, QList<CalendarStoreTask>{});
    EXPECT_EQ(text("main"), "Nothing due today");
    EXPECT_EQ(text("second"), "All clear");
    EXPECT_EQ(helpTexts(), QStringList{""});
    snapshot("reminders-nothing");

    // Due: yesterday's day, later today at a time, today without a time, and one without a title.
    calendars.holdTaskAnswers = false;
    const QTimeZone zone = QTimeZone::systemTimeZone();
    const QDate today = fakes.clock().current.toTimeZone(zone).date();
    const QDateTime later = fakes.clock().current.addSecs(3600);
    calendars.tasks = {
        {QStringLiteral("<i>Call</i> Mum"), later, true},
        {QStringLiteral("Pay the bill"), today.addDays(-1).startOfDay(zone), false},
        {std::nullopt, today.startOfDay(zone), false},
    };
    model.refresh(true);
    ASSERT_EQ(model.due().size(), 3);
    EXPECT_EQ(title(), "Reminders · 3 today");
    EXPECT_EQ(text("main"), "Pay the bill");
    EXPECT_EQ(text("second"), "Overdue");
    EXPECT_EQ(find("second")->property("color").value<QColor>(), QColor("#ff453a"));
    EXPECT_EQ(helpTexts(), QStringList{"Pay the bill\nReminder\n<i>Call</i> Mum"});
    snapshot("reminders-overdue");

    calendars.tasks.removeAt(1);
    calendars.tasks.removeAt(1);
    model.refresh(true);
    EXPECT_EQ(title(), "Reminders · 1 today");
    EXPECT_EQ(text("main"), "<i>Call</i> Mum");
    EXPECT_EQ(find("main")->property("textFormat").toInt(), Qt::PlainText);
    EXPECT_EQ(text("second").replace(QChar(0x202F), QLatin1Char(' ')),
              "Due " + QLocale().toString(later.toTimeZone(zone).time(), QLocale::ShortFormat).replace(QChar(0x202F), QLatin1Char(' ')));
    EXPECT_NEAR(find("second")->property("color").value<QColor>().alphaF(), 0.62, 0.01);
    EXPECT_EQ(find("second")->property("color").value<QColor>().rgb(), QColor("white").rgb());
    snapshot("reminders-timed");
    click(view);
    EXPECT_EQ(calendars.applicationRequests, 2);
}

TEST_F(PersonalListTilesTest, RemindersAskForAccessOnAClickAndRefreshWhileLive)
{
    FakeCalendarStore& calendars = fakes.calendars();
    calendars.hasLooked = false;
    ASSERT_NE(showTile("reminders", "reminders-live", true), nullptr) << harness.messages().join('\n').toStdString();
    click(view);
    EXPECT_EQ(calendars.accessRequests, 1);
    EXPECT_EQ(text("main"), "Nothing due today");
    // Shown and live: the tile asks the model for a refresh by itself.
    const qsizetype fetches = calendars.taskBounds.size();
    fakes.clock().current = fakes.clock().current.addSecs(120);
    environment(view)->setWidgetsActive(false);
    environment(view)->setWidgetsActive(true);
    EXPECT_TRUE(QTest::qWaitFor([&] { return calendars.taskBounds.size() > fetches; }, 20'000));
}

TEST_F(PersonalListTilesTest, TallyCountsSharesItsCountAndNeverGoesBelowZero)
{
    ASSERT_NE(showTile("tally", "tally-0"), nullptr) << harness.messages().join('\n').toStdString();
    EXPECT_EQ(extras().remindersIfMade(), nullptr) << "only the reminders tile makes the reminders model";
    EXPECT_EQ(view->width(), 140);
    EXPECT_EQ(text("count"), "0");
    EXPECT_DOUBLE_EQ(find("minus")->opacity(), 0.4);
    EXPECT_EQ(helpTexts(), (QStringList{"Minus one", "Plus one"}));

    // Minus at 0 stays at 0 and stores nothing.
    click(find("minus"));
    EXPECT_EQ(text("count"), "0");
    EXPECT_FALSE(fakes.defaults().contains("tallyCount"));

    click(find("plus"));
    EXPECT_EQ(fakes.defaults().integer("tallyCount"), 1);
    EXPECT_EQ(text("count"), "1");
    EXPECT_DOUBLE_EQ(find("minus")->opacity(), 1);
    EXPECT_TRUE(opened.isEmpty()) << "the tally has no settings";

    // A second tile follows a step on the first, and both follow a change made outside.
    std::unique_ptr<QQuickItem> second(harness.load("WidgetView",
        {{"widget", "tally"}, {"context", QVariant::fromValue(context.get())}, {"itemID", QUuid::createUuid().toString()}}));
    ASSERT_NE(second, nullptr);
    QQuickItem* secondCount = itemNamed(second.get(), "count");
    EXPECT_EQ(secondCount->property("text").toString(), "1");
    click(find("plus"));
    EXPECT_EQ(secondCount->property("text").toString(), "2");
    fakes.defaults().setInteger("tallyCount", 42);
    EXPECT_EQ(secondCount->property("text").toString(), "42");
    EXPECT_EQ(text("count"), "42");
    snapshot("tally-42");

    QObject* reset = view->findChild<QObject*>("resetItem");
    ASSERT_NE(reset, nullptr);
    EXPECT_EQ(reset->property("text").toString(), "Reset to 0");
    QMetaObject::invokeMethod(reset, "triggered");
    EXPECT_EQ(fakes.defaults().integer("tallyCount", -1), 0);
    EXPECT_EQ(secondCount->property("text").toString(), "0");
}

TEST_F(PersonalListTilesTest, TallyTakesOddStoredCounts)
{
    ASSERT_NE(showTile("tally", "tally-odd"), nullptr) << harness.messages().join('\n').toStdString();
    constexpr qint64 max = std::numeric_limits<qint64>::max();
    const struct {
        const char* name;
        QVariant stored;
        const char* shown;
        const char* step;
        const char* after;
    } cases[] = {
        {"below zero", QVariant::fromValue(qint64(-5)), "-5", "minus", "0"},
        {"the largest count", QVariant::fromValue(max), "9223372036854775807", "plus", "9223372036854775807"},
        {"a string", QStringLiteral("many"), "0", "plus", "1"},
        {"six digits", QVariant::fromValue(qint64(123456)), "123456", "plus", "123457"},
    };
    for (const auto& c : cases) {
        // The pointer rests on the count, where no tooltip shows: left on the last button clicked,
        // its tooltip opens after its delay, and in this window, no taller than the tile, it covers
        // the button and takes the next click (on the bar it stands above the tile).
        QQuickItem* count = find("count");
        QTest::mouseMove(view->window(), count->mapToScene(QPointF(count->width() / 2, count->height() / 2)).toPoint());
        if (c.stored.typeId() == QMetaType::QString)
            fakes.defaults().setString("tallyCount", c.stored.toString());
        else
            fakes.defaults().setInteger("tallyCount", c.stored.toLongLong());
        EXPECT_EQ(text("count"), c.shown) << c.name;
        EXPECT_DOUBLE_EQ(find("minus")->opacity(), QString::fromLatin1(c.shown) == "0" ? 0.4 : 1) << c.name;
        if (QString::fromLatin1(c.name) == "six digits") {
            // Shrunk to fit its column, never below 60 %.
            const QFont font = find("count")->property("font").value<QFont>();
            EXPECT_LT(font.pixelSize(), 20);
            EXPECT_GE(font.pixelSize(), 12);
            // At the smallest size the digits may still be wider than the column with a wide
            // fallback font; they are never wider than the text drawn at that size.
            QFont smallest = font;
            smallest.setPixelSize(12);
            const qreal limit = std::max(44.5, QFontMetricsF(smallest).horizontalAdvance(QStringLiteral("123456")) + 1);
            EXPECT_TRUE(QTest::qWaitFor([&] { return find("count")->width() <= limit; }, 5000))
                << find("count")->width() << " > " << limit;
            snapshot("tally-six-digits");
        }
        click(find(QString::fromLatin1(c.step)));
        EXPECT_EQ(text("count"), c.after) << c.name;
    }
    EXPECT_EQ(fakes.defaults().integer("tallyCount"), 123457);
}

TEST_F(PersonalListTilesTest, TheGalleryShowsSamplesNotTheUsersLists)
{
    writeList("todos.json", {QJsonObject{{"id", QUuid::createUuid().toString(QUuid::WithoutBraces)}, {"isDone", false},
                                         {"title", "the user's own"}}});
    const QLocale previous;
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    const auto restoreLocale = qScopeGuard([&] { QLocale::setDefault(previous); });

    ASSERT_NE(showTile("todo", "todo-preview", false, true), nullptr) << harness.messages().join('\n').toStdString();
    EXPECT_EQ(title(), "To-Do · 3 open");
    EXPECT_EQ(text("first"), "Send the invoice to Acme");
    EXPECT_EQ(text("second"), "Then: Book the dentist");

    ASSERT_NE(showTile("habits", "habits-preview", false, true), nullptr);
    EXPECT_EQ(title(), "Habits · 5 days");
    EXPECT_EQ(view->width(), 174);

    ASSERT_NE(showTile("mood", "mood-preview", false, true), nullptr);
    EXPECT_EQ(title(), "Mood · last 7 days");

    ASSERT_NE(showTile("reminders", "reminders-preview", false, true), nullptr);
    EXPECT_EQ(title(), "Reminders · 2 today");
    EXPECT_EQ(text("main"), "Pay the electricity bill");
    EXPECT_EQ(text("second"), "Overdue");

    ASSERT_NE(showTile("tally", "tally-preview", false, true), nullptr);
    EXPECT_EQ(text("count"), "0");

    EXPECT_EQ(extras().todosIfMade(), nullptr) << "the gallery never makes the user's stores";
    EXPECT_EQ(extras().habitsIfMade(), nullptr);
    EXPECT_EQ(extras().moodIfMade(), nullptr);
    EXPECT_EQ(extras().remindersIfMade(), nullptr);
}

} // namespace
