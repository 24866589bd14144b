/*
 * Checks how to-do entries in iCalendar text become tasks, first in the reader alone and then
 * through the Linux store. The reader tests wrap property lines into a calendar, read it with
 * Berlin as the local zone and compare each task as one line of text. The store tests put calendar
 * files into a temporary home, name a further folder in the fake defaults, and wait for the
 * store's asynchronous answers. All dates lie in December 2026, so expected UTC times are one hour
 * behind Berlin.
 */
#include "support/FakePaths.h"
#include "support/FakeSystemLog.h"
#include "support/FakeUserDefaults.h"
#include "support/ICalendarText.h"
#include "support/TempHome.h"

#include "platform/linux/ICalendarReader.h"
#include "platform/linux/LinuxCalendarStore.h"

#include <QtTest/QTest>

#include <chrono>

#include <gtest/gtest.h>

using namespace quorvelle;
using namespace testing_support;

namespace {

// Passed to every read as the local zone, so results don't depend on the zone of the machine.
// Berlin is UTC+1 in December: a floating 09:00 is expected as 08:00Z.
const QTimeZone kTasksBerlin("Europe/Berlin");

QString calendarTasksDescribe(const CalendarStoreTask& task)
{
    return task.title.value_or(QStringLiteral("<none>")) + QLatin1Char(' ')
        + (task.due ? task.due->toUTC().toString(Qt::ISODate) : QStringLiteral("-"))
        + (task.dueHasTime ? QStringLiteral(" time") : QStringLiteral(" day"));
}

QStringList calendarTasksRead(const QStringList& lines)
{
    // The two empty arguments are the start and end of the window, which another test sets to one
    // day. Tasks are expected without them.
    const auto result = ICalendarReader::read(vcalendar(lines), {}, {}, kTasksBerlin);
    QStringList out;
    for (const auto& task : result.tasks)
        out.append(calendarTasksDescribe(task));
    return out;
}

} // namespace

TEST(CalendarTasks, OpenTasksWithTheirDueDates)
{
    const struct {
        const char* name;
        QStringList properties;
        QStringList expected; // empty: the task is left out
    } cases[] = {
        {"open, due at a UTC time", {"SUMMARY:Pay rent", "DUE:20261212T090000Z"}, {"Pay rent 2026-12-12T09:00:00Z time"}},
        {"needs action", {"SUMMARY:a", "STATUS:NEEDS-ACTION", "DUE:20261212T090000Z"}, {"a 2026-12-12T09:00:00Z time"}},
        {"in process", {"SUMMARY:a", "STATUS:IN-PROCESS"}, {"a - day"}},
        {"completed by status", {"SUMMARY:a", "STATUS:COMPLETED", "DUE:20261212T090000Z"}, {}},
        {"cancelled", {"SUMMARY:a", "STATUS:CANCELLED"}, {}},
        {"with a completion date", {"SUMMARY:a", "COMPLETED:20261201T100000Z", "DUE:20261212T090000Z"}, {}},
        {"without SUMMARY", {"DUE:20261212T090000Z"}, {"<none> 2026-12-12T09:00:00Z time"}},
        {"with an empty SUMMARY", {"SUMMARY:", "DUE:20261212T090000Z"}, {" 2026-12-12T09:00:00Z time"}},
        // A day is its start in Berlin: 23:00 UTC the day before.
        {"due on a day", {"SUMMARY:a", "DUE;VALUE=DATE:20261212"}, {"a 2026-12-11T23:00:00Z day"}},
        {"floating time", {"SUMMARY:a", "DUE:20261212T090000"}, {"a 2026-12-12T08:00:00Z time"}},
        {"a zone the system knows", {"SUMMARY:a", "DUE;TZID=America/New_York:20261212T090000"},
         {"a 2026-12-12T14:00:00Z time"}},
        {"an unknown zone reads as floating", {"SUMMARY:a", "DUE;TZID=Mars/Olympus:20261212T090000"},
         {"a 2026-12-12T08:00:00Z time"}},
        {"a zone that is a path reads as floating", {"SUMMARY:a", "DUE;TZID=../../etc/passwd:20261212T090000"},
         {"a 2026-12-12T08:00:00Z time"}},
        {"a broken due date is no date", {"SUMMARY:a", "DUE:2026-13-45"}, {"a - day"}},
        // Not expanded: the task's own DUE is its open occurrence.
        {"recurring", {"SUMMARY:a", "UID:r", "DUE:20261205T090000Z", "RRULE:FREQ=DAILY"},
         {"a 2026-12-05T09:00:00Z time"}},
    };
    // EXPECT rather than ASSERT lets the remaining cases run after a failure, and the name tells
    // which one failed.
    for (const auto& c : cases)
        EXPECT_EQ(calendarTasksRead(vtodo(c.properties)), c.expected) << c.name;
}

