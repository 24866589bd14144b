#include "DayKey.h"

#include <QtCore/QDate>
#include <QtCore/QList>
#include <QtCore/QTime>

#include <algorithm>

namespace pellandrine {

namespace {

// A piece of a key as an integer: ASCII digits after an optional "+", nothing else (no spaces, no
// minus, which the split has taken anyway).
std::optional<int> dayKeyIntegerPiece(QStringView piece)
{
    if (piece.startsWith(u'+'))
        piece = piece.mid(1);
    if (piece.isEmpty())
        return std::nullopt;
    for (const QChar c : piece) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
    }
    bool ok = false;
    const int value = piece.toInt(&ok);
    return ok ? std::optional<int>(value) : std::nullopt;
}

} // namespace

QString dayKey(const QDateTime& date, const QTimeZone& zone)
{
    const QDate day = date.toTimeZone(zone).date();
    // An invalid date has no components; each counts as 0.
    const int year = day.isValid() ? day.year() : 0;
    const int month = day.isValid() ? day.month() : 0;
    const int dayOfMonth = day.isValid() ? day.day() : 0;
    return QString::asprintf("%04d-%02d-%02d", year, month, dayOfMonth);
}

std::optional<QDateTime> movedByDays(const QDateTime& date, qint64 days, const QTimeZone& zone)
{
    if (!date.isValid())
        return std::nullopt;
    const QDateTime local = date.toTimeZone(zone);
    const QDate day = local.date().addDays(days);
    if (!day.isValid())
        return std::nullopt;
    QDateTime moved(day, local.time(), zone);
    if (!moved.isValid()) {
        // A wall-clock time that the other day skips (clocks going forward) is moved on by the
        // gap's length: read with the offset in force before the gap.
        const QDateTime start = day.startOfDay(zone);
        if (!start.isValid())
            return std::nullopt;
        moved = QDateTime(day, local.time(), QTimeZone(zone.offsetFromUtc(start))).toTimeZone(zone);
        if (!moved.isValid())
            return std::nullopt;
    }
    return moved;
}

QStringList dayKeys(qint64 count, const QDateTime& end, const QTimeZone& zone)
{
    QStringList keys;
    if (count <= 0)
        return keys;
    keys.reserve(int(std::min<qint64>(count, 1 << 16)));
    for (qint64 offset = -(count - 1); offset <= 0; ++offset) {
        if (const auto day = movedByDays(end, offset, zone))
            keys.append(dayKey(*day, zone));
    }
    return keys;
}

std::optional<QDateTime> dateFromDayKey(const QString& key, const QTimeZone& zone)
{
    QList<int> numbers;
    for (const QStringView piece : QStringView(key).split(u'-', Qt::SkipEmptyParts)) {
        if (const auto number = dayKeyIntegerPiece(piece))
            numbers.append(*number);
    }
    if (numbers.size() != 3)
        return std::nullopt;
    const QDate day(numbers[0], numbers[1], numbers[2]);
    if (!day.isValid())
        return std::nullopt;
    const QDateTime noon(day, QTime(12, 0), zone);
    if (!noon.isValid())
        return std::nullopt;
    return noon;
}

} // namespace pellandrine
