/*
 * Feeds calendar text to ICalendarReader::read and checks the events, problems and colour that
 * come back. vcalendar, vevent and fixedZone build the text, and readWindow passes it on with one
 * fixed two-day window in Berlin, which is why the dates in the tests cluster around 12 and 13
 * December 2026. Expected times are mostly written in UTC through utc(), so the results do not
 * depend on the machine's own zone. Several tests of huge or endless input also lower the limits
 * or measure processor time, so a reading that is right but far too slow fails as well.
 */
#include "support/ICalendarText.h"

#include "platform/linux/ICalendarReader.h"


#include <gtest/gtest.h>

#include <time.h>

using namespace quorvelle;
using testing_support::fixedZone;
using testing_support::vcalendar;
using testing_support::vevent;

namespace {

// Passed to the reader as the user's zone, so times without a usable zone are expected in it. It
// is at +01:00 throughout the window, which makes 15:00 without a zone 14:00 UTC.
const QTimeZone kReaderBerlin("Europe/Berlin");

// The processor time this thread spent since start(), in milliseconds: a loaded machine running
// every test at once stretches the wall clock of a reading, not the work the reading does.
class ICalendarReaderTestCpuTimer {
public:
    // Call this on the thread that does the reading and before elapsed(): without it m_start is 0
    // and elapsed() gives the thread's processor time since it began.
    void start() { m_start = now(); }
    // The division drops the rest, so 1,999,999 ns count as 1 ms.
    [[nodiscard]] qint64 elapsed() const { return (now() - m_start) / 1'000'000; }

private:
    static qint64 now()
    {
        // The clock counts the calling thread alone. Work handed to another thread would not show
        // up in the time checks below.
        timespec spent{};
        ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &spent);
        // The cast comes before the multiplication so that the product is computed in 64 bits
        // whatever the width of time_t.
        return qint64(spent.tv_sec) * 1'000'000'000 + spent.tv_nsec;
    }
    qint64 m_start = 0;
};

// The text has to end in Z. Without it Qt::ISODate yields local time, and toUTC() would then shift
// it by the offset of the machine running the test.
QDateTime utc(const char* text)
{
    return QDateTime::fromString(QString::fromLatin1(text), Qt::ISODate).toUTC();
}

// Today and tomorrow in Berlin: 12 and 13 December 2026.
ICalendarReader::Result readWindow(const QByteArray& bytes, const ICalendarReader::Limits& limits = {})
{
    // Midnight in Berlin in winter is 23:00 UTC of the day before, so the window runs 48 hours
    // from the start of 12 December to the start of 14 December.
    return ICalendarReader::read(bytes, utc("2026-12-11T23:00:00Z"), utc("2026-12-13T23:00:00Z"), kReaderBerlin, limits);
}

// Gives the starts as sorted UTC text, so a test need not rely on the order of result.events. ISO
// text of one width sorts by time, and events with equal starts stay as separate entries.
QStringList startsOf(const ICalendarReader::Result& result)
{
    QStringList starts;
    for (const auto& event : result.events)
        starts.append(event.start.toUTC().toString(Qt::ISODate));
    starts.sort();
    return starts;
}

TEST(ICalendarReaderTest, ReadsTheFieldsOfAnEvent)
{
    // The doubled backslashes are C++ escapes: the calendar text holds a backslash before the
    // comma and before the n, which the reader has to turn into a plain comma and a line break.
    const auto result = readWindow(vcalendar(vevent({ "UID:standup-1@example.com", "SUMMARY:Stand-up",
        "DTSTART:20261212T090000Z", "DTEND:20261212T091500Z", "LOCATION:Room 4\\, second floor",
        "DESCRIPTION:Join https://zoom.us/j/1\\nThanks", "URL:https://intranet.example.com/standup" })));
    ASSERT_TRUE(result.isCalendar);
    // An ASSERT, because first() on an empty list is not allowed; the test has to stop here if
    // nothing was read.
    ASSERT_EQ(result.events.size(), 1);
    const auto& event = result.events.first();
    EXPECT_EQ(event.identifier, "standup-1@example.com");
    EXPECT_EQ(event.title, QString("Stand-up"));
    EXPECT_EQ(event.start, utc("2026-12-12T09:00:00Z"));
    EXPECT_EQ(event.end, utc("2026-12-12T09:15:00Z"));
    EXPECT_FALSE(event.isAllDay);
    EXPECT_EQ(event.location, QString("Room 4, second floor"));
    EXPECT_EQ(event.notes, QString("Join https://zoom.us/j/1\nThanks"));
    EXPECT_EQ(event.url, QString("https://intranet.example.com/standup"));
    EXPECT_FALSE(event.color);
    EXPECT_TRUE(result.problems.isEmpty()) << result.problems.join('\n').toStdString();
}

