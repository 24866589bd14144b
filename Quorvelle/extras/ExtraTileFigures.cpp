/*
 * Turns the loose values QML passes in into the numbers, texts and maps that the tiles draw. The
 * methods are static and keep no state, so an answer depends on its arguments and, for habits and
 * moods, on the system's time zone. Several methods hand straight over to the core. The habit and
 * mood methods first pass their variants through the two helpers below, then look days up by the
 * core's day key, so a stored day is found only if its key was made the same way.
 */
#include "ExtraTileFigures.h"

#include "time/UserLocale.h"

#include <PellandrineCore/extras/Habit.h>
#include <PellandrineCore/extras/HabitTile.h>
#include <PellandrineCore/extras/MoodScale.h>
#include <PellandrineCore/extras/SiteHost.h>
#include <PellandrineCore/time/BreathingCycle.h>
#include <PellandrineCore/time/CountdownFigures.h>
#include <PellandrineCore/time/DayKey.h>
#include <PellandrineCore/time/SecondsBetween.h>
#include <PellandrineCore/time/TimerText.h>

#include <QtCore/QLocale>
#include <QtCore/QTimeZone>
#include <QtCore/QUuid>

#include <algorithm>
#include <cmath>
#include <optional>
#include <PellandrineCore/time/DateNames.h>

