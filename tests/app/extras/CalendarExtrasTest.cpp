/*
 * Checks two calendar models against a fake store: the day marks of a month, and the list of due
 * tasks with its access state. A test fills the store, loads or refreshes a model, then reads the
 * model and the store's record of what was asked of it, which shows whether an earlier answer was
 * reused. Answers can be held back and released later, so a test controls the order in which they
 * arrive. The models and the expected times share the Berlin zone, since the limits of a day
 * depend on it.
 */
#include "ExtrasFixture.h"

#include "support/FakeCalendarStore.h"

#include "extras/MonthEvents.h"
#include "extras/RemindersModel.h"

#include <QtTest/QSignalSpy>

#include <gtest/gtest.h>

using extras_tests::ExtrasFixture;
using quorvelle::CalendarStoreEvent;
using quorvelle::CalendarStoreTask;
using quorvelle::MonthEvents;
using quorvelle::RemindersModel;
using testing_support::FakeCalendarStore;

namespace {

// Berlin, on the fixture's clock: 08:00 on 12 December 2026.
struct CalendarExtrasFixture : ExtrasFixture {
    FakeCalendarStore store;
    QTimeZone berlin{"Europe/Berlin"};

    // The zone belongs to the base, which is built before berlin exists, so it is assigned here in
    // the body.
    CalendarExtrasFixture() { zone = berlin; }

    [[nodiscard]] QDateTime local(int day, int hour, int minute = 0) const
    {
        return QDateTime(QDate(2026, 12, day), QTime(hour, minute), berlin);
    }
    static CalendarStoreEvent event(const QDateTime& start, const QDateTime& end)
    {
        CalendarStoreEvent out;
        out.start = start;
        out.end = end;
        return out;
    }
    // Overdue tasks get a trailing "!", so one comparison covers order, titles and marks.
    static QStringList titles(const RemindersModel& model)
    {
        QStringList out;
        for (const auto& item : model.due())
            out.append(item.title + (item.isOverdue ? QStringLiteral("!") : QString()));
        return out;
    }
};

} // namespace

TEST(MonthEventsTest, MarksTheMonthAndReusesItForFiveMinutes)
{
    CalendarExtrasFixture f;
    MonthEvents month(f.store, f.clock, f.berlin);
    QSignalSpy daysChanged(&month, &MonthEvents::daysChanged);
    f.store.events = {f.event(f.local(3, 22), f.local(4, 1)), f.event(f.local(9, 0), f.local(10, 0)),
                      f.event(QDateTime(QDate(2026, 11, 29), QTime(9, 0), f.berlin), f.local(1, 9))};
    month.load(f.local(17, 12));
    // An event marks the days it touches within the month. The one from 3 December 22:00 to 01:00
    // marks 3 and 4, the one ending on 10 December at 00:00 marks 9 alone because its end is
    // exclusive, and the one from 29 November adds just the 1.
    EXPECT_EQ(month.property("days").value<QList<int>>(), (QList<int>{1, 3, 4, 9}));
    ASSERT_EQ(f.store.windows.size(), 1);
    EXPECT_EQ(f.store.windows.first(),
              std::make_pair(f.local(1, 0), QDateTime(QDate(2027, 1, 1), QTime(0, 0), f.berlin)));
    EXPECT_EQ(month.loadedMonth(), std::optional<QString>("2026-12-01"));

    // Within five minutes the same month is not read again; a change in the calendars voids that.
    f.setClockBy(299);
    month.load(f.local(2, 0));
    EXPECT_EQ(f.store.windows.size(), 1);
    f.store.notifyChanged();
    month.load(f.local(2, 0));
    EXPECT_EQ(f.store.windows.size(), 2);
    // Counted from the second read, 300 seconds is no longer within the five minutes, where 299
    // still was.
    f.setClockBy(300);
    f.store.events.clear();
    month.load(f.local(2, 0));
    EXPECT_EQ(f.store.windows.size(), 3);
    EXPECT_TRUE(month.days().isEmpty());
    // Another month is read at once.
    month.load(QDateTime(QDate(2027, 1, 5), QTime(12, 0), f.berlin));
    EXPECT_EQ(f.store.windows.size(), 4);
    // The first marks and their clearing signal. The second read found the same days and January
    // went from empty to empty, so neither of those does.
    EXPECT_EQ(daysChanged.count(), 2);
}

