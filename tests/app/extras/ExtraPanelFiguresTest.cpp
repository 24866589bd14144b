/*
 * Pins down the texts the extras panels show and how they read what is typed into them. Fixed
 * moments go into the static ExtraPanelFigures functions and tables of cases compare the results;
 * typed dates go from text to stored seconds and back to the field. The later tests use a real
 * alarm and real tile settings on fake defaults, and look at the stored keys as well. Two tests
 * change the default locale for their length and put it back.
 */
#include "ExtrasFixture.h"

#include "support/TestDates.h"

#include "clock/MeetingCities.h"
#include "clock/TimeTileSettings.h"
#include "extras/ExtraPanelFigures.h"

#include <QtCore/QScopeGuard>
#include <QtTest/QSignalSpy>

#include <gtest/gtest.h>

#include <limits>

using quorvelle::ExtraPanelFigures;
using quorvelle::MeetingCities;
using quorvelle::TimeTileSettings;
using testing_support::utc;

namespace {

// Seconds from 2001-01-01 00:00 UTC, the form in which a countdown date is stored; a moment before
// that gives a negative number.
double extraPanelFiguresStored(const QDateTime& moment)
{
    return double(QDateTime(QDate(2001, 1, 1), QTime(0, 0), QTimeZone::utc()).secsTo(moment));
}

} // namespace

TEST(ExtraPanelFiguresTest, TheCountdownPreviewAndItsCaption)
{
    const QTimeZone berlin("Europe/Berlin");
    // Wednesday 11 March 2026, 12:00 in Berlin.
    const QDateTime now = utc(2026, 3, 11, 11, 0);
    // NaN compares false with every number, so a plain stored <= 0 check would let it through. Its
    // row below holds the preview to treating it as no date.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* name;
        QDateTime now;
        double stored;
        const char* text;
        const char* caption;
    };
    // A wait is rounded up to whole minutes: 40 s gives 1 min, and 9000 s less the passed minute
    // is 8940 s, or 2 h 29 min. The distance, not the date, decides between hours and days: 20 h
    // ahead is already tomorrow in Berlin but stays in hours. New Year is 295 and a half days
    // ahead yet counts as 296, the number of dates from 11 March to 1 January.
    const Case cases[] = {
        {"2 h 30 min ahead", now, extraPanelFiguresStored(now.addSecs(9000)), "In 2 h 30 min", "until Launch"},
        {"a minute later", now.addSecs(60), extraPanelFiguresStored(now.addSecs(9000)), "In 2 h 29 min", "until Launch"},
        {"exactly 3 h", now, extraPanelFiguresStored(now.addSecs(3 * 3600)), "In 3 h", "until Launch"},
        {"40 s", now, extraPanelFiguresStored(now.addSecs(40)), "In 1 min", "until Launch"},
        {"tomorrow, more than a day", now, extraPanelFiguresStored(now.addSecs(25 * 3600)), "1 day", "until Launch"},
        {"tomorrow, less than a day", now, extraPanelFiguresStored(now.addSecs(20 * 3600)), "In 20 h", "until Launch"},
        {"earlier today", now, extraPanelFiguresStored(now.addSecs(-3600)), "Today", "since Launch"},
        {"three days back", now, extraPanelFiguresStored(now.addDays(-3)), "3 days ago", "since Launch"},
        // No date, or a stored number that is none: the next New Year.
        {"no date", now, 0, "296 days", "until Launch"},
        {"NaN", now, nan, "296 days", "until Launch"},
        {"negative", now, -5000, "296 days", "until Launch"},
        {"far beyond any date", now, 1e300, "296 days", "until Launch"},
    };
    for (const Case& c : cases) {
        const QVariantMap preview = ExtraPanelFigures::countdownPreview(c.now, c.stored, "Launch", berlin);
        EXPECT_EQ(preview.value("text").toString(), QString::fromUtf8(c.text)) << c.name;
        EXPECT_EQ(preview.value("caption").toString(), QString::fromUtf8(c.caption)) << c.name;
    }
    // A cleared title leaves the word alone.
    EXPECT_EQ(ExtraPanelFigures::countdownPreview(now, 0, "", berlin).value("caption").toString(), "until ");
}

