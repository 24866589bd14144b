#pragma once

#include <QtCore/QDateTime>
#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtCore/QVariant>
#include <QtCore/QVariantList>
#include <QtCore/QVariantMap>
#include <QtQml/qqmlregistration.h>

namespace quorvelle {

class WeatherModel;

// The weather detail tiles' figures, from the model's values as QML has them (undefined for a
// missing value). Colour names map through SystemColors.named, "darkRed" aside.
class WeatherTileFigures : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_MOC_INCLUDE("weather/WeatherModel.h")
public:
    using QObject::QObject;

    // A rounded number ("-1"), "—" for none.
    Q_INVOKABLE QString whole(const QVariant& value) const;

    // { title, value, label, tint, position (undefined for none), hasReading } of the model's
    // airQuality on the stored scale; without figures the label says `problem` when there is one.
    Q_INVOKABLE QVariantMap airQuality(const QVariant& quality, const QString& scaleName,
                                       const QString& problem = {}) const;
    // "US EPA air quality index from Open-Meteo. …" or the European one.
    Q_INVOKABLE QString airQualityHelp(const QString& scaleName) const;
    // { value, unit, caption, tint }.
    Q_INVOKABLE QVariantMap uvIndex(const QVariant& now, const QVariant& maximum) const;

    // { title, detail, isWet, bars: [{ height, isWet }] × 8 } of the next two hours from `now`.
    Q_INVOKABLE QVariantMap rain(const QVariantList& rainSlots, const QVariantList& chances, const QDateTime& now) const;
    // At most seven { label, symbol, high, low } columns in the place's zone.
    Q_INVOKABLE QVariantList forecastDays(const QVariantList& days, const QString& timeZoneId) const;
    // { isWarmer, apparent, actual ("" without one), detail }.
    Q_INVOKABLE QVariantMap feelsLike(const QVariant& apparent, const QVariant& actual, const QVariant& humidity,
                                      const QVariant& dewPoint) const;
    // The first line of the second-city tile: "New York · 9:30 AM", or the name alone.
    Q_INVOKABLE QString cityLine(const QString& name, const QVariant& localTime) const;

    // The first six { label, symbol, temperature } of the model's hours, the first labelled "Now".
    Q_INVOKABLE QVariantList hours(WeatherModel* weather) const;
    Q_INVOKABLE double sunFraction(const QVariant& sunrise, const QVariant& sunset, const QDateTime& now) const;
    // { speed, direction, rotation }.
    Q_INVOKABLE QVariantMap wind(const QVariant& speed, const QVariant& direction, bool usesFahrenheit) const;

    // The gallery's samples, built around `now`: two hours of showers, and a week from today.
    Q_INVOKABLE QVariantList sampleRainSlots(const QDateTime& now) const;
    Q_INVOKABLE QVariantList sampleDays(const QDateTime& now) const;
};

} // namespace quorvelle
