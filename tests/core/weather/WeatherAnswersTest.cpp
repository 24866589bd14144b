/*
 * Feeds JSON text to the weather parsers and compares the typed results, then checks the addresses
 * built for the requests, the stored form of a place and the table of world-clock cities. The
 * forecast tests share one sample answer, and the fault cases edit a fresh copy of it before
 * turning it back into bytes. Parsers report an unusable answer as an empty optional, so tests
 * assert that a report exists before reading its fields. Expected instants are in UTC, while the
 * sample's times are local to an offset of -18000 seconds.
 */
#include <PellandrineCore/weather/WeatherAnswers.h>
#include <PellandrineCore/weather/WeatherRequests.h>
#include <PellandrineCore/weather/WorldClockCity.h>

#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QTimeZone>

#include <gtest/gtest.h>

#include "support/TestDates.h"

using namespace pellandrine;
using testing_support::utc;

namespace {

// A full answer for a place five hours behind UTC, as the service writes one.
QJsonObject answer()
{
    // The lists differ in length and hold nulls and one unreadable time.
    // AFullAnswerGivesEveryValue depends on those exact positions, so a value changed here must be
    // changed there too.
    return QJsonDocument::fromJson(R"({
      "latitude": 40.71, "longitude": -74.0, "utc_offset_seconds": -18000, "timezone": "America/New_York",
      "current": {"time": "2025-01-10T07:00", "temperature_2m": -0.4, "weather_code": 61, "wind_speed_10m": 12.5,
                  "wind_direction_10m": 270, "apparent_temperature": -4.1, "relative_humidity_2m": 81,
                  "dew_point_2m": -3.2, "uv_index": 0.5},
      "hourly": {"time": ["2025-01-10T07:00", "2025-01-10T08:00", "bad", "2025-01-10T10:00"],
                 "temperature_2m": [-0.4, 0.3, 1.1, 2.0], "weather_code": [61, 63, 3, 2],
                 "precipitation_probability": [80, null, 30, 10]},
      "daily": {"time": ["2025-01-10", "2025-01-11", "2025-01-12", "2025-01-13"],
                "temperature_2m_max": [3.4, null, 5.5, 6.0], "temperature_2m_min": [-2.1, -1.0, 0.5, 1.0],
                "sunrise": ["2025-01-10T07:19", null], "sunset": ["2025-01-10T16:52"],
                "weather_code": [61, 3, 2], "uv_index_max": [1.9, 2.0]},
      "minutely_15": {"time": ["2025-01-10T07:00", "2025-01-10T07:15", "2025-01-10T07:30"],
                      "precipitation": [0.4, null]}
    })").object();
}

QByteArray body(const QJsonObject& object)
{
    return QJsonDocument(object).toJson();
}

// The answer with `block`'s `key` set to `value` (removed when undefined).
QByteArray changed(const char* block, const char* key, const QJsonValue& value)
{
    // answer() parses the text anew on each call, so an edit made for one case cannot leak into
    // another.
    QJsonObject root = answer();
    // toObject() returns a separate object. Editing it leaves root as it was until the block is
    // inserted again below.
    QJsonObject inner = root.value(QLatin1String(block)).toObject();
    if (value.isUndefined())
        inner.remove(QLatin1String(key));
    else
        inner.insert(QLatin1String(key), value);
    root.insert(QLatin1String(block), inner);
    return body(root);
}

TEST(ForecastTimeTest, LocalTimesBecomeInstantsWithTheAnswersOffset)
{
    // The offset is subtracted from the local time: 07:00 minus -5 h is 12:00 UTC, and 14:00 minus
    // 1 h is 13:00 UTC.
    EXPECT_EQ(WeatherAnswers::parseForecastTime("2025-01-10T07:00", -18000), utc(2025, 1, 10, 12));
    EXPECT_EQ(WeatherAnswers::parseForecastTime("2025-06-01T14:00", 3600), utc(2025, 6, 1, 13));
    // The accepted form is exactly date, "T", hours and minutes. A space, added seconds, month 13,
    // empty text and a bare date all give no value. The offset is 0 here, so the text alone causes
    // the refusal.
    for (const char* bad : {"2025-06-01 14:00", "2025-06-01T14:00:00", "2025-13-01T14:00", "", "2025-06-01"})
        EXPECT_EQ(WeatherAnswers::parseForecastTime(QString::fromLatin1(bad), 0), std::nullopt) << bad;
}