TEST(ExtraPanelFiguresTest, TheDateFieldReadsAndWritesTheStoredSeconds)
{
    // The field writes as the user's locale does, German here.
    const QLocale previous;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    // previous was copied before the change above, and the guard puts it back even when an ASSERT
    // leaves the test early, so later tests keep their locale.
    const auto restore = qScopeGuard([&] { QLocale::setDefault(previous); });
    const QTimeZone berlin("Europe/Berlin");
    const QDateTime now = utc(2026, 3, 11, 11, 0);
    // No date shows the next New Year at midnight, local time.
    EXPECT_EQ(ExtraPanelFigures::countdownField(now, 0, berlin), "1.1.2027, 00:00");
    EXPECT_EQ(ExtraPanelFigures::countdownField(now, std::numeric_limits<double>::quiet_NaN(), berlin),
              "1.1.2027, 00:00");

    // A typed date, as the field writes it, in an ISO form or as the C locale's programs write it,
    // is stored as seconds and reads back as the field writes it.
    for (const char* typed : {"4.7.2026, 18:30", " 04.07.2026, 18:30 ", "2026-07-04 18:30", "2026-07-04T18:30",
             "2026-07-04T18:30:00", "7/4/2026, 6:30 PM", "7/4/2026, 6:30\u202fpm"}) {
        // The dotted form puts the day first and the slashed one the month, so 4.7. and 7/4 both
        // mean 4 July. Surrounding spaces and a narrow no-break space before pm are taken too.
        const std::optional<double> seconds = ExtraPanelFigures::countdownSeconds(QString::fromUtf8(typed), berlin);
        ASSERT_TRUE(seconds.has_value()) << typed;
        // Berlin is two hours ahead of UTC in July, so 18:30 there is 16:30 UTC.
        EXPECT_EQ(*seconds, extraPanelFiguresStored(utc(2026, 7, 4, 16, 30))) << typed;
        EXPECT_EQ(ExtraPanelFigures::countdownField(now, *seconds, berlin), "4.7.2026, 18:30");
    }

    // A date on or before 2001-01-01 00:00 UTC is stored as no date.
    const std::optional<double> early = ExtraPanelFigures::countdownSeconds("1.6.2000, 12:00", berlin);
    ASSERT_TRUE(early.has_value());
    // Noon on 1 June 2000 in Berlin lies before the zero point, so there is a value but it is not
    // above 0.
    EXPECT_LE(*early, 0);
    EXPECT_EQ(ExtraPanelFigures::countdownField(now, *early, berlin), "1.1.2027, 00:00");

    // Refused text gives no value at all, unlike the early date above, which gives one. Digits in
    // the right places are not enough: month 13, 30 February and hour 25 fail, and so does text
    // after a complete date.
    for (const QString& text : {QString(), QStringLiteral("    -  -     :  "), QStringLiteral("2026-13-01 10:00"),
                                QStringLiteral("2026-02-30 10:00"), QStringLiteral("2026-01-01 25:00"),
                                QStringLiteral("30.2.2026, 10:00"), QStringLiteral("1.13.2026, 10:00"),
                                QStringLiteral("4.7.2026, 18:30 Uhr"), QStringLiteral("13/24/2026, 6:30 PM"),
                                QStringLiteral("tomorrow"), QString(1000, QLatin1Char('9'))})
        EXPECT_FALSE(ExtraPanelFigures::countdownSeconds(text, berlin).has_value()) << text.left(40).toStdString();

    // What is refused is said under the field, with the forms taken, shown with the stored date.
    const double stored = *ExtraPanelFigures::countdownSeconds("24.12.2026, 18:00", berlin);
    EXPECT_EQ(ExtraPanelFigures::countdownProblem("24/12/2026 6 pm", now, stored, berlin),
              "Not a date. Type it as 24.12.2026, 18:00 or 2026-12-24 18:00.");
    EXPECT_EQ(ExtraPanelFigures::countdownProblem("12/24/2026, 6:00 PM", now, stored, berlin), "");
}

