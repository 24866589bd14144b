/*
 * Runs the calendar store on real files in a temporary home, with fakes for the paths, the
 * settings and the log. The tests write calendar files, name them under kNamedSourcesKey and ask
 * through fetch(), which spins the event loop until the asynchronous answer is there. An answer
 * without a value means that no calendar could be read, and is kept apart from an empty list of
 * events. Several tests depend on what the store remembers between two fetches: parsed files, a
 * message already logged, and the watching that makes it emit changed.
 */
#include "support/FakePaths.h"
#include "support/FakeSystemLog.h"
#include "support/FakeUserDefaults.h"
#include "support/ICalendarText.h"
#include "support/TempHome.h"

#include "platform/linux/LinuxCalendarStore.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace quorvelle;
using namespace testing_support;

namespace {

const QTimeZone kStoreBerlin("Europe/Berlin");

// The UID doubles as the summary, so a test can tell events apart by identifier alone. The lines
// in `more` land after DTSTART inside the same event.
QByteArray oneEvent(const QString& uid, const QString& start, const QStringList& more = {})
{
    return vcalendar(vevent(QStringList { "UID:" + uid, "SUMMARY:" + uid, "DTSTART:" + start } + more));
}

class LinuxCalendarStoreTest : public testing::Test {
protected:
    // Today and tomorrow in Berlin, 12 and 13 December 2026.
    CalendarStore::Events fetch()
    {
        // Two optionals are nested here: the outer one tells whether the callback ran, the inner
        // one whether there was a calendar to read.
        std::optional<CalendarStore::Events> answer;
        // The receiver is destroyed before `answer`, so after a time-out a late answer is dropped
        // instead of being written to a local that no longer exists.
        QObject context;
        store.fetchEvents(QDateTime(QDate(2026, 12, 12), QTime(0, 0), kStoreBerlin),
            QDateTime(QDate(2026, 12, 14), QTime(0, 0), kStoreBerlin), &context,
            [&](CalendarStore::Events events) { answer = std::move(events); });
        EXPECT_TRUE(QTest::qWaitFor([&] { return answer.has_value(); }, 30'000));
        // A time-out also ends as no value, just like no access; only the failed expectation above
        // tells the two apart.
        return answer.value_or(std::nullopt);
    }

    // The lines are sorted because the order of events from different calendars is not what these
    // tests check. No access and no events both give an empty list here, so a test that must tell
    // them apart looks at fetch() itself.
    static QStringList describe(const CalendarStore::Events& events)
    {
        QStringList lines;
        for (const auto& event : events.value_or(QList<CalendarStoreEvent>()))
            lines.append(event.identifier + ' ' + (event.color ? event.color->name() : "-"));
        lines.sort();
        return lines;
    }

    // The order of these members matters: the store is built last, from the ones above it, and
    // destroyed first.
    TempHome home;
    FakePaths paths { home };
    FakeUserDefaults defaults;
    FakeSystemLog log;
    LinuxCalendarStore store { paths, defaults, log, kStoreBerlin };
};

TEST_F(LinuxCalendarStoreTest, NoCalendarMeansNoAccess)
{
    EXPECT_FALSE(fetch().has_value());
    std::optional<bool> granted;
    QObject context;
    store.requestAccess(&context, [&](bool answer) { granted = answer; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return granted.has_value(); }, 5000));
    EXPECT_FALSE(*granted);
}

TEST_F(LinuxCalendarStoreTest, EventsOfEveryCalendarWithTheirColours)
{
    // This calendar is not named in the settings below, yet its event is expected: the store finds
    // it by itself and takes its colour from the .source file under .config.
    home.write(".local/share/evolution/calendar/system/calendar.ics", oneEvent("evolution", "20261212T090000Z"));
    home.write(".config/evolution/sources/system-calendar.source", "[Calendar]\nColor=#62a0ea\n");
    // The settings name the parent folder `cal`; the collection is its subfolder, with its colour
    // in a plain file beside the events.
    home.write("cal/work/meeting.ics", oneEvent("vdir", "20261212T100000Z"));
    home.write("cal/work/color", "#ff0000");
    home.write(
        "own.ics", vcalendar(QStringList { "COLOR:orange" } + vevent({ "UID:own", "DTSTART:20261213T100000Z" })));
    home.write("plain.ics", oneEvent("plain", "20261213T110000Z"));
    // The event lies a year before the range asked for, so the file counts as a calendar but adds
    // nothing to the answer.
    home.write("old.ics", oneEvent("last-year", "20251212T110000Z"));
    // Both forms of path are covered, absolute and with a leading tilde for the home folder.
    defaults.setStringList(
        LinuxCalendarStore::kNamedSourcesKey, { home.path("cal"), "~/own.ics", "~/plain.ics", "~/old.ics" });

    // The colour name orange comes out as #ffa500, and a calendar that states no colour leaves the
    // event without one, shown as "-".
    EXPECT_EQ(describe(fetch()), (QStringList { "evolution #62a0ea", "own #ffa500", "plain -", "vdir #ff0000" }));
    std::optional<bool> granted;
    QObject context;
    store.requestAccess(&context, [&](bool answer) { granted = answer; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return granted.has_value(); }, 5000));
    EXPECT_TRUE(*granted);
}

TEST_F(LinuxCalendarStoreTest, OnlyCalendarsThatCouldBeReadGrantAccess)
{
    const QString text = home.write("notes.ics", "just some notes\n");
    defaults.setStringList(LinuxCalendarStore::kNamedSourcesKey, { text });
    // A file that exists but does not parse is no calendar, so the answer has no value rather than
    // an empty list.
    EXPECT_FALSE(fetch().has_value());
    EXPECT_TRUE(log.contains("not an iCalendar file")) << log.lines.join('\n').toStdString();

    // An empty collection is a calendar with no events yet.
    QDir().mkpath(home.path("empty"));
    // The unreadable file stays in the list: one source that can be read is enough for an answer
    // with a value.
    defaults.setStringList(LinuxCalendarStore::kNamedSourcesKey, { text, home.path("empty") });
    EXPECT_EQ(fetch(), CalendarStore::Events(QList<CalendarStoreEvent>()));
}

TEST_F(LinuxCalendarStoreTest, AFileIsReadAgainOnlyWhenItChanged)
{
    // An event without a start is logged each time the file is read.
    const QString file
        = home.write("cal.ics", vcalendar(vevent({ "UID:a", "DTSTART:20261212T090000Z" }) + vevent({ "UID:broken" })));
    defaults.setStringList(LinuxCalendarStore::kNamedSourcesKey, { file });
    EXPECT_EQ(describe(fetch()), QStringList { "a -" });
    // The broken event makes the log a counter of readings: one line for each time the file was
    // parsed.
    EXPECT_EQ(log.lines.size(), 1);
    EXPECT_EQ(describe(fetch()), QStringList { "a -" });
    EXPECT_EQ(log.lines.size(), 1);

    // A pass that finds the same size and time stamp opens no file: bytes changed behind them (the
    // same length, the old time stamp put back) are not seen.
    const QDateTime stamp = QFileInfo(file).lastModified();
    // UID:z is as long as UID:a, so the size stays the same and only the time stamp, put back
    // below, could give the change away.
    home.write("cal.ics", vcalendar(vevent({ "UID:z", "DTSTART:20261212T090000Z" }) + vevent({ "UID:broken" })));
    {
        QFile touched(file);
        ASSERT_TRUE(touched.open(QIODevice::ReadWrite));
        ASSERT_TRUE(touched.setFileTime(stamp, QFileDevice::FileModificationTime));
    }
    QTest::qWait(700); // the watcher's notice of the write has settled
    EXPECT_EQ(describe(fetch()), QStringList { "a -" });
    EXPECT_EQ(log.lines.size(), 1);

    // The spy starts after the earlier write has settled, so that write cannot satisfy the wait
    // below.
    QSignalSpy changed(&store, &CalendarStore::changed);
    // The size is the same once more; this time the new time stamp is left alone, and that is what
    // makes the store read the file again.
    home.write("cal.ics", vcalendar(vevent({ "UID:b", "DTSTART:20261212T100000Z" }) + vevent({ "UID:broken" })));
    EXPECT_TRUE(changed.wait(5000));
    EXPECT_EQ(describe(fetch()), QStringList { "b -" });
    // Two lines for three different contents: the one with UID:z was never parsed.
    EXPECT_EQ(log.lines.size(), 2);
}

TEST_F(LinuxCalendarStoreTest, ChangesInCollectionsAndSettingsAreReported)
{
    home.write("cal/work/a.ics", oneEvent("a", "20261212T090000Z"));
    defaults.setStringList(LinuxCalendarStore::kNamedSourcesKey, { home.path("cal") });
    // The answer is not needed; the first reading is over before the spy begins to count.
    fetch();
    QSignalSpy changed(&store, &CalendarStore::changed);
    // A sync program adds an event file by renaming it into place.
    home.write("cal/work/.b.ics.tmp", oneEvent("b", "20261212T100000Z"));
    // A rename within one folder is atomic, so the final name appears with its whole contents and
    // never half written.
    QFile::rename(home.path("cal/work/.b.ics.tmp"), home.path("cal/work/b.ics"));
    ASSERT_TRUE(changed.wait(5000));
    EXPECT_EQ(describe(fetch()), (QStringList { "a -", "b -" }));

    changed.clear();
    defaults.setStringList(LinuxCalendarStore::kNamedSourcesKey, {});
    ASSERT_TRUE(changed.wait(5000));
    EXPECT_FALSE(fetch().has_value());
}

TEST_F(LinuxCalendarStoreTest, PipesAndHugeFilesAreNotRead)
{
    const QString pipe = home.path("pipe.ics");
    // Opening a pipe for reading blocks until somebody writes to it, so a store that opened this
    // one would hang and fetch() would run into its time limit.
    ASSERT_EQ(::mkfifo(pipe.toUtf8().constData(), 0600), 0);
    const QString huge = home.write("huge.ics", "BEGIN:VCALENDAR\r\n");
    // One byte over the limit, behind a proper first line, so that the size is the reason to
    // refuse the file.
    ASSERT_TRUE(QFile::resize(huge, ICalendarReader::kMaxFileBytes + 1));
    defaults.setStringList(LinuxCalendarStore::kNamedSourcesKey, { pipe, huge });
    EXPECT_FALSE(fetch().has_value());
    EXPECT_TRUE(log.contains("larger than")) << log.lines.join('\n').toStdString();
}

TEST_F(LinuxCalendarStoreTest, AFloodOfEventsIsCappedAndLoggedOnce)
{
    // A synced collection someone filled with events that repeat every second.
    for (int i = 0; i < 25; ++i)
        home.write(QStringLiteral("flood/f%1.ics").arg(i),
            oneEvent(QStringLiteral("f%1").arg(i), "20261212T000000Z", { "RRULE:FREQ=SECONDLY" }));
    defaults.setStringList(LinuxCalendarStore::kNamedSourcesKey, { home.path("flood") });
    // Without a cap the range would hold 47 hours of each event, from 01:00 Berlin time on the
    // 12th to the end of the 13th: 169,200 seconds, times 25 files, or 4,230,000 events.
    EXPECT_EQ(fetch().value_or(QList<CalendarStoreEvent>()).size(), LinuxCalendarStore::kMaxEvents);
    // The second fetch meets the cap again, which must not add a second message to the log.
    EXPECT_EQ(fetch().value_or(QList<CalendarStoreEvent>()).size(), LinuxCalendarStore::kMaxEvents);
    EXPECT_EQ(log.lines.filter("more than").size(), 1) << log.lines.join('\n').toStdString();
}

TEST_F(LinuxCalendarStoreTest, AnswersInOrderAndOnlyToLiveAskers)
{
    defaults.setStringList(
        LinuxCalendarStore::kNamedSourcesKey, { home.write("c.ics", oneEvent("a", "20261212T090000Z")) });
    QStringList order;
    auto gone = std::make_unique<QObject>();
    QObject alive;
    const QDateTime start(QDate(2026, 12, 12), QTime(0, 0), kStoreBerlin);
    store.fetchEvents(start, start.addDays(2), &alive, [&](auto) { order.append("first"); });
    store.fetchEvents(start, start.addDays(2), gone.get(), [&](auto) { order.append("gone"); });
    store.fetchEvents(start, start.addDays(2), &alive, [&](auto) { order.append("third"); });
    // The receiver goes before the event loop runs again, while its answer is still outstanding.
    gone.reset();
    // Two answers are awaited, not three, since the middle one has lost its receiver.
    EXPECT_TRUE(QTest::qWaitFor([&] { return order.size() == 2; }, 10'000));
    // Time for an answer to the receiver that is gone, which must not come.
    QTest::qWait(50);
    EXPECT_EQ(order, (QStringList { "first", "third" }));
}

} // namespace
