#include "support/TestDates.h"

#include "time/DateText.h"
#include "time/TimeOfDay.h"
#include "time/UserLocale.h"
#include "dock/kit/Plural.h"
#include "extras/ExtraPanelFigures.h"
#include "extras/ExtraTimeFigures.h"
#include "extras/RemindersModel.h"
#include "notices/BuddyNoticeCenter.h"

#include <PellandrineCore/extras/DueReminder.h>

#include <QtCore/QScopeGuard>
#include <QtCore/QTimeZone>

#include <gtest/gtest.h>

using namespace quorvelle;

// Named after the file, so its helpers meet no others in a unity batch.
namespace short_time_test {

using testing_support::plainSpaces;

// Every time of day the app writes, in the locales of a container (C, whose Qt short format has
// seconds), the US, Germany and a 12-hour locale that puts the day period first.
TEST(ShortTime, EveryTimeOfDayIsHoursAndMinutesInEveryLocale)
{
    const QTimeZone berlin("Europe/Berlin");
    ASSERT_TRUE(berlin.isValid());
    // Monday 14 December 2026, 07:40:05 in Berlin and on the local clock.
    const QDate monday(2026, 12, 14);
    const QDateTime moment(monday, QTime(7, 40, 5), berlin);
    const QDateTime local(monday, QTime(7, 40, 5));
    const struct {
        const char* locale;
        const char* time;
        const char* weekday;
    } table[] = {
        {"C", "07:40", "Monday"},
        {"en_US", "7:40 AM", "Monday"},
        // The names are English whatever the locale, which orders them and the figures.
        {"de_DE", "07:40", "Monday"},
        {"ko_KR", "AM 7:40", "Monday"},
    };
    const QLocale before;
    for (const auto& row : table) {
        const QLocale locale(QString::fromLatin1(row.locale));
        QLocale::setDefault(locale);
        SCOPED_TRACE(row.locale);
        const QString time = QString::fromUtf8(row.time);

        EXPECT_EQ(plainSpaces(TimeOfDay::shortTime(moment, locale, berlin)), time);
        // The alarm tile and its settings.
        EXPECT_EQ(plainSpaces(ExtraPanelFigures::alarmStatus(moment, true, moment.addSecs(-60), locale, berlin)),
                  "Snoozed to " + time);
        EXPECT_EQ(plainSpaces(ExtraTimeFigures().shortTime(local)), time);
        EXPECT_EQ(plainSpaces(ExtraPanelFigures::shortTime(local)), time);
        // Buddy's notices: meetings and the five-hour window, and the weekly limits.
        const pellandrine::BuddyCalendar calendar = BuddyNoticeCenter::localCalendar(berlin);
        EXPECT_EQ(plainSpaces(calendar.shortTime(moment)), time);
        EXPECT_EQ(plainSpaces(calendar.weekdayTime(moment)), QString::fromUtf8(row.weekday) + ' ' + time);
        // The reminders tile.
        const pellandrine::DueReminder reminder{QStringLiteral("Call"), moment, false};
        EXPECT_EQ(plainSpaces(RemindersModel::itemView(reminder, berlin).value("dueText").toString()), "Due " + time);
    }
    QLocale::setDefault(before);
}

// Times and dates follow the time category, counts the numeric one, whatever Qt's default locale
// (the language of messages, from LC_MESSAGES, LANG and LANGUAGE) says.
TEST(ShortTime, TimesFollowTheTimeCategoryAndCountsTheNumericOne)
{
    const QTimeZone berlin("Europe/Berlin");
    const QDateTime moment(QDate(2026, 12, 14), QTime(7, 40, 5), berlin);
    const QDateTime local(QDate(2026, 12, 14), QTime(7, 40, 5));
    const struct {
        const char* name;
        QStringList variables;
        const char* time;
        const char* weekday;
        const char* count;
    } table[] = {
        {"English with German times", {"LANG=en_US.UTF-8", "LC_TIME=de_DE.UTF-8"}, "07:40", "Monday", "12,345 items"},
        {"German with English times", {"LANG=de_DE.UTF-8", "LC_TIME=en_US.UTF-8"}, "7:40 AM", "Monday", "12.345 items"},
        {"German numbers only", {"LANG=en_US.UTF-8", "LC_NUMERIC=de_DE.UTF-8"}, "7:40 AM", "Monday", "12.345 items"},
        {"LC_ALL over the time", {"LC_ALL=de_DE.UTF-8", "LC_TIME=en_US.UTF-8", "LANG=en_US.UTF-8"}, "07:40", "Monday",
         "12.345 items"},
        // A container's default with an English message language: C's 24 hours, as `date` writes.
        {"C with LANGUAGE", {"LANG=C.UTF-8", "LANGUAGE=en"}, "07:40", "Monday", "12345 items"},
    };
    const QLocale before;
    const auto restore = qScopeGuard([&] {
        UserLocale::forget();
        QLocale::setDefault(before);
    });
    // The messages' locale, which no format may follow.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    for (const auto& row : table) {
        SCOPED_TRACE(row.name);
        QProcessEnvironment environment;
        for (const QString& variable : row.variables)
            environment.insert(variable.section('=', 0, 0), variable.section('=', 1));
        UserLocale::adopt(environment);
        const QString time = QString::fromUtf8(row.time);

        EXPECT_EQ(DateText().format(local, QStringLiteral("EEEE")), QString::fromUtf8(row.weekday));
        EXPECT_EQ(plainSpaces(TimeOfDay().inZone(moment, QStringLiteral("Europe/Berlin"))), time);
        EXPECT_EQ(plainSpaces(ExtraTimeFigures().shortTime(local)), time);
        EXPECT_EQ(plainSpaces(BuddyNoticeCenter::shortTime(moment, berlin)), time);
        EXPECT_EQ(plainSpaces(BuddyNoticeCenter::localCalendar(berlin).weekdayTime(moment)),
                  QString::fromUtf8(row.weekday) + ' ' + time);
        EXPECT_EQ(Plural::count(12345, QStringLiteral("item"), QStringLiteral("items")), QLatin1String(row.count));
    }
}

} // namespace short_time_test