TEST(ExtraPanelFiguresTest, TheAlarmStatusAndTheStandUpLine)
{
    const QLocale german("de_DE");
    const QTimeZone zone = QTimeZone::utc();
    const QDateTime now = utc(2026, 12, 12, 7, 0);
    struct Case {
        const char* name;
        std::optional<QDateTime> next;
        bool snoozed;
        const char* status;
    };
    // Minutes are rounded up before they are split into hours: 3630 s is 60.5 min, so 61 min, so 1
    // h 1 min. A snoozed alarm shows its ring time instead of the wait: 07:00 plus 540 s is 07:09.
    const Case cases[] = {
        {"off", std::nullopt, false, "Off"},
        {"an invalid ring time", QDateTime(), false, "Off"},
        {"in half an hour", now.addSecs(1800), false, "In 30 min"},
        {"29.5 minutes round up", now.addSecs(1770), false, "In 30 min"},
        {"59 s", now.addSecs(59), false, "In 1 min"},
        {"an hour", now.addSecs(3600), false, "In 1 h"},
        {"an hour and 30 s", now.addSecs(3630), false, "In 1 h 1 min"},
        {"7 h 30 min", now.addSecs(27000), false, "In 7 h 30 min"},
        {"snoozed", now.addSecs(540), true, "Snoozed to 07:09"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ExtraPanelFigures::alarmStatus(c.next, c.snoozed, now, german, zone), QString::fromUtf8(c.status))
            << c.name;

    EXPECT_EQ(ExtraPanelFigures::standUpLine(true, utc(2026, 12, 12, 10, 45), german, zone), "Next reminder 10:45");
    EXPECT_EQ(ExtraPanelFigures::standUpLine(false, utc(2026, 12, 12, 10, 45), german, zone), "Reminders are off");
}

TEST(ExtraPanelFiguresTest, TheAlarmPanelWorksOnTheRealAlarm)
{
    extras_tests::ExtrasFixture f;
    auto alarm = f.alarm();
    // Fresh settings: off at 07:30, so no ring.
    EXPECT_EQ(ExtraPanelFigures::alarmStatus(alarm.get(), f.clock.now()), "Off");
    alarm->setIsOn(true);
    const QDateTime now = f.at(7, 0);
    EXPECT_EQ(ExtraPanelFigures::alarmStatus(alarm->nextFire(now), false, now, QLocale("de_DE"), f.zone), "In 30 min");

    // A time is set only when it is one; "where it changed" is the alarm's own rule.
    struct Case {
        const char* typed;
        bool accepted;
        int hour;
        int minute;
    };
    // In US English, as the field writes times there, and on the 24-hour clock.
    const QLocale previous;
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    const auto restore = qScopeGuard([&] { QLocale::setDefault(previous); });
    // 12:10 am is ten past midnight, hour 0. 13 with PM is refused, as the 12-hour clock has no
    // such hour.
    const Case cases[] = {
        {"06:15", true, 6, 15}, {"6:05", true, 6, 5}, {"7:45 PM", true, 19, 45}, {"12:10 am", true, 0, 10},
        {"11:59\u202fPM", true, 23, 59}, {"24:00", false, 23, 59},
        {"07:60", false, 23, 59}, {"", false, 23, 59}, {"  :  ", false, 23, 59}, {"07:30:00", false, 23, 59},
        {"13:30 PM", false, 23, 59}, {"7:30 XM", false, 23, 59}, {"-1:30", false, 23, 59},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ExtraPanelFigures::setAlarmTime(alarm.get(), QString::fromUtf8(c.typed)), c.accepted) << c.typed;
        EXPECT_EQ(alarm->hour(), c.hour) << c.typed;
        EXPECT_EQ(alarm->minute(), c.minute) << c.typed;
    }
    EXPECT_EQ(f.defaults.integer("alarmHour"), 23);
    EXPECT_EQ(f.defaults.integer("alarmMinute"), 59);
    EXPECT_FALSE(ExtraPanelFigures::setAlarmTime(alarm.get(), QString(1000, QLatin1Char('1'))));
    EXPECT_FALSE(ExtraPanelFigures::setAlarmTime(nullptr, "07:00"));
    EXPECT_EQ(ExtraPanelFigures::timeField(7, 5), QString::fromUtf8("7:05\u202fAM"));
    EXPECT_EQ(ExtraPanelFigures::timeField(24, 0), "");
}

