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
