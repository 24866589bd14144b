#include <PellandrineCore/extras/HabitTile.h>
#include <PellandrineCore/extras/MoodScale.h>
#include <PellandrineCore/extras/Tally.h>
#include <PellandrineCore/time/DayKey.h>

#include <QtCore/QTimeZone>
#include <gtest/gtest.h>

#include <limits>

namespace {

TEST(HabitTile, MarkIsTheFirstCharacterAsTheCircleShowsIt)
{
    const struct {
        const char* name;
        const char* mark;
    } cases[] = {
        {"read", "R"},
        {"Read", "R"},
        {"7 minute workout", "7"},
        {"", "?"},
        {" walk", " "},
        {"ßleep", "SS"},
        {"éclair", "É"},
        // A letter with a combining accent is one character, upper-cased whole.
        {"e\u0301cole", "E\u0301"},
        // A name that starts with a combining mark: the mark alone, as the circle cannot do better.
        {"\u0301abc", "\u0301"},
        {"💧 Water", "💧"},
        {"🏃‍♀️ Run", "🏃‍♀️"},
        // A family joined by zero-width joiners, a flag and a skin tone stay whole.
        {"👨‍👩‍👧‍👦 Family", "👨‍👩‍👧‍👦"},
        {"🇫🇷 French", "🇫🇷"},
        {"👍🏽 Thanks", "👍🏽"},
        // A symbol drawn as text unless asked otherwise is a character like any other.
        {"☺ smile", "☺"},
        {"ǆungla", "Ǆ"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(pellandrine::HabitTile::mark(QString::fromUtf8(c.name)), QString::fromUtf8(c.mark)) << c.name;
    // A lone surrogate at the start does not read past the text.
    EXPECT_EQ(pellandrine::HabitTile::mark(QString(QChar(0xD83D))), QString(QChar(0xD83D)));
}

TEST(HabitTile, WidthGrowsPastFourHabits)
{
    const struct {
        qsizetype count;
        int width;
    } cases[] = {{0, 140}, {1, 140}, {3, 140}, {4, 144}, {5, 174}, {40, 1224}, {-1, 140}};
    for (const auto& c : cases)
        EXPECT_EQ(pellandrine::HabitTile::width(c.count), c.width) << c.count;
    EXPECT_GT(pellandrine::HabitTile::width(std::numeric_limits<qsizetype>::max()), 140);
}

TEST(HabitTile, BestStreakCountsBackFromTodayOrYesterday)
{
    const QTimeZone zone("Europe/Berlin");
    ASSERT_TRUE(zone.isValid());
    const QDateTime today(QDate(2026, 3, 30), QTime(0, 30), zone);
    const auto daysAgo = [&](std::initializer_list<int> offsets) {
        QSet<QString> days;
        for (const int offset : offsets)
            days.insert(pellandrine::dayKey(today.addDays(-offset), zone));
        return days;
    };
    const auto habit = [](QSet<QString> days) { return pellandrine::Habit{QUuid::createUuid(), "h", std::move(days), {}}; };
    const struct {
        const char* name;
        QList<pellandrine::Habit> habits;
        qint64 best;
    } cases[] = {
        {"no habits", {}, 0},
        {"today and the two days before", {habit(daysAgo({0, 1, 2}))}, 3},
        {"yesterday and the day before, not yet today", {habit(daysAgo({1, 2}))}, 2},
        {"the best of several", {habit(daysAgo({1, 2})), habit(daysAgo({0, 1, 2})), habit(daysAgo({0}))}, 3},
        {"a gap two days back ends the run", {habit(daysAgo({0, 2, 3, 4}))}, 1},
        {"nothing since the day before yesterday", {habit(daysAgo({2, 3, 4}))}, 0},
        // Across the change to summer time (29 March in Berlin) days are still days.
        {"across a change of clocks", {habit(daysAgo({0, 1, 2, 3}))}, 4},
        {"keys that are no days", {habit({"yesterday", "2026-13-01", ""})}, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(pellandrine::HabitTile::bestStreak(c.habits, today, zone), c.best) << c.name;

    // Ten thousand days in a row, done today.
    QSet<QString> many;
    for (int offset = 0; offset < 10'000; ++offset)
        many.insert(pellandrine::dayKey(today.addDays(-offset), zone));
    EXPECT_EQ(pellandrine::HabitTile::bestStreak({habit(many)}, today, zone), 10'000);
}

TEST(MoodScale, OnlyTheFiveLevelsAreCheckIns)
{
    const struct {
        std::optional<qint64> stored;
        std::optional<int> level;
    } checkIns[] = {
        {0, 0}, {4, 4}, {5, std::nullopt}, {9, std::nullopt}, {-1, std::nullopt},
        {std::numeric_limits<qint64>::min(), std::nullopt},
        // Would read as 0 if cut to 32 bits.
        {qint64(1) << 32, std::nullopt},
        {std::nullopt, std::nullopt},
    };
    for (const auto& c : checkIns)
        EXPECT_EQ(pellandrine::MoodScale::checkIn(c.stored), c.level) << c.stored.value_or(-999);

    const struct {
        int level;
        const char* face;
        const char* name;
    } faces[] = {
        {0, "😞", "Awful"}, {1, "😕", "Low"}, {2, "😐", "Okay"}, {3, "🙂", "Good"}, {4, "😄", "Great"},
        {-1, "", ""}, {5, "", ""},
    };
    for (const auto& c : faces) {
        EXPECT_EQ(pellandrine::MoodScale::face(c.level), QString::fromUtf8(c.face)) << c.level;
        EXPECT_EQ(pellandrine::MoodScale::name(c.level), QString::fromUtf8(c.name)) << c.level;
    }
}

TEST(Tally, StepsStayInRange)
{
    constexpr qint64 max = std::numeric_limits<qint64>::max();
    constexpr qint64 min = std::numeric_limits<qint64>::min();
    const struct {
        qint64 count;
        qint64 minus;
        qint64 plus;
    } cases[] = {
        {0, 0, 1},
        {1, 0, 2},
        {41, 40, 42},
        {-5, 0, -4},
        {min, 0, min + 1},
        {max, max - 1, max},
        {max - 1, max - 2, max},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(pellandrine::Tally::minusOne(c.count), c.minus) << c.count;
        EXPECT_EQ(pellandrine::Tally::plusOne(c.count), c.plus) << c.count;
    }
}

} // namespace