TEST(ExtraPanelFiguresTest, TheCityPickersReadAndWriteTheStoredList)
{
    const QString here = MeetingCities::currentZone();
    // The current zone depends on the machine. The second default is New York, or London where New
    // York is the current zone, so the two differ.
    const QString other = here == "America/New_York" ? "Europe/London" : "America/New_York";
    struct Case {
        const char* name;
        QString stored;
        int index;
        QString identifier;
        QString written;
    };
    // index is the row of the picker, counted from 0. In the last case the fifty zones come down
    // to three, with row 0 replaced and the repeated zone kept.
    const Case cases[] = {
        {"a third city is added", "Europe/Berlin,Asia/Tokyo", 2, "Europe/Paris", "Europe/Berlin,Asia/Tokyo,Europe/Paris"},
        {"None removes it again", "Europe/Berlin,Asia/Tokyo,Europe/Paris", 2, "", "Europe/Berlin,Asia/Tokyo"},
        // Unknown and empty pieces leave one valid zone: the defaults are shown, and a choice
        // writes them back.
        {"a broken list", "Mars/Base,,Europe/Paris", 2, "Asia/Tokyo", here + "," + other + ",Asia/Tokyo"},
        {"fifty zones keep three", QStringList(50, "Europe/Paris").join(','), 0, "Asia/Tokyo",
         "Asia/Tokyo,Europe/Paris,Europe/Paris"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ExtraPanelFigures::meetingChoice(c.stored, c.index, c.identifier), c.written) << c.name;

    // The options: "None" only in the third row, every listed city, and an unlisted current one.
    const QVariantList first = ExtraPanelFigures::meetingOptions("Africa/Cairo,Europe/Berlin", 0);
    const QVariantList third = ExtraPanelFigures::meetingOptions("Africa/Cairo,Europe/Berlin", 2);
    const qsizetype listed = MeetingCities::all().size();
    // Cairo is not among the listed cities, so row 0 gains it at the end. ASSERT stops the test
    // here, as last() needs a list that is not empty.
    ASSERT_EQ(first.size(), listed + 1);
    EXPECT_EQ(first.last().toMap().value("name").toString(), "Africa/Cairo");
    EXPECT_EQ(first.last().toMap().value("identifier").toString(), "Africa/Cairo");
    // Row 2 has no city yet: None comes on top of the listed cities and nothing is appended.
    ASSERT_EQ(third.size(), listed + 1);
    EXPECT_EQ(third.first().toMap().value("name").toString(), "None");
    EXPECT_EQ(third.first().toMap().value("identifier").toString(), "");
    EXPECT_EQ(ExtraPanelFigures::meetingOptions("Europe/Berlin,Asia/Tokyo", 1).size(), listed);
}

TEST(ExtraPanelFiguresTest, TheTimeTileSettingsWriteTheirKeys)
{
    extras_tests::ExtrasFixture f;
    TimeTileSettings settings(f.defaults);
    QSignalSpy title(&settings, &TimeTileSettings::countdownTitleChanged);
    QSignalSpy date(&settings, &TimeTileSettings::countdownDateChanged);
    settings.setCountdownTitle("Launch");
    settings.setCountdownDate(812345678);
    settings.setMeetingZones("Europe/Berlin,Asia/Tokyo");
    EXPECT_EQ(f.defaults.string("countdownTitle"), "Launch");
    EXPECT_EQ(f.defaults.doubleValue("countdownDate"), 812345678);
    EXPECT_EQ(f.defaults.string("meetingZones"), "Europe/Berlin,Asia/Tokyo");
    EXPECT_EQ(title.size(), 1);
    EXPECT_EQ(date.size(), 1);
    // Cleared stays cleared; a number that is no date is written as none.
    settings.setCountdownTitle("");
    EXPECT_EQ(settings.countdownTitle(), "");
    settings.setCountdownDate(std::numeric_limits<double>::infinity());
    // The -1 stands in for a missing key, so reading 0 shows that a 0 was really written.
    EXPECT_EQ(f.defaults.doubleValue("countdownDate", -1), 0);
}
