#include <PellandrineCore/extras/HabitRow.h>
#include <PellandrineCore/extras/ShortcutSearch.h>
#include <PellandrineCore/time/DayKey.h>

#include <QtCore/QTimeZone>
#include <gtest/gtest.h>

namespace {

// The days `ago` whole days before `now`, as day keys of `zone`.
QSet<QString> listPanelRulesDays(const QDateTime& now, const QTimeZone& zone, std::initializer_list<int> ago)
{
    QSet<QString> days;
    for (const int back : ago)
        days.insert(pellandrine::dayKey(*pellandrine::movedByDays(now, -back, zone), zone));
    return days;
}

TEST(HabitRow, DetailShowsTheWeekTheStreakAndTheBest)
{
    const QTimeZone berlin("Europe/Berlin");
    // Sunday 29 March 2026, 12:00 in Berlin: the clocks went forward in the night, so one of the
    // seven days is 23 hours long.
    const QDateTime now(QDate(2026, 3, 29), QTime(12, 0), berlin);
    const struct {
        const char* name;
        QSet<QString> days;
        const char* detail;
    } cases[] = {
        {"new", {}, "○○○○○○○   0 days in a row · best 0"},
        {"marked today", listPanelRulesDays(now, berlin, {0}), "○○○○○○●   1 day in a row · best 1"},
        // Not marked yet today: the run that ended yesterday still counts.
        {"yesterday and before", listPanelRulesDays(now, berlin, {1, 2}), "○○○○●●○   2 days in a row · best 2"},
        {"and today", listPanelRulesDays(now, berlin, {0, 1, 2}), "○○○○●●●   3 days in a row · best 3"},
        {"the example", listPanelRulesDays(now, berlin, {0, 1, 2, 4, 5, 10, 11, 12, 13, 14}),
         "○●●○●●●   3 days in a row · best 5"},
        // Ten days in a row last month and nothing since.
        {"an old run", listPanelRulesDays(now, berlin, {40, 41, 42, 43, 44, 45, 46, 47, 48, 49}),
         "○○○○○○○   0 days in a row · best 10"},
        // Keys that name no day count nowhere.
        {"bad keys", {"yesterday", "2026-02-30", "", "2026-3-28"}, "○○○○○○○   0 days in a row · best 0"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(pellandrine::HabitRow::detail(c.days, now, berlin), QString::fromUtf8(c.detail)) << c.name;
}

TEST(HabitRow, MarksFollowTheDaysOfTheZone)
{
    // 23:30 on 10 March in New York is already 11 March in UTC: the last mark is the zone's day.
    const QTimeZone newYork("America/New_York");
    const QDateTime now(QDate(2026, 3, 10), QTime(23, 30), newYork);
    EXPECT_EQ(pellandrine::HabitRow::weekMarks({"2026-03-10"}, now, newYork), QStringLiteral("○○○○○○●"));
    EXPECT_EQ(pellandrine::HabitRow::weekMarks({"2026-03-11"}, now, newYork), QStringLiteral("○○○○○○○"));
    EXPECT_EQ(pellandrine::HabitRow::weekMarks({"2026-03-04"}, now, newYork), QStringLiteral("●○○○○○○"));
    EXPECT_EQ(pellandrine::HabitRow::weekMarks({"2026-03-03"}, now, newYork), QStringLiteral("○○○○○○○"));
}

TEST(ShortcutSearch, MatchesIgnoringCaseAndAccentsInTheListsOrder)
{
    const QStringList names{"Backup 2", "Café au lait", "MAIL digest", "Open Mail", "Résumé\nprinter", "Ünïcode"};
    const struct {
        const char* query;
        QStringList kept;
    } cases[] = {
        {"", names},
        {"mail", {"MAIL digest", "Open Mail"}},
        {"MAIL", {"MAIL digest", "Open Mail"}},
        {"cafe", {"Café au lait"}},
        {"CAFÉ", {"Café au lait"}},
        {"resume", {"Résumé\nprinter"}},
        {"unicode", {"Ünïcode"}},
        // Taken as typed: a space is part of the query.
        {" mail", {"Open Mail"}},
        {"mail ", {"MAIL digest"}},
        {"zzz", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(pellandrine::ShortcutSearch::filter(names, QString::fromUtf8(c.query)), c.kept) << c.query;
}

} // namespace
