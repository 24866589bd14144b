/*
 * Supplies what the habits tile draws: a mark for each name, the tile's width and the best current
 * streak.
 */
#include "HabitTile.h"

#include <PellandrineCore/time/Streak.h>

#include <QtCore/QTextBoundaryFinder>

#include <unicode/uchar.h>

#include <algorithm>

namespace pellandrine::HabitTile {

QString mark(const QString& name)
{
    if (name.isEmpty())
        return QStringLiteral("?");
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, name);
    const qsizetype end = graphemes.toNextBoundary();
    const QString first = name.left(end > 0 ? end : name.size());
    // Characters beyond U+FFFF, as many emoji are, take two UTF-16 units, which must be joined
    // before the property lookup. The empty name has already returned, so at(0) exists.
    const char32_t scalar = first.at(0).isHighSurrogate() && first.size() > 1
        ? QChar::surrogateToUcs4(first.at(0), first.at(1))
        : char32_t(first.at(0).unicode());
    if (u_hasBinaryProperty(UChar32(scalar), UCHAR_EMOJI_PRESENTATION))
        return first;
    return first.toUpper();
}

int width(qsizetype count)
{
    // Past a few thousand habits the width stops mattering; the bound keeps the product in range.
    const qint64 circles = std::clamp<qint64>(count, 0, 1'000'000);
    // Three habits need 114 and get 140; four get 144. At the bound the result is 30,000,024,
    // which fits an int.
    return int(std::max<qint64>(140, 30 * circles + 24));
}

qint64 bestStreak(const QList<Habit>& habits, const QDateTime& today, const QTimeZone& zone)
{
    qint64 best = 0;
    for (const Habit& habit : habits)
        best = std::max(best, Streak::current(habit.days, today, zone));
    return best;
}

} // namespace pellandrine::HabitTile
