/*
 * Checks the texts, positions and sizes that the weather tiles show for wind, rain, felt
 * temperature, air quality, UV, daylight and forecast days. The helpers take plain or optional
 * values and return finished strings or numbers, so the tests call them directly, without a window
 * or a fixture. Much of the checking concerns missing, infinite, not-a-number and huge input,
 * which must end in a dash, an empty text or a limit value. The last test changes the process-wide
 * default locale and puts it back.
 */
#include <PellandrineCore/weather/WeatherTiles.h>

#include <QtCore/QDateTime>
#include <QtCore/QLocale>
#include <QtCore/QTimeZone>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>

namespace {

using namespace pellandrine;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInfinity = std::numeric_limits<double>::infinity();

TEST(WeatherTilesTest, CompassNamesForAnyDirection)
{
    // Names cover 45 degrees centred on their direction, and the results match dividing by 45 and
    // rounding halves away from zero. So 337.5 gives 7.5, then 8, which wraps to N, while -22.5
    // gives -0.5, then -1, which is NW, although both are the same bearing. -405 is nine steps
    // back and also ends at NW. Huge finite values still get a name; NaN and infinity get none.
    const struct {
        double degrees;
        const char* name;
    } cases[] = {
        {-30, "NW"},  {-22.5, "NW"}, {-22.4, "N"}, {0, "N"},    {22.5, "NE"}, {90, "E"},  {270, "W"},
        {337.5, "N"}, {360, "N"},    {720, "N"},   {-405, "NW"}, {1e300, "N"}, {kNaN, ""}, {kInfinity, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(WeatherTiles::compassName(c.degrees), QString::fromUtf8(c.name)) << c.degrees;
}

TEST(WeatherTilesTest, WindTextsAndArrow)
{
    EXPECT_EQ(WeatherTiles::windDirectionText(45), "NE wind");
    EXPECT_EQ(WeatherTiles::windDirectionText(-30), "NW wind");
    // A direction that is not a number counts as none.
    EXPECT_EQ(WeatherTiles::windDirectionText(kNaN), "Wind");
    EXPECT_EQ(WeatherTiles::windDirectionText(std::nullopt), "Wind");

    // From the north points down (south), from the west right; none points down.
    EXPECT_DOUBLE_EQ(WeatherTiles::windArrowRotation(0), 180);
    // The arrow points where the wind blows to, half a turn from its source: 270 + 180 = 450,
    // which is 90 after a full turn. Taking the remainder lets the test accept the angle whether
    // or not it was wrapped.
    EXPECT_DOUBLE_EQ(std::fmod(WeatherTiles::windArrowRotation(270), 360), 90);
    EXPECT_DOUBLE_EQ(std::fmod(WeatherTiles::windArrowRotation(720), 360), 180);
    EXPECT_DOUBLE_EQ(WeatherTiles::windArrowRotation(std::nullopt), 180);
    EXPECT_DOUBLE_EQ(WeatherTiles::windArrowRotation(kInfinity), 180);

    // The flag changes just the unit text. The number is not converted, so 12.5 shows as 13 with
    // either unit and must arrive in the right one.
    EXPECT_EQ(WeatherTiles::windSpeedText(12.5, false), "13 km/h");
    EXPECT_EQ(WeatherTiles::windSpeedText(12.5, true), "13 mph");
    EXPECT_EQ(WeatherTiles::windSpeedText(std::nullopt, true), QString::fromUtf8("—"));
    // A finite number too large to show as a whole number gets the same dash as a missing one.
    EXPECT_EQ(WeatherTiles::windSpeedText(1e308, false), QString::fromUtf8("—"));
}

TEST(WeatherTilesTest, WholeNumbersRoundHalvesAwayFromZero)
{
    // The sign goes with the rounded value: -0.5 becomes -1, but -0.4 becomes a plain 0 without a
    // minus.
    const struct {
        double value;
        const char* text;
    } cases[] = {{2.5, "3"}, {-2.5, "-3"}, {2.4, "2"}, {-0.5, "-1"}, {-0.4, "0"}, {21.5, "22"},
                 {1e308, "—"}, {kNaN, "—"}};
    for (const auto& c : cases)
        EXPECT_EQ(WeatherTiles::wholeNumber(c.value), QString::fromUtf8(c.text)) << c.value;
}

TEST(WeatherTilesTest, RainBarHeights)
{
    // The height is 20 per millimetre, held between 3 and 24: 0.6 mm gives 12 and 1.2 mm reaches
    // the top. 0.05 mm would give 1 and is raised to 3. Negative amounts and NaN take the lower
    // limit, infinity the upper.
    const struct {
        double millimeters;
        double height;
    } cases[] = {{0, 3}, {0.05, 3}, {0.6, 12}, {1.2, 24}, {2, 24}, {1e308, 24}, {-1, 3}, {kNaN, 3}, {kInfinity, 24}};
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(WeatherTiles::rainBarHeight(c.millimeters), c.height) << c.millimeters;
}

TEST(WeatherTilesTest, FeelsLikeTintAndDetail)
{
    EXPECT_FALSE(WeatherTiles::feelsWarmer(16, 18));
    // Here the difference is 1.1 degrees, just over the one-degree threshold.
    EXPECT_TRUE(WeatherTiles::feelsWarmer(20, 18.9));
    // Exactly one degree is not more than one.
    EXPECT_FALSE(WeatherTiles::feelsWarmer(19, 18));
    // A missing value counts as 0.
    EXPECT_TRUE(WeatherTiles::feelsWarmer(2, std::nullopt));
    EXPECT_FALSE(WeatherTiles::feelsWarmer(std::nullopt, -0.5));
    // With the felt temperature taken as 0, the difference is 0 - (-1.5) = 1.5 and passes; -0.5
    // above leaves 0.5 and does not.
    EXPECT_TRUE(WeatherTiles::feelsWarmer(std::nullopt, -1.5));

    EXPECT_EQ(WeatherTiles::feelsLikeDetail(72, 11), QString::fromUtf8("Humidity 72% · Dew 11°"));
    // The dot stands between two parts that are both present, so a lone part carries no separator.
    EXPECT_EQ(WeatherTiles::feelsLikeDetail(std::nullopt, 11), QString::fromUtf8("Dew 11°"));
    EXPECT_EQ(WeatherTiles::feelsLikeDetail(std::nullopt, std::nullopt), "");
}

TEST(WeatherTilesTest, AirQualityOnEitherScale)
{
    // No figures yet: the short name alone, no reading, no marker.
    auto none = WeatherTiles::airQuality("us", false, std::nullopt, std::nullopt, std::nullopt);
    EXPECT_EQ(none.title, "US AQI");
    EXPECT_EQ(none.value, QString::fromUtf8("—"));
    EXPECT_EQ(none.label, QString::fromUtf8("Loading…"));
    EXPECT_FALSE(none.position);

    auto us = WeatherTiles::airQuality("us", true, 42, 28, 9.6);
    EXPECT_EQ(us.title, QString::fromUtf8("US AQI · PM2.5 10"));
    EXPECT_EQ(us.value, "42");
    EXPECT_EQ(us.label, "Good");
    EXPECT_EQ(us.level, 0);
    // The marker is the reading divided by the scale's maximum: 42 / 300 = 0.14 here, and 28 / 100
    // = 0.28 on the European scale below.
    EXPECT_DOUBLE_EQ(*us.position, 0.14);

    auto european = WeatherTiles::airQuality("european", true, 42, 28, std::nullopt);
    EXPECT_EQ(european.title, "EU AQI");
    EXPECT_EQ(european.value, "28");
    EXPECT_EQ(european.label, "Fair");
    EXPECT_EQ(european.level, 1);
    EXPECT_DOUBLE_EQ(*european.position, 0.28);

    auto hazardous = WeatherTiles::airQuality("us", true, 350, std::nullopt, 200);
    EXPECT_EQ(hazardous.label, "Hazardous");
    EXPECT_EQ(hazardous.level, 5);
    // 350 / 300 would lie past the end of the bar, so the position stops at 1.
    EXPECT_DOUBLE_EQ(*hazardous.position, 1);

    // Anything but "european" exactly is the US scale.
    auto edited = WeatherTiles::airQuality("European", true, 120, 28, std::nullopt);
    EXPECT_EQ(edited.title, "US AQI");
    EXPECT_EQ(edited.value, "120");
    // The chosen index missing: no reading even with the other present.
    auto missing = WeatherTiles::airQuality("european", true, 42, std::nullopt, 5);
    EXPECT_FALSE(missing.reading);
    // The PM2.5 figure does not belong to either index, so it stays in the title even without a
    // reading.
    EXPECT_EQ(missing.title, "EU AQI · PM2.5 5");
}

TEST(WeatherTilesTest, UVIndexFigures)
{
    // Number and category both come from the rounded index: 2.5 shows as 3 and is Moderate. The
    // day's high is rounded on its own, 6.4 to 6.
    auto moderate = WeatherTiles::uvIndex(2.5, 6.4);
    EXPECT_EQ(moderate.value, "3");
    EXPECT_EQ(moderate.unit, "Moderate");
    EXPECT_EQ(moderate.level, 1);
    EXPECT_EQ(moderate.caption, "Today's high 6");

    auto extreme = WeatherTiles::uvIndex(11.2, std::nullopt);
    EXPECT_EQ(extreme.value, "11");
    EXPECT_EQ(extreme.unit, "Extreme");
    EXPECT_EQ(extreme.level, 4);
    EXPECT_EQ(extreme.caption, QString::fromUtf8("Loading…"));

    auto none = WeatherTiles::uvIndex(std::nullopt, 6.4);
    EXPECT_EQ(none.value, QString::fromUtf8("—"));
    EXPECT_EQ(none.unit, "");
    // Without a current index there is no level to colour by, even though the day's high is known.
    EXPECT_FALSE(none.level);
}

TEST(WeatherTilesTest, SunFraction)
{
    const QDateTime sunrise(QDate(2026, 6, 1), QTime(6, 0), QTimeZone::utc());
    const QDateTime sunset(QDate(2026, 6, 1), QTime(20, 0), QTimeZone::utc());
    // The fraction is elapsed daylight over its whole length: at 13:00 that is 7 h of 14 h, or
    // 0.5. It stays at 0 before sunrise and at 1 after sunset. A missing time, a sunset before the
    // sunrise, or both at the same moment give 0, the last of which would otherwise divide by
    // zero.
    const struct {
        std::optional<QDateTime> sunrise;
        std::optional<QDateTime> sunset;
        QTime now;
        double fraction;
    } cases[] = {
        {sunrise, sunset, QTime(4, 0), 0},   {sunrise, sunset, QTime(6, 0), 0},   {sunrise, sunset, QTime(13, 0), 0.5},
        {sunrise, sunset, QTime(22, 0), 1},  {sunset, sunrise, QTime(13, 0), 0},  {sunrise, sunrise, QTime(13, 0), 0},
        {std::nullopt, sunset, QTime(13, 0), 0},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(WeatherTiles::sunFraction(c.sunrise, c.sunset, QDateTime(QDate(2026, 6, 1), c.now, QTimeZone::utc())),
                         c.fraction)
            << c.now.toString().toStdString();
}

// The columns are named in the place's zone, and in English beside "Today" whatever the user's
// locale says.
TEST(WeatherTilesTest, ForecastLabelsFollowThePlacesZone)
{
    // A default-constructed QLocale holds the current default, which is kept here for restoring at
    // the end.
    const QLocale before;
    // Monday 23:30 in London is already Tuesday in Tokyo.
    const QDateTime lateMonday(QDate(2026, 1, 5), QTime(23, 30), QTimeZone::utc());
    for (const char* locale : {"en_US", "de_DE", "fr_FR", "ja_JP"}) {
        // Adds the locale to failure messages, since the same expectations run once per locale.
        SCOPED_TRACE(locale);
        QLocale::setDefault(QLocale(QString::fromLatin1(locale)));
        // Index 0 is called "Today" whatever the date; later indexes use the weekday.
        EXPECT_EQ(WeatherTiles::forecastDayLabel(0, lateMonday, QTimeZone("Asia/Tokyo")), "Today");
        EXPECT_EQ(WeatherTiles::forecastDayLabel(1, lateMonday, QTimeZone("Europe/London")), "Mon");
        EXPECT_EQ(WeatherTiles::forecastDayLabel(1, lateMonday, QTimeZone("Asia/Tokyo")), "Tue");
    }
    // The default locale belongs to the whole process, so leaving the last one set would affect
    // tests that run later. The checks above are EXPECT, which carries on after a failure, so this
    // line is still reached.
    QLocale::setDefault(before);
}

} // namespace
