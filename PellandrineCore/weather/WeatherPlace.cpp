/*
 * Converts a place to and from JSON and writes its coordinates as text. toData() and fromData()
 * only add the byte form around toJson() and fromJson(), so the rules about fields live in the
 * latter two. id() is built from coordinateText().
 */
#include "WeatherPlace.h"

#include <QtCore/QJsonDocument>
#include <QtCore/QJsonValue>
#include <QtCore/QLocale>

namespace pellandrine {

QString coordinateText(double degrees)
{
    // Fixed notation, never an exponent, so the text is a plain number in a query.
    QString text = QString::number(degrees, 'f', QLocale::FloatingPointShortest);
    // 40 is printed as "40" and becomes "40.0", while 51.5 already has its point. Infinity and NaN
    // get no suffix.
    if (!text.contains(QLatin1Char('.')) && !text.contains(QLatin1String("inf")) && !text.contains(QLatin1String("nan")))
        text += QStringLiteral(".0");
    return text;
}

QString WeatherPlace::id() const
{
    // Name and country play no part, so two places with equal coordinates share an id even when
    // operator== tells them apart.
    return coordinateText(latitude) + QLatin1Char(',') + coordinateText(longitude);
}

QJsonObject WeatherPlace::toJson() const
{
    QJsonObject object{{QStringLiteral("name"), name},
                       {QStringLiteral("latitude"), latitude},
                       {QStringLiteral("longitude"), longitude}};
    if (country)
        object.insert(QStringLiteral("country"), *country);
    return object;
}

QByteArray WeatherPlace::toData() const
{
    return QJsonDocument(toJson()).toJson(QJsonDocument::Compact);
}

std::optional<WeatherPlace> WeatherPlace::fromJson(const QJsonObject& object)
{
    const QJsonValue name = object.value(QStringLiteral("name"));
    const QJsonValue latitude = object.value(QStringLiteral("latitude"));
    const QJsonValue longitude = object.value(QStringLiteral("longitude"));
    const QJsonValue country = object.value(QStringLiteral("country"));
    if (!name.isString() || !latitude.isDouble() || !longitude.isDouble())
        return std::nullopt;
    WeatherPlace place{name.toString(), std::nullopt, latitude.toDouble(), longitude.toDouble()};
    // A string is kept, even an empty one; absent or null means no country; any other kind rejects
    // the place.
    if (country.isString())
        place.country = country.toString();
    else if (!country.isUndefined() && !country.isNull())
        return std::nullopt;
    return place;
}

std::optional<WeatherPlace> WeatherPlace::fromData(const QByteArray& data)
{
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(data, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    return fromJson(document.object());
}

} // namespace pellandrine
