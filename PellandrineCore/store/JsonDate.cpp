/*
 * Converts between QDateTime and one fixed UTC text form, where decode answers nothing for text it
 * cannot take.
 */
#include "JsonDate.h"

#include <QtCore/QRegularExpression>
#include <QtCore/QTimeZone>

namespace pellandrine::JsonDate {

QString encode(const QDateTime& date)
{
    // Converting to UTC must come first, since the Z is only appended; milliseconds are cut, not
    // rounded.
    return date.toUTC().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")) + QLatin1Char('Z');
}

std::optional<QDateTime> decode(const QString& text)
{
    static const QRegularExpression pattern(
        QStringLiteral("^(\\d{4})-(\\d{2})-(\\d{2})T(\\d{2}):(\\d{2}):(\\d{2})Z$"));
    const auto match = pattern.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    const QDate day(match.captured(1).toInt(), match.captured(2).toInt(), match.captured(3).toInt());
    const QTime time(match.captured(4).toInt(), match.captured(5).toInt(), match.captured(6).toInt());
    // The pattern checks digits alone: 2023-02-30 matches it and is refused here.
    if (!day.isValid() || !time.isValid())
        return std::nullopt;
    return QDateTime(day, time, QTimeZone::utc());
}

} // namespace pellandrine::JsonDate