// The window is half open on both sides. Event a ends exactly at 23:00 UTC, when the window opens,
// and d starts exactly when it closes, so both are out. Event b reaches one hour into the window
// and c starts one second before its end, so both are in.
TEST(ICalendarReaderTest, OnlyEventsThatOverlapTheWindow)
{
    const auto result = readWindow(
        vcalendar(vevent({ "UID:a", "DTSTART:20261211T220000Z", "DTEND:20261211T230000Z" }) // ends as the window starts
            + vevent({ "UID:b", "DTSTART:20261211T220000Z", "DTEND:20261212T000000Z" }) // began yesterday
            + vevent({ "UID:c", "DTSTART:20261213T225959Z", "DTEND:20261214T010000Z" }) // last second of tomorrow
            + vevent({ "UID:d", "DTSTART:20261213T230000Z", "DTEND:20261214T000000Z" }) // the day after
            + vevent({ "UID:e", "SUMMARY:no title line", "DTSTART:20261110T080000Z", "DTEND:20261110T090000Z" })));
    // Event b is reported with its real start of 22:00, not cut to the start of the window.
    EXPECT_EQ(startsOf(result), (QStringList { "2026-12-11T22:00:00Z", "2026-12-13T22:59:59Z" }));
}

TEST(ICalendarReaderTest, TimesInTheZonesTheFileDefines)
{
    // The file's own "Europe/Berlin" says +03:00; the file's definition wins over the system's.
    const auto result = readWindow(vcalendar(fixedZone("Europe/Berlin", "+0300")
        + vevent(
            { "UID:own", "DTSTART;TZID=Europe/Berlin:20261212T100000", "DTEND;TZID=Europe/Berlin:20261212T110000" })
        // A system zone the file does not define.
        + vevent({ "UID:tokyo", "DTSTART;TZID=Asia/Tokyo:20261213T090000", "DTEND;TZID=Asia/Tokyo:20261213T100000" })
        // No zone at all, or one nobody knows, or one that names a path: the user's time zone.
        + vevent({ "UID:floating", "DTSTART:20261212T150000", "DTEND:20261212T160000" })
        + vevent({ "UID:unknown", "DTSTART;TZID=Nowhere/Else:20261212T170000" })
        + vevent({ "UID:path", "DTSTART;TZID=../../../../etc/passwd:20261212T180000" })));
    // Keyed by identifier so the order of the events does not matter. value() gives an invalid
    // QDateTime for a missing event, which fails the comparison below.
    QHash<QString, QDateTime> starts;
    for (const auto& event : result.events)
        starts.insert(event.identifier, event.start);
    // 10:00 at the file's +03:00 is 07:00 UTC; the system's Berlin zone would give 09:00.
    EXPECT_EQ(starts.value("own"), utc("2026-12-12T07:00:00Z"));
    // 09:00 in Tokyo, at +09:00, is midnight UTC.
    EXPECT_EQ(starts.value("tokyo"), utc("2026-12-13T00:00:00Z"));
    EXPECT_EQ(starts.value("floating"), utc("2026-12-12T14:00:00Z"));
    EXPECT_EQ(starts.value("unknown"), utc("2026-12-12T16:00:00Z"));
    EXPECT_EQ(starts.value("path"), utc("2026-12-12T17:00:00Z"));
}

