#include <PellandrineCore/extras/DueReminder.h>

#include <QtCore/QTimeZone>
#include <gtest/gtest.h>

using pellandrine::DueReminder;

TEST(DueReminder, OverdueByDayOrByTime)
{
    // Now: 15:00 on 12 December in New York (20:00 UTC).
    const QTimeZone zone("America/New_York");
    ASSERT_TRUE(zone.isValid());
    const QDateTime now(QDate(2026, 12, 12), QTime(15, 0), zone);
    const auto day = [&](int d) { return QDate(2026, 12, d).startOfDay(zone); };
    const auto at = [&](int d, int h, int m = 0) { return QDateTime(QDate(2026, 12, d), QTime(h, m), zone); };
    const struct {
        const char* name;
        std::optional<QDateTime> due;
        bool hasTime;
        bool overdue;
    } cases[] = {
        {"due today, no time", day(12), false, false},
        {"due yesterday, no time", day(11), false, true},
        {"due today at an earlier hour", at(12, 9), true, true},
        {"due today at a later hour", at(12, 18), true, false},
        {"due this very minute", now, true, false},
        {"due today at midnight, given as a time", at(12, 0), true, true},
        {"no due date", std::nullopt, false, false},
        {"an invalid date is no date", QDateTime(), false, false},
    };
    for (const auto& c : cases) {
        const DueReminder item = DueReminder::make(QStringLiteral("x"), c.due, c.hasTime, now, zone);
        EXPECT_EQ(item.isOverdue, c.overdue) << c.name;
        EXPECT_EQ(item.due.has_value(), c.due && c.due->isValid()) << c.name;
    }
    // Today is the zone's today: at 02:00 UTC on the 13th it is still the 12th in New York.
    const QDateTime lateNow(QDate(2026, 12, 13), QTime(2, 0), QTimeZone::utc());
    EXPECT_FALSE(DueReminder::make(std::nullopt, day(12), false, lateNow, zone).isOverdue);
    EXPECT_TRUE(DueReminder::make(std::nullopt, day(12), false, lateNow, QTimeZone::utc()).isOverdue);
}

TEST(DueReminder, TitlesAndOrder)
{
    const QDateTime now(QDate(2026, 12, 12), QTime(12, 0), QTimeZone::utc());
    EXPECT_EQ(DueReminder::make(std::nullopt, std::nullopt, false, now, QTimeZone::utc()).title, "Reminder");
    EXPECT_EQ(DueReminder::make(QString(""), std::nullopt, false, now, QTimeZone::utc()).title, "");

    const auto item = [&](const char* title, std::optional<QDateTime> due) {
        return DueReminder{QString::fromUtf8(title), due, false};
    };
    QList<DueReminder> list{item("undated a", std::nullopt), item("late", now.addSecs(60)),
                            item("same 1", now),             item("undated b", std::nullopt),
                            item("early", now.addDays(-3)),  item("same 2", now)};
    DueReminder::sortByDue(list);
    QStringList titles;
    for (const auto& entry : list)
        titles.append(entry.title);
    EXPECT_EQ(titles, (QStringList{"early", "same 1", "same 2", "late", "undated a", "undated b"}));
}

TEST(DueReminder, DueText)
{
    const QTimeZone zone("America/New_York");
    ASSERT_TRUE(zone.isValid());
    const QDateTime today(QDate(2026, 12, 12), QTime(0, 0), zone);
    const auto at = [&](int h, int m) { return std::optional<QDateTime>(today.addSecs(h * 3600 + m * 60)); };
    // The app's short time is handed in; this one shows which moment it was given, in which zone.
    const auto shortTime = [](const QDateTime& moment) {
        return moment.toString(QStringLiteral("HH:mm")) + QLatin1Char(' ') + QString::fromUtf8(moment.timeZone().id());
    };
    const struct {
        const char* name;
        std::optional<QDateTime> due;
        bool overdue;
        const char* text;
    } cases[] = {
        {"overdue wins over a time", at(9, 0), true, "Overdue"},
        {"overdue without a date", std::nullopt, true, "Overdue"},
        {"no date", std::nullopt, false, "Due today"},
        {"an invalid date", QDateTime(), false, "Due today"},
        {"midnight, a day without an hour", at(0, 0), false, "Due today"},
        {"a minute past midnight", at(0, 1), false, "Due 00:01 America/New_York"},
        {"afternoon", at(17, 30), false, "Due 17:30 America/New_York"},
        // Midnight is the zone's: 05:00 UTC is midnight in New York.
        {"midnight given in another zone", QDateTime(QDate(2026, 12, 12), QTime(5, 0), QTimeZone::utc()), false, "Due today"},
        {"a time given in another zone", QDateTime(QDate(2026, 12, 12), QTime(14, 0), QTimeZone::utc()), false,
         "Due 09:00 America/New_York"},
        {"seconds do not make a time", at(0, 0).value().addSecs(30), false, "Due today"},
    };
    for (const auto& c : cases) {
        const DueReminder item{QStringLiteral("x"), c.due, c.overdue};
        EXPECT_EQ(item.dueText(zone, shortTime), QString::fromUtf8(c.text)) << c.name;
    }
}
