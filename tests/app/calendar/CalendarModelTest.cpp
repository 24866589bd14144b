#include "support/FakeCalendarStore.h"
#include "support/FakeClock.h"
#include "support/FakeScheduler.h"

#include "calendar/CalendarModel.h"

#include <QtTest/QSignalSpy>

#include <gtest/gtest.h>

using namespace std::chrono_literals;
using namespace quorvelle;
using namespace testing_support;

namespace {

const QTimeZone kModelBerlin("Europe/Berlin");

QDateTime berlin(int month, int day, int hour, int minute = 0)
{
    return QDateTime(QDate(2026, month, day), QTime(hour, minute), kModelBerlin);
}

CalendarStoreEvent stored(const QString& id, const QDateTime& start, const QDateTime& end, bool isAllDay = false)
{
    CalendarStoreEvent event;
    event.identifier = id;
    event.title = id;
    event.start = start;
    event.end = end;
    event.isAllDay = isAllDay;
    return event;
}

QStringList titles(const QList<CalendarEvent>& events)
{
    QStringList out;
    for (const auto& event : events)
        out.append(event.title);
    return out;
}

class CalendarModelTest : public testing::Test {
protected:
    CalendarModelTest() { clock.current = berlin(12, 12, 10); }

    CalendarModel& makeModel()
    {
        model = std::make_unique<CalendarModel>(store, clock, scheduler, kModelBerlin);
        return *model;
    }

    // Moves the clock and reloads, as the minute timer would.
    void at(const QDateTime& now)
    {
        clock.current = now;
        model->reload();
    }

    [[nodiscard]] QString nextTitle() const { return model->next() ? model->next()->title : QStringLiteral("(none)"); }

