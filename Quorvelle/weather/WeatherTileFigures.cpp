/*
 * Turns the loosely typed weather values that QML passes in into the strings, tint names and bar
 * heights the tiles show, packed as maps and lists. Most numbers and dates are first narrowed to
 * an optional, so a missing one reaches the pellandrine helpers as nothing; those helpers do the
 * wording and arithmetic, while the methods here pick colours and fallbacks and cap the columns.
 * No method keeps state between calls, and the current time comes in as an argument where it
 * matters. The sample lists carry the same keys that the rain and forecast methods read.
 */
#include "WeatherTileFigures.h"

#include "WeatherModel.h"
#include "time/UserLocale.h"

#include <PellandrineCore/weather/RainSoon.h>
#include <PellandrineCore/weather/WeatherSymbol.h>
#include <PellandrineCore/weather/WeatherTiles.h>

#include <QtCore/QLocale>
#include <QtCore/QTimeZone>

#include <algorithm>
#include <array>
#include <cmath>

namespace quorvelle {

namespace WeatherTileFiguresValues {

// Undefined, null, text that is no number, NaN and infinity all become nothing, so callers need
// only one test. Zero stays a value.
std::optional<double> optionalNumber(const QVariant& value)
{
    bool ok = false;
    const double number = value.toDouble(&ok);
    // A NaN converts with ok set to true, so only the isfinite test keeps it out.
    return value.isValid() && !value.isNull() && ok && std::isfinite(number) ? std::optional(number) : std::nullopt;
}

// Code 0 is a value of its own here, distinct from a missing code.
std::optional<int> optionalCode(const QVariant& value)
{
    bool ok = false;
    const int code = value.toInt(&ok);
    return value.isValid() && !value.isNull() && ok ? std::optional(code) : std::nullopt;
}

// The second validity test catches a value that is present but does not convert to a date, such as
// unparsable text.
std::optional<QDateTime> optionalDate(const QVariant& value)
{
    const QDateTime date = value.toDateTime();
    return value.isValid() && date.isValid() ? std::optional(date) : std::nullopt;
}

// An invalid QVariant arrives in QML as undefined, which keeps "no position" apart from a position
// of 0.
QVariant orUndefined(std::optional<double> value)
{
    return value ? QVariant(*value) : QVariant();
}

} // namespace WeatherTileFiguresValues


QString WeatherTileFigures::whole(const QVariant& value) const
{
    const auto number = WeatherTileFiguresValues::optionalNumber(value);
    return number ? pellandrine::WeatherTiles::wholeNumber(*number) : QStringLiteral("—");
}

QVariantMap WeatherTileFigures::airQuality(const QVariant& quality, const QString& scaleName,
                                           const QString& problem) const
{
    // An undefined quality gives an empty map, so the three lookups below yield nothing;
    // hasQuality separately tells the helper whether there was any answer at all.
    const QVariantMap map = quality.toMap();
    const bool hasQuality = quality.isValid() && !quality.isNull();
    const auto figures = pellandrine::WeatherTiles::airQuality(scaleName, hasQuality, WeatherTileFiguresValues::optionalNumber(map.value("us")),
                                           WeatherTileFiguresValues::optionalNumber(map.value("european")),
                                           WeatherTileFiguresValues::optionalNumber(map.value("pm25")), problem);
    static const std::array<QString, 6> palette{"green", "yellow", "orange", "red", "purple", "darkRed"};
    // The tint depends on the reading first: without one it is gray, whatever the level says. The
    // clamp keeps the index inside the six colours, so a level of 7 takes "darkRed" and -1 takes
    // "green".
    return {{"title", figures.title},
            {"value", figures.value},
            {"label", figures.label},
            {"hasReading", figures.reading.has_value()},
            {"tint", figures.reading ? palette[static_cast<std::size_t>(std::clamp(figures.level, 0, 5))]
                                     : QStringLiteral("gray")},
            {"position", WeatherTileFiguresValues::orUndefined(figures.position)}};
}

QString WeatherTileFigures::airQualityHelp(const QString& scaleName) const
{
    // Any name other than exactly "european" gets the US EPA text.
    const QString index = scaleName == QStringLiteral("european") ? QStringLiteral("European") : QStringLiteral("US EPA");
    return index + QStringLiteral(" air quality index from Open-Meteo. PM2.5 in µg/m³.");
}

QVariantMap WeatherTileFigures::uvIndex(const QVariant& now, const QVariant& maximum) const
{
    const auto figures = pellandrine::WeatherTiles::uvIndex(WeatherTileFiguresValues::optionalNumber(now), WeatherTileFiguresValues::optionalNumber(maximum));
    static const std::array<QString, 5> palette{"green", "yellow", "orange", "red", "purple"};
    // The level is itself optional here, and nothing gives gray. With five colours the last index
    // is 4, so a level of 6 still shows "purple".
    return {{"value", figures.value},
            {"unit", figures.unit},
            {"caption", figures.caption},
            {"tint", figures.level ? palette[static_cast<std::size_t>(std::clamp(*figures.level, 0, 4))]
                                   : QStringLiteral("gray")}};
}

QVariantMap WeatherTileFigures::rain(const QVariantList& rainSlots, const QVariantList& chances, const QDateTime& now) const
{
    using namespace pellandrine;
    // A slot without a valid start can't be placed in time and is dropped, while one that lacks
    // only its amount is kept as 0 mm.
    QList<RainSoon::Slot> quarters;
    for (const QVariant& value : rainSlots) {
        const QVariantMap slot = value.toMap();
        const auto millimeters = WeatherTileFiguresValues::optionalNumber(slot.value("millimeters"));
        const QDateTime start = slot.value("start").toDateTime();
        if (start.isValid())
            quarters.append({start, millimeters.value_or(0)});
    }
    // Hours follow the same rule: no valid start drops the entry, and a percent that is missing or
    // not a number counts as 0.
    QList<RainSoon::Chance> hours;
    for (const QVariant& value : chances) {
        const QVariantMap chance = value.toMap();
        const QDateTime start = chance.value("start").toDateTime();
        if (start.isValid())
            hours.append({start, chance.value("percent").toInt()});
    }
    const auto summary = RainSoon::summary(quarters, hours, now, RainSoon::kWindowSeconds, UserLocale::numbers());
    // Takes the same slots, time and window as the summary, so the bars and the text describe the
    // same stretch.
    const auto upcoming = RainSoon::upcoming(quarters, now, RainSoon::kWindowSeconds);
    QVariantList bars;
    // The row has eight bars however little data there is: with five upcoming slots, bars 5 to 7
    // are drawn for 0 mm.
    for (qsizetype i = 0; i < 8; ++i) {
        const double millimeters = i < upcoming.size() ? upcoming.at(i).millimeters : 0;
        bars.append(QVariantMap{{"height", pellandrine::WeatherTiles::rainBarHeight(millimeters)},
                                {"isWet", millimeters >= RainSoon::kWetMillimeters}});
    }
    return {{"title", summary.title}, {"detail", summary.detail}, {"isWet", summary.isWet}, {"bars", bars}};
}

QVariantList WeatherTileFigures::forecastDays(const QVariantList& days, const QString& timeZoneId) const
{
    const QTimeZone zone(timeZoneId.toUtf8());
    // An identifier the system doesn't know gives an invalid zone; the days are then labelled in
    // the computer's own zone.
    const QTimeZone place = zone.isValid() ? zone : QTimeZone::systemTimeZone();
    QVariantList columns;
    for (qsizetype i = 0; i < days.size() && i < 7; ++i) {
        const QVariantMap day = days.at(i).toMap();
        // The label gets the column's position as well as its date, so the list must come in day
        // order. A missing high or low reads "—°", and the raw code is passed on beside the symbol
        // made from it.
        columns.append(QVariantMap{
            {"label", pellandrine::WeatherTiles::forecastDayLabel(static_cast<int>(i), day.value("date").toDateTime(), place)},
            {"symbol", pellandrine::WeatherSymbol::symbol(WeatherTileFiguresValues::optionalCode(day.value("code")))},
            {"code", day.value("code")},
            {"high", whole(day.value("high")) + QStringLiteral("°")},
            {"low", whole(day.value("low")) + QStringLiteral("°")}});
    }
    return columns;
}

QVariantMap WeatherTileFigures::feelsLike(const QVariant& apparent, const QVariant& actual, const QVariant& humidity,
                                          const QVariant& dewPoint) const
{
    const auto actualValue = WeatherTileFiguresValues::optionalNumber(actual);
    // Without an actual temperature the whole line is empty, so the word "Actual" never stands
    // there without a value.
    return {{"isWarmer", pellandrine::WeatherTiles::feelsWarmer(WeatherTileFiguresValues::optionalNumber(apparent), actualValue)},
            {"apparent", pellandrine::WeatherSymbol::degreesText(WeatherTileFiguresValues::optionalNumber(apparent))},
            {"actual", actualValue ? QStringLiteral("Actual ") + pellandrine::WeatherSymbol::degreesText(actualValue)
                                   : QString()},
            {"detail", pellandrine::WeatherTiles::feelsLikeDetail(WeatherTileFiguresValues::optionalNumber(humidity), WeatherTileFiguresValues::optionalNumber(dewPoint), UserLocale::numbers())}};
}

QString WeatherTileFigures::cityLine(const QString& name, const QVariant& localTime) const
{
    // An empty text counts as no time too, which avoids a separator with nothing after it.
    const QString time = localTime.isValid() && !localTime.isNull() ? localTime.toString() : QString();
    return time.isEmpty() ? name : name + QStringLiteral(" · ") + time;
}

QVariantList WeatherTileFigures::hours(WeatherModel* weather) const
{
    QVariantList columns;
    // QML can pass null for the model; the tile then gets no columns.
    if (!weather)
        return columns;
    const auto& hourly = weather->hourly();
    for (qsizetype i = 0; i < hourly.size() && i < 6; ++i) {
        const auto& hour = hourly.at(i);
        // "Now" goes to the first entry by position, without comparing its date to the clock, so
        // it is right only while the model's list begins at the current hour.
        columns.append(QVariantMap{
            {"label", i == 0 ? QStringLiteral("Now") : weather->hourLabel(hour.date)},
            {"symbol", pellandrine::WeatherSymbol::symbol(hour.code)},
            {"code", hour.code},
            {"temperature", pellandrine::WeatherSymbol::degreesText(hour.temperature)}});
    }
    return columns;
}

double WeatherTileFigures::sunFraction(const QVariant& sunrise, const QVariant& sunset, const QDateTime& now) const
{
    return pellandrine::WeatherTiles::sunFraction(WeatherTileFiguresValues::optionalDate(sunrise), WeatherTileFiguresValues::optionalDate(sunset), now);
}

QVariantMap WeatherTileFigures::wind(const QVariant& speed, const QVariant& direction, bool usesFahrenheit) const
{
    // The direction text and the arrow share this one value, so they can't disagree.
    const auto degrees = WeatherTileFiguresValues::optionalNumber(direction);
    return {{"speed", pellandrine::WeatherTiles::windSpeedText(WeatherTileFiguresValues::optionalNumber(speed), usesFahrenheit)},
            {"direction", pellandrine::WeatherTiles::windDirectionText(degrees)},
            {"rotation", pellandrine::WeatherTiles::windArrowRotation(degrees)}};
}

QVariantList WeatherTileFigures::sampleRainSlots(const QDateTime& now) const
{
    // A shower that builds and passes within the two hours.
    static constexpr std::array<double, 8> millimeters{0, 0, 0.2, 0.6, 1.1, 0.7, 0.3, 0};
    // Rounds down to a slot boundary, so the first sample begins at or before `now`. With slots of
    // 900 seconds, 10:07 UTC would give 10:00.
    const qint64 seconds = now.toSecsSinceEpoch();
    const QDateTime first = QDateTime::fromSecsSinceEpoch(seconds - seconds % pellandrine::RainSoon::kSlotSeconds,
                                                          QTimeZone::utc());
    QVariantList samples;
    for (std::size_t i = 0; i < millimeters.size(); ++i)
        samples.append(QVariantMap{{"start", first.addSecs(static_cast<qint64>(i) * pellandrine::RainSoon::kSlotSeconds)},
                                 {"millimeters", millimeters[i]}});
    return samples;
}

QVariantList WeatherTileFigures::sampleDays(const QDateTime& now) const
{
    struct Sample {
        double high;
        double low;
        int code;
    };
    // Seven entries fill all the columns forecastDays() will take.
    static constexpr std::array<Sample, 7> week{
        {{17, 9, 2}, {19, 10, 0}, {16, 9, 61}, {14, 8, 63}, {15, 7, 3}, {18, 9, 1}, {20, 11, 0}}};
    QVariantList days;
    // Day 0 is `now` itself and each later one keeps its time of day.
    for (std::size_t i = 0; i < week.size(); ++i)
        days.append(QVariantMap{{"date", now.addDays(static_cast<qint64>(i))},
                                {"high", week[i].high},
                                {"low", week[i].low},
                                {"code", week[i].code}});
    return days;
}

} // namespace quorvelle