namespace quorvelle {

namespace {

// The habits of HabitStore.items; an entry that is not a habit's map counts as a nameless habit.
QList<pellandrine::Habit> extraTileFiguresHabits(const QVariantList& habits)
{
    QList<pellandrine::Habit> out;
    out.reserve(habits.size());
    for (const QVariant& entry : habits) {
        const QVariantMap map = entry.toMap();
        // An entry that is no map gives an empty one, so the habit gets a null id, an empty name
        // and no days. It is still appended, which keeps one habit per entry in the same order.
        pellandrine::Habit habit;
        habit.id = QUuid(map.value(QStringLiteral("id")).toString());
        habit.name = map.value(QStringLiteral("name")).toString();
        for (const QVariant& day : map.value(QStringLiteral("days")).toList())
            habit.days.insert(day.toString());
        out.append(std::move(habit));
    }
    return out;
}

// A stored mood level as an integer, when it is a whole number.
std::optional<qint64> extraTileFiguresStoredLevel(const QVariant& value)
{
    // A day without an entry arrives here as an invalid variant.
    if (!value.isValid())
        return std::nullopt;
    bool ok = false;
    const double number = value.toDouble(&ok);
    // Text that holds a number converts too, so "3" and 3.0 both give 3, while 2.5, NaN and
    // infinity give nothing. The 1e15 bound keeps the cast to qint64 in range and exact, since
    // doubles hold every whole number up to 2^53.
    if (!ok || !std::isfinite(number) || std::trunc(number) != number || std::abs(number) > 1e15)
        return std::nullopt;
    return qint64(number);
}

} // namespace

QVariantMap ExtraTileFigures::breathing(const QDateTime& startedAt, const QDateTime& now)
{
    // With either moment invalid the exercise is shown as at its very start, 0 seconds in.
    const double elapsed = startedAt.isValid() && now.isValid() ? pellandrine::secondsBetween(startedAt, now) : 0;
    const auto cycle = pellandrine::BreathingCycle::at(elapsed);
    return {
        {QStringLiteral("phaseName"), pellandrine::BreathingCycle::phaseName(cycle.phase)},
        {QStringLiteral("secondsLeft"), cycle.secondsLeft},
        {QStringLiteral("round"), cycle.round},
        {QStringLiteral("inhaled"), cycle.inhaled},
        {QStringLiteral("fraction"), cycle.fraction},
        {QStringLiteral("step"), cycle.step},
        {QStringLiteral("isFinished"), cycle.isFinished},
    };
}

double ExtraTileFigures::remaining(const QDateTime& target, const QDateTime& now)
{
    return pellandrine::CountdownFigures::remaining(target, now);
}

double ExtraTileFigures::fraction(double part, double whole)
{
    return pellandrine::CountdownFigures::fraction(part, whole);
}

double ExtraTileFigures::waitingFraction(double remaining, qint64 intervalMinutes, bool isOn)
{
    return pellandrine::CountdownFigures::waitingFraction(remaining, intervalMinutes, isOn);
}

qint64 ExtraTileFigures::secondsUp(double seconds)
{
    return pellandrine::CountdownFigures::wholeSecondsUp(seconds);
}

QString ExtraTileFigures::minutesSeconds(double seconds)
{
    return pellandrine::TimerText::minutesSeconds(seconds);
}

QString ExtraTileFigures::minutesSecondsUp(double seconds)
{
    return pellandrine::TimerText::minutesSecondsUp(seconds);
}

QString ExtraTileFigures::standUpStatus(bool isOn, bool isDue, double remaining)
{
    // The order decides the text: a reminder that is off reads "Off" even when isDue is set, and
    // the minutes count only when it is on and not yet due.
    if (!isOn)
        return QStringLiteral("Off");
    if (isDue)
        return QStringLiteral("Now");
    return QStringLiteral("%1 min").arg(pellandrine::CountdownFigures::wholeMinutesUp(remaining));
}

QString ExtraTileFigures::countToday(qint64 count)
{
    return QStringLiteral("%1 today").arg(std::max<qint64>(0, count));
}

QString ExtraTileFigures::timerTitle(double duration)
{
    // Minutes are cut, not rounded, so 330 seconds read as 5 min and 59 as 0. The cap at 2^53
    // keeps the cast below in range for a huge or infinite duration, and NaN fails the comparison
    // and gives 0.
    const double minutes = duration > 0 ? std::min(std::trunc(duration / 60), 9007199254740992.0) : 0;
    return QStringLiteral("Timer · %1 min").arg(qint64(minutes));
}

QVariantList ExtraTileFigures::habitCircles(const QVariantList& habits, const QDateTime& date)
{
    const QTimeZone zone = QTimeZone::systemTimeZone();
    // An invalid date leaves the key empty, and then no habit counts as done.
    const QString today = date.isValid() ? pellandrine::dayKey(date, zone) : QString();
    QVariantList out;
    out.reserve(habits.size());
    for (const pellandrine::Habit& habit : extraTileFiguresHabits(habits)) {
        // The check for an empty key matters because a stored day that is not text is read as an
        // empty string, which an empty key would otherwise match.
        const bool isDone = !today.isEmpty() && habit.days.contains(today);
        out.append(QVariantMap{
            {QStringLiteral("id"), habit.id.toString(QUuid::WithoutBraces)},
            {QStringLiteral("name"), habit.name},
            {QStringLiteral("mark"), pellandrine::HabitTile::mark(habit.name)},
            {QStringLiteral("isDone"), isDone},
            {QStringLiteral("help"), habit.name + (isDone ? QStringLiteral(": done today") : QStringLiteral(": click when done today"))},
        });
    }
    return out;
}

QString ExtraTileFigures::habitsTitle(const QVariantList& habits, const QDateTime& date)
{
    // Without a valid date there is no day to count a streak back from, so the plain title is
    // shown.
    const qint64 best = date.isValid()
        ? pellandrine::HabitTile::bestStreak(extraTileFiguresHabits(habits), date, QTimeZone::systemTimeZone())
        : 0;
    // A streak of 1 still gives the plain title; 2 is the first to show, as "Habits · 2 days".
    return best < 2 ? QStringLiteral("Habits") : QStringLiteral("Habits · %1 days").arg(best);
}

int ExtraTileFigures::habitsWidth(int count)
{
    return pellandrine::HabitTile::width(count);
}

int ExtraTileFigures::moodLevel(const QVariantMap& days, const QDateTime& date)
{
    if (!date.isValid())
        return -1;
    const QString key = pellandrine::dayKey(date, QTimeZone::systemTimeZone());
    // A missing day, a value that is not a whole number and a level the scale refuses all end as
    // -1, so the caller has one value to test for.
    return pellandrine::MoodScale::checkIn(extraTileFiguresStoredLevel(days.value(key))).value_or(-1);
}

QVariantList ExtraTileFigures::moodLevels()
{
    QVariantList out;
    // The list follows the scale's own count, and each entry's position equals its level.
    for (int level = 0; level < pellandrine::MoodScale::kLevels; ++level)
        out.append(QVariantMap{{QStringLiteral("level"), level},
                               {QStringLiteral("face"), pellandrine::MoodScale::face(level)},
                               {QStringLiteral("name"), pellandrine::MoodScale::name(level)}});
    return out;
}

QVariantList ExtraTileFigures::moodStrip(const QVariantMap& days, const QDateTime& date)
{
    const QTimeZone zone = QTimeZone::systemTimeZone();
    const QLocale locale = UserLocale::time();
    QVariantList out;
    if (!date.isValid())
        return out;
    for (int i = 0; i < 7; ++i) {
        // i runs from six days back to the day itself: i = 0 moves by -6, i = 6 by 0. The move is
        // made in calendar days of the zone. When it fails, the slot falls back to `date`, so the
        // strip still has seven entries.
        const QDateTime day = pellandrine::movedByDays(date, i - 6, zone).value_or(date).toTimeZone(zone);
        const auto level = pellandrine::MoodScale::checkIn(extraTileFiguresStoredLevel(days.value(pellandrine::dayKey(day, zone))));
        // Qt numbers weekdays from 1 for Monday to 7 for Sunday, and QLocale's day names take the
        // same numbers.
        const int weekday = day.date().dayOfWeek();
        out.append(QVariantMap{
            {QStringLiteral("face"), level ? pellandrine::MoodScale::face(*level) : QString()},
            {QStringLiteral("letter"), pellandrine::DateNames::english().dayName(weekday, QLocale::NarrowFormat)},
            {QStringLiteral("help"), level ? pellandrine::DateNames::english().dayName(weekday, QLocale::LongFormat) + QStringLiteral(": ")
                                                 + pellandrine::MoodScale::name(*level)
                                           : QStringLiteral("No check-in")},
            {QStringLiteral("isToday"), i == 6},
        });
    }
    return out;
}

QString ExtraTileFigures::siteHost(const QUrl& url)
{
    return pellandrine::SiteHost::of(url);
}

QString ExtraTileFigures::siteLetter(const QString& host)
{
    return pellandrine::SiteHost::letter(host);
}

int ExtraTileFigures::sitePaletteIndex(const QString& host)
{
    return pellandrine::SiteHost::paletteIndex(host);
}

} // namespace quorvelle
