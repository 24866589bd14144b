#include "CalendarEvent.h"

#include <charconv>

namespace quorvelle {

QString CalendarEvent::secondsText(double seconds)
{
    char buffer[64];
    // Fixed notation in its shortest round-trip form; dates never need an exponent.
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, seconds, std::chars_format::fixed);
    if (error != std::errc())
        return QString::number(seconds, 'f', 1);
    QString text = QString::fromLatin1(buffer, end - buffer);
    if (!text.contains(QLatin1Char('.')))
        text += QStringLiteral(".0");
    return text;
}

QString CalendarEvent::makeID(const QString& identifier, const std::optional<QString>& title, const QDateTime& start)
{
    const QString name = !identifier.isEmpty() ? identifier : title.value_or(QString());
    return name + QLatin1Char('@') + secondsText(double(start.toMSecsSinceEpoch()) / 1000.0);
}

} // namespace quorvelle