TEST(ForecastAnswerTest, AFullAnswerGivesEveryValue)
{
    const auto report = WeatherAnswers::forecast(body(answer()));
    // Stops the test when parsing failed, because the lines below dereference the optional.
    ASSERT_TRUE(report);
    EXPECT_EQ(report->temperature, -0.4);
    EXPECT_EQ(report->code, 61);
    // Today's high, low and UV maximum match the first entries of the daily lists: 3.4, -2.1 and
    // 1.9.
    EXPECT_EQ(report->high, 3.4);
    EXPECT_EQ(report->low, -2.1);
    EXPECT_EQ(report->utcOffsetSeconds, -18000);
    EXPECT_EQ(report->windSpeed, 12.5);
    EXPECT_EQ(report->windDirection, 270);
    EXPECT_EQ(report->apparentTemperature, -4.1);
    EXPECT_EQ(report->humidity, 81);
    EXPECT_EQ(report->dewPoint, -3.2);
    EXPECT_EQ(report->uvIndex, 0.5);
    EXPECT_EQ(report->uvMax, 1.9);
    // 07:19 local plus five hours is 12:19 UTC; sunset at 16:52 becomes 21:52 in the same way.
    EXPECT_EQ(report->sunrise, utc(2025, 1, 10, 12, 19));
    EXPECT_EQ(report->sunset, utc(2025, 1, 10, 21, 52));
    // The hour whose time does not parse is left out.
    const QList<ForecastHour> hours{
        {utc(2025, 1, 10, 12), -0.4, 61}, {utc(2025, 1, 10, 13), 0.3, 63}, {utc(2025, 1, 10, 15), 2.0, 2}};
    // Dropping the third hour must not shift the lists against each other: 10:00 local still takes
    // the fourth temperature, 2.0, and the fourth code, 2.
    EXPECT_EQ(report->hourly, hours);
    // The day with a null maximum is left out; the fourth has no code.
    const QList<ForecastDay> days{{utc(2025, 1, 10, 17), 3.4, -2.1, 61}, {utc(2025, 1, 12, 17), 5.5, 0.5, 2}};
    // A day is stored as its local noon, 12:00 plus five hours, hence 17:00 UTC. The third day
    // keeps its own code 2 although the second was dropped.
    EXPECT_EQ(report->daily, days);
    // A null precipitation is a dry slot; the lists are read up to the shorter.
    const QList<RainSoon::Slot> quarters{{utc(2025, 1, 10, 12), 0.4}, {utc(2025, 1, 10, 12, 15), 0}};
    // There are three times but two amounts, so the 07:30 slot disappears.
    EXPECT_EQ(report->rainSlots, quarters);
    // A null probability leaves its hour out, as does the hour whose time does not parse.
    const QList<RainSoon::Chance> chances{{utc(2025, 1, 10, 12), 80}, {utc(2025, 1, 10, 15), 10}};
    // The 08:00 hour is absent here yet present in the hourly list above, so the two lists cannot
    // be paired by index.
    EXPECT_EQ(report->rainChances, chances);
}