TEST(MonthEventsTest, OneScanAtATimeOnlyTheMonthAskedForAndNoMarksWithoutCalendars)
{
    CalendarExtrasFixture f;
    MonthEvents month(f.store, f.clock, f.berlin);
    const auto day = [&](int year, int monthNumber, int dayNumber) {
        return QDateTime(QDate(year, monthNumber, dayNumber), QTime(9, 0), f.berlin);
    };
    f.store.events = {f.event(f.local(5, 9), f.local(5, 10)), f.event(day(2027, 2, 7), day(2027, 2, 7).addSecs(3600))};
    f.store.holdAnswers = true;
    month.load(f.local(5, 9));
    EXPECT_TRUE(month.isLoading());
    // Turned on to January, then February, while December is read: February comes next.
    month.load(day(2027, 1, 5));
    month.load(day(2027, 2, 5));
    EXPECT_EQ(f.store.windows.size(), 1);
    // Releases December's answer, which is dropped because another month has been asked for since.
    // The next read goes straight to the latest request, so January is never read.
    f.store.answerHeld();
    ASSERT_EQ(f.store.windows.size(), 2);
    EXPECT_EQ(f.store.windows.last().first, QDateTime(QDate(2027, 2, 1), QTime(0, 0), f.berlin));
    // December's 5 is no mark on February while February is read.
    EXPECT_TRUE(month.isLoading());
    EXPECT_TRUE(month.days().isEmpty());
    f.store.answerHeld();
    EXPECT_EQ(month.days(), QSet<int>{7});

    // A month change takes the old marks away at once.
    month.load(day(2027, 3, 1));
    EXPECT_TRUE(month.days().isEmpty());
    f.store.answerHeld();
    EXPECT_TRUE(month.days().isEmpty());
    f.store.holdAnswers = false;
    month.load(day(2027, 2, 5));
    EXPECT_EQ(month.days(), QSet<int>{7});

    // The calendars went away: no marks, and the month is read again next time.
    f.store.hasAccess = false;
    f.store.notifyChanged();
    month.load(day(2027, 2, 5));
    EXPECT_TRUE(month.days().isEmpty());
    EXPECT_EQ(month.loadedMonth(), std::nullopt);
    // Losing access cleared loadedMonth, so the next load must read again although no five minutes
    // have passed.
    const qsizetype reads = f.store.windows.size();
    f.store.hasAccess = true;
    month.load(day(2027, 2, 5));
    EXPECT_EQ(f.store.windows.size(), reads + 1);
    EXPECT_EQ(month.days(), QSet<int>{7});
}

TEST(RemindersModelTest, AccessFollowsWhatTheStoreFound)
{
    const struct {
        bool looked;
        bool found;
        RemindersModel::Access access;
    } cases[] = {
        {false, false, RemindersModel::Access::notAsked},
        {true, false, RemindersModel::Access::denied},
        {true, true, RemindersModel::Access::allowed},
    };
    for (const auto& c : cases) {
        CalendarExtrasFixture f;
        f.store.hasLooked = c.looked;
        f.store.hasAccess = c.found;
        RemindersModel model(f.store, f.clock, f.berlin);
        EXPECT_EQ(model.access(), c.access);
        model.refresh(false);
        // Without access a refresh asks the store for nothing.
        EXPECT_EQ(f.store.taskBounds.size(), c.access == RemindersModel::Access::allowed ? 1 : 0);
    }
}

