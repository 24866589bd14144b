/*
 * Recognizes a Unix timestamp by its digit count and range, comparing in milliseconds whichever
 * unit the text used.
 */
#include "UnixTime.h"

#include <QtCore/QtGlobal>

namespace pellandrine::UnixTime {

namespace {

constexpr qint64 kUnixTimeEarliestSeconds = 1'000'000'000;
constexpr qint64 kUnixTimeLatestSeconds = 4'102'444'800;

} // namespace

std::optional<QDateTime> parse(const QString& text)
{
    const QString digits = text.trimmed();
    if (digits.size() < 9 || digits.size() > 13)
        return std::nullopt;
    qint64 number = 0;
    for (const QChar c : digits) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
        // Cannot overflow: 13 digits stay far below the qint64 limit, and at most 11 digits are
        // multiplied by 1000 below, which makes 14.
        number = number * 10 + (c.unicode() - u'0');
    }
    const qint64 milliseconds = digits.size() > 11 ? number : number * 1000;
    if (milliseconds < kUnixTimeEarliestSeconds * 1000 || milliseconds > kUnixTimeLatestSeconds * 1000)
        return std::nullopt;
    return QDateTime::fromMSecsSinceEpoch(milliseconds, Qt::UTC);
}

} // namespace pellandrine::UnixTime
