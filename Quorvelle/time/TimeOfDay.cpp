#include "TimeOfDay.h"

#include "DateText.h"

#include <QtCore/QRegularExpression>


namespace quorvelle {

namespace {

bool timeOfDayUsesDayPeriods(const QLocale& locale)
{
    return locale.timeFormat(QLocale::ShortFormat).contains(QLatin1Char('a'), Qt::CaseInsensitive);
}

} // namespace

QString TimeOfDay::shortTime(const QDateTime& moment, const QLocale& locale, const QTimeZone& zone)
{
    // The clock tile's own request ("jm": hour in the locale's cycle, minute), so the clock, the
    // world clock and the next event never write one time two ways. Qt's own short format is not
    // used anywhere: it has seconds in the C and POSIX locales of containers and minimal installs.
    const QString text = DateText::format(moment, QStringLiteral("jm"), locale, zone.id());
    if (!text.isEmpty() || !moment.isValid())
        return text;
    // Locale data the formatter could not load: hours and minutes still.
    return moment.toTimeZone(zone).time().toString(QStringLiteral("HH:mm"));
}

std::optional<QTime> TimeOfDay::parseShortTime(const QString& text, const QLocale& locale)
{
    if (const auto moment = DateText::parse(text, QStringLiteral("jm"), locale, QByteArrayLiteral("UTC")))
        return moment->time();
    static const QRegularExpression twentyFourHours(QStringLiteral("^\\s*([01]?\\d|2[0-3]):([0-5]\\d)\\s*$"));
    if (text.size() > 64)
        return std::nullopt;
    const QRegularExpressionMatch match = twentyFourHours.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    return QTime(match.captured(1).toInt(), match.captured(2).toInt());
}

QString TimeOfDay::hour(const QDateTime& moment, const QLocale& locale, const QTimeZone& zone)
{
    const int hour = moment.toTimeZone(zone).time().hour();
    if (!timeOfDayUsesDayPeriods(locale))
        return QStringLiteral("%1").arg(hour, 2, 10, QLatin1Char('0'));
    // On a 12-hour clock "01" says neither which one nor that it is an hour: the day period goes
    // with it, where the locale puts it, as the clock writes it.
    const QString text = DateText::format(moment, QStringLiteral("ha"), locale, zone.id());
    if (!text.isEmpty())
        return text;
    return QString::number(hour % 12 == 0 ? 12 : hour % 12) + (hour < 12 ? QStringLiteral(" AM") : QStringLiteral(" PM"));
}

QTimeZone TimeOfDay::zoneNamed(const QString& identifier)
{
    const QByteArray id = identifier.toUtf8();
    if (!id.isEmpty() && QTimeZone::isTimeZoneIdAvailable(id))
        return QTimeZone(id);
    return QTimeZone::systemTimeZone();
}

} // namespace quorvelle