TEST(RemindersModelTest, TheDueTasksInOrderWithTheirOverdueMarks)
{
    CalendarExtrasFixture f;
    f.clock.current = f.local(12, 15);
    const auto task = [](std::optional<QString> title, std::optional<QDateTime> due, bool hasTime) {
        return CalendarStoreTask{std::move(title), std::move(due), hasTime};
    };
    f.store.undatedTasksAnswered = true;
    f.store.tasks = {
        task(QStringLiteral("undated"), std::nullopt, false),
        task(QStringLiteral("today, later"), f.local(12, 18), true),
        task(std::nullopt, f.local(12, 0), false),
        task(QStringLiteral("<b>yesterday</b>"), f.local(11, 0), false),
        task(QStringLiteral("this morning"), f.local(12, 9), true),
        task(QStringLiteral("tomorrow"), f.local(13, 0), false),
    };
    RemindersModel model(f.store, f.clock, f.berlin);
    QSignalSpy loaded(&model, &RemindersModel::hasLoadedChanged);
    model.refresh(false);
    EXPECT_EQ(f.store.taskBounds, QList<QDateTime>{f.local(13, 0)});
    // Sorted by due moment, with undated tasks last. At 15:00 a task with a time is overdue once
    // that time has passed, so 09:00 is marked and 18:00 is not. A task with a date alone is not
    // overdue on its own day: the one of 12 December stays unmarked although its stored time is
    // 00:00. A missing title reads "Reminder".
    EXPECT_EQ(f.titles(model),
              (QStringList{"<b>yesterday</b>!", "Reminder", "this morning!", "today, later", "undated"}));
    EXPECT_TRUE(model.hasLoaded());
    const QVariantMap first = model.property("due").toList().first().toMap();
    EXPECT_EQ(first.value("title").toString(), "<b>yesterday</b>");
    EXPECT_TRUE(first.value("isOverdue").toBool());
    EXPECT_FALSE(model.property("due").toList().last().toMap().value("due").isValid());

    // At most one fetch a minute for the tile; a change in the calendars fetches at once.
    f.setClockBy(60);
    // Exactly 60 seconds after the last fetch is still too soon; one more second makes it 61 and
    // fetches.
    model.refresh(false);
    EXPECT_EQ(f.store.taskBounds.size(), 1);
    f.setClockBy(1);
    model.refresh(false);
    EXPECT_EQ(f.store.taskBounds.size(), 2);
    f.store.notifyChanged();
    EXPECT_EQ(f.store.taskBounds.size(), 3);
    EXPECT_EQ(loaded.count(), 1);

    // No calendars any more: the list empties.
    f.store.hasAccess = false;
    model.refresh(true);
    EXPECT_EQ(model.access(), RemindersModel::Access::denied);
    f.store.hasAccess = true;
    f.store.tasks.clear();
    model.refresh(true);
    EXPECT_TRUE(model.due().isEmpty());
}

TEST(RemindersModelTest, AnOlderAnswerNeverReplacesANewerOne)
{
    CalendarExtrasFixture f;
    f.store.holdTaskAnswers = true;
    RemindersModel model(f.store, f.clock, f.berlin);
    // A forced refresh skips the one-minute limit and does not wait for a running fetch, so two
    // are open at once.
    model.refresh(true);
    model.refresh(true);
    ASSERT_EQ(f.store.heldTaskFetches(), 2);
    const auto one = [&](const char* title) {
        return QList<CalendarStoreTask>{{QString::fromUtf8(title), f.local(12, 7), true}};
    };
    // The second fetch is answered first. The first one's answer arrives after it and is dropped:
    // the order of asking decides, not the order of arrival.
    f.store.answerTaskFetch(1, one("newer"));
    f.store.answerTaskFetch(0, one("older"));
    EXPECT_EQ(f.titles(model), QStringList{"newer!"});
}

TEST(RemindersModelTest, AskingLooksAgainAndFillsTheList)
{
    CalendarExtrasFixture f;
    f.store.hasLooked = false;
    f.store.tasks = {{QStringLiteral("call"), f.local(12, 7), true}};
    RemindersModel model(f.store, f.clock, f.berlin);
    model.refresh(false);
    EXPECT_TRUE(f.store.taskBounds.isEmpty());
    QSignalSpy access(&model, &RemindersModel::accessChanged);
    // The store gains access on this call, and the list fills without another refresh.
    model.requestAccess();
    EXPECT_EQ(f.store.accessRequests, 1);
    EXPECT_EQ(model.access(), RemindersModel::Access::allowed);
    EXPECT_EQ(access.count(), 1);
    EXPECT_EQ(f.titles(model), QStringList{"call!"});

    model.openRemindersApp();
    model.openPrivacySettings();
    EXPECT_EQ(f.store.applicationRequests, 2);
}

TEST(RemindersModelTest, TheHubSharesOneStoreAndMakesEachModelOnce)
{
    CalendarExtrasFixture f;
    EXPECT_EQ(f.hub()->reminders(), nullptr);
    quorvelle::ExtraModels::Services services{f.defaults, f.clock, f.scheduler, f.wakeTimers,
                                              f.sounds,   f.paths, f.log,       f.berlin};
    // The pointer goes in before the hub is built from the services, and the store outlives the
    // hub because extras is declared after f.
    services.calendars = &f.store;
    quorvelle::ExtraModels extras(services);
    MonthEvents* month = extras.month();
    ASSERT_NE(month, nullptr);
    EXPECT_EQ(extras.month(), month);
    RemindersModel* reminders = extras.reminders();
    ASSERT_NE(reminders, nullptr);
    EXPECT_EQ(extras.reminders(), reminders);
    // The property hands out the same object as the accessor, so reading it makes no second model.
    EXPECT_EQ(extras.property("reminders").value<RemindersModel*>(), reminders);
}