TEST(ForecastAnswerTest, OptionalPartsMayBeMissing)
{
    QJsonObject root = answer();
    root.remove("minutely_15");
    QJsonObject current = root.value("current").toObject();
    for (const char* key : {"wind_speed_10m", "wind_direction_10m", "apparent_temperature", "uv_index"})
        current.remove(QLatin1String(key));
    // A null must act like an absent key for an optional figure. The keys removed above cover the
    // other way of being missing.
    current.insert("dew_point_2m", QJsonValue::Null);
    root.insert("current", current);
    QJsonObject daily = root.value("daily").toObject();
    daily.remove("weather_code");
    daily.remove("uv_index_max");
    // An empty sunrise list is accepted and gives no sunrise, whereas removing the sunset key
    // altogether rejects the answer in the fault cases below.
    daily.insert("sunrise", QJsonArray());
    root.insert("daily", daily);

    const auto report = WeatherAnswers::forecast(body(root));
    ASSERT_TRUE(report);
    // Without the quarter-hour block the result is an empty optional, not an empty list, so
    // callers can tell "no data" from "no slots".
    EXPECT_EQ(report->rainSlots, std::nullopt);
    EXPECT_EQ(report->windSpeed, std::nullopt);
    EXPECT_EQ(report->dewPoint, std::nullopt);
    EXPECT_EQ(report->uvMax, std::nullopt);
    EXPECT_EQ(report->sunrise, std::nullopt);
    // Without day codes there are no days, but today's high and low still come through.
    EXPECT_TRUE(report->daily.isEmpty());
    // High and low therefore cannot be derived from report->daily, which is empty at this point.
    EXPECT_EQ(report->high, 3.4);
    EXPECT_EQ(report->low, -2.1);
}

// Draws the line between gaps that are tolerated and faults that reject everything. A null daily
// maximum costs one day, but a null hourly temperature costs the whole answer. Wind speed may be
// absent, yet text in its place is a fault. The quarter-hour block may be absent, but once present
// it needs its precipitation list.
TEST(ForecastAnswerTest, FaultsRejectTheWholeAnswer)
{
    struct Case {
        const char* what;
        QByteArray body;
    };
    QJsonObject noOffset = answer();
    noOffset.remove("utc_offset_seconds");
    QJsonObject noDaily = answer();
    noDaily.remove("daily");
    // Each edited case carries a single fault in an otherwise full answer, so a failure points at
    // one rule.
    const Case cases[] = {
        {"not JSON", "<html>502 Bad Gateway</html>"},
        {"an error object", R"({"error": true, "reason": "Latitude must be in range"})"},
        {"an array", "[]"},
        {"no offset", body(noOffset)},
        {"no daily block", body(noDaily)},
        {"null temperature", changed("current", "temperature_2m", QJsonValue::Null)},
        {"code of another kind", changed("current", "weather_code", "61")},
        {"fractional code", changed("current", "weather_code", 61.5)},
        {"wind of another kind", changed("current", "wind_speed_10m", "fast")},
        {"null hourly temperature", changed("hourly", "temperature_2m", QJsonArray{1.0, QJsonValue::Null})},
        {"hourly codes missing", changed("hourly", "weather_code", QJsonValue::Undefined)},
        {"null in daily times", changed("daily", "time", QJsonArray{"2025-01-10", QJsonValue::Null})},
        {"sunset missing", changed("daily", "sunset", QJsonValue::Undefined)},
        {"quarter-hours without precipitation", changed("minutely_15", "precipitation", QJsonValue::Undefined)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WeatherAnswers::forecast(c.body).has_value(), false) << c.what;
}

TEST(PlaceSearchAnswerTest, ResultsBecomePlacesOrTheAnswerIsRejected)
{
    // The unknown keys "id" and "generationtime_ms" are ignored, and a result without a country is
    // kept with that field empty.
    const auto found = WeatherAnswers::places(R"({"results": [
        {"id": 1, "name": "Paris", "country": "France", "latitude": 48.85341, "longitude": 2.3488},
        {"name": "Paris", "latitude": 33.66094, "longitude": -95.55551}], "generationtime_ms": 0.5})");
    const QList<WeatherPlace> places{{"Paris", "France", 48.85341, 2.3488}, {"Paris", std::nullopt, 33.66094, -95.55551}};
    EXPECT_EQ(found, places);
    // A missing "results" key means nothing was found, which is an empty list and not a failure.
    EXPECT_EQ(WeatherAnswers::places(R"({"generationtime_ms": 0.5})"), QList<WeatherPlace>());
    // One bad entry, here without a latitude, rejects the whole list instead of being skipped.
    EXPECT_EQ(WeatherAnswers::places(R"({"results": [{"name": "Paris", "longitude": 2.3}]})"), std::nullopt);
    EXPECT_EQ(WeatherAnswers::places(R"({"results": [{"name": 5, "latitude": 1, "longitude": 2}]})"), std::nullopt);
    EXPECT_EQ(WeatherAnswers::places("Service unavailable"), std::nullopt);
}

