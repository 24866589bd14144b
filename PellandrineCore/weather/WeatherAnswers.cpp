/*
 * Turns the JSON bodies of forecast, place search and air quality answers into typed values, or
 * none when a body is malformed. Each function gets the root object from rootObject() and reads
 * fields through its own Reader, which remembers any fault in `ok`. Required values may be
 * dereferenced only after `ok` has been checked, so forecast() works in stages: sections, check,
 * fields, check, then assembly of the lists. Local times become instants through
 * parseForecastTime() with the answer's own offset.
 */
#include "WeatherAnswers.h"

#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QRegularExpression>
#include <QtCore/QTimeZone>

#include <algorithm>
#include <cmath>
#include <limits>

namespace pellandrine {

namespace {

// Reads the fields of one answer; the first fault marks the whole answer bad.
class Reader {
public:
    // Once false it is never set back, so a run of reads can be checked once at the end. A
    // returned none is not enough to tell a fault, since an absent optional key gives none as
    // well.
    bool ok = true;

    std::optional<QJsonObject> object(const QJsonObject& parent, const char* key, bool required)
    {
        // A missing key yields an undefined value and an explicit null a null value; absent()
        // treats the two alike.
        const QJsonValue value = parent.value(QLatin1String(key));
        if (absent(value, required))
            return std::nullopt;
        if (!value.isObject())
            return fail<QJsonObject>();
        return value.toObject();
    }

    std::optional<double> number(const QJsonObject& parent, const char* key, bool required)
    {
        return numberValue(parent.value(QLatin1String(key)), required);
    }

    std::optional<int> integer(const QJsonObject& parent, const char* key, bool required)
    {
        return integerValue(parent.value(QLatin1String(key)), required);
    }

    std::optional<QString> string(const QJsonObject& parent, const char* key, bool required)
    {
        return stringValue(parent.value(QLatin1String(key)), required);
    }

    // A list of elements read by `element`; `nullable` lets elements be null (they come back as none).
    template <typename T, typename Read>
    std::optional<QList<std::optional<T>>> list(const QJsonObject& parent, const char* key, bool required,
                                                bool nullable, Read element)
    {
        const QJsonValue value = parent.value(QLatin1String(key));
        if (absent(value, required))
            return std::nullopt;
        if (!value.isArray())
            return fail<QList<std::optional<T>>>();
        QList<std::optional<T>> out;
        const QJsonArray array = value.toArray();
        out.reserve(array.size());
        for (const QJsonValue& item : array) {
            // Elements are read as optional below, so a null would slip through as none without
            // this check. Callers rely on it when they dereference the elements of a list read as
            // not nullable.
            if (item.isNull() && !nullable)
                return fail<QList<std::optional<T>>>();
            // `element` points to one of the Reader's own value methods, such as numberValue, and
            // is called on this reader so that a bad element clears the same `ok`.
            out.append((this->*element)(item, false));
            if (!ok)
                return std::nullopt;
        }
        return out;
    }

    std::optional<double> numberValue(const QJsonValue& value, bool required)
    {
        if (absent(value, required))
            return std::nullopt;
        if (!value.isDouble())
            return fail<double>();
        return value.toDouble();
    }

    std::optional<int> integerValue(const QJsonValue& value, bool required)
    {
        if (absent(value, required))
            return std::nullopt;
        // JSON has a single number kind, so 3.0 is accepted as 3 while 3.5 is a fault. The range
        // is checked before the cast because converting a double that does not fit an int is
        // undefined behaviour; 2147483648 is already one too large.
        const double number = value.toDouble(std::numeric_limits<double>::quiet_NaN());
        if (!value.isDouble() || std::trunc(number) != number || number < std::numeric_limits<int>::min()
            || number > std::numeric_limits<int>::max())
            return fail<int>();
        return static_cast<int>(number);
    }

    std::optional<QString> stringValue(const QJsonValue& value, bool required)
    {
        if (absent(value, required))
            return std::nullopt;
        if (!value.isString())
            return fail<QString>();
        return value.toString();
    }

private:
    // Absent or null: fine when optional, a fault when required.
    bool absent(const QJsonValue& value, bool required)
    {
        // Callers ask this before testing the kind, since a null is neither a number, a string, an
        // object nor an array and would otherwise count as a fault even for an optional key.
        if (!value.isUndefined() && !value.isNull())
            return false;
        if (required)
            ok = false;
        return true;
    }

