/*
 * Builds the maps and texts for the focus week, the month grid and single moments. The methods
 * called on the instance fetch the system's time zone and the user's locale, then pass them to the
 * static overloads, which take both as arguments and so give the same result on any machine. The
 * core lays out the chart and the grid; the code here cleans the incoming variants and names the
 * days. Weekday and month names are English, while the locale sets the first weekday, the day
 * number and the short time.
 */
#include "ExtraTimeFigures.h"

#include "time/TimeOfDay.h"
#include "time/UserLocale.h"

#include <PellandrineCore/time/DayKey.h>
#include <PellandrineCore/time/FocusWeekChart.h>
#include <PellandrineCore/time/MonthGrid.h>

#include <QtCore/QSet>
#include <QtCore/QStringList>

#include <cmath>
#include <limits>
#include <optional>
#include <PellandrineCore/time/DateNames.h>

namespace quorvelle {

namespace ExtraTimeFiguresText {

QString toneName(pellandrine::FocusWeekChart::Tone tone)
{
    // There is no default case, so a compiler can warn when a new tone is added. Until such a tone
    // has its own case, it reads as "empty".
    switch (tone) {
    case pellandrine::FocusWeekChart::Tone::today:
        return QStringLiteral("today");
    case pellandrine::FocusWeekChart::Tone::other:
        return QStringLiteral("other");
    case pellandrine::FocusWeekChart::Tone::empty:
        break;
    }
    return QStringLiteral("empty");
}

// A stored count as an integer: a count that arrives as a number with a fraction (through a view)
// is cut, and one beyond the integers is held at their ends; anything else is no count.
std::optional<qint64> countOf(const QVariant& value)
{
    if (value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Float) {
        // The cast cuts toward zero, so 2.9 gives 2. NaN and values outside the range are dealt
        // with first, because casting them to an integer is undefined.
        const double number = value.toDouble();
        if (std::isnan(number))
            return std::nullopt;
        // This is 2^63, one above the largest qint64. That largest value has no exact double, so
        // the test is against the next power of two.
        if (number >= 9223372036854775808.0)
            return std::numeric_limits<qint64>::max();
        if (number <= -9223372036854775808.0)
            return std::numeric_limits<qint64>::min();
        return qint64(number);
    }
    bool ok = false;
    // Text holding a whole number counts too, so "4" gives 4, while "four" gives nothing.
    const qint64 count = value.toLongLong(&ok);
    return ok ? std::optional<qint64>(count) : std::nullopt;
}

} // namespace ExtraTimeFiguresText

QVariantMap ExtraTimeFigures::focusWeek(const QVariantMap& history, const QDateTime& now) const
{
    const QLocale locale = UserLocale::time();
    return focusWeek(history, now, QTimeZone::systemTimeZone(), locale.firstDayOfWeek());
}

QVariantMap ExtraTimeFigures::focusWeek(const QVariantMap& history, const QDateTime& now, const QTimeZone& zone,
                                        Qt::DayOfWeek firstDay)
{
    pellandrine::FocusStats::History counts;
    for (auto it = history.cbegin(); it != history.cend(); ++it) {
        // An entry without a readable count is left out rather than stored as 0.
        if (const std::optional<qint64> count = ExtraTimeFiguresText::countOf(it.value()))
            counts.insert(it.key(), *count);
    }
    const pellandrine::FocusWeekChart chart = pellandrine::FocusWeekChart::make(counts, now, zone, firstDay);
    QVariantList bars;
    QStringList help;
    for (const pellandrine::FocusWeekChart::Bar& bar : chart.bars) {
        // The bar's moment is moved into the zone before its weekday is read, as the two can
        // differ: 23:30 on Sunday in UTC is 00:30 on Monday at UTC+1, which is 1 and not 7.
        const int weekday = bar.date.toTimeZone(zone).date().dayOfWeek();
        bars.append(QVariantMap{
            {QStringLiteral("height"), bar.height},
            {QStringLiteral("tone"), ExtraTimeFiguresText::toneName(bar.tone)},
            {QStringLiteral("label"), pellandrine::DateNames::english().standaloneDayName(weekday, QLocale::NarrowFormat)},
            {QStringLiteral("isToday"), bar.isToday},
        });
        help.append(pellandrine::DateNames::english().dayName(weekday, QLocale::LongFormat) + QStringLiteral(": ") + QString::number(bar.count));
    }
    // The total goes out as text, so a large count keeps all its digits; a JavaScript number is
    // exact only up to 2^53.
    return {
        {QStringLiteral("total"), QString::number(chart.total)},
        {QStringLiteral("bars"), bars},
        {QStringLiteral("help"), help.join(QLatin1Char('\n'))},
    };
}

QVariantMap ExtraTimeFigures::focusSample(const QDateTime& now) const
{
    QVariantMap sample;
    const pellandrine::FocusStats::History history
        = pellandrine::FocusWeekChart::sample(now, QTimeZone::systemTimeZone(), UserLocale::time().firstDayOfWeek());
    // The result has the shape focusWeek takes as its history, so a sample can be drawn by the
    // same path as real counts.
    for (auto it = history.cbegin(); it != history.cend(); ++it)
        sample.insert(it.key(), it.value());
    return sample;
}

QVariantMap ExtraTimeFigures::month(const QDateTime& now, const QVariantList& eventDays) const
{
    const QLocale locale = UserLocale::time();
    return month(now, eventDays, locale, QTimeZone::systemTimeZone(), locale.firstDayOfWeek());
}

QVariantMap ExtraTimeFigures::month(const QDateTime& now, const QVariantList& eventDays, const QLocale& locale,
                                    const QTimeZone& zone, Qt::DayOfWeek firstDay)
{
    const pellandrine::MonthGrid grid = pellandrine::MonthGrid::weeks(now, zone, firstDay);
    // The row height is set before the validity check, so a tile can be laid out without a moment.
    // The other keys are then absent.
    QVariantMap figures{{QStringLiteral("rowHeight"), grid.rowHeight()}};
    if (!now.isValid())
        return figures;
    const QDate date = now.toTimeZone(zone).date();
    QSet<int> marked;
    for (const QVariant& day : eventDays) {
        bool ok = false;
        // Entries that are not numbers are skipped and repeats collapse in the set. A number that
        // is no day of the grid matches no cell, so it does no harm.
        const int number = day.toInt(&ok);
        if (ok)
            marked.insert(number);
    }
    QVariantList rows;
    for (const QList<int>& week : grid.rows) {
        QVariantList cells;
        for (int column = 0; column < week.size(); ++column) {
            const int day = week[column];
            const bool isToday = day != 0 && day == date.day();
            cells.append(QVariantMap{
                {QStringLiteral("day"), day},
                {QStringLiteral("isToday"), isToday},
                {QStringLiteral("isWeekend"), pellandrine::MonthGrid::isWeekendColumn(column, firstDay)},
                {QStringLiteral("hasDot"), day != 0 && !isToday && marked.contains(day)},
            });
        }
        // The explicit QVariant keeps the week as one nested row. Appending the bare list would
        // pick the overload that joins lists, and five weeks would become 35 loose cells.
        rows.append(QVariant(cells));
    }
    figures.insert(QStringLiteral("rows"), rows);
    figures.insert(QStringLiteral("month"), pellandrine::DateNames::english().standaloneMonthName(date.month(), QLocale::ShortFormat).toUpper());
    // The locale writes the day number, so it can use the locale's own digits beside the English
    // names.
    figures.insert(QStringLiteral("day"), locale.toString(date.day()));
    figures.insert(QStringLiteral("weekday"), pellandrine::DateNames::english().dayName(date.dayOfWeek(), QLocale::ShortFormat));
    return figures;
}

QString ExtraTimeFigures::dayKey(const QDateTime& now) const
{
    return now.isValid() ? pellandrine::dayKey(now, QTimeZone::systemTimeZone()) : QString();
}

QString ExtraTimeFigures::shortTime(const QDateTime& moment) const
{
    // No moment gives an empty text, so nothing is formatted from an invalid date.
    if (!moment.isValid())
        return QString();
    return TimeOfDay::shortTime(moment, UserLocale::time(), QTimeZone::systemTimeZone());
}

} // namespace quorvelle