// A null or absent figure leaves just that field empty, and an empty block is still an answer. A
// null block, or a figure given as text, yields no value.
TEST(AirQualityAnswerTest, FiguresAreOptionalButTheBlockIsNot)
{
    EXPECT_EQ(WeatherAnswers::airQuality(R"({"current": {"us_aqi": 42, "european_aqi": null, "pm2_5": 9.6}})"),
              (AirQuality{42, std::nullopt, 9.6}));
    EXPECT_EQ(WeatherAnswers::airQuality(R"({"current": {}})"), AirQuality{});
    EXPECT_EQ(WeatherAnswers::airQuality(R"({"current": null})"), std::nullopt);
    EXPECT_EQ(WeatherAnswers::airQuality(R"({"current": {"us_aqi": "bad"}})"), std::nullopt);
}

TEST(WeatherRequestTest, ForecastAndAirQualityAddresses)
{
    const WeatherPlace london{"London", "United Kingdom", 51.5074, -0.1278};
    const WeatherPlace newYork{"New York", "United States", 40.7128, -74.006};
    // The whole query is compared as text, so parameter order and the names of the requested
    // fields are part of what is checked. The flag switches the units at the end: false gives
    // celsius and kmh, true gives fahrenheit and mph.
    EXPECT_EQ(WeatherRequests::forecastQuery(london, false),
              "latitude=51.5074&longitude=-0.1278"
              "&current=temperature_2m,weather_code,wind_speed_10m,wind_direction_10m,apparent_temperature,"
              "relative_humidity_2m,dew_point_2m,uv_index"
              "&hourly=temperature_2m,weather_code,precipitation_probability&forecast_hours=7"
              "&minutely_15=precipitation&forecast_minutely_15=9"
              "&daily=temperature_2m_max,temperature_2m_min,sunrise,sunset,weather_code,uv_index_max&forecast_days=7"
              "&timezone=auto&temperature_unit=celsius&wind_speed_unit=kmh");
    EXPECT_TRUE(WeatherRequests::forecastQuery(newYork, true)
                    .endsWith("&temperature_unit=fahrenheit&wind_speed_unit=mph"));
    EXPECT_TRUE(WeatherRequests::forecastQuery(newYork, true).startsWith("latitude=40.7128&longitude=-74.006&"));

    const auto url = WeatherRequests::forecast(QUrl("https://api.open-meteo.com"), london, false);
    ASSERT_TRUE(url);
    EXPECT_EQ(url->toString(QUrl::FullyEncoded),
              "https://api.open-meteo.com/v1/forecast?" + WeatherRequests::forecastQuery(london, false));
    // The base address ends in a slash here, and the path must still come out with a single one.
    EXPECT_EQ(WeatherRequests::airQuality(QUrl("http://127.0.0.1:8080/"), london)->toString(),
              "http://127.0.0.1:8080/v1/air-quality?latitude=51.5074&longitude=-0.1278&current=us_aqi,european_aqi,pm2_5");
    // This text has neither scheme nor host, and the empty address below has nothing at all. Both
    // give no request.
    EXPECT_EQ(WeatherRequests::forecast(QUrl("not a host"), london, false), std::nullopt);
    EXPECT_EQ(WeatherRequests::forecast(QUrl(), london, false), std::nullopt);
}

TEST(WeatherRequestTest, CoordinatesInTheirShortestForm)
{
    // A whole number keeps one decimal, "40.0", and a small one is written out as "0.00001"
    // without an exponent.
    const std::pair<double, const char*> cases[] = {
        {51.5074, "51.5074"}, {-0.1278, "-0.1278"}, {-74.006, "-74.006"}, {40.0, "40.0"}, {0.00001, "0.00001"},
    };
    for (const auto& [value, text] : cases)
        EXPECT_EQ(coordinateText(value), QString::fromLatin1(text));
}

