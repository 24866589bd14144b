#include "support/FakeClock.h"
#include "support/FakePaths.h"
#include "support/FakeScheduler.h"
#include "support/FakeSystemLog.h"
#include "support/FakeUserDefaults.h"
#include "support/ICalendarText.h"
#include "support/TempHome.h"

#include "platform/linux/LinuxCalendarStore.h"
#include "calendar/CalendarModel.h"

#include <QtTest/QSignalSpy>
#include <QtTest/QTest>

#include <gtest/gtest.h>

using namespace std::chrono_literals;
using namespace quorvelle;
using namespace testing_support;

namespace {

const QTimeZone kBerlin("Europe/Berlin");

// The calendar model over the user's own files, read by the desktop's calendar store.
class CalendarFilesTest : public testing::Test {
protected:
    CalendarFilesTest() { clock.current = QDateTime(QDate(2026, 12, 12), QTime(10, 0), kBerlin); }

    void makeModel()
    {
        model = std::make_unique<CalendarModel>(store, clock, scheduler, kBerlin);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !store.isReading() && model->hasAccess(); }, 30'000));
    }

    // Waits until the store has answered the reloads asked for so far.
    void settle()
    {
        // The reloads asked for start on a later turn of the loop; only then do they read as reading.
        QTest::qWait(20);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !store.isReading(); }, 30'000));
        // The store's answer reaches the model on the turn after the reading ends.
        QTest::qWait(20);
    }

    QStringList today() const
    {
        QStringList out;
        for (const auto& event : model->today())
            out.append(event.start.toTimeZone(kBerlin).toString("dd HH:mm") + ' ' + event.title);
        return out;
    }

    TempHome home;
    FakePaths paths { home };
    FakeUserDefaults defaults;
    FakeSystemLog log;
    FakeClock clock;
    FakeScheduler scheduler { &clock };
    LinuxCalendarStore store { paths, defaults, log, kBerlin };
    std::unique_ptr<CalendarModel> model;
};

TEST_F(CalendarFilesTest, TodayAndNextFromTheUsersFiles)
{
    // Evolution's personal calendar, with its colour in its source file.
    home.write(".config/evolution/sources/system-calendar.source", "[Calendar]\nColor=#ff9500\n");
    home.write(".local/share/evolution/calendar/system/calendar.ics",
        vcalendar(vevent({ "UID:yesterday", "SUMMARY:Yesterday", "DTSTART:20261211T150000Z", "DTEND:20261211T160000Z" })
            + vevent({ "UID:review", "SUMMARY:Design review", "DTSTART:20261212T083000Z", "DTEND:20261212T093000Z",
                "LOCATION:https://us02web.zoom.us/j/8123?pwd=x" })
            + vevent(
                { "UID:holiday", "SUMMARY:Company day", "DTSTART;VALUE=DATE:20261212", "DTEND;VALUE=DATE:20261213" })
            + vevent({ "UID:standup", "SUMMARY:Stand-up", "DTSTART;TZID=Europe/Berlin:20250606T091500",
                "DTEND;TZID=Europe/Berlin:20250606T093000", "RRULE:FREQ=DAILY" })));
    // A vdir collection (as khal reads it) with an event in New York's time and tomorrow's lunch.
    home.write(".config/khal/config", "[calendars]\n[[work]]\npath = ~/.calendars/work\n");
    home.write(".calendars/work/color", "#af52de");
    home.write(".calendars/work/ny.ics",
        vcalendar(testing_support::fixedZone("America/New_York", "-0500")
            + vevent({ "UID:ny", "SUMMARY:Call with New York", "DTSTART;TZID=America/New_York:20261212T090000",
                "DTEND;TZID=America/New_York:20261212T093000",
                "DESCRIPTION:Notes: https://docs.example.com\\nJoin: https://meet.google.com/abc-defg-hij" })));
    home.write(".calendars/work/lunch.ics",
        vcalendar(vevent({ "UID:lunch", "SUMMARY:Lunch", "DTSTART:20261213T113000Z", "DTEND:20261213T123000Z",
            "URL:javascript:alert(1)//zoom.us/j/1" })));
    makeModel();

    // 10:00 in Berlin: the review is in progress, the stand-up (daily at 09:15 since a summer day, so
    // across a change of the clocks) is over, and New York's 09:00 is 15:00 here.
    EXPECT_EQ(
        today(), (QStringList { "12 00:00 Company day", "12 09:30 Design review", "12 15:00 Call with New York" }));
    ASSERT_TRUE(model->next());
    EXPECT_EQ(model->next()->title, "Design review");
    EXPECT_EQ(model->next()->color, QColor("#ff9500"));
    EXPECT_EQ(model->next()->meetingURL, QUrl("https://us02web.zoom.us/j/8123?pwd=x"));
    EXPECT_EQ(model->next()->id, "review@1797064200.0");

    // Once the review is over the minute timer moves on to New York.
    clock.current = QDateTime(QDate(2026, 12, 12), QTime(10, 29), kBerlin);
    QSignalSpy next(model.get(), &CalendarModel::nextChanged);
    scheduler.advance(60s);
    settle();
    ASSERT_TRUE(model->next());
    EXPECT_EQ(model->next()->title, "Call with New York");
    EXPECT_EQ(model->next()->color, QColor("#af52de"));
    EXPECT_EQ(model->next()->meetingURL, QUrl("https://meet.google.com/abc-defg-hij"));
    EXPECT_EQ(next.count(), 1);

    // After the last of today: tomorrow's stand-up, whose link-less lunch after it never gets a link.
    clock.current = QDateTime(QDate(2026, 12, 12), QTime(16, 0), kBerlin);
    scheduler.advance(60s);
    settle();
    EXPECT_EQ(today(), QStringList { "12 00:00 Company day" });
    ASSERT_TRUE(model->next());
    EXPECT_EQ(model->next()->title, "Stand-up");
    EXPECT_EQ(model->next()->start, QDateTime(QDate(2026, 12, 13), QTime(9, 15), kBerlin));
    EXPECT_FALSE(model->next()->meetingURL);
    EXPECT_TRUE(log.lines.isEmpty()) << log.lines.join('\n').toStdString();
}