TEST(ICalendarReaderTest, TimeZonesThatWouldNeverFinishAreLeftOut)
{
    // Builds a zone with a single STANDARD part that leads to +02:00. That differs from Berlin's
    // winter +01:00, so the start of an event tells whether its zone was used: 10:00 becomes 08:00
    // UTC with the file's zone and 09:00 UTC with the user's.
    const auto zone = [](const QString& tzid, const QString& start, const QString& rule) {
        return QStringList { "BEGIN:VTIMEZONE", "TZID:" + tzid, "BEGIN:STANDARD", "DTSTART:" + start,
            "TZOFFSETFROM:+0100", "TZOFFSETTO:+0200", "RRULE:" + rule, "END:STANDARD", "END:VTIMEZONE" };
    };
    ICalendarReaderTestCpuTimer timer;
    timer.start();
    const auto result = readWindow(vcalendar(zone("Minutely", "19700101T000000", "FREQ=MINUTELY")
        + zone("Hours", "19700101T000000", "FREQ=YEARLY;BYHOUR=1,2,3,4,5,6,7,8,9,10,11,12")
        + zone("Since year one", "00010101T000000",
            "FREQ=YEARLY;BYMONTH=1,2,3,4,5,6,7,8,9,10,11,12;BYMONTHDAY=1,2,3,4,5,6,7,8,9,10")
        + zone("Europe/Berlin", "19810329T020000", "FREQ=YEARLY;BYMONTH=3;BYDAY=-1SU")
        + vevent({ "UID:minutely", "DTSTART;TZID=Minutely:20261212T100000" })
        + vevent({ "UID:hours", "DTSTART;TZID=Hours:20261212T100000" })
        + vevent({ "UID:year-one", "DTSTART;TZID=Since year one:20261212T100000" })
        + vevent({ "UID:real", "DTSTART;TZID=Europe/Berlin:20261212T100000" })));
    EXPECT_LT(timer.elapsed(), 20'000);
    // Left-out zones read as the user's time (Berlin here); the sound one is used as the file defines
    // it (+02:00, from 1981 on).
    ASSERT_EQ(result.events.size(), 4);
    for (const auto& event : result.events)
        EXPECT_EQ(event.start, utc(event.identifier == "real" ? "2026-12-12T08:00:00Z" : "2026-12-12T09:00:00Z"))
            << event.identifier.toStdString();
    // The three left-out zones share one message that opens with their number, rather than adding
    // one message each.
    EXPECT_EQ(result.problems.filter("time zones").size(), 1) << result.problems.join('\n').toStdString();
    EXPECT_TRUE(result.problems.first().startsWith("3 ")) << result.problems.join('\n').toStdString();
}

TEST(ICalendarReaderTest, AllDayEventsAndMissingEnds)
{
    const auto result
        = readWindow(vcalendar(vevent({ "UID:holiday", "DTSTART;VALUE=DATE:20261212", "DTEND;VALUE=DATE:20261213" })
            + vevent({ "UID:trip", "DTSTART;VALUE=DATE:20261210", "DTEND;VALUE=DATE:20261214" })
            + vevent({ "UID:day-no-end", "DTSTART;VALUE=DATE:20261213" })
            + vevent({ "UID:timed-no-end", "DTSTART:20261212T120000Z" })
            + vevent({ "UID:duration", "DTSTART:20261212T130000Z", "DURATION:PT1H30M" })
            + vevent({ "UID:backwards", "DTSTART:20261212T140000Z", "DTEND:20261212T100000Z" })));
    // A later event with the same identifier would replace the earlier one here, so the size check
    // below counts distinct identifiers.
    QHash<QString, CalendarStoreEvent> events;
    for (const auto& event : result.events)
        events.insert(event.identifier, event);
    // Has to stop the test on a mismatch: operator[] on this hash would quietly insert an empty
    // event for a missing identifier.
    ASSERT_EQ(events.size(), 6);
    EXPECT_TRUE(events["holiday"].isAllDay);
    EXPECT_EQ(events["holiday"].start, QDate(2026, 12, 12).startOfDay(kReaderBerlin));
    // DTEND of an all-day event is exclusive: the 13th as end means the 12th is the last day
    // covered.
    EXPECT_EQ(events["holiday"].end, QDate(2026, 12, 13).startOfDay(kReaderBerlin));
    EXPECT_EQ(events["trip"].end, QDate(2026, 12, 14).startOfDay(kReaderBerlin));
    // An all-day event without an end lasts one day, from the 13th to the start of the 14th.
    EXPECT_EQ(events["day-no-end"].end, QDate(2026, 12, 14).startOfDay(kReaderBerlin));
    EXPECT_FALSE(events["timed-no-end"].isAllDay);
    // A timed event without an end has no length, and still counts as inside the window.
    EXPECT_EQ(events["timed-no-end"].end, events["timed-no-end"].start);
    EXPECT_EQ(events["duration"].end, utc("2026-12-12T14:30:00Z"));
    // An end four hours before the start is replaced by the start, so the event is kept and its
    // length is not negative.
    EXPECT_EQ(events["backwards"].end, events["backwards"].start);
}

TEST(ICalendarReaderTest, RecurringEventsWithExceptionsAndMovedOccurrences)
{
    const auto result = readWindow(vcalendar(fixedZone("Office", "+0100")
        // Daily at 09:00 office time since 2019, without end; tomorrow's was moved to 11:00.
        + vevent({ "UID:daily", "SUMMARY:Stand-up", "DTSTART;TZID=Office:20190101T090000",
            "DTEND;TZID=Office:20190101T091500", "RRULE:FREQ=DAILY" })
        + vevent({ "UID:daily", "SUMMARY:Stand-up (moved)", "RECURRENCE-ID;TZID=Office:20261213T090000",
            "DTSTART;TZID=Office:20261213T110000", "DTEND;TZID=Office:20261213T111500" })
        // Weekly on Saturdays and Sundays, today's cancelled.
        + vevent({ "UID:weekend", "DTSTART:20261003T180000Z", "DTEND:20261003T190000Z", "RRULE:FREQ=WEEKLY;BYDAY=SA,SU",
            "EXDATE:20261205T180000Z,20261212T180000Z" })
        // Ten occurrences counted from the start: over long before today.
        + vevent({ "UID:counted", "DTSTART:20250101T080000Z", "RRULE:FREQ=DAILY;COUNT=10" })
        // Yearly all-day, and an extra date.
        + vevent({ "UID:birthday", "DTSTART;VALUE=DATE:20001212", "RRULE:FREQ=YEARLY" })
        + vevent({ "UID:extra", "DTSTART:20261201T120000Z", "RDATE:20261213T120000Z" })));
    // Each event becomes one line of identifier, start, end and title, with a dash for a missing
    // title. Comparing the whole sorted list also catches surplus events, such as the 09:00
    // stand-up on the 13th that the moved one replaces or the cancelled Saturday.
    QStringList found;
    for (const auto& event : result.events)
        found.append(event.identifier + ' ' + event.start.toUTC().toString(Qt::ISODate) + ' '
            + event.end.toUTC().toString(Qt::ISODate) + ' ' + event.title.value_or("-"));
    found.sort();
    EXPECT_EQ(found,
        (QStringList {
            "birthday 2026-12-11T23:00:00Z 2026-12-12T23:00:00Z -",
            "daily 2026-12-12T08:00:00Z 2026-12-12T08:15:00Z Stand-up",
            "daily 2026-12-13T10:00:00Z 2026-12-13T10:15:00Z Stand-up (moved)",
            "extra 2026-12-13T12:00:00Z 2026-12-13T12:00:00Z -",
            "weekend 2026-12-13T18:00:00Z 2026-12-13T19:00:00Z -",
        }))
        << found.join('\n').toStdString();
    EXPECT_TRUE(result.problems.isEmpty()) << result.problems.join('\n').toStdString();
}

TEST(ICalendarReaderTest, EndlessAndHugeRulesAreCutShort)
{
    // The two limits catch different rules. The window holds 172,800 seconds, so the rule for
    // every second has to be held to 50 occurrences. The counted rule has to be held by steps:
    // 20,000 minutes from 1970 cover not quite 14 days and come nowhere near the window.
    ICalendarReader::Limits limits;
    limits.maxOccurrencesPerEvent = 50;
    limits.maxStepsPerRule = 20'000;
    ICalendarReaderTestCpuTimer timer;
    timer.start();
    const auto result = readWindow(
        vcalendar(
            // Every second since 1970, without end: jumps to the window, keeps 50.
            vevent({ "UID:seconds", "DTSTART:19700101T000000Z", "RRULE:FREQ=SECONDLY" })
            // Counted rules cannot jump: a billion minutes from 1970 stop at the step limit.
            + vevent({ "UID:counted", "DTSTART:19700101T000000Z", "RRULE:FREQ=MINUTELY;COUNT=1000000000" })
            // Rules that never produce a date, or that libical refuses.
            + vevent({ "UID:never", "DTSTART:20260101T000000Z", "RRULE:FREQ=YEARLY;BYMONTH=2;BYMONTHDAY=30" })
            + vevent({ "UID:zero", "DTSTART:20260101T000000Z", "RRULE:FREQ=DAILY;INTERVAL=0" })
            + vevent({ "UID:junk", "DTSTART:20260101T000000Z", "RRULE:FREQ=SOMETIMES;BYDAY=XX" })),
        limits);
    EXPECT_LT(timer.elapsed(), 20'000);
    // Counts one identifier alone, so nothing is claimed here about events from the other rules.
    int seconds = 0;
    for (const auto& event : result.events)
        seconds += event.identifier == QLatin1String("seconds");
    EXPECT_EQ(seconds, 50);
    EXPECT_FALSE(result.problems.filter("cut short").isEmpty()) << result.problems.join('\n').toStdString();
}

TEST(ICalendarReaderTest, TheFileWideStepBudgetStopsReading)
{
    // This budget is shared by the rules of the whole file. An hourly rule from 1970 needs about
    // 499,000 steps to reach the window, and 5,000 steps cover some 208 days. COUNT=900000 lasts
    // beyond 2026, so these rules would have occurrences in the window if they were followed that
    // far.
    ICalendarReader::Limits limits;
    limits.maxSteps = 5'000;
    QStringList lines;
    for (int i = 0; i < 50; ++i)
        lines += vevent(
            { QStringLiteral("UID:c%1").arg(i), "DTSTART:19700101T000000Z", "RRULE:FREQ=HOURLY;COUNT=900000" });
    // The plain event comes last on purpose: it lies in the window and has no rule, yet it is not
    // read once the budget is spent.
    const auto result = readWindow(vcalendar(lines + vevent({ "UID:late", "DTSTART:20261212T100000Z" })), limits);
    EXPECT_TRUE(result.isCalendar);
    EXPECT_TRUE(result.events.isEmpty());
    EXPECT_FALSE(result.problems.isEmpty());
}

TEST(ICalendarReaderTest, MalformedFilesGiveWhatCanBeRead)
{
    EXPECT_FALSE(readWindow("").isCalendar);
    EXPECT_FALSE(readWindow("not a calendar at all\n").isCalendar);
    EXPECT_FALSE(readWindow(QByteArray(4096, '\0')).isCalendar);
    // A well-formed event without the VCALENDAR around it does not make a calendar.
    EXPECT_FALSE(readWindow(vevent({ "UID:orphan", "DTSTART:20261212T100000Z" }).join("\r\n").toUtf8()).isCalendar);

    // Broken events cost only themselves; the file is still a calendar.
    const auto broken = readWindow(
        vcalendar(vevent({ "UID:no-start", "SUMMARY:x" }) + vevent({ "UID:bad-date", "DTSTART:20261345T250000Z" })
            + vevent({ "UID:good", "DTSTART:20261212T100000Z", "DTEND:20261212T110000Z" })
            + QStringList { "BEGIN:VEVENT", "DTSTART:garbage", "END:VEVENT", "END:VEVENT", "END:VCALENDAR", "END:X" }));
    EXPECT_TRUE(broken.isCalendar);
    ASSERT_EQ(broken.events.size(), 1);
    EXPECT_EQ(broken.events.first().identifier, "good");
    EXPECT_FALSE(broken.problems.isEmpty());

    // Cut off in the middle of an event (a file being written): the events before it are kept.
    QByteArray truncated = vcalendar(
        vevent({ "UID:first", "DTSTART:20261212T100000Z" }) + vevent({ "UID:second", "DTSTART:20261212T110000Z" }));
    // Drops everything from the second UID on, so the second event has no start and the file has
    // lost its closing lines.
    truncated.truncate(truncated.indexOf("UID:second"));
    const auto cut = readWindow(truncated);
    ASSERT_EQ(cut.events.size(), 1);
    EXPECT_EQ(cut.events.first().identifier, "first");

    // A byte order mark, lines that are all LF, folded lines, lower-case keywords.
    const auto loose = readWindow("\xEF\xBB\xBF"
                                  "begin:vcalendar\nbegin:vevent\nuid:lf\ndtstart:20261212T100000Z\nsummary:One\n"
                                  " line\nend:vevent\nend:vcalendar");
    // The byte order mark is a string literal of its own because the b and e of "begin" would
    // otherwise be read as more digits of the last hex escape. Unfolding removes the line break
    // and one space, so "One" and "line" join without a gap.
    ASSERT_EQ(loose.events.size(), 1);
    EXPECT_EQ(loose.events.first().title, QString("Oneline"));
}

TEST(ICalendarReaderTest, DeepNestingAndGiantEventsAreSkipped)
{
    // The nesting is balanced, with an END for each BEGIN, so the event is well formed and only
    // its depth and size are unusual.
    QStringList deep { "BEGIN:VEVENT", "UID:deep", "DTSTART:20261212T100000Z" };
    for (int i = 0; i < 100'000; ++i)
        deep.append("BEGIN:VALARM");
    for (int i = 0; i < 100'000; ++i)
        deep.append("END:VALARM");
    deep.append("END:VEVENT");
    ICalendarReader::Limits limits;
    // 65,536 bytes. The 100,000 characters of notes exceed this, while the event "fine" stays far
    // below it.
    limits.maxEventBytes = 64 * 1024;
    const QString notes = QStringLiteral("DESCRIPTION:") + QString(100'000, QLatin1Char('x'));
    const auto result = readWindow(vcalendar(deep + vevent({ "UID:giant", "DTSTART:20261212T100000Z", notes })
                                       + vevent({ "UID:fine", "DTSTART:20261212T100000Z" })),
        limits);
    ASSERT_EQ(result.events.size(), 1);
    EXPECT_EQ(result.events.first().identifier, "fine");
    // Here the two skipped events leave two problems.
    EXPECT_EQ(result.problems.size(), 2) << result.problems.join('\n').toStdString();
}

TEST(ICalendarReaderTest, LinesLibicalWouldChokeOnAreSkipped)
{
    // Each of these takes libical minutes: one property with a hundred thousand parameters (folded
    // into short lines), and one line of three megabytes. Folded, that length is fine.
    const QString parameterText
        = QStringLiteral("X-A") + QStringLiteral(";P=1").repeated(100'000) + QStringLiteral(":v");
    // Cuts the 400,005 characters into pieces of 70 and starts each piece but the first with a
    // space, the mark of a folded line. The physical lines are short, so the excess shows only in
    // the unfolded property.
    QStringList parameters;
    for (qsizetype at = 0; at < parameterText.size(); at += 70)
        parameters.append((at == 0 ? QString() : QStringLiteral(" ")) + parameterText.mid(at, 70));
    const QString longLine = QStringLiteral("SUMMARY:") + QString(3'000'000, QLatin1Char('y'));
    QStringList folded { QStringLiteral("DESCRIPTION:start") };
    for (int i = 0; i < 20'000; ++i)
        folded.append(QStringLiteral(" ") + QString(74, QLatin1Char('z')));
    ICalendarReaderTestCpuTimer timer;
    timer.start();
    const auto result
        = readWindow(vcalendar(vevent(QStringList { "UID:params", "DTSTART:20261212T100000Z" } + parameters)
            + vevent({ "UID:long", "DTSTART:20261212T100000Z", longLine })
            + vevent(QStringList { "UID:folded", "DTSTART:20261212T100000Z", "X-QUOTED;P=\"a;b;c:d\":v" } + folded)));
    // Processor time, so the bound holds on a busy machine too.
    EXPECT_LT(timer.elapsed(), 20'000);
    ASSERT_EQ(result.events.size(), 1);
    EXPECT_EQ(result.events.first().identifier, "folded");
    // "start" has 5 characters, and each of the 20,000 folded lines adds 74 once its leading space
    // is gone: 1,480,005 in all. The event also carries a quoted parameter whose semicolons and
    // colon must not be taken for separators.
    EXPECT_EQ(result.events.first().notes->size(), 5 + 20'000 * 74);
    EXPECT_EQ(result.problems.size(), 1) << result.problems.join('\n').toStdString();
}

TEST(ICalendarReaderTest, AFiftyMegabyteFileIsReadWithinBounds)
{
    // 50 MB of ordinary events outside the window, after one inside it.
    QStringList lines = vevent({ "UID:today", "DTSTART:20261212T100000Z", "DTEND:20261212T110000Z" });
    const QString notes = QStringLiteral("DESCRIPTION:") + QStringLiteral("lorem ipsum dolor sit amet ").repeated(12);
    QByteArray bytes = vcalendar(lines);
    // Takes off the closing line so the filler lands inside the calendar; it is put back after the
    // loop. This relies on vcalendar ending its text with exactly these bytes.
    bytes.chop(QByteArray("END:VCALENDAR\r\n").size());
    const QByteArray filler
        = vevent({ "UID:old", "DTSTART:20150101T100000Z", "DTEND:20150101T110000Z", notes }).join("\r\n").toUtf8()
        + "\r\n";
    // The loop may overshoot 50 MB by up to one filler event, and 64 bytes leave room for the
    // closing line, so appending does not have to reallocate.
    bytes.reserve(50 * 1024 * 1024 + filler.size() + 64);
    while (bytes.size() < 50 * 1024 * 1024)
        bytes += filler;
    bytes += "END:VCALENDAR\r\n";
    // The file has to stay within the reader's size limit, or the test would not measure the
    // reading of a big file.
    ASSERT_LE(bytes.size(), ICalendarReader::kMaxFileBytes);

    ICalendarReaderTestCpuTimer timer;
    timer.start();
    const auto result = readWindow(bytes);
    EXPECT_LT(timer.elapsed(), 60'000);
    ASSERT_FALSE(result.events.isEmpty());
    EXPECT_EQ(result.events.first().identifier, "today");
}

TEST(ICalendarReaderTest, TheCalendarsOwnColour)
{
    EXPECT_EQ(readWindow(vcalendar({ "COLOR:turquoise" })).color, QColor("turquoise"));
    // The last two digits are the alpha. QColor reads eight digits with the alpha first and would
    // make this red 29, green 68, blue FF, so the reader cannot pass the text on as it stands.
    EXPECT_EQ(readWindow(vcalendar({ "X-APPLE-CALENDAR-COLOR:#FF2968FF" })).color, QColor("#ff2968"));
    // An unknown colour name gives no colour at all, not an invalid QColor.
    EXPECT_FALSE(readWindow(vcalendar({ "COLOR:not-a-colour" })).color);
    // An event's own COLOR is not the calendar's.
    EXPECT_FALSE(readWindow(vcalendar(vevent({ "DTSTART:20261212T100000Z", "COLOR:red" }))).color);
}

} // namespace
