/*
 * Checks how stored zone identifiers become the cities of a meeting, and how a fixed UTC moment
 * becomes the values of the planner, flip clock and countdown tiles. The first two tests ask
 * MeetingCities directly; the planner test sends the same kind of stored string through
 * TimeTileFigures, so a change to the default pair shows up in both.
 */
#include "clock/MeetingCities.h"
#include "clock/TimeTileFigures.h"

#include <QtCore/QTimeZone>

#include <gtest/gtest.h>

using quorvelle::MeetingCities;
using quorvelle::TimeTileFigures;

// A stored list counts only if at least two known zones remain once empty and unknown pieces are
// dropped; otherwise the current zone is paired with New York, or with London when New York is
// current. Duplicates count as two, and a fourth zone is cut off.
TEST(MeetingCitiesTest, StoredListsGiveTwoOrThreeKnownZones)
{
    struct Case {
        const char* stored;
        const char* current;
        QStringList expected;
    };
    const Case cases[] = {
        {"", "Europe/Berlin", {"Europe/Berlin", "America/New_York"}},
        {"", "America/New_York", {"America/New_York", "Europe/London"}},
        {"Europe/Paris", "Europe/Berlin", {"Europe/Berlin", "America/New_York"}},
        {"Mars/Base,Europe/Paris", "Europe/Berlin", {"Europe/Berlin", "America/New_York"}},
        {",,", "Europe/Berlin", {"Europe/Berlin", "America/New_York"}},
        // Pieces are not trimmed: a blank makes a name the platform does not know.
        {"Europe/Paris, Asia/Tokyo", "Europe/Berlin", {"Europe/Berlin", "America/New_York"}},
        {"Asia/Tokyo,,Asia/Tokyo", "Europe/Berlin", {"Asia/Tokyo", "Asia/Tokyo"}},
        {"Asia/Tokyo,Europe/Paris,Europe/London,Asia/Dubai", "Europe/Berlin",
         {"Asia/Tokyo", "Europe/Paris", "Europe/London"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MeetingCities::identifiers(QString::fromLatin1(c.stored), QString::fromLatin1(c.current)), c.expected)
            << c.stored;
}

TEST(MeetingCitiesTest, CitiesFromTheTableOrFromTheirIdentifier)
{
    EXPECT_EQ(MeetingCities::hereFor("America/Los_Angeles").name, "Here (Los Angeles)");
    EXPECT_EQ(MeetingCities::hereFor("UTC").name, "Here (UTC)");
    EXPECT_EQ(MeetingCities::hereFor("").name, "Here ()");
    EXPECT_EQ(MeetingCities::table().size(), 17);
    EXPECT_EQ(MeetingCities::all().first(), MeetingCities::here());
    // The local zone leads the list and must not turn up again further down.
    EXPECT_EQ(MeetingCities::all().count(MeetingCities::here()), 1);

    struct Case {
        const char* identifier;
        const char* label;
        const char* name;
    };
    // An unlisted zone keeps its whole identifier as name, and its label is the first three
    // letters of the last part in capitals: Buenos_Aires gives BUE.
    const Case cases[] = {
        {"Asia/Kolkata", "IND", "Mumbai"},
        {"Europe/Madrid", "MAD", "Europe/Madrid"},
        {"America/Argentina/Buenos_Aires", "BUE", "America/Argentina/Buenos_Aires"},
        {"", "", ""},
    };
    for (const Case& c : cases) {
        // The machine's own zone is named "Here (...)", so on a computer in Kolkata the Mumbai row
        // would fail.
        if (QString::fromLatin1(c.identifier) == MeetingCities::here().identifier)
            continue;
        const MeetingCities::City city = MeetingCities::city(QString::fromLatin1(c.identifier));
        EXPECT_EQ(city.label, c.label) << c.identifier;
        EXPECT_EQ(city.name, QString::fromUtf8(c.name)) << c.identifier;
    }
}

TEST(MeetingCitiesTest, ThePlannerTileOfTheDefaultPair)
{
    // Berlin's January day with the default pair: New York's 9:00 and 10:00 are Berlin's 15 and 16.
    const QDateTime january(QDate(2026, 1, 14), QTime(9, 30), QTimeZone::utc());
    // Berlin is an hour ahead of UTC in January, so 9:30 becomes 10:30 and "now" is 10. Slots are
    // starting hours: the last, 16, ends at the headline's 17:00.
    const QVariantMap figures = TimeTileFigures::meetingPlanner(january, QString(), "Europe/Berlin");
    EXPECT_EQ(figures.value("headline").toString(), QString::fromUtf8("15:00\u201317:00"));
    EXPECT_EQ(figures.value("slots").toList(), (QVariantList{15, 16}));
    EXPECT_EQ(figures.value("now").toInt(), 10);
    EXPECT_TRUE(figures.value("title").toString().endsWith(QString::fromUtf8(" \u00b7 NYC")));
    // The first city names the times.
    const QVariantMap madrid = TimeTileFigures::meetingPlanner(january, "Europe/Madrid,Europe/London", "Asia/Tokyo");
    // Two known zones are stored, so the current one, Asia/Tokyo, plays no part.
    EXPECT_EQ(madrid.value("title").toString(), QString::fromUtf8("MAD \u00b7 LDN"));
    EXPECT_TRUE(madrid.value("help").toString().endsWith("Times are in Europe/Madrid."));
}

TEST(MeetingCitiesTest, FlipClockHoursFollowTheLocalesCycle)
{
    const QDateTime afternoon(QDate(2026, 3, 15), QTime(15, 0), QTimeZone::utc());
    const QTimeZone utc = QTimeZone::utc();
    const QVariantMap twelve = TimeTileFigures::flipTime(afternoon, QLocale(QLocale::English, QLocale::UnitedStates), utc);
    // The hour keeps two digits on the twelve-hour clock too: 15:00 reads 03.
    EXPECT_EQ(twelve.value("hour").toString() + twelve.value("minute").toString(), "0300");
    const QVariantMap twentyFour = TimeTileFigures::flipTime(afternoon, QLocale(QLocale::German, QLocale::Germany), utc);
    EXPECT_EQ(twentyFour.value("hour").toString() + twentyFour.value("minute").toString(), "1500");
    // Countdown captions: English names of the weekday and month in the locale's order and figures.
    EXPECT_EQ(TimeTileFigures::countdown(afternoon, 0, QLocale(QLocale::German, QLocale::Germany), utc)
                  .value("caption")
                  .toString(),
              "Fri, 1. Jan");
}