TEST_F(CalendarFilesTest, AnEditedFileReloadsTheModel)
{
    const QString file = home.write("mine.ics",
        vcalendar(vevent({ "UID:a", "SUMMARY:Planning", "DTSTART:20261212T130000Z", "DTEND:20261212T140000Z" })));
    defaults.setStringList(LinuxCalendarStore::kNamedSourcesKey, { file });
    makeModel();
    ASSERT_TRUE(model->next());
    EXPECT_EQ(model->next()->title, "Planning");

    QSignalSpy next(model.get(), &CalendarModel::nextChanged);
    home.write("mine.ics",
        vcalendar(
            vevent({ "UID:a", "SUMMARY:Planning (moved)", "DTSTART:20261212T150000Z", "DTEND:20261212T160000Z" })));
    ASSERT_TRUE(next.wait(10'000));
    EXPECT_EQ(model->next()->title, "Planning (moved)");
}

TEST_F(CalendarFilesTest, BadFilesDoNotStopTheGoodOnes)
{
    home.write("bad/garbage.ics", QByteArray("\x00\xff\xfe BEGIN:VCALENDAR\nBEGIN:VEVENT\nDTSTART:never\n", 44));
    home.write("bad/endless.ics",
        vcalendar(
            vevent({ "UID:endless", "SUMMARY:Every second", "DTSTART:19700101T000000Z", "RRULE:FREQ=SECONDLY" })));
    home.write("bad/good.ics",
        vcalendar(vevent({ "UID:good", "SUMMARY:Still here", "DTSTART:20261212T130000Z", "DTEND:20261212T140000Z" })));
    defaults.setStringList(LinuxCalendarStore::kNamedSourcesKey, { home.path("bad") });
    makeModel();
    QStringList titles;
    for (const auto& event : model->today())
        titles.append(event.title);
    EXPECT_TRUE(titles.contains("Still here"));
    EXPECT_LE(titles.size(), 1 + ICalendarReader::Limits().maxOccurrencesPerEvent);
}

} // namespace
