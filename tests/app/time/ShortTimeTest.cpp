#include "support/TestDates.h"

#include "time/TimeOfDay.h"
#include "extras/ExtraPanelFigures.h"
#include "extras/ExtraTimeFigures.h"
#include "extras/RemindersModel.h"
#include "notices/BuddyNoticeCenter.h"

#include <PellandrineCore/extras/DueReminder.h>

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
        {"de_DE", "07:40", "Montag"},
        {"ko_KR", "오전 7:40", "월요일"},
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

} // namespace short_time_test