    // T appears only in the return type and cannot be deduced, so each caller names it.
    template <typename T>
    std::optional<T> fail()
    {
        ok = false;
        return std::nullopt;
    }
};

std::optional<QJsonObject> rootObject(const QByteArray& body)
{
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(body, &error);
    // Valid JSON whose top level is an array is refused too, as all readers here start from an
    // object.
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    return document.object();
}

// Folds three cases into none: the list is absent, it is empty, or its first element is null.
template <typename T>
std::optional<T> firstOf(const std::optional<QList<std::optional<T>>>& list)
{
    if (!list || list->isEmpty())
        return std::nullopt;
    return list->first();
}

} // namespace

std::optional<QDateTime> WeatherAnswers::parseForecastTime(const QString& text, qint64 utcOffsetSeconds)
{
    static const QRegularExpression pattern(QStringLiteral("^(\\d{4})-(\\d{2})-(\\d{2})T(\\d{2}):(\\d{2})$"));
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    // The pattern checks only the shape. A date such as 2023-02-30 or a time such as 25:00 matches
    // it and is caught by the validity test below.
    const QDate date(match.captured(1).toInt(), match.captured(2).toInt(), match.captured(3).toInt());
    const QTime time(match.captured(4).toInt(), match.captured(5).toInt());
    if (!date.isValid() || !time.isValid())
        return std::nullopt;
    // The local digits are first taken as UTC, then the offset is removed: 12:00 at an offset of
    // 7200 becomes 10:00 UTC, and at -14400 it becomes 16:00 UTC.
    return QDateTime(date, time, QTimeZone::utc()).addSecs(-utcOffsetSeconds);
}

std::optional<ForecastReport> WeatherAnswers::forecast(const QByteArray& body)
{
    const auto root = rootObject(body);
    if (!root)
        return std::nullopt;
    // In the aliases below, the outer optional is none when the whole list is absent, and the
    // inner one when a single element is null.
    Reader r;
    using Strings = std::optional<QList<std::optional<QString>>>;
    using Numbers = std::optional<QList<std::optional<double>>>;
    using Integers = std::optional<QList<std::optional<int>>>;

    const auto offset = r.integer(*root, "utc_offset_seconds", true);
    const auto current = r.object(*root, "current", true);
    const auto hourly = r.object(*root, "hourly", true);
    const auto daily = r.object(*root, "daily", true);
    // The only optional section: without it the forecast is still accepted, and rainSlots stays
    // none.
    const auto minutely = r.object(*root, "minutely_15", false);
    // The offset and the required sections are dereferenced from here on, so this check has to
    // come first.
    if (!r.ok)
        return std::nullopt;

    ForecastReport report;
    report.utcOffsetSeconds = *offset;
    // Read without the Reader, so missing or unfamiliar units leave the flag unset instead of
    // rejecting the forecast.
    if (const QJsonValue units = root->value(QLatin1String("current_units")); units.isObject()) {
        const QString unit = units.toObject().value(QLatin1String("temperature_2m")).toString().trimmed();
        if (unit == QStringLiteral("°F"))
            report.temperatureInFahrenheit = true;
        else if (unit == QStringLiteral("°C"))
            report.temperatureInFahrenheit = false;
    }
    // Required values wait in locals until the second check. Optional ones go straight into the
    // report, which is dropped if any of them turns out to be of the wrong kind.
    const auto temperature = r.number(*current, "temperature_2m", true);
    const auto code = r.integer(*current, "weather_code", true);
    report.windSpeed = r.number(*current, "wind_speed_10m", false);
    report.windDirection = r.number(*current, "wind_direction_10m", false);
    report.apparentTemperature = r.number(*current, "apparent_temperature", false);
    report.humidity = r.number(*current, "relative_humidity_2m", false);
    report.dewPoint = r.number(*current, "dew_point_2m", false);
    report.uvIndex = r.number(*current, "uv_index", false);

    // The first three hourly lists must be present and free of nulls, which lets the loop over the
    // hours dereference their elements directly. The chances may be absent or contain nulls.
    const Strings hourTimes = r.list<QString>(*hourly, "time", true, false, &Reader::stringValue);
    const Numbers hourTemperatures = r.list<double>(*hourly, "temperature_2m", true, false, &Reader::numberValue);
    const Integers hourCodes = r.list<int>(*hourly, "weather_code", true, false, &Reader::integerValue);
    const Integers chances = r.list<int>(*hourly, "precipitation_probability", false, true, &Reader::integerValue);

    const Strings dayTimes = r.list<QString>(*daily, "time", false, false, &Reader::stringValue);
    // These daily lists must exist, but a single day may be null, so each element is tested before
    // use further down.
    const Numbers highs = r.list<double>(*daily, "temperature_2m_max", true, true, &Reader::numberValue);
    const Numbers lows = r.list<double>(*daily, "temperature_2m_min", true, true, &Reader::numberValue);
    const Strings sunrises = r.list<QString>(*daily, "sunrise", true, true, &Reader::stringValue);
    const Strings sunsets = r.list<QString>(*daily, "sunset", true, true, &Reader::stringValue);
    const Integers dayCodes = r.list<int>(*daily, "weather_code", false, true, &Reader::integerValue);
    const Numbers uvMaxima = r.list<double>(*daily, "uv_index_max", false, true, &Reader::numberValue);

    Strings quarterTimes;
    Numbers precipitation;
    if (minutely) {
        quarterTimes = r.list<QString>(*minutely, "time", true, false, &Reader::stringValue);
        precipitation = r.list<double>(*minutely, "precipitation", true, true, &Reader::numberValue);
    }
    // Second check: past it, the required lists and values are known to be set.
    if (!r.ok)
        return std::nullopt;

    // Passes none through, so it can take the result of firstOf(). It uses the offset stored in
    // the report, which must be set before the first call.
    const auto parse = [&](const std::optional<QString>& text) -> std::optional<QDateTime> {
        return text ? parseForecastTime(*text, report.utcOffsetSeconds) : std::nullopt;
    };

    report.temperature = *temperature;
    report.code = *code;
    // The single figures for high, low, sun times and UV maximum come from the first entry of each
    // daily list; a null there leaves the field none.
    report.high = firstOf(highs);
    report.low = firstOf(lows);
    report.sunrise = parse(firstOf(sunrises));
    report.sunset = parse(firstOf(sunsets));
    report.uvMax = firstOf(uvMaxima);

    // The lists run in parallel and the shortest one sets the count: 7 times, 7 temperatures and 6
    // codes give 6 hours at most.
    const qsizetype hours = std::min({hourTimes->size(), hourTemperatures->size(), hourCodes->size()});
    for (qsizetype i = 0; i < hours; ++i) {
        if (const auto date = parse(hourTimes->at(i)))
            report.hourly.append({*date, *hourTemperatures->at(i), *hourCodes->at(i)});
    }

    // An absent list of codes becomes an empty one, so the length test in the loop then skips
    // every day and no daily entries are made.
    const QList<std::optional<int>> codes = dayCodes.value_or(QList<std::optional<int>>());
    for (qsizetype i = 0; dayTimes && i < dayTimes->size(); ++i) {
        if (i >= highs->size() || i >= lows->size() || i >= codes.size())
            continue;
        // Daily times are expected as bare dates, and the suffix completes them for
        // parseForecastTime(). With an offset of 7200, 2024-06-01 becomes 10:00 UTC on that day.
        const auto noon = parse(*dayTimes->at(i) + QStringLiteral("T12:00"));
        if (!noon || !highs->at(i) || !lows->at(i) || !codes.at(i))
            continue;
        report.daily.append({*noon, *highs->at(i), *lows->at(i), *codes.at(i)});
    }

    // When the section is present the slots are set even if none could be read, which keeps an
    // empty list distinct from none. A null precipitation counts as 0 mm, so its slot is kept as
    // dry.
    if (minutely) {
        QList<RainSoon::Slot> quarters;
        const qsizetype count = std::min(quarterTimes->size(), precipitation->size());
        for (qsizetype i = 0; i < count; ++i) {
            if (const auto start = parse(quarterTimes->at(i)))
                quarters.append({*start, precipitation->at(i).value_or(0)});
        }
        report.rainSlots = quarters;
    }

    if (chances) {
        // Chances are matched with the hour times by index, apart from the hourly loop, so a short
        // list of temperatures does not cut them off. A null chance is left out, not taken as 0.
        const qsizetype count = std::min(hourTimes->size(), chances->size());
        for (qsizetype i = 0; i < count; ++i) {
            if (!chances->at(i))
                continue;
            if (const auto start = parse(hourTimes->at(i)))
                report.rainChances.append({*start, *chances->at(i)});
        }
    }
    return report;
}

std::optional<QList<WeatherPlace>> WeatherAnswers::places(const QByteArray& body)
{
    const auto root = rootObject(body);
    if (!root)
        return std::nullopt;
    const QJsonValue results = root->value(QStringLiteral("results"));
    QList<WeatherPlace> found;
    // An empty list means a valid answer with no matches, while none means that the answer could
    // not be read.
    if (results.isUndefined() || results.isNull())
        return found;
    if (!results.isArray())
        return std::nullopt;
    Reader r;
    for (const QJsonValue& item : results.toArray()) {
        if (!item.isObject())
            return std::nullopt;
        const QJsonObject result = item.toObject();
        const auto name = r.string(result, "name", true);
        const auto country = r.string(result, "country", false);
        const auto latitude = r.number(result, "latitude", true);
        const auto longitude = r.number(result, "longitude", true);
        // Checked for each item, before its name and coordinates are dereferenced. One bad item
        // rejects the whole list.
        if (!r.ok)
            return std::nullopt;
        found.append({*name, country, *latitude, *longitude});
    }
    return found;
}

std::optional<AirQuality> WeatherAnswers::airQuality(const QByteArray& body)
{
    const auto root = rootObject(body);
    if (!root)
        return std::nullopt;
    Reader r;
    const auto current = r.object(*root, "current", true);
    if (!r.ok)
        return std::nullopt;
    // All three figures are optional, so an empty "current" object still gives a result, with
    // every figure none. Only a value of the wrong kind causes a rejection.
    AirQuality figures{r.number(*current, "us_aqi", false), r.number(*current, "european_aqi", false),
                       r.number(*current, "pm2_5", false)};
    if (!r.ok)
        return std::nullopt;
    return figures;
}

} // namespace pellandrine
