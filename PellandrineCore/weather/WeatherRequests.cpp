/*
 * Builds the request addresses for forecast, air quality and place search. Each query is put
 * together as text and joined to the service's base by address(), which returns none if the result
 * is not a valid URL. Typed search text is expected to pass through searchText() first, as
 * search() itself does not trim or check length.
 */
#include "WeatherRequests.h"

#include <QtCore/QTextBoundaryFinder>

namespace pellandrine {

namespace {

std::optional<QUrl> address(const QUrl& service, QLatin1String pathAndMark, const QString& query)
{
    if (!service.isValid() || service.isRelative() || service.host().isEmpty())
        return std::nullopt;
    // A leftover query or fragment would swallow the path appended next, and a trailing slash
    // would double the one that path starts with. Any path already in the service address is kept.
    QString base = service.toString(QUrl::RemoveQuery | QUrl::RemoveFragment);
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    // Strict mode refuses malformed text instead of repairing it, so the query has to arrive
    // already encoded.
    const QUrl url(base + pathAndMark + query, QUrl::StrictMode);
    if (!url.isValid())
        return std::nullopt;
    return url;
}

// The separators that end a typed query and are not line breaks.
bool isTrimmed(QChar c)
{
    // Unicode classes the tab as a control character, not a space separator, so it needs its own
    // test.
    return c == QLatin1Char('\t') || c.category() == QChar::Separator_Space;
}

} // namespace

QString WeatherRequests::forecastQuery(const WeatherPlace& place, bool usesFahrenheit)
{
    // The field names must match the keys WeatherAnswers::forecast() reads. Nine quarter-hours
    // cover a two-hour window that begins inside one: 10:07 to 12:07 touches the slots from 10:00
    // through 12:00. The one flag switches both temperature and wind units.
    return QStringLiteral("latitude=") + coordinateText(place.latitude) + QStringLiteral("&longitude=")
        + coordinateText(place.longitude)
        + QStringLiteral("&current=temperature_2m,weather_code,wind_speed_10m,wind_direction_10m,"
                         "apparent_temperature,relative_humidity_2m,dew_point_2m,uv_index"
                         "&hourly=temperature_2m,weather_code,precipitation_probability&forecast_hours=7"
                         "&minutely_15=precipitation&forecast_minutely_15=9"
                         "&daily=temperature_2m_max,temperature_2m_min,sunrise,sunset,weather_code,uv_index_max"
                         "&forecast_days=7"
                         "&timezone=auto&temperature_unit=")
        + (usesFahrenheit ? QStringLiteral("fahrenheit") : QStringLiteral("celsius"))
        + QStringLiteral("&wind_speed_unit=") + (usesFahrenheit ? QStringLiteral("mph") : QStringLiteral("kmh"));
}

std::optional<QUrl> WeatherRequests::forecast(const QUrl& service, const WeatherPlace& place, bool usesFahrenheit)
{
    return address(service, QLatin1String("/v1/forecast?"), forecastQuery(place, usesFahrenheit));
}

QString WeatherRequests::airQualityQuery(const WeatherPlace& place)
{
    return QStringLiteral("latitude=") + coordinateText(place.latitude) + QStringLiteral("&longitude=")
        + coordinateText(place.longitude) + QStringLiteral("&current=us_aqi,european_aqi,pm2_5");
}

std::optional<QUrl> WeatherRequests::airQuality(const QUrl& service, const WeatherPlace& place)
{
    return address(service, QLatin1String("/v1/air-quality?"), airQualityQuery(place));
}

std::optional<QString> WeatherRequests::searchText(const QString& typed)
{
    qsizetype begin = 0;
    qsizetype end = typed.size();
    // The bounds stop both loops on text made only of spaces, which leaves an empty string and so
    // gives none.
    while (begin < end && isTrimmed(typed.at(begin)))
        ++begin;
    while (end > begin && isTrimmed(typed.at(end - 1)))
        --end;
    const QString text = typed.mid(begin, end - begin);

    int characters = 0;
    // Counts grapheme clusters and stops at two, so a letter with a combining accent is one
    // character and is too short by itself.
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, text);
    while (characters < 2 && graphemes.toNextBoundary() != -1)
        ++characters;
    if (characters < 2)
        return std::nullopt;
    return text;
}

QString WeatherRequests::searchQuery(const QString& name)
{
    // The encoded bytes are plain ASCII, so reading them as Latin-1 loses nothing: "São" becomes
    // "S%C3%A3o".
    return QStringLiteral("name=") + QString::fromLatin1(QUrl::toPercentEncoding(name))
        + QStringLiteral("&count=6&language=en");
}

std::optional<QUrl> WeatherRequests::search(const QUrl& service, const QString& name)
{
    return address(service, QLatin1String("/v1/search?"), searchQuery(name));
}

} // namespace pellandrine