    FakeCalendarStore store;
    FakeClock clock;
    FakeScheduler scheduler { &clock };
    std::unique_ptr<CalendarModel> model;
};

TEST_F(CalendarModelTest, ReadsTodayAndTomorrowAsTwoSpansOfADay)
{
    store.events = { stored("standup", berlin(12, 12, 11), berlin(12, 12, 12)) };
    CalendarModel& calendar = makeModel();
    ASSERT_EQ(store.windows.size(), 1);
    EXPECT_EQ(store.windows[0].first, berlin(12, 12, 0));
    EXPECT_EQ(store.windows[0].second, berlin(12, 14, 0));
    EXPECT_TRUE(calendar.hasAccess());
    EXPECT_EQ(titles(calendar.today()), QStringList { "standup" });
    EXPECT_EQ(nextTitle(), "standup");
}

TEST_F(CalendarModelTest, AnEventOverMidnightCountsUntilItEnds)
{
    clock.current = berlin(12, 12, 0, 30);
    store.events = { stored("late", berlin(12, 11, 23), berlin(12, 12, 1)),
        stored("tomorrow", berlin(12, 13, 9), berlin(12, 13, 10)) };
    makeModel();
    EXPECT_EQ(titles(model->today()), QStringList { "late" });
    EXPECT_EQ(nextTitle(), "late");
    // Ending exactly now is over: neither today nor next.
    at(berlin(12, 12, 1));
    EXPECT_TRUE(model->today().isEmpty());
    EXPECT_EQ(nextTitle(), "tomorrow");
}

TEST_F(CalendarModelTest, AllDayEventsAreTodayButNeverNext)
{
    store.events = { stored("holiday", berlin(12, 12, 0), berlin(12, 13, 0), true),
        stored("lunch", berlin(12, 12, 12), berlin(12, 12, 13)),
        stored("tomorrow-trip", berlin(12, 13, 0), berlin(12, 14, 0), true),
        stored("tomorrow", berlin(12, 13, 9), berlin(12, 13, 10)) };
    makeModel();
    EXPECT_EQ(titles(model->today()), (QStringList { "holiday", "lunch" }));
    EXPECT_EQ(nextTitle(), "lunch");
    // Today's last timed event is over: tomorrow's first timed one is next.
    at(berlin(12, 12, 13, 30));
    EXPECT_EQ(titles(model->today()), QStringList { "holiday" });
    EXPECT_EQ(nextTitle(), "tomorrow");
    store.events.removeLast();
    model->reload();
    EXPECT_FALSE(model->next());
}

TEST_F(CalendarModelTest, SortedByStartKeepingTheStoresOrderForEqualStarts)
{
    store.events = { stored("c", berlin(12, 12, 15), berlin(12, 12, 16)),
        stored("a2", berlin(12, 12, 11), berlin(12, 12, 12)), stored("a1", berlin(12, 12, 11), berlin(12, 12, 11, 30)),
        stored("b", berlin(12, 12, 9), berlin(12, 12, 14)) };
    makeModel();
    EXPECT_EQ(titles(model->today()), (QStringList { "b", "a2", "a1", "c" }));
    // The one in progress comes first; past it, the first of two equal starts as the store gave them.
    EXPECT_EQ(nextTitle(), "b");
    at(berlin(12, 12, 14));
    EXPECT_EQ(nextTitle(), "c");
    at(berlin(12, 12, 10));
    store.events.removeLast();
    model->reload();
    EXPECT_EQ(nextTitle(), "a2");
}

TEST_F(CalendarModelTest, ObserversHearOnlyOfChanges)
{
    store.events = { stored("a", berlin(12, 12, 11), berlin(12, 12, 12)) };
    makeModel();
    QSignalSpy today(model.get(), &CalendarModel::todayChanged);
    QSignalSpy next(model.get(), &CalendarModel::nextChanged);
    QSignalSpy access(model.get(), &CalendarModel::hasAccessChanged);
    model->reload();
    scheduler.advance(60s);
    EXPECT_EQ(today.count() + next.count() + access.count(), 0);

    // One field of one event is a change of both lists that hold it.
    store.events[0].color = QColor("#ff0000");
    model->reload();
    EXPECT_EQ(today.count(), 1);
    EXPECT_EQ(next.count(), 1);
    // A change that only touches tomorrow leaves today alone.
    store.events.append(stored("tomorrow", berlin(12, 13, 9), berlin(12, 13, 10)));
    model->reload();
    EXPECT_EQ(today.count(), 1);
    EXPECT_EQ(next.count(), 1);
}

TEST_F(CalendarModelTest, WithoutAccessNothingIsReadAndTheLastValuesStay)
{
    store.hasAccess = false;
    store.events = { stored("a", berlin(12, 12, 11), berlin(12, 12, 12)) };
    makeModel();
    EXPECT_FALSE(model->hasAccess());
    EXPECT_TRUE(model->today().isEmpty());
    EXPECT_FALSE(model->next());

    // Asking fills the lists at once, not at the next minute.
    QSignalSpy access(model.get(), &CalendarModel::hasAccessChanged);
    model->requestAccess();
    EXPECT_EQ(store.accessRequests, 1);
    EXPECT_TRUE(model->hasAccess());
    EXPECT_EQ(access.count(), 1);
    EXPECT_EQ(nextTitle(), "a");

    // Access taken away: the lists keep their last values.
    store.hasAccess = false;
    store.events.clear();
    QSignalSpy today(model.get(), &CalendarModel::todayChanged);
    model->reload();
    EXPECT_FALSE(model->hasAccess());
    EXPECT_EQ(titles(model->today()), QStringList { "a" });
    EXPECT_EQ(nextTitle(), "a");
    EXPECT_EQ(today.count(), 0);
}

TEST_F(CalendarModelTest, RefusedAccessReloadsAndStaysWithout)
{
    store.hasAccess = false;
    store.grantOnRequest = false;
    makeModel();
    QSignalSpy told(model.get(), &CalendarModel::unavailable);
    const auto before = store.windows.size();
    model->requestAccess();
    EXPECT_FALSE(model->hasAccess());
    EXPECT_EQ(store.windows.size(), before + 1);
    // Said, with where calendars come from; and so is a calendar application that is not there.
    ASSERT_EQ(told.count(), 1);
    EXPECT_EQ(told[0][0].toString(), "No calendars found");
    EXPECT_TRUE(told[0][1].toString().contains("calendarSources")) << told[0][1].toString().toStdString();
    emit store.calendarApplicationMissing();
    ASSERT_EQ(told.count(), 2);
    EXPECT_EQ(told[1][0].toString(), "No calendar application");

    store.grantOnRequest = true;
    model->requestAccess();
    EXPECT_EQ(told.count(), 2);
}

TEST_F(CalendarModelTest, ReloadsEveryMinuteAndOnEveryStoreChange)
{
    clock.current = berlin(12, 12, 23, 59).addSecs(30);
    store.events = { stored("late", berlin(12, 12, 23), berlin(12, 13, 0, 30)) };
    makeModel();
    EXPECT_EQ(store.windows.size(), 1);
    store.notifyChanged();
    EXPECT_EQ(store.windows.size(), 2);
    scheduler.advance(59s);
    EXPECT_EQ(store.windows.size(), 2);
    // The first reload after midnight moves the window on a day.
    scheduler.advance(1s);
    ASSERT_EQ(store.windows.size(), 3);
    EXPECT_EQ(store.windows.last().first, berlin(12, 13, 0));
    EXPECT_EQ(titles(model->today()), QStringList { "late" });
    scheduler.advance(120s);
    EXPECT_EQ(store.windows.size(), 5);
}

TEST_F(CalendarModelTest, DayLengthIsCountedInSecondsOnDaysTheClocksChange)
{
    // 25 October: clocks go back, the day has 25 hours and "today" ends at 23:00.
    clock.current = berlin(10, 25, 12);
    store.events = { stored("23:30", berlin(10, 25, 23, 30), berlin(10, 25, 23, 45)),
        stored("22:30", berlin(10, 25, 22, 30), berlin(10, 25, 22, 45)) };
    makeModel();
    EXPECT_EQ(store.windows[0].second.secsTo(store.windows[0].first), -2 * 86'400);
    EXPECT_EQ(titles(model->today()), QStringList { "22:30" });

    // 29 March: clocks go forward, the day has 23 hours and "today" runs to 01:00 of the next day.
    clock.current = berlin(3, 29, 12);
    store.events = { stored("00:30 next day", berlin(3, 30, 0, 30), berlin(3, 30, 0, 45)) };
    model->reload();
    EXPECT_EQ(titles(model->today()), QStringList { "00:30 next day" });
}

TEST_F(CalendarModelTest, EventsTakeDefaultsAMeetingLinkAndAnID)
{
    CalendarStoreEvent plain = stored("", QDateTime::fromSecsSinceEpoch(1'765'533'600, QTimeZone::utc()),
        QDateTime::fromSecsSinceEpoch(1'765'537'200, QTimeZone::utc()));
    plain.title.reset();
    const auto event = CalendarModel::makeEvent(plain);
    EXPECT_EQ(event.title, "Event");
    EXPECT_EQ(event.color, CalendarModel::defaultColor());
    EXPECT_FALSE(event.meetingURL);
    EXPECT_EQ(event.id, "@1765533600.0");

    CalendarStoreEvent titled = plain;
    titled.title = "Review";
    titled.start = titled.start.addMSecs(500);
    titled.color = QColor("#34c759");
    EXPECT_EQ(CalendarModel::makeEvent(titled).id, "Review@1765533600.5");
    EXPECT_EQ(CalendarModel::makeEvent(titled).color, QColor("#34c759"));
    titled.identifier = "uid-7";
    EXPECT_EQ(CalendarModel::makeEvent(titled).id, "uid-7@1765533600.5");
    titled.title = "";
    EXPECT_EQ(CalendarModel::makeEvent(titled).title, "Event");

    // URL, then location, then notes; only web links to a meeting service.
    CalendarStoreEvent meeting = plain;
    meeting.url = "https://intranet.example.com/page";
    meeting.location = "Room 2 / https://meet.google.com/abc-defg-hij";
    meeting.notes = "https://zoom.us/j/1";
    EXPECT_EQ(CalendarModel::makeEvent(meeting).meetingURL, QUrl("https://meet.google.com/abc-defg-hij"));
    CalendarStoreEvent hostile = plain;
    hostile.url = "javascript:alert(1)//zoom.us/j/1";
    hostile.location = "file://zoom.us/etc/passwd";
    hostile.notes = "zoommtg://zoom.us/join?confno=1 or mail ann@zoom.us";
    EXPECT_FALSE(CalendarModel::makeEvent(hostile).meetingURL);
}

} // namespace