TEST(WeatherRequestTest, SearchTextIsTrimmedAndEncodedAsOneQueryComponent)
{
    EXPECT_EQ(WeatherRequests::searchText(QStringLiteral(" \tParis\u00A0 ")), QStringLiteral("Paris"));
    // Spaces, tabs and no-break spaces are trimmed at the ends, but a line break stays and is
    // later encoded as %0A.
    EXPECT_EQ(WeatherRequests::searchText(QStringLiteral("Paris\n")), QStringLiteral("Paris\n"));
    // At least two characters must remain after trimming. The letter e with a combining accent is
    // two code units but one visible character, so it is too short as well.
    for (const QString& tooShort : {QStringLiteral("P"), QStringLiteral("   \t "), QStringLiteral(" e\u0301 "), QString()})
        EXPECT_EQ(WeatherRequests::searchText(tooShort), std::nullopt) << tooShort.toStdString();

    const auto url = WeatherRequests::search(QUrl("https://geocoding-api.open-meteo.com"), "Trinidad & Tobago");
    ASSERT_TRUE(url);
    EXPECT_EQ(url->toString(QUrl::FullyEncoded),
              "https://geocoding-api.open-meteo.com/v1/search?name=Trinidad%20%26%20Tobago&count=6&language=en");
    // Reserved characters are encoded, so typed text cannot add a parameter: the "&count=99" stays
    // inside the name and the real count is still 6.
    EXPECT_EQ(WeatherRequests::searchQuery("a=b+c#d&count=99"),
              "name=a%3Db%2Bc%23d%26count%3D99&count=6&language=en");
    EXPECT_EQ(WeatherRequests::searchQuery(QStringLiteral("Zürich\n")), "name=Z%C3%BCrich%0A&count=6&language=en");
}

TEST(WeatherPlaceTest, StoredFormAndIdentity)
{
    const WeatherPlace london{"London", "United Kingdom", 51.5074, -0.1278};
    EXPECT_EQ(london.id(), "51.5074,-0.1278");
    EXPECT_EQ(WeatherPlace::fromData(london.toData()), london);
    const WeatherPlace noCountry{"Nowhere", std::nullopt, 1, 2};
    // An unknown country is left out of the JSON, not written as null, and reading it back gives
    // an equal place.
    EXPECT_FALSE(noCountry.toJson().contains("country"));
    EXPECT_EQ(WeatherPlace::fromData(noCountry.toData()), noCountry);
    // Latitude missing, latitude as text, country as a number, an array, and text that is not
    // JSON: each one yields no place.
    for (const char* bad : {R"({"name": "X", "longitude": 2})", R"({"name": "X", "latitude": "1", "longitude": 2})",
                            R"({"name": "X", "country": 3, "latitude": 1, "longitude": 2})", "[]", "junk"})
        EXPECT_EQ(WeatherPlace::fromData(bad), std::nullopt) << bad;
}

TEST(WorldClockCityTest, IdentifiersPickCitiesFromTheTable)
{
    // Asserted, not merely expected, because at(9) below needs ten entries.
    ASSERT_EQ(WorldClockCity::all().size(), 10);
    EXPECT_EQ(WorldClockCity::all().at(9), (WorldClockCity{"SYD", "Sydney", "Australia/Sydney"}));
    QStringList labels;
    // The result follows the order asked for and keeps duplicates, while Europe/Rome, which has no
    // entry in the table, is skipped.
    for (const auto& city : WorldClockCity::cities({"Asia/Tokyo", "Europe/Rome", "America/New_York", "Asia/Tokyo"}))
        labels.append(city.label);
    EXPECT_EQ(labels, QStringList({"TYO", "NYC", "TYO"}));
    EXPECT_EQ(WorldClockCity::cities(WorldClockCity::defaultIdentifiers()).first().name, "New York");
}

} // namespace