TEST(CalendarTasks, InstancesWrittenApartStandInForTheirOccurrence)
{
    // The instances below carry a RECURRENCE-ID equal to this DUE, which is what ties them to the
    // master's open occurrence. Each then replaces it: a completed one leaves no task, an open one
    // leaves only itself.
    const QStringList master = vtodo({"UID:r", "SUMMARY:water plants", "DUE:20261205T090000Z", "RRULE:FREQ=WEEKLY"});
    // The occurrence of the 5th was done on its own: the task is not due until the rule moves it.
    EXPECT_EQ(calendarTasksRead(master
                                + vtodo({"UID:r", "RECURRENCE-ID:20261205T090000Z", "STATUS:COMPLETED",
                                         "SUMMARY:water plants", "DUE:20261205T090000Z"})),
              QStringList());
    // An open instance moved to another hour shows once, at its own time.
    EXPECT_EQ(calendarTasksRead(master
                                + vtodo({"UID:r", "RECURRENCE-ID:20261205T090000Z", "SUMMARY:water plants late",
                                         "DUE:20261205T180000Z"})),
              QStringList{"water plants late 2026-12-05T18:00:00Z time"});
}

TEST(CalendarTasks, BrokenPartsCostOnlyThemselvesAndEventsStayApart)
{
    // The middle task has an unclosed quote, a senseless due date and an event nested inside it.
    // What becomes of it is left open: only the tasks around it are checked, by taking the first
    // and the last.
    const QStringList lines = vtodo({"SUMMARY:first", "DUE:20261212T090000Z"})
        + QStringList{"BEGIN:VTODO", "SUMMARY;X=\"unterminated:x", "DUE:garbage"}
        + vevent({"UID:e", "SUMMARY:event", "DTSTART:20261212T100000Z"}) + QStringList{"END:VTODO"}
        + vtodo({"SUMMARY:last", "DUE:20261212T100000Z"});
    const auto result = ICalendarReader::read(vcalendar(lines),
                                              QDateTime(QDate(2026, 12, 12), QTime(0, 0), kTasksBerlin),
                                              QDateTime(QDate(2026, 12, 13), QTime(0, 0), kTasksBerlin), kTasksBerlin);
    // Must stop the test when it fails, since first() and last() need a list that isn't empty.
    ASSERT_FALSE(result.tasks.isEmpty());
    EXPECT_EQ(calendarTasksDescribe(result.tasks.first()), "first 2026-12-12T09:00:00Z time");
    EXPECT_EQ(calendarTasksDescribe(result.tasks.last()), "last 2026-12-12T10:00:00Z time");
    // Passes on an empty list too: it demands only that the first task doesn't turn up as an
    // event, not that the nested event survives.
    for (const auto& event : result.events)
        EXPECT_NE(event.title, QStringLiteral("first"));
}

