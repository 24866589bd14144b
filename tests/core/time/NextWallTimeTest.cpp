/*
 * Checks the search for the next moment at which the clocks of a zone show a given hour and
 * minute, and wallTimeOn, which answers for one given date. The table gives its moments in UTC, so
 * each is unambiguous even where local time is skipped or repeated. The result lies strictly after
 * the input, and an hour or minute out of range gives none.
 */
#include <PellandrineCore/time/NextWallTime.h>

#include <QtCore/QDate>
#include <QtCore/QDateTime>
#include <QtCore/QTime>
#include <QtCore/QTimeZone>

#include <gtest/gtest.h>

using pellandrine::nextWallTime;
using pellandrine::wallTimeOn;

namespace {

// The Z at the end of the text makes Qt read it as UTC; without it the moment would depend on the
// machine's own zone.
QDateTime nextWallTimeUtc(const char* iso)
{
    return QDateTime::fromString(QString::fromLatin1(iso), Qt::ISODate);
}

} // namespace

// A time passes once per local day, even if the clock shows it twice: on 25 October 02:30 comes at
// 00:30 and 01:30 UTC, and a search from 00:30 goes on to the 26th.
TEST(NextWallTimeTest, FindsTheNextPassingAcrossClockChanges)
{
    const QTimeZone berlin("Europe/Berlin");
    ASSERT_TRUE(berlin.isValid());
    struct Case {
        const char* name;
        const char* after; // UTC
        int hour;
        int minute;
        const char* expected; // UTC, empty for none
    };
    const Case cases[] = {
        // 07:30 local is 06:30 UTC in winter.
        {"ten seconds before", "2026-12-12T06:29:50Z", 7, 30, "2026-12-12T06:30:00Z"},
        {"exactly at it: strictly after", "2026-12-12T06:30:00Z", 7, 30, "2026-12-13T06:30:00Z"},
        {"twenty seconds after: tomorrow", "2026-12-12T06:30:20Z", 7, 30, "2026-12-13T06:30:00Z"},
        {"midnight", "2026-12-12T22:59:59Z", 0, 0, "2026-12-12T23:00:00Z"},
        // 29 March 2026: 02:00 CET jumps to 03:00 CEST (01:00 UTC); 02:30 does not exist.
        {"skipped time gives the end of the skip", "2026-03-28T22:00:00Z", 2, 30, "2026-03-29T01:00:00Z"},
        {"the day after a skip is normal", "2026-03-29T02:00:00Z", 2, 30, "2026-03-30T00:30:00Z"},
        // 25 October 2026: 03:00 CEST goes back to 02:00 CET (01:00 UTC); 02:30 comes twice.
        {"repeated time: the first passing", "2026-10-24T22:00:00Z", 2, 30, "2026-10-25T00:30:00Z"},
        {"after the first passing: the next day, not the repeat", "2026-10-25T00:30:00Z", 2, 30,
         "2026-10-26T01:30:00Z"},
        {"hour out of range", "2026-12-12T06:00:00Z", 24, 0, ""},
        {"minute out of range", "2026-12-12T06:00:00Z", 7, 60, ""},
        {"negative hour", "2026-12-12T06:00:00Z", -1, 0, ""},
    };
    for (const Case& c : cases) {
        // Adds the case name to each failure in this round, so the checks below need no label.
        SCOPED_TRACE(c.name);
        const std::optional<QDateTime> next = nextWallTime(nextWallTimeUtc(c.after), c.hour, c.minute, berlin);
        if (*c.expected == '\0') {
            EXPECT_FALSE(next.has_value());
            continue;
        }
        ASSERT_TRUE(next.has_value());
        EXPECT_EQ(next->toUTC(), nextWallTimeUtc(c.expected));
    }
}

TEST(NextWallTimeTest, AWholeSkippedDayGivesTheStartOfTheNextDay)
{
    // Samoa skipped 30 December 2011 when it crossed the date line.
    const QTimeZone apia("Pacific/Apia");
    ASSERT_TRUE(apia.isValid());
    // The whole date lies in one gap, so 07:30 gives the end of that gap, just as the skipped
    // 02:30 does in Berlin.
    const std::optional<QDateTime> moment = wallTimeOn(QDate(2011, 12, 30), 7, 30, apia);
    ASSERT_TRUE(moment.has_value());
    EXPECT_EQ(moment->toTimeZone(apia), QDateTime(QDate(2011, 12, 31), QTime(0, 0), apia));
}