TEST(CalendarTasks, TenThousandTasksInOneFile)
{
    QStringList lines;
    // The due time is the hour moved to the front of HHMMSS and padded to six digits: i = 9 gives
    // 90000 and so "090000", i = 47 gives 230000.
    for (int i = 0; i < 10'000; ++i)
        lines += vtodo({QStringLiteral("UID:t%1").arg(i), QStringLiteral("SUMMARY:task %1").arg(i),
                        QStringLiteral("DUE:20261212T%1Z").arg(i % 24 * 10000, 6, 10, QLatin1Char('0'))});
    // No count limit cuts them short; the time budget (its own test's matter) is lifted, as a
    // loaded machine under the sanitizers may well take longer than a user's would.
    ICalendarReader::Limits limits;
    limits.timeBudget = std::chrono::minutes(10);
    const auto result = ICalendarReader::read(vcalendar(lines), {}, {}, kTasksBerlin, limits);
    EXPECT_EQ(result.tasks.size(), 10'000);
    EXPECT_TRUE(result.problems.isEmpty()) << result.problems.join("; ").toStdString();
}

class CalendarTasksStoreTest : public testing::Test {
protected:
    // Turns the callback into a return value by running the event loop until it was called, for up
    // to 30 seconds. A timeout also returns nullopt, but the failed EXPECT tells it from a store
    // that answered nullopt.
    CalendarStore::Tasks fetch(const QDateTime& before)
    {
        std::optional<CalendarStore::Tasks> answer;
        QObject context;
        // The outer optional records that the callback ran, the inner one what it delivered.
        // Assigning a nullopt answer still sets the outer one, so the wait ends.
        store.fetchTasks(before, &context, [&](CalendarStore::Tasks tasks) { answer = std::move(tasks); });
        EXPECT_TRUE(QTest::qWaitFor([&] { return answer.has_value(); }, 30'000));
        return answer.value_or(std::nullopt);
    }
    CalendarStore::Events fetchEvents()
    {
        std::optional<CalendarStore::Events> answer;
        QObject context;
        // Covers 12 December in Berlin, from 23:00 UTC on the 11th to 23:00 UTC on the 12th; the
        // meeting at 10:00 UTC falls inside.
        store.fetchEvents(QDateTime(QDate(2026, 12, 12), QTime(0, 0), kTasksBerlin),
                          QDateTime(QDate(2026, 12, 13), QTime(0, 0), kTasksBerlin), &context,
                          [&](CalendarStore::Events events) { answer = std::move(events); });
        EXPECT_TRUE(QTest::qWaitFor([&] { return answer.has_value(); }, 30'000));
        return answer.value_or(std::nullopt);
    }

    // Declaration order matters: paths is built from home, and store from paths, defaults and log.
    // Destruction runs in reverse, so the store goes first.
    TempHome home;
    FakePaths paths{home};
    FakeUserDefaults defaults;
    FakeSystemLog log;
    LinuxCalendarStore store{paths, defaults, log, kTasksBerlin};
};

TEST_F(CalendarTasksStoreTest, TasksDueBeforeTheBoundFromEveryCalendar)
{
    // Has to precede the first fetch: the value is nullopt until then, false after a fetch that
    // found no calendar, and true once one was found.
    EXPECT_EQ(store.foundCalendars(), std::nullopt);
    EXPECT_EQ(fetch(QDateTime(QDate(2026, 12, 13), QTime(0, 0), kTasksBerlin)), std::nullopt);
    EXPECT_EQ(store.foundCalendars(), std::optional<bool>(false));

    home.write(".local/share/evolution/calendar/system/calendar.ics",
               vcalendar(vtodo({"SUMMARY:evolution", "DUE;VALUE=DATE:20261212"})
                         + vtodo({"SUMMARY:tomorrow", "DUE;VALUE=DATE:20261213"})
                         + vtodo({"SUMMARY:undated"})));
    home.write("cal/work/t.ics", vcalendar(vtodo({"SUMMARY:vdir", "DUE:20261201T090000Z"})
                                           + vevent({"UID:e", "SUMMARY:meeting", "DTSTART:20261212T100000Z"})));
    // The Evolution file is found at its usual place without any setting; this folder is read
    // because it is named here, so it must be set before the fetch.
    defaults.setStringList(LinuxCalendarStore::kNamedSourcesKey, {home.path("cal")});

    // The bound is exclusive: "tomorrow" is due at the start of the 13th in Berlin, exactly the
    // bound, and stays out. "undated" has no due date to compare and stays out as well.
    const auto tasks = fetch(QDateTime(QDate(2026, 12, 13), QTime(0, 0), kTasksBerlin));
    ASSERT_TRUE(tasks);
    QStringList titles;
    for (const auto& task : *tasks)
        titles.append(task.title.value_or(QString()));
    // Sorted so that the order in which the calendars are read doesn't matter.
    titles.sort();
    EXPECT_EQ(titles, (QStringList{"evolution", "vdir"}));
    EXPECT_EQ(store.foundCalendars(), std::optional<bool>(true));

    // A fetch of tasks between two of events leaves the events as they were.
    const auto events = fetchEvents();
    ASSERT_TRUE(events);
    ASSERT_EQ(events->size(), 1);
    EXPECT_EQ(events->first().identifier, "e");
    // One day later "tomorrow" falls before the bound and makes three; "undated" is still left
    // out.
    EXPECT_EQ(fetch(QDateTime(QDate(2026, 12, 14), QTime(0, 0), kTasksBerlin))->size(), 3);
    EXPECT_EQ(fetchEvents()->size(), 1);
}
